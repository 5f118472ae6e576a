#include "png/png_crc.h"

#include <algorithm>
#include <tmmintrin.h>
#include <zlib.h>

#include "png/png_cpu.h"

// zlib's crc32 is the same polynomial with the running value complemented on
// entry and exit; it works on slices and is far faster than a byte table.
uint32_t update_crc(uint32_t crc, const uint8_t* buffer, size_t length) {
    uLong value = ~crc & 0xFFFFFFFFu;
    while (length > 0) {
        const uInt part = length > 0x40000000u ? 0x40000000u : uInt(length);
        value = crc32(value, buffer, part);
        buffer += part;
        length -= part;
    }
    return ~uint32_t(value);
}

namespace {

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
        const uint64_t bytes = 16 * uint64_t(vectors);
        b = uint32_t((b + bytes * a + 16 * uint64_t(Lanes32Sum(before)) + Lanes32Sum(weighted)) %
                     kAdlerBase);
        a = (a + Lanes32Sum(sums)) % kAdlerBase;
        length -= 16 * vectors;
    }
    return AdlerPlain(b << 16 | a, data, length);
}

} // namespace

uint32_t PngAdler32(uint32_t adler, const uint8_t* data, size_t length) {
    if (PngUseShuffle()) return AdlerShuffle(adler, data, length);
    return AdlerPlain(adler, data, length);
}
