#include "png/png_filters.h"

#include <cstdlib>
#include <cstring>
#include <emmintrin.h>

namespace {

// Without branches, which photographs would mispredict at every pixel: a
// on ties with b or c, b on ties with c.
inline uint8_t Paeth(int a, int b, int c) {
    const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
    int prediction = a, best = pa;
    prediction = pb < best ? b : prediction;
    best = pb < best ? pb : best;
    return uint8_t(pc < best ? c : prediction);
}

void SubScalar(uint8_t* row, size_t length, size_t step) {
    for (size_t i = step; i < length; ++i)
        row[i] = uint8_t(row[i] + row[i - step]);
}

void UpRow(uint8_t* row, const uint8_t* previous, size_t length) {
    size_t i = 0;
    for (; i + 16 <= length; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(previous + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i), _mm_add_epi8(a, b));
    }
    for (; i < length; ++i)
        row[i] = uint8_t(row[i] + previous[i]);
}

void AverageScalar(uint8_t* row, const uint8_t* previous, size_t length, size_t step) {
    for (size_t i = 0; i < step && i < length; ++i)
        row[i] = uint8_t(row[i] + (previous[i] >> 1));
    for (size_t i = step; i < length; ++i)
        row[i] = uint8_t(row[i] + ((row[i - step] + previous[i]) >> 1));
}

void PaethScalar(uint8_t* row, const uint8_t* previous, size_t length, size_t step) {
    for (size_t i = 0; i < step && i < length; ++i)
        row[i] = uint8_t(row[i] + previous[i]);
    for (size_t i = step; i < length; ++i)
        row[i] = uint8_t(row[i] + Paeth(row[i - step], previous[i], previous[i - step]));
}

// Pixel loads and stores of 3, 4, 6 or 8 bytes into the low lanes of a
// register. (Odd sizes are put together in a register: going through memory
// would stall every pixel on a store that cannot be forwarded to the wider
// load.)
template <size_t N> inline __m128i Load(const uint8_t* p) {
    uint64_t v;
    if constexpr (N == 4 || N == 8) {
        v = 0;
        std::memcpy(&v, p, N);
    } else if constexpr (N == 3) {
        v = uint64_t(p[0]) | uint64_t(p[1]) << 8 | uint64_t(p[2]) << 16;
    } else {
        uint32_t low;
        std::memcpy(&low, p, 4);
        v = uint64_t(low) | uint64_t(p[4]) << 32 | uint64_t(p[5]) << 40;
    }
    return _mm_cvtsi64_si128(int64_t(v));
}
template <size_t N> inline void Store(uint8_t* p, __m128i v) {
    const uint64_t x = uint64_t(_mm_cvtsi128_si64(v));
    std::memcpy(p, &x, N);
}

template <size_t N> void SubSimd(uint8_t* row, size_t length);
template <size_t N> void AverageSimd(uint8_t* row, const uint8_t* previous, size_t length);
template <size_t N> void PaethSimd(uint8_t* row, const uint8_t* previous, size_t length);

// The filter for pixels of N bytes.
template <size_t N>
void FilterPixels(uint8_t filter, uint8_t* row, const uint8_t* previous, size_t length) {
    switch (filter) {
    case 1:
        return SubSimd<N>(row, length);
    case 2:
        return UpRow(row, previous, length);
    case 3:
        return AverageSimd<N>(row, previous, length);
    case 4:
        return PaethSimd<N>(row, previous, length);
    default:
        return;
    }
}

template <size_t N> void SubSimd(uint8_t* row, size_t length) {
    __m128i left = _mm_setzero_si128();
    for (size_t i = 0; i + N <= length; i += N) {
        left = _mm_add_epi8(left, Load<N>(row + i));
        Store<N>(row + i, left);
    }
}

template <size_t N> void AverageSimd(uint8_t* row, const uint8_t* previous, size_t length) {
    const __m128i zero = _mm_setzero_si128();
    __m128i left = zero;
    for (size_t i = 0; i + N <= length; i += N) {
        const __m128i above = Load<N>(previous + i);
        // floor((left + above) / 2): the rounding average less its carry bit.
        const __m128i avg = _mm_sub_epi8(
            _mm_avg_epu8(left, above), _mm_and_si128(_mm_xor_si128(left, above), _mm_set1_epi8(1)));
        left = _mm_add_epi8(avg, Load<N>(row + i));
        Store<N>(row + i, left);
    }
}

// Paeth on 16-bit lanes: chooses a, b or c by |p - a|, |p - b|, |p - c| with
// the standard's tie order.
template <size_t N> void PaethSimd(uint8_t* row, const uint8_t* previous, size_t length) {
    const __m128i zero = _mm_setzero_si128();
    __m128i a = zero, c = zero; // left and upper-left, 16-bit lanes
    for (size_t i = 0; i + N <= length; i += N) {
        const __m128i b = _mm_unpacklo_epi8(Load<N>(previous + i), zero);
        const __m128i pa0 = _mm_sub_epi16(b, c);     // p - a = b - c
        const __m128i pb0 = _mm_sub_epi16(a, c);     // p - b = a - c
        const __m128i pc0 = _mm_add_epi16(pa0, pb0); // p - c
        const __m128i pa = _mm_max_epi16(pa0, _mm_sub_epi16(zero, pa0));
        const __m128i pb = _mm_max_epi16(pb0, _mm_sub_epi16(zero, pb0));
        const __m128i pc = _mm_max_epi16(pc0, _mm_sub_epi16(zero, pc0));
        const __m128i smallest = _mm_min_epi16(pc, _mm_min_epi16(pa, pb));
        // c where pc is smallest, over it b when pb is, over that a when pa is.
        const __m128i notB = _mm_cmpgt_epi16(pb, smallest);
        const __m128i bc = _mm_or_si128(_mm_and_si128(notB, c), _mm_andnot_si128(notB, b));
        const __m128i notA = _mm_cmpgt_epi16(pa, smallest);
        const __m128i pred = _mm_or_si128(_mm_and_si128(notA, bc), _mm_andnot_si128(notA, a));
        const __m128i x = _mm_unpacklo_epi8(Load<N>(row + i), zero);
        a = _mm_and_si128(_mm_add_epi16(x, pred), _mm_set1_epi16(0xFF));
        Store<N>(row + i, _mm_packus_epi16(a, a));
        c = b;
    }
}

} // namespace

void FilterRow(uint8_t filter, uint8_t* row, const uint8_t* previous, size_t length,
               size_t pixelStep) {
    if (length % pixelStep == 0) switch (pixelStep) {
        case 3:
            return FilterPixels<3>(filter, row, previous, length);
        case 4:
            return FilterPixels<4>(filter, row, previous, length);
        case 6:
            return FilterPixels<6>(filter, row, previous, length);
        case 8:
            return FilterPixels<8>(filter, row, previous, length);
        default:
            break;
        }
    switch (filter) {
    case 1:
        return SubScalar(row, length, pixelStep);
    case 2:
        return UpRow(row, previous, length);
    case 3:
        return AverageScalar(row, previous, length, pixelStep);
    case 4:
        return PaethScalar(row, previous, length, pixelStep);
    default:
        return;
    }
}
