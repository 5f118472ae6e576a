/*
 * Holds the inner loops of stretching, in SSE2 and AVX2 forms picked at run time by CPUFeatures.
 * For the bilinear route, FindNearTaps prepares the column table once, HorizontalBilinear mixes a
 * source row across, and MixRows mixes two such rows down. For weighted sums over more pixels the
 * order is reversed: VerticalSums collapses the rows into signed 16-bit sums shifted down by
 * 32768, and HorizontalSums weighs those across and removes the shift. The wide loops leave their
 * last pixels to narrower ones, so row lengths need not be a multiple of the block size.
 */
#include "raster/stretch_rows.h"

#include <immintrin.h>

#include "raster/system.h"

namespace {

// Starts at i rather than 0, so it can finish a row whose first pixels a vector loop has done.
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
            // The difference may be negative and the product may wrap, but the sum is right again
            // modulo 65536. For T = 10, B = 200 and V = 64: -12160 + 51200 = 39040, the same as 10
            // * 64 + 200 * 192.
            __m128i r =
                _mm_add_epi16(_mm_mullo_epi16(_mm_sub_epi16(t16, b16), vv), _mm_slli_epi16(b16, 8));
            // The shift must be logical: 39040 is negative as a signed word, and an arithmetic
            // shift would not give 152.
            return _mm_srli_epi16(r, 8);
        };
        // Bytes are widened to words to leave room for the products. The results are at most 255
        // again, so the saturating pack below changes nothing.
        __m128i lo = mix(_mm_unpacklo_epi8(t, zero), _mm_unpacklo_epi8(b, zero));
        __m128i hi = mix(_mm_unpackhi_epi8(t, zero), _mm_unpackhi_epi8(b, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lo, hi));
    }
    MixRowsPlain(top, bottom, v, out, i, count);
}

// Every AVX2 routine ends here, before it returns or hands its last pixels to
// an SSE2 form. The 256-bit instructions leave the upper halves of the vector
// registers in use; until they are cleared, every SSE instruction that runs
// after them (ours, and any other code of the program: pixman, Qt's painting,
// the C library) merges with those halves and waits on the last instruction
// that wrote the register, so code without AVX can run several times slower.
// The compiler clears them itself at a plain return but not before a tail
// call, which is how these routines ended.
__attribute__((target("avx"))) inline void LeaveAvx() { _mm256_zeroupper(); }

// The formula of MixRowsSse2 on sixteen lanes; keep the two alike, or a pixel's value would depend
// on the processor and on its place in the row.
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
        // The 256-bit unpacks work within each 128-bit half, so lo holds pixels 0, 1, 4, 5 and hi
        // holds 2, 3, 6, 7. The pack works by halves too and restores the order without a
        // permutation.
        __m256i lo = Mix16Avx2(_mm256_unpacklo_epi8(t, zero), _mm256_unpacklo_epi8(b, zero), vv);
        __m256i hi = Mix16Avx2(_mm256_unpackhi_epi8(t, zero), _mm256_unpackhi_epi8(b, zero), vv);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_packus_epi16(lo, hi));
    }
    LeaveAvx();
    // At most seven pixels remain; the pointers move on by i because the SSE2 form counts from 0.
    MixRowsSse2(top + i, bottom + i, v, out + i, count - i);
}

} // namespace

// V is the weight of Top in 1/256, from 0 to 256; Bottom gets 256 - V. A Count of 0 writes
// nothing.
void MixRows(const TColor32* Top, const TColor32* Bottom, uint32_t V, TColor32* Out, int Count) {
    if (CPUFeatures().AVX2)
        MixRowsAvx2(Top, Bottom, V, Out, Count);
    else
        MixRowsSse2(Top, Bottom, V, Out, Count);
}

namespace {

// Two pixels as [b0 b1 g0 g1 r0 r1 a0 a1] in 16-bit lanes.
__attribute__((always_inline)) inline __m128i PairLanes(const TColor32* p) {
    // Loads exactly eight bytes, the pixels p[0] and p[1], so nothing past the right-hand pixel is
    // read.
    __m128i x = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
    return _mm_unpacklo_epi8(_mm_unpacklo_epi8(x, _mm_srli_epi64(x, 32)), _mm_setzero_si128());
}

// The mix of one pixel's two sources, per channel in 32-bit lanes. Always
// inlined, so an AVX2 routine that uses it keeps to its own encoding.
__attribute__((always_inline)) inline __m128i MixPair(const TColor32* src, int pos, int32_t pair) {
    return _mm_srli_epi32(_mm_madd_epi16(PairLanes(src + pos), _mm_set1_epi32(pair)), 8);
}

// Reads only the two pixels at each position, so the four positions may lie anywhere in the row
// and in any order. The channels are at most 255, and neither pack saturates.
__attribute__((always_inline)) inline void
HorizontalBilinearFour(const TColor32* src, const int* pos, const int32_t* pairs, TColor32* out) {
    const __m128i p = _mm_packus_epi16(
        _mm_packs_epi32(MixPair(src, pos[0], pairs[0]), MixPair(src, pos[1], pairs[1])),
        _mm_packs_epi32(MixPair(src, pos[2], pairs[2]), MixPair(src, pos[3], pairs[3])));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), p);
}

// Continues from column i, the number already done by the AVX2 form, or 0. The column count comes
// from taps.Pos, so out must have room for that many pixels.
void HorizontalBilinearSse2(const TColor32* src, const TBilinearTaps& taps, TColor32* out, int i) {
    const int count = static_cast<int>(taps.Pos.size());
    const int* pos = taps.Pos.data();
    const int32_t* pairs = taps.Pairs.data();
    for (; i + 4 <= count; i += 4)
        HorizontalBilinearFour(src, pos + i, pairs + i, out + i);
    // The last one to three columns go singly, since storing four pixels would write past the end
    // of out.
    for (; i < count; ++i) {
        __m128i v = MixPair(src, pos[i], pairs[i]);
        v = _mm_packs_epi32(v, v);
        out[i] = static_cast<TColor32>(_mm_cvtsi128_si32(_mm_packus_epi16(v, v)));
    }
}

// Two pixels' channels (left and right 16-bit pairs) by the weights of the
// pixels Pick chooses, in 32-bit lanes.
__attribute__((target("avx2"))) inline __m256i MixLanesAvx2(__m256i pixels, __m256i weights,
                                                            __m256i pick) {
    return _mm256_srli_epi32(_mm256_madd_epi16(pixels, _mm256_permutevar8x32_epi32(weights, pick)),
                             8);
}

// Eight columns at a time where their sources lie near each other: the nine
// source pixels from the block's first Pos on, loaded twice (from it and one
// further), give each column its left and right pixel by a lane permutation;
// the weights of pixels k and k + 4, spread over their four channels, meet
// them in the multiply-adds. Answers the columns done.
__attribute__((target("avx2"))) int
HorizontalBilinearAvx2(const TColor32* src, const TBilinearTaps& taps, TColor32* out) {
    const int count = static_cast<int>(taps.Pos.size());
    const int* pos = taps.Pos.data();
    const int32_t* pairs = taps.Pairs.data();
    const int32_t* nearby = taps.Near.data();
    const __m256i zero = _mm256_setzero_si256();
    // Each index vector names one pixel of the lower half and the one four further on, matching
    // the pixel pairs that the unpacks below produce.
    const __m256i pick0 = _mm256_setr_epi32(0, 0, 0, 0, 4, 4, 4, 4);
    const __m256i pick1 = _mm256_setr_epi32(1, 1, 1, 1, 5, 5, 5, 5);
    const __m256i pick2 = _mm256_setr_epi32(2, 2, 2, 2, 6, 6, 6, 6);
    const __m256i pick3 = _mm256_setr_epi32(3, 3, 3, 3, 7, 7, 7, 7);
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        // FindNearTaps fills all eight entries of a block or none, so testing the first is enough.
        // A block marked -1 takes the form that loads each pair on its own.
        if (nearby[i] < 0) {
            HorizontalBilinearFour(src, pos + i, pairs + i, out + i);
            HorizontalBilinearFour(src, pos + i + 4, pairs + i + 4, out + i + 4);
            continue;
        }
        const TColor32* first = src + pos[i];
        const __m256i offsets = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(nearby + i));
        // Positions 5, 5, 6, 6, 7, 7, 8, 8 have offsets 0, 0, 1, 1, 2, 2, 3, 3. The same offsets
        // applied to the load one pixel further on pick the right-hand neighbours.
        const __m256i left = _mm256_permutevar8x32_epi32(
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(first)), offsets);
        const __m256i right = _mm256_permutevar8x32_epi32(
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(first + 1)), offsets);
        const __m256i weights = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pairs + i));
        // Pixels 0, 1, 4, 5 and 2, 3, 6, 7: each channel's left and right bytes side by side.
        const __m256i low = _mm256_unpacklo_epi8(left, right);
        const __m256i high = _mm256_unpackhi_epi8(left, right);
        const __m256i p04 = MixLanesAvx2(_mm256_unpacklo_epi8(low, zero), weights, pick0);
        const __m256i p15 = MixLanesAvx2(_mm256_unpackhi_epi8(low, zero), weights, pick1);
        const __m256i p26 = MixLanesAvx2(_mm256_unpacklo_epi8(high, zero), weights, pick2);
        const __m256i p37 = MixLanesAvx2(_mm256_unpackhi_epi8(high, zero), weights, pick3);
        // Packing p04 with p15 and p26 with p37 gives 0 1 | 4 5 and 2 3 | 6 7; the last pack joins
        // them by halves into pixels 0 to 7.
        _mm256_storeu_si256(
            reinterpret_cast<__m256i*>(out + i),
            _mm256_packus_epi16(_mm256_packs_epi32(p04, p15), _mm256_packs_epi32(p26, p37)));
    }
    LeaveAvx();
    // The result is a multiple of eight, and HorizontalBilinearSse2 takes the columns from there.
    return i;
}

} // namespace

// Must run after Pos is complete and before HorizontalBilinear, whose AVX2 form reads Near for
// each full block. An incomplete last block keeps -1.
void FindNearTaps(TBilinearTaps& Taps, int RowLength) {
    const size_t count = Taps.Pos.size();
    Taps.Near.assign(count, -1);
    for (size_t i = 0; i + 8 <= count; i += 8) {
        const int first = Taps.Pos[i];
        // The two loads of a block read nine pixels from first on, all of which must be in the
        // row. With RowLength 20, first = 11 reads 11 to 19 and passes; 12 does not.
        bool near = first >= 0 && first + 9 <= RowLength;
        // The permutation can reach only eight pixels, so a position before the first one or more
        // than seven after it rules out the whole block.
        for (size_t k = 0; k < 8 && near; ++k)
            near = Taps.Pos[i + k] >= first && Taps.Pos[i + k] - first <= 7;
        for (size_t k = 0; k < 8 && near; ++k)
            Taps.Near[i + k] = Taps.Pos[i + k] - first;
    }
}

void HorizontalBilinear(const TColor32* Src, const TBilinearTaps& Taps, TColor32* Out) {
    // Without AVX2 nothing is done yet, and the SSE2 form starts at column 0.
    const int done = CPUFeatures().AVX2 ? HorizontalBilinearAvx2(Src, Taps, Out) : 0;
    HorizontalBilinearSse2(Src, Taps, Out, done);
}

namespace {

// Each entry of pairs holds two signed 16-bit weights, for rows 2k and 2k + 1, so rows must have 2
// * nPairs pointers. Each pixel gives four words in out, lowest byte first.
void VerticalPlain(const TColor32* const* rows, const int32_t* pairs, int nPairs, int16_t* out,
                   int i, int count) {
    for (; i < count; ++i)
        for (int c = 0; c < 4; ++c) {
            // Starting at -32768 moves the sums into the signed 16-bit range: for weights that are
            // not negative and total 256, 0 to 65280 becomes -32768 to 32512.
            int32_t sum = -32768;
            for (int k = 0; k < nPairs; ++k)
                sum += int16_t(pairs[k] & 0xFFFF) * int32_t((rows[2 * k][i] >> (8 * c)) & 255) +
                       (pairs[k] >> 16) * int32_t((rows[2 * k + 1][i] >> (8 * c)) & 255);
            out[4 * i + c] = int16_t(sum);
        }
}

void VerticalSse2(const TColor32* const* rows, const int32_t* pairs, int nPairs, int16_t* out,
                  int i, int count) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i offset = _mm_set1_epi32(32768);
    for (; i + 4 <= count; i += 4) {
        __m128i acc[4] = {zero, zero, zero, zero};
        for (int k = 0; k < nPairs; ++k) {
            const __m128i w = _mm_set1_epi32(pairs[k]);
            __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[2 * k] + i));
            __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[2 * k + 1] + i));
            // Interleaving the two rows byte by byte puts the values of one channel side by side,
            // so that a single multiply-add weighs both. acc[0] to acc[3] then hold one pixel
            // each.
            __m128i lo = _mm_unpacklo_epi8(a, b), hi = _mm_unpackhi_epi8(a, b);
            acc[0] = _mm_add_epi32(acc[0], _mm_madd_epi16(_mm_unpacklo_epi8(lo, zero), w));
            acc[1] = _mm_add_epi32(acc[1], _mm_madd_epi16(_mm_unpackhi_epi8(lo, zero), w));
            acc[2] = _mm_add_epi32(acc[2], _mm_madd_epi16(_mm_unpacklo_epi8(hi, zero), w));
            acc[3] = _mm_add_epi32(acc[3], _mm_madd_epi16(_mm_unpackhi_epi8(hi, zero), w));
        }
        // The shift has to come before the signed pack, which would otherwise cut a sum such as
        // 65280 down to 32767.
        for (__m128i& v : acc)
            v = _mm_sub_epi32(v, offset);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * i), _mm_packs_epi32(acc[0], acc[1]));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * i + 8),
                         _mm_packs_epi32(acc[2], acc[3]));
    }
    VerticalPlain(rows, pairs, nPairs, out, i, count);
}

__attribute__((target("avx2"))) void VerticalAvx2(const TColor32* const* rows, const int32_t* pairs,
                                                  int nPairs, int16_t* out, int count) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i offset = _mm256_set1_epi32(32768);
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        __m256i acc[4] = {zero, zero, zero, zero};
        for (int k = 0; k < nPairs; ++k) {
            const __m256i w = _mm256_set1_epi32(pairs[k]);
            __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(rows[2 * k] + i));
            __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(rows[2 * k + 1] + i));
            __m256i lo = _mm256_unpacklo_epi8(a, b), hi = _mm256_unpackhi_epi8(a, b);
            acc[0] = _mm256_add_epi32(acc[0], _mm256_madd_epi16(_mm256_unpacklo_epi8(lo, zero), w));
            acc[1] = _mm256_add_epi32(acc[1], _mm256_madd_epi16(_mm256_unpackhi_epi8(lo, zero), w));
            acc[2] = _mm256_add_epi32(acc[2], _mm256_madd_epi16(_mm256_unpacklo_epi8(hi, zero), w));
            acc[3] = _mm256_add_epi32(acc[3], _mm256_madd_epi16(_mm256_unpackhi_epi8(hi, zero), w));
        }
        // acc holds pixels (0|4), (1|5), (2|6), (3|7) by 128-bit halves.
        for (__m256i& v : acc)
            v = _mm256_sub_epi32(v, offset);
        __m256i p = _mm256_packs_epi32(acc[0], acc[1]); // 0 1 | 4 5
        __m256i q = _mm256_packs_epi32(acc[2], acc[3]); // 2 3 | 6 7
        // The packs left the pixels split by halves. 0x20 joins the lower halves into 0 to 3 and
        // 0x31 the upper ones into 4 to 7; HorizontalSums finds pixels by index and needs them in
        // order.
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 4 * i),
                            _mm256_permute2x128_si256(p, q, 0x20));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 4 * i + 16),
                            _mm256_permute2x128_si256(p, q, 0x31));
    }
    LeaveAvx();
    // The start index is passed on instead of moved pointers, because rows is a table of row
    // pointers that are each indexed by i.
    VerticalSse2(rows, pairs, nPairs, out, i, count);
}

// Undoes the shift of VerticalSums: with horizontal weights that total 256 it has grown to -32768
// * 256 = -(1 << 23). A channel of 100 arrives as -7168 * 256 = -1835008; adding 8388608 and
// shifting by 16 gives 100.
inline TColor32 FinishPixel(__m128i acc) {
    acc = _mm_srai_epi32(_mm_add_epi32(acc, _mm_set1_epi32(1 << 23)), 16);
    // The arithmetic shift keeps the sign, so the two saturating packs clamp a result outside the
    // byte range: -3 becomes 0 and 260 becomes 255.
    acc = _mm_packs_epi32(acc, acc);
    return static_cast<TColor32>(_mm_cvtsi128_si32(_mm_packus_epi16(acc, acc)));
}

// Each column uses taps.N consecutive pixels from its Start, weighed two at a time, so N must be
// even and sums must reach Start + N pixels. pairs moves on by N / 2 per column.
void HorizontalSse2(const int16_t* sums, const TDenseTaps& taps, TColor32* out, int count) {
    const int half = taps.N / 2;
    const int32_t* pairs = taps.Pairs.data();
    for (int i = 0; i < count; ++i, pairs += half) {
        const int16_t* p = sums + 4 * taps.Start[size_t(i)];
        __m128i acc = _mm_setzero_si128();
        for (int k = 0; k < half; ++k) {
            __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8 * k));
            // Puts the words of the second pixel beside those of the first, channel by channel, so
            // each multiply-add takes one channel of both pixels.
            x = _mm_unpacklo_epi16(x, _mm_srli_si128(x, 8));
            acc = _mm_add_epi32(acc, _mm_madd_epi16(x, _mm_set1_epi32(pairs[k])));
        }
        out[i] = FinishPixel(acc);
    }
}

// Handles exactly eight taps per column: two loads of four pixels each. Wide supplies sixteen
// entries per column, one for each channel of each pixel pair, so to agree with the SSE2 form it
// must repeat each weight pair four times.
__attribute__((target("avx2"))) void HorizontalAvx2(const int16_t* sums, const TDenseTaps& taps,
                                                    TColor32* out, int count) {
    // Within each 128-bit half: words A0 A1 A2 A3 B0 B1 B2 B3 -> A0 B0 A1 B1 ...
    const __m256i order = _mm256_setr_epi8(0, 1, 8, 9, 2, 3, 10, 11, 4, 5, 12, 13, 6, 7, 14, 15, 0,
                                           1, 8, 9, 2, 3, 10, 11, 4, 5, 12, 13, 6, 7, 14, 15);
    const int32_t* wide = taps.Wide.data();
    for (int i = 0; i < count; ++i, wide += 16) {
        const int16_t* p = sums + 4 * taps.Start[size_t(i)];
        __m256i x0 =
            _mm256_shuffle_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)), order);
        __m256i x1 = _mm256_shuffle_epi8(
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 16)), order);
        __m256i sum = _mm256_add_epi32(
            _mm256_madd_epi16(x0, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(wide))),
            _mm256_madd_epi16(x1, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(wide + 8))));
        // The two halves hold partial sums of the same four channels, so they are added before the
        // pixel is finished.
        out[i] = FinishPixel(
            _mm_add_epi32(_mm256_castsi256_si128(sum), _mm256_extracti128_si256(sum, 1)));
    }
    LeaveAvx();
}

} // namespace

// Out receives 4 * Count words, still shifted down by 32768; HorizontalSums expects them in that
// form, so the two passes must be changed together.
void VerticalSums(const TColor32* const* Rows, const int32_t* Pairs, int NPairs, int16_t* Out,
                  int Count) {
    if (CPUFeatures().AVX2)
        VerticalAvx2(Rows, Pairs, NPairs, Out, Count);
    else
        VerticalSse2(Rows, Pairs, NPairs, Out, 0, Count);
}

void HorizontalSums(const int16_t* Sums, const TDenseTaps& Taps, TColor32* Out, int Count) {
    // The AVX2 form has its eight taps built in, so other tap counts go through the SSE2 loop even
    // where AVX2 is present.
    if (Taps.N == 8 && CPUFeatures().AVX2)
        HorizontalAvx2(Sums, Taps, Out, Count);
    else
        HorizontalSse2(Sums, Taps, Out, Count);
}
