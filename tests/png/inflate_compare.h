#pragma once
// zlib's inflate and the PNG reader's inflater driven alike on a stream cut
// in pieces (as IDAT chunks cut it) with the output asked for in batches:
// what each gives can be compared. The tests and the png_inflate fuzz target
// share it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <vector>
#include <zlib.h>

#include "png/png_inflater.h"

namespace inflatecompare {

using TBytes = std::vector<uint8_t>;

// What inflating a stream gave: the code that ended it (Z_BUF_ERROR when
// the input ran out, Z_OK when the output cap was reached), the data when it
// was not an error, and how many pieces were read.
struct TOutcome {
    int code = Z_OK;
    TBytes data;
    size_t pieces = 0;
    bool operator==(const TOutcome&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const TOutcome& o) {
    return out << "code " << o.code << ", " << o.data.size() << " bytes, " << o.pieces << " pieces";
}

constexpr size_t kOutputCap = size_t(4) << 20;

inline std::vector<TBytes> CutInPieces(const uint8_t* stream, size_t size, size_t piece) {
    std::vector<TBytes> pieces;
    for (size_t at = 0; at < size; at += piece)
        pieces.emplace_back(stream + at, stream + std::min(size, at + piece));
    return pieces;
}

// zlib driven as the reader reads the stream: batches of output, and a new
// piece only when inflate cannot go on without more input.
inline TOutcome WithZlib(const std::vector<TBytes>& pieces, size_t batch) {
    TOutcome result;
    z_stream z{};
    inflateInit(&z);
    TBytes buffer(batch);
    while (result.data.size() < kOutputCap) {
        z.next_out = buffer.data();
        z.avail_out = uInt(batch);
        int rc = Z_OK;
        while (z.avail_out > 0) {
            rc = inflate(&z, Z_NO_FLUSH);
            const bool wantsInput = rc == Z_BUF_ERROR || (rc == Z_OK && z.avail_in == 0);
            if (!wantsInput || z.avail_out == 0) break;
            if (result.pieces == pieces.size()) {
                rc = Z_BUF_ERROR;
                break;
            }
            const TBytes& piece = pieces[result.pieces++];
            z.next_in = const_cast<Bytef*>(piece.data());
            z.avail_in = uInt(piece.size());
            rc = Z_OK;
        }
        result.data.insert(result.data.end(), buffer.begin(),
                           buffer.begin() + long(batch - z.avail_out));
        if (rc != Z_OK) {
            result.code = rc;
            break;
        }
    }
    inflateEnd(&z);
    if (result.code != Z_OK && result.code != Z_STREAM_END) result.data.clear();
    return result;
}

// The pieces as the inflater's source: the rest of the current piece, then
// the next one only when needed.
class TPieceSource : public TPngInflater::TSource {
public:
    explicit TPieceSource(const std::vector<TBytes>& pieces) : FPieces(pieces) {}
    size_t Fill(uint8_t* buffer, size_t size, bool needed) override {
        if (FAt == FCurrent.size()) {
            if (!needed || Used == FPieces.size()) return 0;
            FCurrent = FPieces[Used++];
            FAt = 0;
        }
        const size_t n = std::min(size, FCurrent.size() - FAt);
        std::memcpy(buffer, FCurrent.data() + FAt, n);
        FAt += n;
        return n;
    }
    size_t Used = 0;

private:
    const std::vector<TBytes>& FPieces;
    TBytes FCurrent;
    size_t FAt = 0;
};

inline TOutcome WithInflater(const std::vector<TBytes>& pieces, size_t batch) {
    TOutcome result;
    TPieceSource source(pieces);
    TPngInflater inflater;
    inflater.Begin(source, batch);
    while (result.data.size() < kOutputCap) {
        const int rc = inflater.Inflate(batch);
        result.data.insert(result.data.end(), inflater.Data(),
                           inflater.Data() + inflater.Produced());
        if (rc != Z_OK) {
            result.code = rc;
            break;
        }
    }
    result.pieces = source.Used;
    if (result.code != Z_OK && result.code != Z_STREAM_END) result.data.clear();
    return result;
}

} // namespace inflatecompare
