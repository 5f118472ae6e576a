#include "raster/stretch_rows.h"

#include <immintrin.h>

#include "raster/system.h"

namespace {

void MixRowsPlain(const TColor32* top, const TColor32* bottom, uint32_t v, TColor32* out, int i,
                  int count) {
    for (; i < count; ++i) {
        TColor32 r = 0;
        for (int s = 0; s < 32; s += 8) {
            uint32_t a = (top[i] >> s) & 0xFF, b = (bottom[i] >> s) & 0xFF;
            r |= (((a * v + b * (256 - v)) >> 8) & 0xFF) << s;
        }
        out[i] = r;
    }
}

// In 16-bit lanes: ((T - B) x V + (B << 8)) mod 65536 >> 8 is the exact value,
// which never exceeds 65280.
void MixRowsSse2(const TColor32* top, const TColor32* bottom, uint32_t v, TColor32* out,
                 int count) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i vv = _mm_set1_epi16(static_cast<int16_t>(v));
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top + i));
        __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom + i));
        auto mix = [&](__m128i t16, __m128i b16) {
            __m128i r =
                _mm_add_epi16(_mm_mullo_epi16(_mm_sub_epi16(t16, b16), vv), _mm_slli_epi16(b16, 8));
            return _mm_srli_epi16(r, 8);
        };
        __m128i lo = mix(_mm_unpacklo_epi8(t, zero), _mm_unpacklo_epi8(b, zero));
        __m128i hi = mix(_mm_unpackhi_epi8(t, zero), _mm_unpackhi_epi8(b, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lo, hi));
    }
    MixRowsPlain(top, bottom, v, out, i, count);
}

__attribute__((target("avx2"))) inline __m256i Mix16Avx2(__m256i t16, __m256i b16, __m256i vv) {
    __m256i r = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_sub_epi16(t16, b16), vv),
                                 _mm256_slli_epi16(b16, 8));
    return _mm256_srli_epi16(r, 8);
}

__attribute__((target("avx2"))) void MixRowsAvx2(const TColor32* top, const TColor32* bottom,
                                                 uint32_t v, TColor32* out, int count) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i vv = _mm256_set1_epi16(static_cast<int16_t>(v));
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        __m256i t = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(top + i));
        __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bottom + i));
        __m256i lo = Mix16Avx2(_mm256_unpacklo_epi8(t, zero), _mm256_unpacklo_epi8(b, zero), vv);
        __m256i hi = Mix16Avx2(_mm256_unpackhi_epi8(t, zero), _mm256_unpackhi_epi8(b, zero), vv);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_packus_epi16(lo, hi));
    }
    MixRowsSse2(top + i, bottom + i, v, out + i, count - i);
}

void VerticalPlain(const int16_t* const* rows, const int32_t* pairs, int nPairs, TColor32* out,
                   int i, int count) {
    for (; i < count; ++i) {
        TColor32 r = 0;
        for (int c = 0; c < 4; ++c) {
            int32_t sum = 1 << 23;
            for (int k = 0; k < nPairs; ++k) {
                int32_t w0 = int16_t(pairs[k] & 0xFFFF), w1 = pairs[k] >> 16;
                sum += w0 * rows[2 * k][i * 4 + c] + w1 * rows[2 * k + 1][i * 4 + c];
            }
            r |= TColor32((sum >> 16) & 0xFF) << (8 * c);
        }
        out[i] = r;
    }
}

void VerticalSse2(const int16_t* const* rows, const int32_t* pairs, int nPairs, TColor32* out,
                  int i, int count) {
    const __m128i bias = _mm_set1_epi32(1 << 23);
    for (; i + 4 <= count; i += 4) {
        __m128i acc[4] = {bias, bias, bias, bias};
        for (int k = 0; k < nPairs; ++k) {
            const __m128i w = _mm_set1_epi32(pairs[k]);
            for (int h = 0; h < 2; ++h) {
                __m128i a =
                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[2 * k] + i * 4 + h * 8));
                __m128i b = _mm_loadu_si128(
                    reinterpret_cast<const __m128i*>(rows[2 * k + 1] + i * 4 + h * 8));
                acc[2 * h] = _mm_add_epi32(acc[2 * h], _mm_madd_epi16(_mm_unpacklo_epi16(a, b), w));
                acc[2 * h + 1] =
                    _mm_add_epi32(acc[2 * h + 1], _mm_madd_epi16(_mm_unpackhi_epi16(a, b), w));
            }
        }
        __m128i p0 = _mm_packs_epi32(_mm_srai_epi32(acc[0], 16), _mm_srai_epi32(acc[1], 16));
        __m128i p1 = _mm_packs_epi32(_mm_srai_epi32(acc[2], 16), _mm_srai_epi32(acc[3], 16));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(p0, p1));
    }
    VerticalPlain(rows, pairs, nPairs, out, i, count);
}

__attribute__((target("avx2"))) void VerticalAvx2(const int16_t* const* rows, const int32_t* pairs,
                                                  int nPairs, TColor32* out, int count) {
    const __m256i bias = _mm256_set1_epi32(1 << 23);
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        __m256i acc[4] = {bias, bias, bias, bias};
        for (int k = 0; k < nPairs; ++k) {
            const __m256i w = _mm256_set1_epi32(pairs[k]);
            for (int h = 0; h < 2; ++h) {
                __m256i a = _mm256_loadu_si256(
                    reinterpret_cast<const __m256i*>(rows[2 * k] + i * 4 + h * 16));
                __m256i b = _mm256_loadu_si256(
                    reinterpret_cast<const __m256i*>(rows[2 * k + 1] + i * 4 + h * 16));
                acc[2 * h] =
                    _mm256_add_epi32(acc[2 * h], _mm256_madd_epi16(_mm256_unpacklo_epi16(a, b), w));
                acc[2 * h + 1] = _mm256_add_epi32(
                    acc[2 * h + 1], _mm256_madd_epi16(_mm256_unpackhi_epi16(a, b), w));
            }
        }
        // Lanes stay in order: unpack and pack work within each 128-bit half.
        __m256i p0 =
            _mm256_packs_epi32(_mm256_srai_epi32(acc[0], 16), _mm256_srai_epi32(acc[1], 16));
        __m256i p1 =
            _mm256_packs_epi32(_mm256_srai_epi32(acc[2], 16), _mm256_srai_epi32(acc[3], 16));
        __m256i bytes = _mm256_packus_epi16(p0, p1);
        // bytes holds, per 128-bit half, pixels (0 1 | 4 5) and (2 3 | 6 7) as
        // 64-bit words [lo0 hi0 | lo1 hi1]; put them back in order.
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i),
                            _mm256_permute4x64_epi64(bytes, 0xD8));
    }
    VerticalSse2(rows, pairs, nPairs, out, i, count);
}

} // namespace

void MixRows(const TColor32* Top, const TColor32* Bottom, uint32_t V, TColor32* Out, int Count) {
    if (CPUFeatures().AVX2)
        MixRowsAvx2(Top, Bottom, V, Out, Count);
    else
        MixRowsSse2(Top, Bottom, V, Out, Count);
}

namespace {

// Two pixels as [b0 b1 g0 g1 r0 r1 a0 a1] in 16-bit lanes.
inline __m128i PairLanes(const TColor32* p) {
    __m128i x = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
    return _mm_unpacklo_epi8(_mm_unpacklo_epi8(x, _mm_srli_epi64(x, 32)), _mm_setzero_si128());
}

__attribute__((target("avx2"))) void HorizontalSumsAvx2(const TColor32* src, const TDenseTaps& taps,
                                                        int16_t* out, int count) {
    const __m256i order = _mm256_setr_epi8(0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15, 0,
                                           4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15);
    const __m256i zero = _mm256_setzero_si256();
    const __m128i offset = _mm_set1_epi32(32768);
    const int32_t* wide = taps.Wide.data();
    for (int i = 0; i < count; ++i, wide += 16) {
        __m256i x =
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + taps.Start[size_t(i)]));
        x = _mm256_shuffle_epi8(x, order);
        __m256i lo = _mm256_madd_epi16(_mm256_unpacklo_epi8(x, zero),
                                       _mm256_loadu_si256(reinterpret_cast<const __m256i*>(wide)));
        __m256i hi =
            _mm256_madd_epi16(_mm256_unpackhi_epi8(x, zero),
                              _mm256_loadu_si256(reinterpret_cast<const __m256i*>(wide + 8)));
        __m256i sum = _mm256_add_epi32(lo, hi);
        __m128i acc = _mm_add_epi32(_mm256_castsi256_si128(sum), _mm256_extracti128_si256(sum, 1));
        acc = _mm_sub_epi32(acc, offset);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 4 * i), _mm_packs_epi32(acc, acc));
    }
}

} // namespace

void HorizontalBilinear(const TColor32* Src, const int* Pos, const int32_t* Pairs, TColor32* Out,
                        int Count) {
    int i = 0;
    for (; i + 4 <= Count; i += 4) {
        __m128i s[4];
        for (int k = 0; k < 4; ++k)
            s[k] = _mm_srli_epi32(
                _mm_madd_epi16(PairLanes(Src + Pos[i + k]), _mm_set1_epi32(Pairs[i + k])), 8);
        __m128i p = _mm_packus_epi16(_mm_packs_epi32(s[0], s[1]), _mm_packs_epi32(s[2], s[3]));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(Out + i), p);
    }
    for (; i < Count; ++i) {
        __m128i v =
            _mm_srli_epi32(_mm_madd_epi16(PairLanes(Src + Pos[i]), _mm_set1_epi32(Pairs[i])), 8);
        v = _mm_packs_epi32(v, v);
        Out[i] = static_cast<TColor32>(_mm_cvtsi128_si32(_mm_packus_epi16(v, v)));
    }
}

namespace {

void HorizontalSumsSse2(const TColor32* Src, const TDenseTaps& Taps, int16_t* Out, int Count) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i offset = _mm_set1_epi32(32768);
    const int half = Taps.N / 2;
    const int32_t* pairs = Taps.Pairs.data();
    for (int i = 0; i < Count; ++i, pairs += half) {
        const TColor32* p = Src + Taps.Start[size_t(i)];
        __m128i acc = _mm_setzero_si128();
        for (int k = 0; k < half; ++k) {
            __m128i x = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + 2 * k));
            __m128i pairBytes = _mm_unpacklo_epi8(x, _mm_srli_epi64(x, 32));
            __m128i pair16 = _mm_unpacklo_epi8(pairBytes, zero);
            acc = _mm_add_epi32(acc, _mm_madd_epi16(pair16, _mm_set1_epi32(pairs[k])));
        }
        acc = _mm_sub_epi32(acc, offset);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(Out + 4 * i), _mm_packs_epi32(acc, acc));
    }
}

} // namespace

void HorizontalSums(const TColor32* Src, const TDenseTaps& Taps, int16_t* Out, int Count) {
    if (Taps.N == 8 && CPUFeatures().AVX2)
        HorizontalSumsAvx2(Src, Taps, Out, Count);
    else
        HorizontalSumsSse2(Src, Taps, Out, Count);
}

void VerticalSums(const int16_t* const* Rows, const int32_t* Pairs, int NPairs, TColor32* Out,
                  int Count) {
    if (CPUFeatures().AVX2)
        VerticalAvx2(Rows, Pairs, NPairs, Out, Count);
    else
        VerticalSse2(Rows, Pairs, NPairs, Out, 0, Count);
}
