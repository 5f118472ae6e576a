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
#include "png/inflate_compare.h"

namespace {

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
    const auto pieces = inflatecompare::CutInPieces(data + 2, size - 2, piece);
    const inflatecompare::TOutcome zlib = inflatecompare::WithZlib(pieces, batch),
                                   ours = inflatecompare::WithInflater(pieces, batch);
    FUZZ_CHECK(ours.code == zlib.code);
    FUZZ_CHECK(ours.pieces == zlib.pieces);
    FUZZ_CHECK(ours.data == zlib.data);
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
