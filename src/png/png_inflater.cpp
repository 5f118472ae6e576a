#include "png/png_inflater.h"

#include <algorithm>
#include <cstring>
#include <emmintrin.h>
#include <zlib.h>

#include "png/png_cpu.h"
#include "png/png_crc.h"

namespace {

constexpr size_t kHistory = 32768; // the farthest a match reaches back
constexpr size_t kSlack = 64;      // past a batch: matches are copied in whole words
constexpr size_t kInputSize = 65536;
constexpr size_t kInputPad = 48; // zeros after the input, which the tail loop may read
constexpr size_t kFastIn = 16;   // input one step of the fast loop may read
constexpr size_t kFastOut = 4;   // output one step needs: four literals (a longer match is cut)

constexpr unsigned kLitBits = 11, kDistBits = 8, kCodeBits = 7;
// Root tables and, for longer codes, subtables of at most 2^(15 - root) entries.
constexpr size_t kLitTableSize = (size_t(1) << kLitBits) + 288 * (size_t(1) << (15 - kLitBits));
constexpr size_t kDistTableSize = (size_t(1) << kDistBits) + 32 * (size_t(1) << (15 - kDistBits));
constexpr size_t kCodeTableSize = size_t(1) << kCodeBits;

// A table entry, one word: bits 0-7 the bits it takes (its code and the extra
// bits that follow), 8-11 the length of its code, 12-15 its kind, 16-31 its
// value (a literal, a length or distance base, or a subtable's offset). A
// subtable's entry in the root table holds the subtable's width in bits 0-7.
enum : uint32_t { kLiteral = 0x8000, kSubtable = 0x4000, kEnd = 0x2000, kInvalid = 0x1000 };

constexpr uint32_t Entry(uint32_t value, unsigned codeLength, unsigned extra, uint32_t kind) {
    return value << 16 | kind | codeLength << 8 | (codeLength + extra);
}
inline unsigned Taken(uint32_t e) { return e & 0xFF; }
inline unsigned CodeLength(uint32_t e) { return (e >> 8) & 0xF; }
inline uint64_t Mask(unsigned bits) { return (uint64_t(1) << bits) - 1; }

constexpr uint16_t kLengthBase[29] = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                      15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                      67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr uint8_t kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                      2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr uint16_t kDistBase[30] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                    33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                    1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr uint8_t kDistExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                    6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

enum class TCodeSet { CodeLengths, Literals, Distances };

template <TCodeSet Set> uint32_t SymbolEntry(unsigned symbol, unsigned length) {
    if constexpr (Set == TCodeSet::CodeLengths) {
        return Entry(symbol, length, 0, 0);
    } else if constexpr (Set == TCodeSet::Literals) {
        if (symbol < 256) return Entry(symbol, length, 0, kLiteral);
        if (symbol == 256) return Entry(0, length, 0, kEnd);
        if (symbol < 286)
            return Entry(kLengthBase[symbol - 257], length, kLengthExtra[symbol - 257], 0);
        return Entry(0, length, 0, kInvalid); // 286 and 287 of the fixed code
    } else {
        if (symbol < 30) return Entry(kDistBase[symbol], length, kDistExtra[symbol], 0);
        return Entry(0, length, 0, kInvalid); // 30 and 31 of the fixed code
    }
}

struct TByteReversal {
    uint8_t Bytes[256];
    constexpr TByteReversal() : Bytes() {
        for (unsigned b = 0; b < 256; ++b)
            for (unsigned i = 0; i < 8; ++i)
                Bytes[b] |= uint8_t(((b >> i) & 1) << (7 - i));
    }
};
constexpr TByteReversal kReversal;

// The length lowest bits of code in reverse order (length at most 16).
unsigned Reversed(unsigned code, unsigned length) {
    const unsigned r =
        unsigned(kReversal.Bytes[code & 0xFF]) << 8 | kReversal.Bytes[(code >> 8) & 0xFF];
    return r >> (16 - length);
}

// The symbols that have a code in canonical order (by code length, then by
// symbol) and the number of codes of each length.
struct TSortedCodes {
    unsigned Counts[16] = {};
    uint16_t Symbols[288];
};

// Calls each(symbol) for the symbols of nonzero length in increasing order,
// found sixteen lengths a step (lengths must be readable up to the next
// multiple of 16 past count): a small stream's code has few of them, and
// the lengths of 0 cost next to nothing.
template <class Each> void ForEachCoded(const uint8_t* lengths, unsigned count, Each each) {
    for (unsigned base = 0; base < count; base += 16) {
        const __m128i sixteen = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lengths + base));
        auto bits = ~unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(sixteen, _mm_setzero_si128())));
        bits &= count - base < 16 ? (1u << (count - base)) - 1 : 0xFFFFu;
        for (; bits != 0; bits &= bits - 1)
            each(base + unsigned(__builtin_ctz(bits)));
    }
}

// Sorts the symbols of nonzero length.
void SortCodes(const uint8_t* lengths, unsigned count, TSortedCodes& sorted) {
    uint16_t present[288];
    unsigned n = 0;
    ForEachCoded(lengths, count, [&](unsigned symbol) {
        present[n++] = uint16_t(symbol);
        ++sorted.Counts[lengths[symbol]];
    });
    unsigned next[16];
    next[1] = 0;
    for (unsigned length = 1; length < 15; ++length)
        next[length + 1] = next[length] + sorted.Counts[length];
    for (unsigned i = 0; i < n; ++i)
        sorted.Symbols[next[lengths[present[i]]]++] = present[i];
}

// Repeats the first size entries of a table after them; up to eight
// entries by a word or two, without the call of memcpy that would cost more
// than their copying.
inline void DoubleTable(uint32_t* table, size_t size) {
    auto* words = reinterpret_cast<__m128i*>(table);
    switch (size) {
    case 1:
        table[1] = table[0];
        return;
    case 2:
        _mm_storel_epi64(reinterpret_cast<__m128i*>(table + 2),
                         _mm_loadl_epi64(reinterpret_cast<const __m128i*>(table)));
        return;
    case 4:
        _mm_storeu_si128(words + 1, _mm_loadu_si128(words));
        return;
    case 8:
        _mm_storeu_si128(words + 2, _mm_loadu_si128(words));
        _mm_storeu_si128(words + 3, _mm_loadu_si128(words + 1));
        return;
    default:
        std::memcpy(table + size, table, size * sizeof(uint32_t));
    }
}

// Fills the decoding table of a code (a root of rootBits, at most the given
// bits and no more than the longest code, then subtables; at most capacity
// entries) from the code lengths of count symbols (readable up to the next
// multiple of 16). False for
// the sets zlib refuses: over-subscribed ones, and incomplete ones except a
// single code of one bit (none at all for the code lengths' own code). A set
// without any code decodes every entry as an invalid code of one bit, which
// for the code lengths' own code is a length of 0, as in zlib.
template <TCodeSet Set>
bool BuildTable(const uint8_t* lengths, unsigned count, unsigned& rootBits, uint32_t* table,
                size_t capacity, unsigned* codesOfLength = nullptr) {
    TSortedCodes sorted;
    SortCodes(lengths, count, sorted);
    const unsigned* counts = sorted.Counts;
    if (codesOfLength != nullptr) std::copy(counts, counts + 16, codesOfLength);
    unsigned maxLength = 15;
    while (maxLength > 0 && counts[maxLength] == 0)
        --maxLength;
    rootBits = std::clamp(maxLength, 1u, rootBits);
    const size_t rootSize = size_t(1) << rootBits;
    const uint32_t invalid =
        Set == TCodeSet::CodeLengths ? Entry(0, 1, 0, 0) : Entry(0, 1, 0, kInvalid);
    if (maxLength == 0) {
        std::fill(table, table + rootSize, invalid);
        return true;
    }
    int left = 1;
    for (unsigned length = 1; length <= 15; ++length) {
        left = left * 2 - int(counts[length]);
        if (left < 0) return false;
    }
    if (left > 0 && (Set == TCodeSet::CodeLengths || maxLength != 1)) return false;

    // Codes up to the root's length: the table doubles at each length, which
    // repeats the entries of the shorter codes, and takes each code of that
    // length at its one place. What no code covers (the other half of a
    // single code of one bit) stays invalid.
    const uint16_t* symbol = sorted.Symbols;
    table[0] = invalid;
    unsigned code = 0, length = 1;
    for (size_t size = 1; length <= rootBits; ++length, code <<= 1) {
        DoubleTable(table, size);
        size *= 2;
        for (unsigned k = 0; k < counts[length]; ++k)
            table[Reversed(code++, length)] = SymbolEntry<Set>(*symbol++, length);
    }
    // Longer codes: subtables under the root entry of their first bits.
    size_t next = rootSize, subStart = 0;
    unsigned subPrefix = ~0u, subBits = 0;
    for (; length <= maxLength; ++length, code <<= 1) {
        for (unsigned k = 0; k < counts[length]; ++k) {
            const uint32_t entry = SymbolEntry<Set>(*symbol++, length);
            const unsigned reversed = Reversed(code++, length);
            const unsigned prefix = reversed & unsigned(rootSize - 1);
            if (prefix != subPrefix) {
                // A new subtable, wide enough for the codes that share the
                // prefix: those left of this length and the longer ones.
                unsigned bits = length - rootBits;
                int room = (1 << bits) - int(counts[length] - k);
                while (room > 0 && bits + rootBits < maxLength) {
                    ++bits;
                    room = room * 2 - int(counts[bits + rootBits]);
                }
                if (next + (size_t(1) << bits) > capacity) return false;
                subPrefix = prefix;
                subStart = next;
                subBits = bits;
                next += size_t(1) << bits;
                table[prefix] = uint32_t(subStart) << 16 | kSubtable | rootBits << 8 | bits;
            }
            for (size_t i = reversed >> rootBits; i < (size_t(1) << subBits);
                 i += size_t(1) << (length - rootBits))
                table[subStart + i] = entry;
        }
    }
    return true;
}

// The shortest of the three code lengths in a row that most symbols are
// likely to take, a code of length n standing for about 2^-n of them; from
// the number of codes of each length.
unsigned LikeliestLengths(const unsigned* codesOfLength) {
    uint32_t share[18] = {}; // in units of 2^-15
    for (unsigned length = 1; length < 16; ++length)
        share[length] = codesOfLength[length] << (15 - length);
    unsigned best = 1;
    uint32_t bestShare = 0;
    for (unsigned length = 1; length <= 13; ++length) {
        const uint32_t three = share[length] + share[length + 1] + share[length + 2];
        if (three > bestShare) {
            best = length;
            bestShare = three;
        }
    }
    return best;
}

struct TFixedTables {
    uint32_t Lit[size_t(1) << kLitBits];
    uint32_t Dist[size_t(1) << kDistBits];
    unsigned LitBits = kLitBits, DistBits = kDistBits;
    TFixedTables() {
        uint8_t lengths[288];
        std::fill(lengths, lengths + 144, 8);
        std::fill(lengths + 144, lengths + 256, 9);
        std::fill(lengths + 256, lengths + 280, 7);
        std::fill(lengths + 280, lengths + 288, 8);
        BuildTable<TCodeSet::Literals>(lengths, 288, LitBits, Lit, std::size(Lit));
        std::fill(lengths, lengths + 32, 5);
        BuildTable<TCodeSet::Distances>(lengths, 32, DistBits, Dist, std::size(Dist));
    }
};

const TFixedTables& Fixed() {
    static const TFixedTables tables;
    return tables;
}

inline uint64_t Load64(const uint8_t* p) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

// Copies a match of length bytes from distance back, in whole words: it may
// write up to 15 bytes past its end.
inline void CopyMatch(uint8_t* out, size_t distance, size_t length) {
    const uint8_t* from = out - distance;
    uint8_t* const stop = out + length;
    if (distance >= 16) {
        do {
            std::memcpy(out, from, 16);
            out += 16;
            from += 16;
        } while (out < stop);
    } else if (distance >= 8) {
        do {
            std::memcpy(out, from, 8);
            out += 8;
            from += 8;
        } while (out < stop);
    } else if (distance == 1) {
        const uint64_t v = 0x0101010101010101ull * *from;
        do {
            std::memcpy(out, &v, 8);
            out += 8;
        } while (out < stop);
    } else {
        // A period of 2 to 7 bytes: the first bytes one by one, then words
        // from a whole number of periods of at least 8 bytes back.
        static constexpr uint8_t kPeriod[8] = {0, 8, 8, 9, 8, 10, 12, 14};
        const size_t period = kPeriod[distance];
        size_t i = 0;
        for (; i < period && i < length; ++i)
            out[i] = from[i];
        for (; i < length; i += 8)
            std::memcpy(out + i, out + i - period, 8);
    }
}

} // namespace

struct TPngInflater::TState {
    enum class TMode { Header, Block, Stored, Huffman, Trailer, Done };

    TSource* Source = nullptr;
    std::unique_ptr<uint8_t[]> Window; // history, then the batch, then slack
    size_t Capacity = 0;
    size_t Out = kHistory;                 // where the next batch starts
    const uint8_t* HistoryStart = nullptr; // the first byte a match may reach
    std::unique_ptr<uint8_t[]> Input;
    const uint8_t* In = nullptr;
    const uint8_t* InEnd = nullptr;
    bool Dry = false; // the source has nothing more without moving on
    // Bits taken from the input, the next one lowest; above Count all zero
    // outside the fast loop.
    uint64_t Bits = 0;
    unsigned Count = 0;
    TMode Mode = TMode::Header;
    int Failure = Z_OK;
    bool Last = false;
    size_t StoredLeft = 0;
    size_t CopyLength = 0, CopyDistance = 0;
    uint32_t Adler = 1;
    const uint8_t* AdlerFrom = nullptr;
    const uint32_t* Lit = nullptr;
    const uint32_t* Dist = nullptr;
    unsigned LitBits = 0, DistBits = 0, CodeBits = 0; // the tables' root bits
    unsigned LitGuess = 0; // the shortest of the three likeliest literal code lengths
    uint32_t LitTable[kLitTableSize];
    uint32_t DistTable[kDistTableSize];
    uint32_t CodeTable[kCodeTableSize];
    uint8_t Lengths[336]; // 286 + 30, and room to read or write sixteen at a time past them

    void Slide();
    int Run(uint8_t*& out, uint8_t* end);
    int ReadHeader();
    int ReadBlockHeader();
    int ReadDynamicTables();
    int ReadCodeLengths(unsigned total);
    bool CodeLengthsFast(unsigned& have, unsigned total);
    int ReadTrailer(const uint8_t* out);
    bool CopyStored(uint8_t*& out, uint8_t* end);
    // Copies what the batch holds of the match under way, byte by byte.
    void CopyPending(uint8_t*& out, uint8_t* end) {
        const size_t n = std::min(CopyLength, size_t(end - out));
        const uint8_t* from = out - CopyDistance;
        for (size_t i = 0; i < n; ++i)
            out[i] = from[i];
        out += n;
        CopyLength -= n;
    }
    int DecodeHuffman(uint8_t*& out, uint8_t* end);
    template <bool Tail> int FastLoop(uint8_t*& out, uint8_t* end);
    template <bool Tail>
    __attribute__((always_inline)) inline int FastLoopBody(uint8_t*& out, uint8_t* end);
    template <bool Tail> int FastLoopPlain(uint8_t*& out, uint8_t* end);
    template <bool Tail>
    __attribute__((target("bmi2"))) int FastLoopBmi2(uint8_t*& out, uint8_t* end);

    // The careful way, for the edges of the input and output.
    void ReadAhead();
    bool Pull();
    // Fills the bit buffer to 56 bits or more: a word at a time while eight
    // bytes are at hand, else byte by byte.
    void TopUp() {
        if (Count < 56 && InEnd - In >= 8) {
            Bits = (Bits | Load64(In) << Count) & Mask(Count | 56);
            In += (63 - Count) >> 3;
            Count |= 56;
            return;
        }
        while (Count <= 56 && In < InEnd) {
            Bits |= uint64_t(*In++) << Count;
            Count += 8;
        }
    }
    bool Need(unsigned n) {
        while (Count < n) {
            if (In == InEnd && !Pull()) return false;
            Bits |= uint64_t(*In++) << Count;
            Count += 8;
        }
        return true;
    }
    uint32_t Take(unsigned n) {
        const auto v = uint32_t(Bits & Mask(n));
        Bits >>= n;
        Count -= n;
        return v;
    }
    bool DecodeSlow(const uint32_t* table, unsigned rootBits, uint32_t& entry);
};

TPngInflater::TPngInflater() = default;
TPngInflater::~TPngInflater() = default;

void TPngInflater::Begin(TSource& source, size_t capacity) {
    capacity = std::max<size_t>(capacity, 4096);
    if (!S) S = std::make_unique<TState>();
    TState& s = *S;
    if (!s.Window || s.Capacity < capacity) {
        s.Window.reset();
        s.Window.reset(new uint8_t[kHistory + capacity + kSlack]);
        s.Capacity = capacity;
    }
    if (!s.Input) s.Input.reset(new uint8_t[kInputSize + kInputPad]);
    s.Source = &source;
    s.Out = kHistory;
    s.HistoryStart = s.Window.get() + kHistory;
    s.In = s.InEnd = s.Input.get();
    std::memset(s.Input.get(), 0, kInputPad);
    s.Dry = false;
    s.Bits = 0;
    s.Count = 0;
    s.Mode = TState::TMode::Header;
    s.Failure = Z_OK;
    s.Last = false;
    s.StoredLeft = s.CopyLength = s.CopyDistance = 0;
    s.Adler = 1;
    s.Lit = s.Dist = nullptr;
    FData = nullptr;
    FProduced = 0;
}

void TPngInflater::Trim() {
    if (S && S->Capacity > kKeptCapacity) {
        S->Window.reset();
        S->Capacity = 0;
    }
}

int TPngInflater::Inflate(size_t count) {
    TState& s = *S;
    count = std::min(count, s.Capacity);
    if (s.Out + count > kHistory + s.Capacity) s.Slide();
    uint8_t* const start = s.Window.get() + s.Out;
    uint8_t* out = start;
    s.AdlerFrom = start;
    const int rc = s.Failure != Z_OK ? s.Failure : s.Run(out, start + count);
    if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR) s.Failure = rc;
    s.Adler = PngAdler32(s.Adler, s.AdlerFrom, size_t(out - s.AdlerFrom));
    s.Out += size_t(out - start);
    FData = start;
    FProduced = size_t(out - start);
    return rc;
}

// Moves the last 32 KiB of output to the front of the window.
void TPngInflater::TState::Slide() {
    uint8_t* const window = Window.get();
    const size_t keep = std::min<size_t>(size_t(window + Out - HistoryStart), kHistory);
    std::memmove(window + kHistory - keep, window + Out - keep, keep);
    HistoryStart = window + kHistory - keep;
    Out = kHistory;
}

int TPngInflater::TState::Run(uint8_t*& out, uint8_t* end) {
    for (;;) {
        CopyPending(out, end); // a match cut short by the end of the last batch
        if (out == end) return Z_OK;
        int rc = Z_OK;
        switch (Mode) {
        case TMode::Header:
            rc = ReadHeader();
            break;
        case TMode::Block:
            if (Last)
                Mode = TMode::Trailer;
            else
                rc = ReadBlockHeader();
            break;
        case TMode::Stored:
            if (!CopyStored(out, end)) rc = Z_BUF_ERROR;
            break;
        case TMode::Huffman:
            rc = DecodeHuffman(out, end);
            break;
        case TMode::Trailer:
            rc = ReadTrailer(out);
            break;
        case TMode::Done:
            rc = Z_STREAM_END;
            break;
        }
        if (rc != Z_OK) return rc;
    }
}

// Reads ahead within what the source gives without moving on, so that the
// fast loop has its margin.
void TPngInflater::TState::ReadAhead() {
    if (Dry || size_t(InEnd - In) >= kFastIn) return;
    const size_t left = size_t(InEnd - In);
    uint8_t* const input = Input.get();
    std::memmove(input, In, left);
    const size_t got = Source->Fill(input + left, kInputSize - left, false);
    In = input;
    InEnd = input + left + got;
    std::memset(input + left + got, 0, kInputPad);
    Dry = got == 0;
}

// The input is used up and the decoder needs more: the source may move on.
bool TPngInflater::TState::Pull() {
    const size_t got = Source->Fill(Input.get(), kInputSize, true);
    In = Input.get();
    InEnd = In + got;
    std::memset(Input.get() + got, 0, kInputPad);
    Dry = false;
    return got > 0;
}

int TPngInflater::TState::ReadHeader() {
    if (!Need(16)) return Z_BUF_ERROR;
    const uint32_t method = Take(8), flags = Take(8);
    if ((method * 256 + flags) % 31 != 0 || (method & 15) != 8 || (method >> 4) > 7)
        return Z_DATA_ERROR;
    if ((flags & 0x20) != 0) { // a preset dictionary: its identifier, then zlib stops
        if (!Need(32)) return Z_BUF_ERROR;
        Take(32);
        return Z_NEED_DICT;
    }
    Mode = TMode::Block;
    return Z_OK;
}

int TPngInflater::TState::ReadBlockHeader() {
    if (!Need(3)) return Z_BUF_ERROR;
    Last = Take(1) != 0;
    switch (Take(2)) {
    case 0: {
        Take(Count & 7);
        if (!Need(32)) return Z_BUF_ERROR;
        const uint32_t length = Take(16), check = Take(16);
        if (length != (~check & 0xFFFF)) return Z_DATA_ERROR;
        StoredLeft = length;
        Mode = TMode::Stored;
        return Z_OK;
    }
    case 1:
        Lit = Fixed().Lit;
        Dist = Fixed().Dist;
        LitBits = Fixed().LitBits;
        LitGuess = 7; // lengths 7 to 9
        DistBits = Fixed().DistBits;
        Mode = TMode::Huffman;
        return Z_OK;
    case 2:
        return ReadDynamicTables();
    default:
        return Z_DATA_ERROR;
    }
}

int TPngInflater::TState::ReadDynamicTables() {
    if (!Need(14)) return Z_BUF_ERROR;
    const unsigned literals = Take(5) + 257, distances = Take(5) + 1, codes = Take(4) + 4;
    if (literals > 286 || distances > 30) return Z_DATA_ERROR;
    static constexpr uint8_t kOrder[19] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                           11, 4,  12, 3, 13, 2, 14, 1, 15};
    uint8_t codeLengths[32] = {}; // 19, and room to read sixteen at a time
    // All of them at once (at most 57 bits): the bit buffer is not taken
    // from memory and put back at each.
    if (!Need(3 * codes)) return Z_BUF_ERROR;
    const uint64_t three = Bits;
    Bits >>= 3 * codes;
    Count -= 3 * codes;
    for (unsigned i = 0; i < codes; ++i)
        codeLengths[kOrder[i]] = uint8_t((three >> (3 * i)) & 7);
    CodeBits = kCodeBits;
    if (!BuildTable<TCodeSet::CodeLengths>(codeLengths, 19, CodeBits, CodeTable, kCodeTableSize))
        return Z_DATA_ERROR;
    if (const int rc = ReadCodeLengths(literals + distances); rc != Z_OK) return rc;
    if (Lengths[256] == 0) return Z_DATA_ERROR; // no end of block
    LitBits = kLitBits;
    DistBits = kDistBits;
    unsigned literalsOfLength[16];
    if (!BuildTable<TCodeSet::Literals>(Lengths, literals, LitBits, LitTable, kLitTableSize,
                                        literalsOfLength) ||
        !BuildTable<TCodeSet::Distances>(Lengths + literals, distances, DistBits, DistTable,
                                         kDistTableSize))
        return Z_DATA_ERROR;
    Lit = LitTable;
    LitGuess = LikeliestLengths(literalsOfLength);
    Dist = DistTable;
    Mode = TMode::Huffman;
    return Z_OK;
}

namespace {
// The runs of code lengths: of the last length (16), or of zeros (17, 18).
constexpr unsigned kRunExtra[3] = {2, 3, 7}, kRunLeast[3] = {3, 3, 11};

// Stores a length (symbol below 16) or a run at lengths + have; false for a
// repeat with no length before it or a run past the total.
inline bool AddCodeLengths(uint8_t* lengths, unsigned& have, unsigned total, unsigned symbol,
                           unsigned run) {
    if (symbol < 16) {
        lengths[have++] = uint8_t(symbol);
        return true;
    }
    if ((symbol == 16 && have == 0) || have + run > total) return false;
    // Sixteen at a time into the room past them (no call of memset for a
    // run of a few).
    const __m128i value = _mm_set1_epi8(char(symbol == 16 ? lengths[have - 1] : 0));
    for (unsigned k = 0; k < run; k += 16)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(lengths + have + k), value);
    have += run;
    return true;
}
} // namespace

// The code lengths of the literal and distance codes, total of them, into
// Lengths: quickly while eight bytes of input are at hand, then the careful
// way.
int TPngInflater::TState::ReadCodeLengths(unsigned total) {
    unsigned have = 0;
    while (have < total) {
        if (!CodeLengthsFast(have, total)) return Z_DATA_ERROR;
        if (have == total) break;
        uint32_t e = 0;
        if (!DecodeSlow(CodeTable, CodeBits, e)) return Z_BUF_ERROR;
        const unsigned symbol = e >> 16;
        unsigned run = 1;
        if (symbol >= 16) {
            if (!Need(kRunExtra[symbol - 16])) return Z_BUF_ERROR;
            run = kRunLeast[symbol - 16] + Take(kRunExtra[symbol - 16]);
        }
        if (!AddCodeLengths(Lengths, have, total, symbol, run)) return Z_DATA_ERROR;
    }
    return Z_OK;
}

// Code lengths while eight bytes of input are at hand, the bit buffer in
// registers and filled a word at a time (a symbol with its run's bits takes
// at most 14 bits); false on invalid lengths.
bool TPngInflater::TState::CodeLengthsFast(unsigned& haveRef, unsigned total) {
    // In locals: the lengths' byte stores could otherwise change any member.
    uint64_t bits = Bits;
    unsigned count = Count, have = haveRef;
    const uint8_t* in = In;
    const uint8_t* const inEnd = InEnd;
    uint8_t* const lengths = Lengths;
    const uint32_t* const table = CodeTable;
    const uint64_t mask = Mask(CodeBits);
    bool valid = true;
    while (have < total && inEnd - in >= 8) {
        if (count < 56) {
            bits |= Load64(in) << count;
            in += (63 - count) >> 3;
            count |= 56;
        }
        const uint32_t e = table[bits & mask];
        bits >>= CodeLength(e);
        count -= CodeLength(e);
        const unsigned symbol = e >> 16;
        unsigned run = 1;
        if (symbol >= 16) {
            const unsigned extra = kRunExtra[symbol - 16];
            run = kRunLeast[symbol - 16] + unsigned(bits & Mask(extra));
            bits >>= extra;
            count -= extra;
        }
        valid = AddCodeLengths(lengths, have, total, symbol, run);
        if (!valid) break;
    }
    Bits = count < 64 ? bits & Mask(count) : bits;
    Count = count;
    In = in;
    haveRef = have;
    return valid;
}

int TPngInflater::TState::ReadTrailer(const uint8_t* out) {
    Adler = PngAdler32(Adler, AdlerFrom, size_t(out - AdlerFrom));
    AdlerFrom = out;
    Take(Count & 7);
    if (!Need(32)) return Z_BUF_ERROR;
    if (ByteSwap(Take(32)) != Adler) return Z_DATA_ERROR;
    Mode = TMode::Done;
    return Z_STREAM_END;
}

bool TPngInflater::TState::CopyStored(uint8_t*& out, uint8_t* end) {
    while (StoredLeft > 0 && out < end) {
        if (Count >= 8) { // whole bytes already taken from the input
            *out++ = uint8_t(Take(8));
            --StoredLeft;
            continue;
        }
        if (In == InEnd && !Pull()) return false;
        const size_t n = std::min({StoredLeft, size_t(end - out), size_t(InEnd - In)});
        std::memcpy(out, In, n);
        out += n;
        In += n;
        StoredLeft -= n;
    }
    if (StoredLeft == 0) Mode = TMode::Block;
    return true;
}

// Decodes one symbol of a table, taking the bits of its code only; false
// when the input ended first. The code is known once its length is within
// the bits at hand, whatever the bits that are missing.
bool TPngInflater::TState::DecodeSlow(const uint32_t* table, unsigned rootBits, uint32_t& entry) {
    for (;;) {
        TopUp();
        uint32_t e = table[Bits & Mask(rootBits)];
        if ((e & kSubtable) != 0) e = table[(e >> 16) + ((Bits >> rootBits) & Mask(Taken(e)))];
        if (CodeLength(e) <= Count) {
            Take(CodeLength(e));
            entry = e;
            return true;
        }
        if (!Pull()) return false; // TopUp left the input empty
    }
}

int TPngInflater::TState::DecodeHuffman(uint8_t*& out, uint8_t* end) {
    while (Mode == TMode::Huffman && out < end) {
        ReadAhead();
        if (size_t(end - out) >= kFastOut) {
            if (size_t(InEnd - In) >= kFastIn) {
                if (const int rc = FastLoop<false>(out, end); rc != Z_OK) return rc;
                continue;
            }
            // The last bytes of what the source holds: the tail loop, then
            // one symbol the careful way where it could not take one.
            const uint8_t* before = out;
            if (const int rc = FastLoop<true>(out, end); rc != Z_OK) return rc;
            if (out != before || Mode != TMode::Huffman) continue;
        }
        uint32_t e = 0;
        if (!DecodeSlow(Lit, LitBits, e)) return Z_BUF_ERROR;
        if ((e & kLiteral) != 0) {
            *out++ = uint8_t(e >> 16);
            continue;
        }
        if ((e & kEnd) != 0) {
            Mode = TMode::Block;
            break;
        }
        if ((e & kInvalid) != 0) return Z_DATA_ERROR;
        if (!Need(Taken(e) - CodeLength(e))) return Z_BUF_ERROR;
        const size_t length = (e >> 16) + Take(Taken(e) - CodeLength(e));
        uint32_t d = 0;
        if (!DecodeSlow(Dist, DistBits, d)) return Z_BUF_ERROR;
        if ((d & kInvalid) != 0) return Z_DATA_ERROR;
        if (!Need(Taken(d) - CodeLength(d))) return Z_BUF_ERROR;
        const size_t distance = (d >> 16) + Take(Taken(d) - CodeLength(d));
        if (distance > size_t(out - HistoryStart)) return Z_DATA_ERROR;
        CopyLength = length;
        CopyDistance = distance;
        CopyPending(out, end);
    }
    return Z_OK;
}

template <bool Tail> int TPngInflater::TState::FastLoop(uint8_t*& out, uint8_t* end) {
    return PngUseBitInstructions() ? FastLoopBmi2<Tail>(out, end) : FastLoopPlain<Tail>(out, end);
}

template <bool Tail> int TPngInflater::TState::FastLoopPlain(uint8_t*& out, uint8_t* end) {
    return FastLoopBody<Tail>(out, end);
}

// The same with BMI2's shifts and masks, which take their count from any
// register and need no copies.
template <bool Tail> int TPngInflater::TState::FastLoopBmi2(uint8_t*& out, uint8_t* end) {
    return FastLoopBody<Tail>(out, end);
}

// The symbols of a block while at least kFastIn bytes of input and kFastOut
// of output are left: the bit buffer filled a word at a time, up to four
// literals decoded a step, matches copied in words (past their end into the
// slack). The tail loop goes on over the last bytes of the input, whose zero
// padding it may read: a step that took more bits than the input holds is
// undone (its output is written again later), and the careful way goes on
// from there.
template <bool Tail> inline int TPngInflater::TState::FastLoopBody(uint8_t*& outRef, uint8_t* end) {
    uint64_t bits = Bits;
    unsigned count = Count;
    const uint8_t* in = In;
    const uint8_t* const inEnd = InEnd;
    const uint8_t* const inLimit = inEnd - kFastIn;
    uint8_t* out = outRef;
    uint8_t* const outLimit = end - kFastOut;
    const uint8_t* const history = HistoryStart;
    const uint32_t* const lit = Lit;
    const uint32_t* const dist = Dist;
    const unsigned litBits = LitBits, distBits = DistBits;
    const uint64_t litMask = Mask(litBits), distMask = Mask(distBits);
    const unsigned guess = LitGuess;
    const auto guess1 = uint8_t(guess + 1), guess2 = uint8_t(guess + 2);
    int rc = Z_OK;
    // Fills the bit buffer to 56 bits or more from the next eight bytes; the
    // bits past the count are the next input's, so the next fill or the
    // careful way, adding the same bits, keeps them as they are.
    auto refill = [&] {
        bits |= Load64(in) << count;
        in += (63 - count) >> 3;
        count |= 56;
    };
    auto literal = [&](uint32_t e) {
        if ((e & kSubtable) != 0) e = lit[(e >> 16) + ((bits >> litBits) & Mask(Taken(e)))];
        return e;
    };
    struct {
        uint64_t Bits;
        unsigned Count;
        const uint8_t* In;
        uint8_t* Out;
    } step{};
    // Undoes the step when it took bits past the input's end.
    auto undone = [&] {
        if (!Tail || int64_t(in - inEnd) * 8 <= int64_t(count)) return false;
        bits = step.Bits;
        count = step.Count;
        in = step.In;
        out = step.Out;
        return true;
    };
    auto more = [&] {
        if constexpr (Tail) return int64_t(inEnd - in) * 8 + int64_t(count) > 0;
        return in <= inLimit;
    };
    // Writes the literals of the next two codes and says true, or leaves in
    // e the entry of the first code that is no literal. The entry of the
    // second code where it starts if the first is a literal of one of the
    // three likeliest lengths is looked up while the first's entry is on its
    // way: two literals for little more than the wait for one.
    auto literals = [&](uint32_t & e, bool refillBetween) __attribute__((always_inline)) {
        e = literal(lit[bits & litMask]);
        const uint32_t after0 = lit[(bits >> guess) & litMask];
        const uint32_t after1 = lit[(bits >> (guess + 1)) & litMask];
        const uint32_t after2 = lit[(bits >> (guess + 2)) & litMask];
        if ((e & kLiteral) == 0) return false;
        const unsigned taken = Taken(e);
        bits >>= taken;
        count -= taken;
        *out++ = uint8_t(e >> 16);
        // Filled here, the bit buffer is ready before the second code's
        // entry is chosen: the fill's wait hides in the choice's.
        if (refillBetween) refill();
        // Compared as bytes: the length is the entry's lowest byte, no
        // instruction apart from the comparisons.
        uint32_t after = after0;
        after = uint8_t(e) == guess1 ? after1 : after;
        after = uint8_t(e) == guess2 ? after2 : after;
        if (taken - guess > 2) after = lit[bits & litMask];
        e = literal(after);
        if ((e & kLiteral) == 0) return false;
        bits >>= Taken(e);
        count -= Taken(e);
        *out++ = uint8_t(e >> 16);
        return true;
    };
    while (out <= outLimit && more()) {
        if constexpr (Tail) step = {bits, count, in, out};
        // Two literals take up to 30 bits. The buffer is filled in the
        // middle of the second pair, so a step mostly starts with enough;
        // a step after a match or a pair of long codes fills it first, and
        // one left short after its first pair ends there.
        if (count < 30) refill();
        uint32_t e = 0;
        if (literals(e, false) && (count < 30 || literals(e, true))) {
            if (undone()) break;
            continue;
        }
        if ((e & (kEnd | kInvalid)) != 0) {
            bits >>= CodeLength(e);
            count -= CodeLength(e);
            if (undone()) break;
            if ((e & kInvalid) != 0)
                rc = Z_DATA_ERROR;
            else
                Mode = TMode::Block;
            break;
        }
        if (count < 20) refill(); // after three literals: the length and its extra bits
        uint64_t saved = bits;
        bits >>= Taken(e);
        count -= Taken(e);
        const size_t length = (e >> 16) + ((saved & Mask(Taken(e))) >> CodeLength(e));
        if (count < 28) refill();
        uint32_t d = dist[bits & distMask];
        if ((d & kSubtable) != 0) d = dist[(d >> 16) + ((bits >> distBits) & Mask(Taken(d)))];
        saved = bits;
        bits >>= Taken(d);
        count -= Taken(d);
        const size_t distance = (d >> 16) + ((saved & Mask(Taken(d))) >> CodeLength(d));
        if ((d & kInvalid) != 0 || distance > size_t(out - history)) {
            if (undone()) break;
            rc = Z_DATA_ERROR;
            break;
        }
        if (length > size_t(end - out)) { // the batch ends inside the match
            if (undone()) break;
            CopyLength = length;
            CopyDistance = distance;
            CopyPending(out, end);
            break;
        }
        CopyMatch(out, distance, length);
        out += length;
        if (undone()) break;
    }
    if (Tail && in > inEnd) { // the padding read is not input
        count -= unsigned(in - inEnd) * 8;
        in = inEnd;
    }
    Bits = bits & Mask(count);
    Count = count;
    In = in;
    outRef = out;
    return rc;
}
