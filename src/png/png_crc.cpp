#include "png/png_crc.h"

#include <algorithm>
#include <cstring>
#include <immintrin.h>
#include <tmmintrin.h>
#include <wmmintrin.h>
#include <zlib.h>

#include "png/png_cpu.h"

namespace {

// zlib's crc32 is the same polynomial with the running value complemented on
// entry and exit; it works on slices and is far faster than a byte table.
uint32_t CrcPlain(uint32_t crc, const uint8_t* buffer, size_t length) {
    uLong value = ~crc & 0xFFFFFFFFu;
    while (length > 0) {
        const uInt part = length > 0x40000000u ? 0x40000000u : uInt(length);
        value = crc32(value, buffer, part);
        buffer += part;
        length -= part;
    }
    return ~uint32_t(value);
}

// Eight tables of the byte-at-a-time CRC: table k gives the effect of a
// byte followed by k zero bytes, so eight bytes take eight independent
// look-ups (slicing by 8).
struct TCrcTables {
    uint32_t T[8][256];
    constexpr TCrcTables() : T() {
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            T[0][n] = c;
        }
        for (int k = 1; k < 8; ++k)
            for (uint32_t n = 0; n < 256; ++n)
                T[k][n] = (T[k - 1][n] >> 8) ^ T[0][T[k - 1][n] & 0xFF];
    }
};
constexpr TCrcTables kCrcTables;

// Short runs (a chunk's type, a header, the tail of a folded run): without
// the call into zlib, which costs more than its work on a few bytes.
uint32_t CrcSliced(uint32_t crc, const uint8_t* data, size_t length) {
    const auto& t = kCrcTables.T;
    uint32_t c = crc;
    for (; length >= 8; length -= 8, data += 8) {
        uint64_t w = 0;
        std::memcpy(&w, data, 8);
        w ^= c;
        c = t[7][w & 0xFF] ^ t[6][(w >> 8) & 0xFF] ^ t[5][(w >> 16) & 0xFF] ^
            t[4][(w >> 24) & 0xFF] ^ t[3][(w >> 32) & 0xFF] ^ t[2][(w >> 40) & 0xFF] ^
            t[1][(w >> 48) & 0xFF] ^ t[0][w >> 56];
    }
    if (length >= 4) { // a chunk's type: four look-ups side by side
        uint32_t w = 0;
        std::memcpy(&w, data, 4);
        w ^= c;
        c = t[3][w & 0xFF] ^ t[2][(w >> 8) & 0xFF] ^ t[1][(w >> 16) & 0xFF] ^ t[0][w >> 24];
        data += 4;
        length -= 4;
    }
    for (; length > 0; --length)
        c = (c >> 8) ^ t[0][(c ^ *data++) & 0xFF];
    return c;
}

// Folding with carry-less multiplication. A 128-bit register holds a
// polynomial with its bit k the coefficient of x^(127 - k) (the bit order of
// the data), so that sixteen bytes of data load as they stand; a 64-bit half
// holds one of degree 63 the same way. Multiplying two halves gives x times
// their product in that order. The running value, kept congruent to the data
// so far modulo the CRC polynomial P, moves 1024, 512 or 128 bits on by
// multiplying its two halves by x^n mod P for the right n, and takes in the
// next bytes by xor; what is left is sixteen bytes whose own CRC is the answer.
// Where the processor multiplies in 256-bit registers, four of them fold 128
// bytes a step, each half of a register a 128-bit value of its own.
struct TFoldConstants {
    // For the half of higher degree, then the lower.
    uint64_t By1024[2], By512[2], By128[2];
    TFoldConstants()
        : By1024{Power(1087), Power(1023)}, By512{Power(575), Power(511)}, By128{Power(191),
                                                                                 Power(127)} {}
    // x^n mod P, reversed into a 64-bit half.
    static uint64_t Power(int n) {
        uint64_t v = 1;
        for (int i = 0; i < n; ++i) {
            v <<= 1;
            if ((v >> 32) & 1) v ^= 0x104C11DB7u;
        }
        uint64_t r = 0;
        for (int d = 0; d < 64; ++d)
            r |= ((v >> d) & 1) << (63 - d);
        return r;
    }
};

__attribute__((target("pclmul"))) inline __m128i Fold(__m128i value, __m128i by) {
    return _mm_xor_si128(_mm_clmulepi64_si128(value, by, 0x00),
                         _mm_clmulepi64_si128(value, by, 0x11));
}

const TFoldConstants& FoldConstants() {
    static const TFoldConstants k;
    return k;
}

__attribute__((target("pclmul"))) inline __m128i Load16(const uint8_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// The bytes from at folded into x sixteen a step, then the last ones.
__attribute__((target("pclmul"))) uint32_t FinishFolded(__m128i x, const uint8_t* data, size_t at,
                                                        size_t length) {
    const TFoldConstants& k = FoldConstants();
    const __m128i by128 = _mm_set_epi64x(int64_t(k.By128[1]), int64_t(k.By128[0]));
    for (; at + 16 <= length; at += 16)
        x = _mm_xor_si128(Fold(x, by128), Load16(data + at));
    uint8_t rest[16];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(rest), x);
    return CrcSliced(CrcSliced(0, rest, 16), data + at, length - at);
}

// At least 64 bytes.
__attribute__((target("pclmul"))) uint32_t CrcFolded(uint32_t crc, const uint8_t* data,
                                                     size_t length) {
    const TFoldConstants& k = FoldConstants();
    const __m128i by512 = _mm_set_epi64x(int64_t(k.By512[1]), int64_t(k.By512[0]));
    const __m128i by128 = _mm_set_epi64x(int64_t(k.By128[1]), int64_t(k.By128[0]));
    __m128i x0 = _mm_xor_si128(Load16(data), _mm_cvtsi32_si128(int(crc)));
    __m128i x1 = Load16(data + 16), x2 = Load16(data + 32), x3 = Load16(data + 48);
    size_t at = 64;
    for (; at + 64 <= length; at += 64) {
        x0 = _mm_xor_si128(Fold(x0, by512), Load16(data + at));
        x1 = _mm_xor_si128(Fold(x1, by512), Load16(data + at + 16));
        x2 = _mm_xor_si128(Fold(x2, by512), Load16(data + at + 32));
        x3 = _mm_xor_si128(Fold(x3, by512), Load16(data + at + 48));
    }
    __m128i x = _mm_xor_si128(Fold(x0, by128), x1);
    x = _mm_xor_si128(Fold(x, by128), x2);
    x = _mm_xor_si128(Fold(x, by128), x3);
    return FinishFolded(x, data, at, length);
}

__attribute__((target("avx2,vpclmulqdq,pclmul"))) inline __m256i Fold256(__m256i value,
                                                                         __m256i by) {
    return _mm256_xor_si256(_mm256_clmulepi64_epi128(value, by, 0x00),
                            _mm256_clmulepi64_epi128(value, by, 0x11));
}

__attribute__((target("avx2,vpclmulqdq,pclmul"))) inline __m256i Load32(const uint8_t* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

// At least 128 bytes: four 256-bit registers, 128 bytes a step.
__attribute__((target("avx2,vpclmulqdq,pclmul"))) uint32_t
CrcFoldedWide(uint32_t crc, const uint8_t* data, size_t length) {
    const TFoldConstants& k = FoldConstants();
    const __m256i by1024 = _mm256_set_epi64x(int64_t(k.By1024[1]), int64_t(k.By1024[0]),
                                             int64_t(k.By1024[1]), int64_t(k.By1024[0]));
    const __m128i by128 = _mm_set_epi64x(int64_t(k.By128[1]), int64_t(k.By128[0]));
    __m256i y0 = _mm256_xor_si256(Load32(data), _mm256_setr_epi32(int(crc), 0, 0, 0, 0, 0, 0, 0));
    __m256i y1 = Load32(data + 32), y2 = Load32(data + 64), y3 = Load32(data + 96);
    size_t at = 128;
    for (; at + 128 <= length; at += 128) {
        y0 = _mm256_xor_si256(Fold256(y0, by1024), Load32(data + at));
        y1 = _mm256_xor_si256(Fold256(y1, by1024), Load32(data + at + 32));
        y2 = _mm256_xor_si256(Fold256(y2, by1024), Load32(data + at + 64));
        y3 = _mm256_xor_si256(Fold256(y3, by1024), Load32(data + at + 96));
    }
    // The eight values of the last 128 bytes, in their order, folded into one.
    __m128i x = _mm256_castsi256_si128(y0);
    for (const __m128i next : {_mm256_extracti128_si256(y0, 1), _mm256_castsi256_si128(y1),
                               _mm256_extracti128_si256(y1, 1), _mm256_castsi256_si128(y2),
                               _mm256_extracti128_si256(y2, 1), _mm256_castsi256_si128(y3),
                               _mm256_extracti128_si256(y3, 1)})
        x = _mm_xor_si128(Fold(x, by128), next);
    // The upper halves cleared before the tail call, which the compiler would
    // not do: left in use, they slow every SSE instruction that runs after.
    _mm256_zeroupper();
    return FinishFolded(x, data, at, length);
}

constexpr uint32_t kAdlerBase = 65521;
// The most bytes whose sums fit 32 bits before they are reduced.
constexpr size_t kAdlerBlock = 5552;

uint32_t AdlerPlain(uint32_t adler, const uint8_t* data, size_t length) {
    uint32_t a = adler & 0xFFFF, b = adler >> 16;
    while (length > 0) {
        const size_t block = std::min(length, kAdlerBlock);
        for (size_t i = 0; i < block; ++i) {
            a += data[i];
            b += a;
        }
        a %= kAdlerBase;
        b %= kAdlerBase;
        data += block;
        length -= block;
    }
    return b << 16 | a;
}

__attribute__((target("ssse3"))) uint32_t Lanes32Sum(__m128i v) {
    v = _mm_add_epi32(v, _mm_shuffle_epi32(v, 0x4E));
    v = _mm_add_epi32(v, _mm_shuffle_epi32(v, 0xB1));
    return uint32_t(_mm_cvtsi128_si32(v));
}

// Takes in a block of vectors of width bytes, from the lane sums of its byte
// sums, of the byte sums before each vector and of its weighted bytes.
void AddAdlerBlock(uint32_t& a, uint32_t& b, size_t vectors, unsigned width, uint32_t sums,
                   uint32_t before, uint32_t weighted) {
    const uint64_t bytes = uint64_t(width) * vectors;
    b = uint32_t((b + bytes * a + uint64_t(width) * before + weighted) % kAdlerBase);
    a = (a + sums) % kAdlerBase;
}

// Over a block of k sixteen-byte vectors S_0 .. S_k-1 (byte sums), b grows
// by 16k a + 16 sum_j (k - 1 - j) S_j + sum_j W_j, where W_j weighs the bytes
// of vector j by 16 down to 1; the middle sum gathers as the sum, over the
// vectors, of the byte sums before each one.
__attribute__((target("ssse3"))) uint32_t AdlerShuffle(uint32_t adler, const uint8_t* data,
                                                       size_t length) {
    uint32_t a = adler & 0xFFFF, b = adler >> 16;
    const __m128i weights = _mm_setr_epi8(16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1);
    const __m128i ones = _mm_set1_epi16(1), zero = _mm_setzero_si128();
    while (length >= 16) {
        const size_t vectors = std::min(length, kAdlerBlock) / 16;
        __m128i sums = zero, before = zero, weighted = zero;
        for (size_t j = 0; j < vectors; ++j, data += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data));
            before = _mm_add_epi32(before, sums);
            sums = _mm_add_epi32(sums, _mm_sad_epu8(v, zero));
            weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_maddubs_epi16(v, weights), ones));
        }
        AddAdlerBlock(a, b, vectors, 16, Lanes32Sum(sums), Lanes32Sum(before),
                      Lanes32Sum(weighted));
        length -= 16 * vectors;
    }
    return AdlerPlain(b << 16 | a, data, length);
}

// The same with 32-byte vectors (AVX2), the bytes weighed by 32 down to 1.
__attribute__((target("avx2"))) uint32_t Lanes32Sum256(__m256i v) {
    return Lanes32Sum(_mm_add_epi32(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1)));
}

__attribute__((target("avx2"))) uint32_t AdlerWide(uint32_t adler, const uint8_t* data,
                                                   size_t length) {
    uint32_t a = adler & 0xFFFF, b = adler >> 16;
    const __m256i weights =
        _mm256_setr_epi8(32, 31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16, 15, 14,
                         13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1);
    const __m256i ones = _mm256_set1_epi16(1), zero = _mm256_setzero_si256();
    while (length >= 32) {
        const size_t vectors = std::min(length, kAdlerBlock) / 32;
        __m256i sums = zero, before = zero, weighted = zero;
        for (size_t j = 0; j < vectors; ++j, data += 32) {
            const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data));
            before = _mm256_add_epi32(before, sums);
            sums = _mm256_add_epi32(sums, _mm256_sad_epu8(v, zero));
            weighted = _mm256_add_epi32(weighted,
                                        _mm256_madd_epi16(_mm256_maddubs_epi16(v, weights), ones));
        }
        AddAdlerBlock(a, b, vectors, 32, Lanes32Sum256(sums), Lanes32Sum256(before),
                      Lanes32Sum256(weighted));
        length -= 32 * vectors;
    }
    _mm256_zeroupper(); // as in CrcFoldedWide
    return AdlerShuffle(b << 16 | a, data, length);
}

} // namespace

uint32_t update_crc(uint32_t crc, const uint8_t* buffer, size_t length) {
    if (length < 64) return CrcSliced(crc, buffer, length);
    if (length >= 256 && PngUseWideCarrylessMultiply()) return CrcFoldedWide(crc, buffer, length);
    if (PngUseCarrylessMultiply()) return CrcFolded(crc, buffer, length);
    return CrcPlain(crc, buffer, length);
}

uint32_t PngAdler32(uint32_t adler, const uint8_t* data, size_t length) {
    if (length >= 64 && PngUseWideVectors()) return AdlerWide(adler, data, length);
    if (PngUseShuffle()) return AdlerShuffle(adler, data, length);
    return AdlerPlain(adler, data, length);
}
