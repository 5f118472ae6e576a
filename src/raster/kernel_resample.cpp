// Separable kernel resampling: the mapping tables and the two passes.
#include <algorithm>
#include <cmath>

#include "raster/stretch.h"
#include "raster/stretch_rows.h"

// Gives each destination pixel in the clip a cluster of source positions with weights in 1/256
// units. A cluster that is not empty adds up to exactly 256, so a flat colour keeps its value
// through the passes.
TMappingTable ComputeMappingTable(int DstLo, int DstHi, int ClipLo, int ClipHi, int SrcLo,
                                  int SrcHi, const TCustomKernel& Kernel) {
    int srcW = SrcHi - SrcLo, dstW = DstHi - DstLo, clipW = ClipHi - ClipLo;
    if (srcW == 0) return {};
    // The only source pixel takes the full weight. This also keeps the division by srcW - 1 below
    // away from zero.
    if (srcW == 1) return TMappingTable(size_t(std::max(clipW, 0)), TCluster{{SrcLo, 256}});
    TMappingTable table(size_t(std::max(clipW, 0)));
    if (clipW <= 0) return table;
    // With FullEdge the outer edges of both ranges coincide, otherwise the centres of their end
    // pixels do: 4 to 8 pixels gives 2, or 7/3.
    float scale = FullEdge ? float(dstW) / float(srcW) : float(dstW - 1) / float(srcW - 1);
    float filterWidth = Kernel.GetWidth();
    // This happens without FullEdge when the destination is one pixel wide. The middle source
    // pixel stands for all: 0 to 9 gives position 4.
    if (scale == 0) {
        table.resize(1);
        table[0] = {{(SrcLo + SrcHi) / 2, 256}};
        return table;
    }
    bool shrinking = scale < 1;
    float oldScale = scale;
    scale = 1.0f / scale;
    // A shrinking kernel is widened to take in the source pixels between two destination centres;
    // at half size the tent reaches 2 pixels instead of 1.
    if (shrinking) filterWidth = filterWidth * scale;
    for (int i = 0; i < clipW; ++i) {
        double d = double(i - DstLo + ClipLo);
        // At half size with FullEdge and SrcLo 0, destination pixel 0 has its centre at -0.5 + 0.5
        // x 2 = 0.5, midway between source pixels 0 and 1.
        float center = static_cast<float>(FullEdge ? SrcLo - 0.5 + (d + 0.5) * double(scale)
                                                   : SrcLo + d * double(scale));
        int left = static_cast<int>(std::floor(double(center) - double(filterWidth)));
        int right = static_cast<int>(std::ceil(double(center) + double(filterWidth)));
        // Starting at -256 makes count end as the amount by which the weights exceed 256.
        int count = -256;
        TCluster& cluster = table[size_t(i)];
        for (int j = left; j <= right; ++j) {
            double weight;
            if (shrinking) {
                float x = static_cast<float>((double(center) - j) * double(oldScale));
                // The widened kernel covers more pixels, so its weights are scaled down to match.
                // For centre 0.5 at half size the tent gives 32, 96, 96 and 32 for positions -1 to
                // 2, which add up to 256.
                weight = double(Kernel.Filter(x)) * 256.0 * double(oldScale);
            } else {
                weight = double(Kernel.Filter(static_cast<float>(double(center) - j))) * 256.0;
            }
            int w = static_cast<int>(std::nearbyint(weight));
            if (w == 0) continue;
            count += w;
            // Positions beyond the source repeat its edge pixel, so a cluster can hold the same
            // position more than once.
            cluster.push_back({Constrain(j, SrcLo, SrcHi - 1), w});
        }
        if (cluster.empty()) {
            if (shrinking) cluster.push_back({static_cast<int>(std::floor(center)), 256});
        } else if (count != 0) {
            // The middle entry absorbs the rounding error: a total of 255 leaves count at -1 and
            // adds 1 to it.
            cluster[(cluster.size() - 1) / 2].Weight -= count;
        }
    }
    return table;
}

namespace {

// Two passes of 256ths leave each channel in bits 16 to 23, so 255 at full weight arrives as
// 0xFF0000. With rangeCheck the sum is read as signed, which turns negative lobes into 0 and
// overshoot into 255; otherwise the higher bits are just dropped.
inline uint32_t Compose(uint32_t a, uint32_t r, uint32_t g, uint32_t b, bool rangeCheck) {
    if (rangeCheck) {
        auto clamp = [](uint32_t v) {
            auto s = int32_t(v);
            return s > 0xFF0000 ? 0xFF0000u : (s < 0 ? 0u : v & 0xFF0000u);
        };
        a = clamp(a), r = clamp(r), g = clamp(g), b = clamp(b);
    }
    return ((a & 0xFF0000) << 8) | (r & 0xFF0000) | ((g & 0xFF0000) >> 8) | ((b & 0xFF0000) >> 16);
}

int MaxSpan(const TMappingTable& map) {
    int span = 1;
    for (const TCluster& c : map) {
        if (c.empty()) continue;
        auto [lo, hi] =
            std::minmax_element(c.begin(), c.end(), [](auto& a, auto& b) { return a.Pos < b.Pos; });
        span = std::max(span, hi->Pos - lo->Pos + 1);
    }
    return span;
}

// Every weight 0 or more and every cluster adding up to 256: then each sum of
// a pass lies in 0-65280 and 0-0xFF0000.
bool FitsLanes(const TMappingTable& map) {
    for (const TCluster& c : map) {
        int total = 0;
        for (const TPointRec& t : c) {
            if (t.Weight < 0) return false;
            total += t.Weight;
        }
        // An empty cluster totals 0 and fails here too, which KernelRowsFast relies on to find a
        // position in each cluster.
        if (total != 256) return false;
    }
    return true;
}

// Any kernel: exact sums in wrapping 32-bit arithmetic, horizontal pass first
// (cached per source row), which regroups the same products.
void KernelRowsExact(const TBitmap32* Src, const TMappingTable& mapX, const TMappingTable& mapY,
                     bool rangeCheck, int clipW,
                     const std::function<void(size_t, const TColor32*)>& put) {
    TRowCache<uint32_t> rows(Src, size_t(clipW) * 4, MaxSpan(mapY));
    std::vector<uint32_t> sums(size_t(clipW) * 4);
    std::vector<TColor32> values(static_cast<size_t>(clipW));
    auto fill = [&](const TColor32* s, uint32_t* h) {
        for (int x = 0; x < clipW; ++x) {
            uint32_t acc[4] = {0, 0, 0, 0};
            // A negative weight becomes a large unsigned factor, but the wrapped sum has the same
            // bits as the signed one, which Compose reads back.
            for (const TPointRec& t : mapX[size_t(x)])
                for (int c = 0; c < 4; ++c)
                    acc[c] += ((s[t.Pos] >> (8 * c)) & 0xFF) * uint32_t(t.Weight);
            std::copy(acc, acc + 4, h + 4 * x);
        }
    };
    for (size_t y = 0; y < mapY.size(); ++y) {
        std::fill(sums.begin(), sums.end(), 0u);
        for (const TPointRec& t : mapY[y]) {
            const uint32_t* h = rows.Row(t.Pos, fill);
            for (size_t k = 0; k < sums.size(); ++k)
                sums[k] += h[k] * uint32_t(t.Weight);
        }
        for (int x = 0; x < clipW; ++x) {
            const uint32_t* s = &sums[size_t(x) * 4];
            values[size_t(x)] = Compose(s[3], s[2], s[1], s[0], rangeCheck);
        }
        put(y, values.data());
    }
}

// Turns the clusters into windows of n neighbouring columns with 16-bit weights packed in pairs.
// It returns false when the source range is narrower than a window.
bool MakeDenseTaps(const TMappingTable& map, int srcLo, int srcHi, TDenseTaps& taps) {
    int n = MaxSpan(map);
    // Weights are stored two by two, so the tap count must be even.
    n += n % 2;
    // Eight columns make one 32-byte load of the AVX2 form.
    if (n <= 8 && srcHi - srcLo >= 8) n = 8;
    if (n > srcHi - srcLo) return false;
    const size_t half = size_t(n / 2);
    taps.N = n;
    taps.Start.resize(map.size());
    taps.Pairs.assign(map.size() * half, 0);
    taps.Wide.assign(n == 8 ? map.size() * 16 : 0, 0);
    std::vector<int> w(static_cast<size_t>(n));
    for (size_t i = 0; i < map.size(); ++i) {
        int lo = srcHi;
        for (const TPointRec& t : map[i])
            lo = std::min(lo, t.Pos);
        // Near the right end the window is pulled left to stay inside: for columns 0 to 9, n = 8
        // and lo = 5 it starts at 2, and the unused taps keep weight 0.
        int start = std::max(srcLo, std::min(lo, srcHi - n));
        std::fill(w.begin(), w.end(), 0);
        // Repeated edge positions are added together, since each column has just one tap.
        for (const TPointRec& t : map[i])
            w[size_t(t.Pos - start)] += t.Weight;
        int32_t* pairs = &taps.Pairs[i * half];
        // The first weight goes in the low half: 96 and 32 pack to 0x00200060.
        for (size_t k = 0; k < half; ++k)
            pairs[k] = int32_t(uint32_t(w[2 * k] & 0xFFFF) | (uint32_t(w[2 * k + 1]) << 16));
        if (n == 8)
            for (size_t k = 0; k < 16; ++k)
                taps.Wide[i * 16 + k] = pairs[k / 4];
        taps.Start[i] = start - srcLo;
    }
    return true;
}

// The sums fit 16-bit lanes: the SIMD forms apply. Vertical pass first, over
// the source columns the horizontal taps read, then the horizontal one.
bool KernelRowsFast(const TBitmap32* Src, const TMappingTable& mapX, const TMappingTable& mapY,
                    int clipW, TColor32* const* dstRows,
                    const std::function<void(size_t, const TColor32*)>& put) {
    int lo = INT32_MAX, hi = INT32_MIN;
    for (const TCluster& c : mapX)
        for (const TPointRec& t : c)
            lo = std::min(lo, t.Pos), hi = std::max(hi, t.Pos);
    TDenseTaps taps;
    // No pixel has been written yet, so the caller can still do the whole job with
    // KernelRowsExact.
    if (!MakeDenseTaps(mapX, lo, hi + 1, taps)) return false;
    const int columns = hi - lo + 1;
    std::vector<int16_t> sums(static_cast<size_t>(columns) * 4);
    std::vector<TColor32> values(static_cast<size_t>(clipW));
    std::vector<const TColor32*> rowPtrs;
    std::vector<int32_t> pairs;
    for (size_t y = 0; y < mapY.size(); ++y) {
        const TCluster& c = mapY[y];
        rowPtrs.clear();
        pairs.clear();
        for (size_t k = 0; k < c.size(); k += 2) {
            const TPointRec& a = c[k];
            // An odd last row is paired with itself at weight 0, which keeps the second pointer
            // valid without changing the sum.
            const TPointRec& b = k + 1 < c.size() ? c[k + 1] : TPointRec{a.Pos, 0};
            // Column 0 of the sums is source column lo, the same origin that taps.Start counts
            // from.
            rowPtrs.push_back(Src->GetScanLine(a.Pos) + lo);
            rowPtrs.push_back(Src->GetScanLine(b.Pos) + lo);
            pairs.push_back(int32_t(uint32_t(a.Weight & 0xFFFF) | (uint32_t(b.Weight) << 16)));
        }
        VerticalSums(rowPtrs.data(), pairs.data(), int(pairs.size()), sums.data(), columns);
        TColor32* out = dstRows ? dstRows[y] : values.data();
        HorizontalSums(sums.data(), taps, out, clipW);
        if (!dstRows) put(y, out);
    }
    return true;
}

} // namespace

// Builds one table for each axis, then takes the fast route if the weights allow it and the exact
// one otherwise.
void ResampleWithKernel(TBitmap32* Dst, TRect DstRect, TRect DstClip, const TBitmap32* Src,
                        TRect SrcRect, const TCustomKernel& Kernel, TDrawMode CombineOp,
                        const TPixelCombineEvent& CombineCallBack) {
    if (CombineOp == dmCustom && !CombineCallBack) CombineOp = dmOpaque;
    if (CombineOp == dmBlend && Src->MasterAlpha() == 0) return;
    TMappingTable mapX = ComputeMappingTable(DstRect.Left, DstRect.Right, DstClip.Left,
                                             DstClip.Right, SrcRect.Left, SrcRect.Right, Kernel);
    TMappingTable mapY = ComputeMappingTable(DstRect.Top, DstRect.Bottom, DstClip.Top,
                                             DstClip.Bottom, SrcRect.Top, SrcRect.Bottom, Kernel);
    bool rangeCheck = Kernel.RangeCheck();
    if (mapX.empty() || mapY.empty()) return;
    // The size comes from the table and not from DstClip, because a zero scale leaves a single
    // entry.
    int clipW = int(mapX.size());
    auto put = [&](size_t y, const TColor32* values) {
        PutStretchedRow(values, Dst->GetPixelPtr(DstClip.Left, DstClip.Top + int(y)), clipW, Src,
                        CombineOp, CombineCallBack);
    };
    std::vector<TColor32*> dstRows;
    // Only opaque rows may be written straight into Dst; the other modes need the old pixels and
    // go through put.
    if (CombineOp == dmOpaque)
        for (size_t y = 0; y < mapY.size(); ++y)
            dstRows.push_back(Dst->GetPixelPtr(DstClip.Left, DstClip.Top + int(y)));
    // The order matters: both tables must pass FitsLanes before KernelRowsFast packs their weights
    // into 16 bits.
    bool fast =
        !rangeCheck && FitsLanes(mapX) && FitsLanes(mapY) &&
        KernelRowsFast(Src, mapX, mapY, clipW, dstRows.empty() ? nullptr : dstRows.data(), put);
    if (!fast) KernelRowsExact(Src, mapX, mapY, rangeCheck, clipW, put);
    EMMS();
}
