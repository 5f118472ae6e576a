// The inflater against zlib's inflate on the same streams: the same result
// code, the same data and the same input pieces read when the result comes
// (a piece is an IDAT chunk; the inflater moves to the next one only where
// zlib's inflate would return for more input). Valid streams of every block
// kind, named damaged streams made bit by bit, and damaged copies of valid
// streams; pieces and output batches of many sizes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <zlib.h>

#include "inflate_compare.h"
#include "png/png_cpu.h"
#include "png_test_support.h"
#include "support/sweep.h"
#include "zlib_streams.h"

namespace pngtest {
namespace {

using inflatecompare::TOutcome;
using inflatecompare::WithInflater;
using inflatecompare::WithZlib;

std::vector<Bytes> CutInPieces(const Bytes& stream, size_t piece) {
    return inflatecompare::CutInPieces(stream.data(), stream.size(), piece);
}

// Compares for pieces of several sizes and batches of several sizes (pieces
// and batches of one byte on short streams only), every other one with the
// processor's newer instructions forbidden.
void ExpectAsZlib(const Bytes& stream, const std::string& name) {
    int run = 0;
    for (size_t piece : {size_t(1), size_t(13), size_t(8192), stream.size() + 1})
        for (size_t batch : {size_t(1), size_t(259), size_t(4096), size_t(100000)}) {
            if ((piece == 1 || batch == 1) && stream.size() > 10000) continue;
            const TPngShuffleSwitch use(++run % 2 == 0);
            const auto pieces = CutInPieces(stream, piece);
            ASSERT_EQ(WithInflater(pieces, batch), WithZlib(pieces, batch))
                << name << ", pieces of " << piece << ", batches of " << batch;
        }
}

// Data with runs of every short period, long repeats, text-like and random
// stretches: every kind of match and literal.
Bytes MixedData(size_t size, uint32_t seed) {
    std::mt19937 random(seed);
    Bytes data;
    while (data.size() < size) {
        switch (random() % 4) {
        case 0: { // a run of a period of 1 to 9 bytes
            const size_t period = 1 + random() % 9, run = random() % 600;
            const size_t start = data.size();
            for (size_t i = 0; i < period; ++i)
                data.push_back(uint8_t(random()));
            for (size_t i = 0; i < run; ++i)
                data.push_back(data[start + i % period]);
            break;
        }
        case 1: // a repeat from far back
            if (data.size() > 100) {
                const size_t from =
                    data.size() - 1 - random() % std::min<size_t>(data.size(), 40000);
                const size_t n = std::min<size_t>(3 + random() % 300, data.size() - from);
                for (size_t i = 0; i < n; ++i)
                    data.push_back(data[from + i]);
            }
            break;
        case 2: // text-like
            for (int i = 0; i < 200; ++i)
                data.push_back(uint8_t("etaoin shrdlu"[random() % 13]));
            break;
        default:
            for (int i = 0; i < 100; ++i)
                data.push_back(uint8_t(random()));
        }
    }
    data.resize(size);
    return data;
}

TEST(PngInflater, ValidStreamsOfEveryKindInflateAsZlib) {
    for (size_t size : {size_t(0), size_t(1), size_t(300), size_t(70000), size_t(200000)})
        for (int level : {0, 1, 6, 9})
            for (int strategy : {Z_DEFAULT_STRATEGY, Z_FIXED, Z_HUFFMAN_ONLY, Z_RLE}) {
                if (level == 0 && strategy != Z_DEFAULT_STRATEGY) continue;
                const Bytes stream = Deflate(MixedData(size, uint32_t(size)), level, {}, strategy);
                ExpectAsZlib(stream, "size " + std::to_string(size) + " level " +
                                         std::to_string(level) + " strategy " +
                                         std::to_string(strategy));
            }
}

// Bits written as DEFLATE packs them: values from the lowest bit, Huffman
// codes from their highest.
class TBitWriter {
public:
    TBitWriter& Put(uint32_t value, unsigned bits) {
        for (unsigned i = 0; i < bits; ++i)
            Bit((value >> i) & 1);
        return *this;
    }
    TBitWriter& Code(uint32_t code, unsigned bits) {
        for (unsigned i = bits; i-- > 0;)
            Bit((code >> i) & 1);
        return *this;
    }
    // The zlib header, the blocks written, then the Adler-32 of data.
    Bytes Stream(const Bytes& data, uint32_t adlerChange = 0) const {
        // Sized first: g++ 12 at -O3 misreads an insert after a two-byte start.
        Bytes out(2 + FBytes.size() + 4);
        out[0] = 0x78;
        out[1] = 0x9C;
        std::copy(FBytes.begin(), FBytes.end(), out.begin() + 2);
        const uint32_t adler = uint32_t(adler32(1, data.data(), uInt(data.size()))) ^ adlerChange;
        for (size_t i = 0; i < 4; ++i)
            out[out.size() - 4 + i] = uint8_t(adler >> (8 * (3 - i)));
        return out;
    }

private:
    void Bit(uint32_t b) {
        if (FCount % 8 == 0) FBytes.push_back(0);
        FBytes.back() |= uint8_t(b << (FCount % 8));
        ++FCount;
    }
    Bytes FBytes;
    size_t FCount = 0;
};

// Fixed codes: literals 0-143 are 8 bits from 0x30, 144-255 9 bits from
// 0x190, 256-279 7 bits from 0, 280-287 8 bits from 0xC0; distances 5 bits.
TBitWriter& FixedSymbol(TBitWriter& w, unsigned symbol) {
    if (symbol < 144) return w.Code(0x30 + symbol, 8);
    if (symbol < 256) return w.Code(0x190 + symbol - 144, 9);
    if (symbol < 280) return w.Code(symbol - 256, 7);
    return w.Code(0xC0 + symbol - 280, 8);
}

// A dynamic block header: the code lengths of the literals and distances
// sent one by one (symbols 0 to 15) with a complete code-length code, unless
// runs are given, which are sent instead as written (symbol, extra bits).
struct TRun {
    unsigned symbol, extra;
};
TBitWriter& DynamicHeader(TBitWriter& w, const std::vector<uint8_t>& literals,
                          const std::vector<uint8_t>& distances, const std::vector<TRun>& runs = {},
                          const std::vector<uint8_t>& codeLengthCode = {}) {
    // Code-length symbols 0-12 of 4 bits, 13-18 of 5: a complete code.
    std::vector<uint8_t> lengths(19, 4);
    for (unsigned s = 13; s < 19; ++s)
        lengths[s] = 5;
    if (!codeLengthCode.empty()) lengths = codeLengthCode;
    w.Put(1, 1).Put(2, 2); // the last block, dynamic
    w.Put(uint32_t(literals.size() - 257), 5).Put(uint32_t(distances.size() - 1), 5).Put(15, 4);
    static const unsigned kOrder[19] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                        11, 4,  12, 3, 13, 2, 14, 1, 15};
    for (unsigned i = 0; i < 19; ++i)
        w.Put(lengths[kOrder[i]], 3);
    auto symbol = [&](unsigned s) { // canonical: 0-12 codes 0-12 of 4 bits, 13-18 from 26 of 5
        if (s < 13) return w.Code(s, 4);
        return w.Code(26 + s - 13, 5);
    };
    if (!runs.empty()) {
        for (const TRun& r : runs) {
            symbol(r.symbol);
            if (r.symbol >= 16) w.Put(r.extra, r.symbol == 16 ? 2 : r.symbol == 17 ? 3 : 7);
        }
        return w;
    }
    for (uint8_t l : literals)
        symbol(l);
    for (uint8_t l : distances)
        symbol(l);
    return w;
}

// A complete literal/length code: 8 bits for literals 0-254 (codes 0-254),
// 9 for 255 and the end of block (codes 510 and 511), none for lengths.
std::vector<uint8_t> CompleteLiterals(size_t count = 257) {
    std::vector<uint8_t> lengths(count, 0);
    for (unsigned s = 0; s < 255; ++s)
        lengths[s] = 8;
    lengths[255] = lengths[256] = 9;
    return lengths;
}

// A stream made bit by bit and the code zlib gives for it.
struct TNamedStream {
    std::string name;
    Bytes stream;
    int code;
};

std::vector<TNamedStream> NamedStreams() {
    std::vector<TNamedStream> cases;
    const Bytes ab = {'a', 'b'};
    auto fixed = [&](std::vector<unsigned> symbols, const Bytes& data, uint32_t adlerChange = 0) {
        TBitWriter w;
        w.Put(1, 1).Put(1, 2);
        for (unsigned s : symbols)
            FixedSymbol(w, s);
        FixedSymbol(w, 256);
        return w.Stream(data, adlerChange);
    };
    cases.push_back({"fixed block", fixed({'a', 'b'}, ab), Z_STREAM_END});
    cases.push_back({"a wrong Adler-32", fixed({'a', 'b'}, ab, 1), Z_DATA_ERROR});
    {
        Bytes s = fixed({'a'}, {'a'});
        s[1] = 0x9D; // header check
        cases.push_back({"a wrong header check", s, Z_DATA_ERROR});
        s = fixed({'a'}, {'a'});
        s[0] = 0x77; // method 7
        s[1] = uint8_t(31 - (0x77 * 256) % 31);
        cases.push_back({"compression method 7", s, Z_DATA_ERROR});
        s[0] = 0x88; // a window of 64 KiB
        s[1] = uint8_t(31 - (0x88 * 256) % 31);
        cases.push_back({"a window of 64 KiB", s, Z_DATA_ERROR});
        s[0] = 0x78;
        s[1] = uint8_t(0x20 + 31 - (0x78 * 256 + 0x20) % 31);
        cases.push_back({"a preset dictionary", s, Z_NEED_DICT});
    }
    {
        // 'a', then a match of 3 at distance 2 (code 1, no extra bits): too far back.
        TBitWriter w;
        w.Put(1, 1).Put(1, 2);
        FixedSymbol(w, 'a');
        FixedSymbol(w, 257).Code(1, 5);
        FixedSymbol(w, 256);
        cases.push_back({"a distance too far back", w.Stream({}), Z_DATA_ERROR});
    }
    // Found by fuzzing: five literals, then a match too far back whose bits
    // end the tenth byte; the eleventh is never needed.
    cases.push_back(
        {"a distance too far back ending a piece",
         {0x78, 0xDA, 0x4B, 0x2D, 0x66, 0xCA, 0x0C, 0x00, 0xEA, 0x19, 0x26, 0x7A, 0x00, 0x56, 0xD4},
         Z_DATA_ERROR});
    {
        TBitWriter w;
        w.Put(1, 1).Put(1, 2);
        FixedSymbol(w, 'a');
        FixedSymbol(w, 257).Code(30, 5);
        cases.push_back({"distance code 30", w.Stream({}), Z_DATA_ERROR});
    }
    cases.push_back({"literal/length code 286", fixed({'a', 286}, {}), Z_DATA_ERROR});
    {
        TBitWriter w;
        w.Put(1, 1).Put(3, 2);
        cases.push_back({"block type 3", w.Stream({}), Z_DATA_ERROR});
    }
    {
        TBitWriter w;
        w.Put(1, 1).Put(0, 2).Put(0, 5).Put(2, 16).Put(0xFFFD, 16).Put('a', 8).Put('b', 8);
        cases.push_back({"stored block", w.Stream(ab), Z_STREAM_END});
        TBitWriter bad;
        bad.Put(1, 1).Put(0, 2).Put(0, 5).Put(2, 16).Put(0xFFFC, 16).Put('a', 8).Put('b', 8);
        cases.push_back({"stored lengths that disagree", bad.Stream(ab), Z_DATA_ERROR});
    }
    const std::vector<uint8_t> oneDistance = {1};
    auto dynamic = [&](const std::vector<uint8_t>& literals, const std::vector<uint8_t>& distances,
                       const std::vector<TRun>& runs = {},
                       const std::vector<uint8_t>& codeLengthCode = {}) {
        TBitWriter w;
        DynamicHeader(w, literals, distances, runs, codeLengthCode);
        // 'a' (8 bits: canonical code 'a'), then the end of block (9 bits).
        w.Code('a', 8).Code(0x1FF, 9);
        return w.Stream({'a'});
    };
    cases.push_back({"dynamic block", dynamic(CompleteLiterals(), oneDistance), Z_STREAM_END});
    cases.push_back(
        {"a single distance code of one bit", dynamic(CompleteLiterals(), {1, 0}), Z_STREAM_END});
    cases.push_back({"no distance codes", dynamic(CompleteLiterals(), {0}), Z_STREAM_END});
    cases.push_back(
        {"287 literal/length codes", dynamic(CompleteLiterals(287), oneDistance), Z_DATA_ERROR});
    cases.push_back({"31 distance codes", dynamic(CompleteLiterals(), std::vector<uint8_t>(31, 5)),
                     Z_DATA_ERROR});
    {
        auto literals = CompleteLiterals();
        literals[256] = 0;
        cases.push_back({"no end of block", dynamic(literals, oneDistance), Z_DATA_ERROR});
        literals = CompleteLiterals();
        literals[255] = 0;
        cases.push_back(
            {"an incomplete literal code", dynamic(literals, oneDistance), Z_DATA_ERROR});
        literals = CompleteLiterals();
        literals[10] = 7;
        cases.push_back(
            {"an over-subscribed literal code", dynamic(literals, oneDistance), Z_DATA_ERROR});
        cases.push_back({"an over-subscribed distance code", dynamic(CompleteLiterals(), {1, 1, 1}),
                         Z_DATA_ERROR});
        cases.push_back({"an incomplete distance code of two bits",
                         dynamic(CompleteLiterals(), {2, 2, 2}), Z_DATA_ERROR});
    }
    {
        const std::vector<uint8_t> code(19, 5);
        cases.push_back({"an incomplete code-length code",
                         dynamic(CompleteLiterals(), oneDistance, {}, code), Z_DATA_ERROR});
        cases.push_back({"no code-length codes at all",
                         dynamic(CompleteLiterals(), oneDistance, {}, std::vector<uint8_t>(19, 0)),
                         Z_DATA_ERROR});
    }
    cases.push_back({"a repeat of the last length first",
                     dynamic(CompleteLiterals(), oneDistance, {{16, 0}}), Z_DATA_ERROR});
    cases.push_back({"a run of zeros past the last length",
                     dynamic(CompleteLiterals(), oneDistance, {{18, 127}, {18, 127}, {18, 127}}),
                     Z_DATA_ERROR});
    {
        // Runs that give the complete lengths: 255 literals of 8 (8, then
        // repeats of 6), 9, 9 and one distance of 1.
        std::vector<TRun> runs = {{8, 0}};
        for (unsigned left = 254; left > 0;) { // runs of 3 to 6, none left of 1 or 2
            const unsigned n = left >= 9 ? 6 : left <= 6 ? left : left - 3;
            runs.push_back({16, n - 3});
            left -= n;
        }
        runs.push_back({9, 0});
        runs.push_back({9, 0});
        runs.push_back({1, 0});
        cases.push_back(
            {"lengths sent as runs", dynamic(CompleteLiterals(), oneDistance, runs), Z_STREAM_END});
    }
    {
        // Codes of 1 to 14 bits for literals 0-13, and of 15 bits for 14 and
        // the end of block: forty literals of the longest code in a row.
        std::vector<uint8_t> literals(257, 0);
        for (unsigned s = 0; s < 14; ++s)
            literals[s] = uint8_t(s + 1);
        literals[14] = literals[256] = 15;
        TBitWriter w;
        DynamicHeader(w, literals, oneDistance);
        for (int i = 0; i < 40; ++i)
            w.Code(0x7FFE, 15);
        w.Code(0x7FFF, 15);
        cases.push_back(
            {"literals of the longest code in a row", w.Stream(Bytes(40, 14)), Z_STREAM_END});
    }
    return cases;
}

TEST(PngInflater, NamedStreamsGiveZlibsResult) {
    for (const TNamedStream& c : NamedStreams()) {
        ASSERT_EQ(WithZlib({c.stream}, 4096).code, c.code) << c.name;
        ExpectAsZlib(c.stream, c.name);
    }
}

TEST(PngInflater, DamagedCopiesOfValidStreamsGiveZlibsResult) {
    std::mt19937 random(11);
    const int rounds = testsupport::SweepCount(3000, 300);
    for (int round = 0; round < rounds; ++round) {
        const int level = int(random() % 10), strategy = int(random() % 4);
        Bytes stream = Deflate(MixedData(1 + random() % 3000, random()), level, {},
                               strategy == 0   ? Z_DEFAULT_STRATEGY
                               : strategy == 1 ? Z_FIXED
                               : strategy == 2 ? Z_RLE
                                               : Z_HUFFMAN_ONLY);
        const int changes = 1 + int(random() % 3);
        for (int i = 0; i < changes; ++i) {
            const size_t at = 2 + random() % (stream.size() - 2); // past the header
            if (random() % 2 == 0)
                stream[at] ^= uint8_t(1u << (random() % 8));
            else
                stream[at] = uint8_t(random());
        }
        if (random() % 4 == 0) stream.resize(2 + random() % (stream.size() - 2));
        const TPngShuffleSwitch use(round % 2 == 0);
        for (size_t piece : {size_t(5), stream.size()}) {
            const auto pieces = CutInPieces(stream, piece);
            ASSERT_EQ(WithInflater(pieces, 777), WithZlib(pieces, 777))
                << "round " << round << ", pieces of " << piece;
        }
    }
}

} // namespace
} // namespace pngtest
