// The PNG reader's inflater on any bytes, against zlib's inflate given a new
// piece of input (an IDAT chunk) only when it cannot go on without: the same
// result code, the same data, and the same number of pieces read when the
// result comes. The first two bytes choose the size of the pieces and of the
// output batches; the rest is the stream.
//
// Seeds: streams deflated by zlib with each strategy (stored, fixed and
// dynamic blocks, runs, Huffman codes only).
#include <algorithm>
#include <cstring>
#include <zlib.h>

#include "fuzz_target.h"
#include "png/png_inflater.h"

namespace {

using TPieces = std::vector<std::string>;

struct TOutcome {
    int code = Z_OK;
    std::string data;
    size_t pieces = 0;
};

constexpr size_t kCap = size_t(1) << 20;

TOutcome WithZlib(const TPieces& pieces, size_t batch) {
    TOutcome result;
    z_stream z{};
    inflateInit(&z);
    std::string buffer(batch, '\0');
    while (result.data.size() < kCap) {
        z.next_out = reinterpret_cast<Bytef*>(buffer.data());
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
            const std::string& piece = pieces[result.pieces++];
            z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(piece.data()));
            z.avail_in = uInt(piece.size());
            rc = Z_OK;
        }
        result.data.append(buffer.data(), batch - z.avail_out);
        if (rc != Z_OK) {
            result.code = rc;
            break;
        }
    }
    inflateEnd(&z);
    return result;
}

class TSource : public TPngInflater::TSource {
public:
    explicit TSource(const TPieces& pieces) : FPieces(pieces) {}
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
    const TPieces& FPieces;
    std::string FCurrent;
    size_t FAt = 0;
};

TOutcome WithInflater(const TPieces& pieces, size_t batch) {
    TOutcome result;
    TSource source(pieces);
    TPngInflater inflater;
    inflater.Begin(source, batch);
    while (result.data.size() < kCap) {
        const int rc = inflater.Inflate(batch);
        result.data.append(reinterpret_cast<const char*>(inflater.Data()), inflater.Produced());
        if (rc != Z_OK) {
            result.code = rc;
            break;
        }
    }
    result.pieces = source.Used;
    return result;
}

std::string Deflate(const std::string& data, int level, int strategy) {
    z_stream z{};
    deflateInit2(&z, level, Z_DEFLATED, 15, 8, strategy);
    std::string out(deflateBound(&z, uLong(data.size())) + 64, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = uInt(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    static const size_t kPieces[8] = {1, 2, 3, 7, 64, 1000, 8192, 1 << 30};
    static const size_t kBatches[8] = {1, 2, 17, 258, 259, 4096, 65536, 300000};
    const size_t piece = kPieces[data[0] % 8], batch = kBatches[data[1] % 8];
    const std::string stream(reinterpret_cast<const char*>(data) + 2, size - 2);
    TPieces pieces;
    for (size_t at = 0; at < stream.size(); at += piece)
        pieces.push_back(stream.substr(at, piece));
    const TOutcome zlib = WithZlib(pieces, batch), ours = WithInflater(pieces, batch);
    FUZZ_CHECK(ours.code == zlib.code);
    FUZZ_CHECK(ours.pieces == zlib.pieces);
    if (zlib.code == Z_OK || zlib.code == Z_STREAM_END) FUZZ_CHECK(ours.data == zlib.data);
    return 0;
}

std::vector<std::string> FuzzSeeds() {
    std::string text;
    for (int i = 0; i < 3000; ++i)
        text += char("etaoin shrdlu\x01\x02\x03"[(i * 7 + i / 13) % 16]);
    std::vector<std::string> seeds;
    int choice = 0;
    for (int level : {0, 1, 9})
        for (int strategy : {Z_DEFAULT_STRATEGY, Z_FIXED, Z_RLE, Z_HUFFMAN_ONLY}) {
            ++choice;
            seeds.push_back(std::string{char(choice), char(choice * 3)} +
                            Deflate(text.substr(0, 200 * size_t(choice)), level, strategy));
        }
    return seeds;
}
