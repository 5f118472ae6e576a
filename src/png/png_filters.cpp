#include "png/png_filters.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <emmintrin.h>

namespace {

// ---- Byte by byte, for pixels of 1 or 2 bytes and rows of part pixels.

// Without branches, which photographs would mispredict at every pixel: a
// on ties with b or c, b on ties with c.
inline uint8_t Paeth(int a, int b, int c) {
    const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
    int prediction = a, best = pa;
    prediction = pb < best ? b : prediction;
    best = pb < best ? pb : best;
    return uint8_t(pc < best ? c : prediction);
}

// One byte of filter F: x filtered, a left, b above, c upper-left.
template <int F> inline uint8_t ScalarStep(uint8_t x, int a, int b, int c) {
    if constexpr (F == 1) return uint8_t(x + a);
    if constexpr (F == 2) return uint8_t(x + b);
    if constexpr (F == 3) return uint8_t(x + ((a + b) >> 1));
    return uint8_t(x + Paeth(a, b, c));
}

template <int F>
void ScalarRow(const uint8_t* in, uint8_t* out, const uint8_t* above, size_t length, size_t step) {
    if (step == 1) { // left and upper-left in registers, not read back from memory
        int a = 0, c = 0;
        for (size_t i = 0; i < length; ++i) {
            const int b = above[i];
            a = out[i] = ScalarStep<F>(in[i], a, b, c);
            c = b;
        }
        return;
    }
    for (size_t i = 0; i < step && i < length; ++i)
        out[i] = ScalarStep<F>(in[i], 0, above[i], 0);
    for (size_t i = step; i < length; ++i)
        out[i] = ScalarStep<F>(in[i], out[i - step], above[i], above[i - step]);
}

// The second row runs one pixel behind the first: two independent chains.
// Bytes of 1-byte pixels travel in registers from step to step.
template <int F1, int F2>
void TwoRowsOfBytes(const uint8_t* in1, uint8_t* first, const uint8_t* above, const uint8_t* in2,
                    uint8_t* second, size_t length) {
    int a1 = 0, c1 = 0, a2 = 0, c2 = 0;
    int up = first[0] = ScalarStep<F1>(in1[0], 0, above[0], 0); // first[i - 1]
    a1 = up;
    c1 = above[0];
    for (size_t i = 1; i < length; ++i) {
        const int b = above[i];
        a1 = first[i] = ScalarStep<F1>(in1[i], a1, b, c1);
        c1 = b;
        a2 = second[i - 1] = ScalarStep<F2>(in2[i - 1], a2, up, c2);
        c2 = up;
        up = a1;
    }
    second[length - 1] = ScalarStep<F2>(in2[length - 1], a2, up, c2);
}

template <size_t, int F1, int F2>
void TwoRowsScalar(const uint8_t* in1, uint8_t* first, const uint8_t* above, const uint8_t* in2,
                   uint8_t* second, size_t length, size_t step) {
    if (step == 1) return TwoRowsOfBytes<F1, F2>(in1, first, above, in2, second, length);
    for (size_t i = 0; i < step; ++i)
        first[i] = ScalarStep<F1>(in1[i], 0, above[i], 0);
    for (size_t i = step; i < 2 * step && i < length; ++i) {
        first[i] = ScalarStep<F1>(in1[i], first[i - step], above[i], above[i - step]);
        second[i - step] = ScalarStep<F2>(in2[i - step], 0, first[i - step], 0);
    }
    for (size_t i = 2 * step; i < length; ++i) {
        first[i] = ScalarStep<F1>(in1[i], first[i - step], above[i], above[i - step]);
        const size_t j = i - step;
        second[j] = ScalarStep<F2>(in2[j], second[j - step], first[j], first[j - step]);
    }
    for (size_t j = length > step ? length - step : 0; j < length; ++j)
        second[j] = ScalarStep<F2>(in2[j], j >= step ? second[j - step] : 0, first[j],
                                   j >= step ? first[j - step] : 0);
}

void UpRow(const uint8_t* in, uint8_t* out, const uint8_t* above, size_t length) {
    size_t i = 0;
    for (; i + 16 <= length; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(above + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_add_epi8(a, b));
    }
    for (; i < length; ++i)
        out[i] = uint8_t(in[i] + above[i]);
}

// ---- Whole pixels of 3, 4, 6 or 8 bytes in the 16-bit lanes of a register.
// The lanes' high bytes stay 0: the filter's last sum is a byte add, which
// wraps within the low byte as the filters want.

// N bytes; Wide: 4 bytes for 3 and 8 for 6 in one load, where the row goes
// on past the pixel (the extra lanes are ignored). Odd sizes are otherwise
// put together in a register: going through memory would stall every pixel
// on a store that cannot be forwarded to the wider load.
template <size_t N, bool Wide> inline __m128i Lanes(const uint8_t* p) {
    if constexpr (N == 4 || (Wide && N == 3)) { // one 32-bit load, nothing to clear above it
        uint32_t v = 0;
        std::memcpy(&v, p, 4);
        return _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(v)), _mm_setzero_si128());
    }
    uint64_t v = 0;
    if constexpr (N == 4 || N == 8 || (Wide && N == 3) || (Wide && N == 6))
        std::memcpy(&v, p, N == 3 ? 4 : N == 6 ? 8 : N);
    else if constexpr (N == 3)
        v = uint64_t(p[0]) | uint64_t(p[1]) << 8 | uint64_t(p[2]) << 16;
    else
        v = uint64_t(p[0]) | uint64_t(p[1]) << 8 | uint64_t(p[2]) << 16 | uint64_t(p[3]) << 24 |
            uint64_t(p[4]) << 32 | uint64_t(p[5]) << 40;
    return _mm_unpacklo_epi8(_mm_cvtsi64_si128(int64_t(v)), _mm_setzero_si128());
}

// One pixel of filter F: x the filtered bytes, b the pixel above; a (left)
// and c (upper-left) carried from pixel to pixel.
template <int F> inline __m128i Step(__m128i& a, __m128i& c, __m128i x, __m128i b) {
    if constexpr (F == 1) {
        a = _mm_add_epi8(a, x);
    } else if constexpr (F == 2) {
        a = _mm_add_epi8(b, x);
    } else if constexpr (F == 3) {
        a = _mm_add_epi8(_mm_srli_epi16(_mm_add_epi16(a, b), 1), x);
    } else {
        const __m128i zero = _mm_setzero_si128();
        const __m128i pa0 = _mm_sub_epi16(b, c);     // p - a
        const __m128i pb0 = _mm_sub_epi16(a, c);     // p - b
        const __m128i pc0 = _mm_add_epi16(pa0, pb0); // p - c
        const __m128i pa = _mm_max_epi16(pa0, _mm_sub_epi16(zero, pa0));
        const __m128i pb = _mm_max_epi16(pb0, _mm_sub_epi16(zero, pb0));
        const __m128i pc = _mm_max_epi16(pc0, _mm_sub_epi16(zero, pc0));
        // a unless pa is above pb or pc; then b unless pb is above pc, else
        // c. Not a minimum of the three first: these compares wait on less.
        const __m128i notA = _mm_or_si128(_mm_cmpgt_epi16(pa, pb), _mm_cmpgt_epi16(pa, pc));
        const __m128i notB = _mm_cmpgt_epi16(pb, pc);
        const __m128i bc = _mm_xor_si128(b, _mm_and_si128(notB, _mm_xor_si128(b, c)));
        const __m128i pred = _mm_or_si128(_mm_and_si128(notA, bc), _mm_andnot_si128(notA, a));
        a = _mm_add_epi8(x, pred);
        c = b;
    }
    return a;
}

// Unfilters the pixel at i given the pixel above it; returns the result.
template <size_t N, int F, bool Wide>
inline __m128i Pixel(const uint8_t* in, uint8_t* out, size_t i, __m128i b, __m128i& a, __m128i& c) {
    const __m128i v = Step<F>(a, c, Lanes<N, Wide>(in + i), b);
    const __m128i packed = _mm_packus_epi16(v, v);
    const uint64_t bytes = uint64_t(_mm_cvtsi128_si64(packed));
    std::memcpy(out + i, &bytes, N);
    return v;
}

constexpr size_t WideBytes(size_t n) { return n == 3 ? 4 : n == 6 ? 8 : n; }

template <size_t N, int F>
void SimdRow(const uint8_t* in, uint8_t* out, const uint8_t* above, size_t length) {
    __m128i a = _mm_setzero_si128(), c = a;
    size_t i = 0;
    for (; i + WideBytes(N) <= length; i += N)
        Pixel<N, F, true>(in, out, i, Lanes<N, true>(above + i), a, c);
    for (; i + N <= length; i += N)
        Pixel<N, F, false>(in, out, i, Lanes<N, false>(above + i), a, c);
}

// The second row takes the pixel above from the first row's result in a
// register: reading it back from memory would wait on that store.
template <size_t N, int F1, int F2>
void TwoRows(const uint8_t* in1, uint8_t* first, const uint8_t* above, const uint8_t* in2,
             uint8_t* second, size_t length, size_t) {
    __m128i a1 = _mm_setzero_si128(), c1 = a1, a2 = a1, c2 = a1;
    Pixel<N, F1, false>(in1, first, 0, Lanes<N, false>(above), a1, c1);
    size_t i = N;
    for (; i + WideBytes(N) <= length; i += N) {
        const __m128i up = a1;
        Pixel<N, F1, true>(in1, first, i, Lanes<N, true>(above + i), a1, c1);
        Pixel<N, F2, true>(in2, second, i - N, up, a2, c2);
    }
    for (; i + N <= length; i += N) {
        const __m128i up = a1;
        Pixel<N, F1, false>(in1, first, i, Lanes<N, false>(above + i), a1, c1);
        Pixel<N, F2, false>(in2, second, i - N, up, a2, c2);
    }
    Pixel<N, F2, false>(in2, second, length - N, a1, a2, c2);
}

// Two rows of one filter, pixels of 3 or 4 bytes: both chains share one
// register, the first row in the low half and the second, one pixel behind,
// in the high half, so one step does the work of two. The pixel above the
// second row's is the first row's previous result, the low half of a.
template <size_t N, int F>
void TwoRowsShared(const uint8_t* in1, uint8_t* first, const uint8_t* above, const uint8_t* in2,
                   uint8_t* second, size_t length, size_t) {
    const __m128i zero = _mm_setzero_si128();
    __m128i a = zero, c = zero;
    Pixel<N, F, false>(in1, first, 0, Lanes<N, false>(above), a, c);
    a = _mm_unpacklo_epi64(a, zero); // the second row starts with a and c of 0
    c = _mm_unpacklo_epi64(c, zero);
    auto both = [&]<bool Wide>(size_t i) {
        const __m128i b = _mm_unpacklo_epi64(Lanes<N, Wide>(above + i), a);
        const __m128i x = _mm_unpacklo_epi64(Lanes<N, Wide>(in1 + i), Lanes<N, Wide>(in2 + i - N));
        const __m128i v = Step<F>(a, c, x, b);
        const uint64_t bytes = uint64_t(_mm_cvtsi128_si64(_mm_packus_epi16(v, v)));
        const auto high = uint32_t(bytes >> 32);
        std::memcpy(first + i, &bytes, N);
        std::memcpy(second + i - N, &high, N);
    };
    size_t i = N;
    for (; i + WideBytes(N) <= length; i += N)
        both.template operator()<true>(i);
    for (; i + N <= length; i += N)
        both.template operator()<false>(i);
    __m128i a2 = _mm_unpackhi_epi64(a, zero), c2 = _mm_unpackhi_epi64(c, zero);
    Pixel<N, F, false>(in2, second, length - N, a, a2, c2);
}

// Three rows, the middle one Up and the outer two of one filter, pixels of
// 3 or 4 bytes: the outer rows share one register as in TwoRowsShared, the
// third one pixel behind the first. The pixel above the third row's is the
// middle row's, the first row's previous result plus the Up row's bytes, so
// the third row need not wait for a pass of its own.
struct TThreeRows {
    const uint8_t* In[3];
    uint8_t* Out[3];
};

template <size_t N, int F>
void ThreeRowsShared(const TThreeRows& rows, const uint8_t* above, size_t length) {
    const uint8_t* const in1 = rows.In[0];
    const uint8_t* const in2 = rows.In[1];
    const uint8_t* const in3 = rows.In[2];
    const __m128i zero = _mm_setzero_si128();
    __m128i a = zero, c = zero;
    Pixel<N, F, false>(in1, rows.Out[0], 0, Lanes<N, false>(above), a, c);
    a = _mm_unpacklo_epi64(a, zero); // the third row starts with a and c of 0
    c = _mm_unpacklo_epi64(c, zero);
    // The middle row's pixel at j (the low half), from the first row's at j.
    auto middle = [&]<bool Wide>(size_t j) {
        const __m128i up = _mm_add_epi8(Lanes<N, Wide>(in2 + j), a);
        const uint64_t bytes = uint64_t(_mm_cvtsi128_si64(_mm_packus_epi16(up, up)));
        std::memcpy(rows.Out[1] + j, &bytes, N);
        return up;
    };
    auto outer = [&]<bool Wide>(size_t i) {
        const __m128i up = middle.template operator()<Wide>(i - N);
        const __m128i b = _mm_unpacklo_epi64(Lanes<N, Wide>(above + i), up);
        const __m128i x = _mm_unpacklo_epi64(Lanes<N, Wide>(in1 + i), Lanes<N, Wide>(in3 + i - N));
        const __m128i v = Step<F>(a, c, x, b);
        const uint64_t bytes = uint64_t(_mm_cvtsi128_si64(_mm_packus_epi16(v, v)));
        const auto high = uint32_t(bytes >> 32);
        std::memcpy(rows.Out[0] + i, &bytes, N);
        std::memcpy(rows.Out[2] + i - N, &high, N);
    };
    size_t i = N;
    for (; i + WideBytes(N) <= length; i += N)
        outer.template operator()<true>(i);
    for (; i + N <= length; i += N)
        outer.template operator()<false>(i);
    const __m128i up = middle.template operator()<false>(length - N);
    __m128i a3 = _mm_unpackhi_epi64(a, zero), c3 = _mm_unpackhi_epi64(c, zero);
    Pixel<N, F, false>(in3, rows.Out[2], length - N, up, a3, c3);
}

// ---- Eight rows of 1-byte pixels at once, each one byte behind the row
// above it. Lane r of a register of eight 16-bit lanes carries row r, and
// step t makes byte t - r of each row: a row's byte above is what the lane
// below made the step before, its upper-left the byte above of the step
// before. So one dependent step makes eight bytes instead of one. The rows'
// bytes come in and go out eight steps at a time through 8 x 8 byte
// transpositions; rows loaded from eight bytes after one another at one
// byte less each give their bytes by step.

// v[i] holds 8 bytes in its low half; afterwards v[i] holds byte i of each.
inline void Transpose8(__m128i v[8]) {
    const __m128i a0 = _mm_unpacklo_epi8(v[0], v[1]), a1 = _mm_unpacklo_epi8(v[2], v[3]);
    const __m128i a2 = _mm_unpacklo_epi8(v[4], v[5]), a3 = _mm_unpacklo_epi8(v[6], v[7]);
    const __m128i b0 = _mm_unpacklo_epi16(a0, a1), b1 = _mm_unpackhi_epi16(a0, a1);
    const __m128i b2 = _mm_unpacklo_epi16(a2, a3), b3 = _mm_unpackhi_epi16(a2, a3);
    const __m128i c[4] = {_mm_unpacklo_epi32(b0, b2), _mm_unpackhi_epi32(b0, b2),
                          _mm_unpacklo_epi32(b1, b3), _mm_unpackhi_epi32(b1, b3)};
    for (int i = 0; i < 4; ++i) {
        v[2 * i] = c[i];
        v[2 * i + 1] = _mm_srli_si128(c[i], 8);
    }
}

// The rows of one group: their bytes, their results and their filters.
struct TEightRows {
    const uint8_t* In[8];
    uint8_t* Out[8];
    const uint8_t* Above;
    size_t Length;
    __m128i Sub, Up, Average, Paeth; // lanes of rows with that filter
    bool AllPaeth;
};

// One step: x the filtered bytes, the lanes' last results in a and their
// bytes above of the last step in c.
inline __m128i GroupStep(const TEightRows& g, size_t t, __m128i x, __m128i& a, __m128i& c) {
    __m128i b = _mm_slli_si128(a, 2);
    if (t < g.Length) b = _mm_insert_epi16(b, g.Above[t], 0);
    if (g.AllPaeth) return Step<4>(a, c, x, b);
    __m128i left = a, upperLeft = c, paeth = a;
    Step<4>(paeth, upperLeft, x, b); // c becomes b
    const __m128i average = _mm_srli_epi16(_mm_add_epi16(left, b), 1);
    const __m128i pred =
        _mm_or_si128(_mm_or_si128(_mm_and_si128(g.Sub, left), _mm_and_si128(g.Up, b)),
                     _mm_and_si128(g.Average, average));
    a = _mm_or_si128(_mm_and_si128(g.Paeth, paeth),
                     _mm_andnot_si128(g.Paeth, _mm_add_epi8(x, pred)));
    c = b;
    return a;
}

// Steps t to t + 7. An edge block (rows not yet begun or already done) reads
// and writes byte by byte within the rows, and its lanes before their row's
// start give 0, the left and upper-left of a row's first byte.
template <bool Edge> inline void GroupBlock(const TEightRows& g, size_t t, __m128i& a, __m128i& c) {
    __m128i v[8];
    for (size_t r = 0; r < 8; ++r) {
        if constexpr (Edge) {
            uint8_t bytes[8] = {};
            for (size_t s = 0; s < 8; ++s)
                if (t + s >= r && t + s - r < g.Length) bytes[s] = g.In[r][t + s - r];
            v[r] = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(bytes));
        } else {
            v[r] = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(g.In[r] + t - r));
        }
    }
    Transpose8(v);
    const __m128i zero = _mm_setzero_si128();
    const __m128i lane = _mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7);
    for (size_t s = 0; s < 8; ++s) {
        __m128i y = GroupStep(g, t + s, _mm_unpacklo_epi8(v[s], zero), a, c);
        if constexpr (Edge) { // rows not begun: lane r > t + s
            const __m128i begun =
                _mm_cmpgt_epi16(_mm_set1_epi16(int16_t(std::min<size_t>(t + s, 7) + 1)), lane);
            y = a = _mm_and_si128(y, begun);
        }
        v[s] = _mm_packus_epi16(y, y);
    }
    Transpose8(v);
    for (size_t r = 0; r < 8; ++r) {
        if constexpr (Edge) {
            uint8_t bytes[8];
            _mm_storel_epi64(reinterpret_cast<__m128i*>(bytes), v[r]);
            for (size_t s = 0; s < 8; ++s)
                if (t + s >= r && t + s - r < g.Length) g.Out[r][t + s - r] = bytes[s];
        } else {
            _mm_storel_epi64(reinterpret_cast<__m128i*>(g.Out[r] + t - r), v[r]);
        }
    }
}

// Whether the rows from row on go eight at a time: 1-byte pixels, eight
// rows left, and most of them with filters whose bytes wait on each other
// (rows without a filter are copies, Up rows go sixteen bytes a step).
bool GroupOfEight(const uint8_t* row, size_t rawStride, size_t rows, size_t length,
                  size_t pixelStep) {
    if (pixelStep != 1 || length < 8 || rows < 8) return false;
    int chained = 0;
    for (size_t q = 0; q < 8; ++q) {
        const uint8_t filter = row[q * rawStride];
        chained += filter == 1 || filter == 3 || filter == 4;
    }
    return chained >= 4;
}

// Eight rows of 1-byte pixels from raw (filter byte, then length bytes,
// rawStride apart) into out (outStride apart) below above.
void EightRowsOfBytes(const uint8_t* raw, size_t rawStride, const uint8_t* above, uint8_t* out,
                      ptrdiff_t outStride, size_t length) {
    TEightRows g{};
    g.Above = above;
    g.Length = length;
    int16_t masks[4][8] = {};
    g.AllPaeth = true;
    for (size_t r = 0; r < 8; ++r) {
        g.In[r] = raw + r * rawStride + 1;
        g.Out[r] = out + ptrdiff_t(r) * outStride;
        const uint8_t filter = raw[r * rawStride];
        if (filter >= 1 && filter <= 4) masks[filter - 1][r] = -1;
        g.AllPaeth = g.AllPaeth && filter == 4;
    }
    auto lanes = [](const int16_t* m) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(m));
    };
    g.Sub = lanes(masks[0]);
    g.Up = lanes(masks[1]);
    g.Average = lanes(masks[2]);
    g.Paeth = lanes(masks[3]);
    __m128i a = _mm_setzero_si128(), c = a;
    GroupBlock<true>(g, 0, a, c);
    size_t t = 8;
    for (; t + 8 <= length; t += 8)
        GroupBlock<false>(g, t, a, c);
    for (; t < length + 7; t += 8)
        GroupBlock<true>(g, t, a, c);
}

// ---- Choosing the routine.

template <size_t N>
void OneRow(uint8_t filter, const uint8_t* in, uint8_t* out, const uint8_t* above, size_t length) {
    switch (filter) {
    case 1:
        return SimdRow<N, 1>(in, out, above, length);
    case 3:
        return SimdRow<N, 3>(in, out, above, length);
    default:
        return SimdRow<N, 4>(in, out, above, length);
    }
}

using TTwoRows = void (*)(const uint8_t*, uint8_t*, const uint8_t*, const uint8_t*, uint8_t*,
                          size_t, size_t);

template <size_t N, int F1, bool Simd> TTwoRows PickSecond(int f2) {
    if constexpr (Simd && N <= 4) {
        if (f2 == F1) return TwoRowsShared<N, F1>;
    }
    if constexpr (Simd) {
        switch (f2) {
        case 1:
            return TwoRows<N, F1, 1>;
        case 3:
            return TwoRows<N, F1, 3>;
        default:
            return TwoRows<N, F1, 4>;
        }
    } else {
        switch (f2) {
        case 1:
            return TwoRowsScalar<N, F1, 1>;
        case 3:
            return TwoRowsScalar<N, F1, 3>;
        default:
            return TwoRowsScalar<N, F1, 4>;
        }
    }
}

template <size_t N, bool Simd = true> TTwoRows Pick(int f1, int f2) {
    switch (f1) {
    case 1:
        return PickSecond<N, 1, Simd>(f2);
    case 3:
        return PickSecond<N, 3, Simd>(f2);
    default:
        return PickSecond<N, 4, Simd>(f2);
    }
}

// The two-row routine for filters 1, 3 and 4, or nullptr: an Up row, whose
// bytes do not wait on each other, goes sixteen bytes at a time on its own.
TTwoRows TwoRowRoutine(uint8_t f1, uint8_t f2, size_t length, size_t step) {
    if (f1 < 1 || f1 > 4 || f2 < 1 || f2 > 4 || f1 == 2 || f2 == 2 || length == 0 ||
        length % step != 0)
        return nullptr;
    switch (step) {
    case 1:
    case 2:
        return Pick<0, false>(f1, f2);
    case 3:
        return Pick<3>(f1, f2);
    case 4:
        return Pick<4>(f1, f2);
    case 6:
        return Pick<6>(f1, f2);
    case 8:
        return Pick<8>(f1, f2);
    default:
        return nullptr;
    }
}

using TThreeRowRoutine = void (*)(const TThreeRows&, const uint8_t*, size_t);

template <size_t N> TThreeRowRoutine PickThree(uint8_t filter) {
    switch (filter) {
    case 1:
        return ThreeRowsShared<N, 1>;
    case 3:
        return ThreeRowsShared<N, 3>;
    default:
        return ThreeRowsShared<N, 4>;
    }
}

// The routine for an Up row between two rows of one of the filters 1, 3 and
// 4 on pixels of 3 or 4 bytes, or nullptr.
TThreeRowRoutine ThreeRowRoutine(const uint8_t* first, size_t rawStride, size_t rowsLeft,
                                 size_t length, size_t step) {
    if (rowsLeft < 3 || length == 0 || length % step != 0 || (step != 3 && step != 4))
        return nullptr;
    const uint8_t f1 = first[0], f2 = first[rawStride], f3 = first[2 * rawStride];
    if (f2 != 2 || f1 != f3 || f1 < 1 || f1 > 4 || f1 == 2) return nullptr;
    return step == 3 ? PickThree<3>(f1) : PickThree<4>(f1);
}

} // namespace

void FilterRowInto(uint8_t filter, const uint8_t* in, uint8_t* out, const uint8_t* previous,
                   size_t length, size_t pixelStep) {
    if (filter == 0 || filter > 4) {
        if (in != out) std::memcpy(out, in, length);
        return;
    }
    if (filter == 2) return UpRow(in, out, previous, length);
    if (length % pixelStep == 0) switch (pixelStep) {
        case 3:
            return OneRow<3>(filter, in, out, previous, length);
        case 4:
            return OneRow<4>(filter, in, out, previous, length);
        case 6:
            return OneRow<6>(filter, in, out, previous, length);
        case 8:
            return OneRow<8>(filter, in, out, previous, length);
        default:
            break;
        }
    switch (filter) {
    case 1:
        return ScalarRow<1>(in, out, previous, length, pixelStep);
    case 3:
        return ScalarRow<3>(in, out, previous, length, pixelStep);
    default:
        return ScalarRow<4>(in, out, previous, length, pixelStep);
    }
}

void FilterRow(uint8_t filter, uint8_t* row, const uint8_t* previous, size_t length,
               size_t pixelStep) {
    FilterRowInto(filter, row, row, previous, length, pixelStep);
}

void FilterRowsInto(const uint8_t* raw, size_t rawStride, size_t count, const uint8_t* previous,
                    uint8_t* out, ptrdiff_t outStride, size_t length, size_t pixelStep) {
    const uint8_t* above = previous;
    size_t k = 0;
    while (k < count) {
        const uint8_t* row = raw + k * rawStride;
        uint8_t* target = out + ptrdiff_t(k) * outStride;
        if (GroupOfEight(row, rawStride, count - k, length, pixelStep)) {
            EightRowsOfBytes(row, rawStride, above, target, outStride, length);
            above = target + 7 * outStride;
            k += 8;
            continue;
        }
        if (k + 1 < count) {
            const uint8_t* next = row + rawStride;
            if (TTwoRows two = TwoRowRoutine(row[0], next[0], length, pixelStep)) {
                two(row + 1, target, above, next + 1, target + outStride, length, pixelStep);
                above = target + outStride;
                k += 2;
                continue;
            }
        }
        if (TThreeRowRoutine three =
                ThreeRowRoutine(row, rawStride, count - k, length, pixelStep)) {
            const TThreeRows rows{{row + 1, row + rawStride + 1, row + 2 * rawStride + 1},
                                  {target, target + outStride, target + 2 * outStride}};
            three(rows, above, length);
            above = rows.Out[2];
            k += 3;
            continue;
        }
        FilterRowInto(row[0], row + 1, target, above, length, pixelStep);
        above = target;
        ++k;
    }
}

void FilterRows(uint8_t* rows, size_t count, size_t stride, size_t length, size_t pixelStep) {
    FilterRowsInto(rows + stride, stride, count, rows + 1, rows + stride + 1, ptrdiff_t(stride),
                   length, pixelStep);
}
