/*
 * Computes the expected pixels of a resize on one of three routes, picked in LinearResize from the
 * sizes: a copy, Bilinear or Kernel. The last two first build a table of source positions and
 * weights for each axis, then combine source pixels with weights in 256ths. The mmx flag chooses
 * between two roundings in Bilinear and has no effect on the other routes.
 */
#pragma once
// A plain scalar version of the linear resize, written straight from its
// description (its own maps, pixel by pixel, vertical pass before the
// horizontal one), to hold the library's fast routes to. Whole destination,
// dmOpaque.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "raster/bitmap32.h"
#include "raster/stretch.h"

namespace reference {

inline uint32_t Ch(TColor32 c, int s) { return (c >> s) & 0xFF; }

// Weight w is in 0..255 and belongs to x. Each product is rounded on its own, so w 255 needs its
// shortcut: a channel of 255 over 0 would otherwise give (255 * 255 + 128) >> 8 = 254.
inline TColor32 PortableCombine(TColor32 x, TColor32 y, uint32_t w) {
    if (w == 0) return y;
    if (w == 255) return x;
    TColor32 r = 0;
    for (int s = 0; s < 32; s += 8)
        r |= ((((Ch(x, s) * w + 128) >> 8) + ((Ch(y, s) * (255 - w) + 128) >> 8)) & 0xFF) << s;
    return r;
}

inline TColor32 Interpolate(uint32_t w, uint32_t v, const TColor32* up, const TColor32* low,
                            bool mmx) {
    if (!mmx) {
        // Table weights run to 256, but PortableCombine takes 255 as the whole of x, hence the
        // cap; the mmx arithmetic below splits 256 and truncates instead.
        uint32_t wx = std::min(w, 255u), wy = std::min(v, 255u);
        return PortableCombine(PortableCombine(up[0], up[1], wx),
                               PortableCombine(low[0], low[1], wx), wy);
    }
    TColor32 r = 0;
    for (int s = 0; s < 32; s += 8) {
        uint32_t top = (Ch(up[0], s) * w + Ch(up[1], s) * (256 - w)) >> 8;
        uint32_t bottom = (Ch(low[0], s) * w + Ch(low[1], s) * (256 - w)) >> 8;
        r |= ((top * v + bottom * (256 - v)) >> 8) << s;
    }
    return r;
}

struct Entry {
    int pos;
    uint32_t w;
};

// Maps destination pixel centres to the source; srcHi - srcLo must be at least 2. For 2 pixels to
// 4 the centres fall at -0.25, 0.25, 0.75 and 1.25, held to 0..1, which gives weights 256, 192, 64
// and, after the last loop, 0.
inline std::vector<Entry> BilinearAxis(int dstW, int srcLo, int srcHi) {
    int srcW = srcHi - srcLo;
    float scale = float(srcW) / float(dstW);
    std::vector<Entry> map;
    for (int d = 0; d < dstW; ++d) {
        float x = float((d + 0.5) * double(scale) + (srcLo - 0.5));
        if (x < srcLo) x = float(srcLo);
        if (x > srcHi - 1) x = float(srcHi - 1);
        int pos = int(std::floor(x));
        map.push_back({pos, 256 - uint32_t(std::nearbyint((x - float(pos)) * 256))});
    }
    // Bilinear reads pos and pos + 1, so an entry on the last pixel is rewritten as its left
    // neighbour with weight 0. Positions never fall along the map, so the scan can stop at the
    // first other entry.
    for (int i = dstW - 1; i >= 0 && map[size_t(i)].pos == srcHi - 1; --i)
        map[size_t(i)] = {srcHi - 2, 0};
    return map;
}

inline std::vector<TColor32> Bilinear(const TBitmap32& src, const TRect& sr, int dstW, int dstH,
                                      bool mmx) {
    std::vector<Entry> mx = BilinearAxis(dstW, sr.Left, sr.Right);
    std::vector<Entry> my = BilinearAxis(dstH, sr.Top, sr.Bottom);
    std::vector<TColor32> out(size_t(dstW) * size_t(dstH));
    size_t at = 0;
    for (int j = 0; j < dstH; ++j) {
        const Entry& ey = my[size_t(j)];
        const TColor32* upper = src.GetScanLine(ey.pos);
        const TColor32* lower = src.GetScanLine(ey.pos + 1);
        for (int i = 0; i < dstW; ++i) {
            const Entry& ex = mx[size_t(i)];
            out[at++] = Interpolate(ex.w, ey.w, upper + ex.pos, lower + ex.pos, mmx);
        }
    }
    return out;
}

inline float Tent(float x) { return x < -1 || x >= 1 ? 0.0f : 1.0f - std::fabs(x); }

// One axis of the kernel route for a whole destination of dstW pixels, pixel
// centres at half-integer positions.
inline TMappingTable MappingTable(int dstW, int srcLo, int srcHi) {
    int srcW = srcHi - srcLo;
    if (srcW == 1) return TMappingTable(size_t(dstW), TCluster{{srcLo, 256}});
    TMappingTable table(static_cast<size_t>(dstW));
    const float scale = float(dstW) / float(srcW);
    const bool shrinking = scale < 1;
    // When shrinking, the tent widens to 1 / scale source pixels and its weights are scaled down
    // to match: 4 to 2 gives a half-width of 2 and, around centre 0.5, weights 32, 96, 96, 32.
    const float step = 1.0f / scale, width = shrinking ? 1.0f * step : 1.0f;
    for (int i = 0; i < dstW; ++i) {
        const float center = float(srcLo - 0.5L + (i + 0.5L) * step);
        const int left = int(std::floor(center - (long double)width));
        const int right = int(std::ceil(center + (long double)width));
        TCluster& c = table[size_t(i)];
        int sum = 0;
        for (int j = left; j <= right; ++j) {
            int w = shrinking ? int(std::nearbyint(Tent(float((center - (long double)j) * scale)) *
                                                   256.0L * scale))
                              : int(std::nearbyint(Tent(float(center - (long double)j)) * 256.0L));
            if (w != 0) c.push_back({std::clamp(j, srcLo, srcHi - 1), w}), sum += w;
        }
        // Weights must sum to 256. The middle entry takes up the rounding difference; if each
        // weight rounded to 0, as in 1000 to 1 where 256 / 1000 is 0.256, the pixel under the
        // centre takes the lot.
        if (c.empty())
            c.push_back({int(std::floor(center)), 256});
        else
            c[(c.size() - 1) / 2].Weight -= sum - 256;
    }
    return table;
}

inline std::vector<TColor32> Kernel(const TBitmap32& src, const TRect& sr, int dstW, int dstH) {
    TMappingTable mx = MappingTable(dstW, sr.Left, sr.Right);
    TMappingTable my = MappingTable(dstH, sr.Top, sr.Bottom);
    // Positions never fall along a table, so the ends of the first and last clusters bound the
    // columns that the buffer must hold.
    int lo = mx.front().front().Pos, hi = mx.back().back().Pos;
    std::vector<TColor32> out(size_t(dstW) * size_t(dstH));
    size_t at = 0;
    for (int y = 0; y < dstH; ++y) {
        std::vector<std::array<uint32_t, 4>> buffer(size_t(hi - lo + 1));
        for (const TPointRec& t : my[size_t(y)]) {
            const TColor32* row = src.GetScanLine(t.Pos);
            for (int x = lo; x <= hi; ++x)
                for (int c = 0; c < 4; ++c)
                    buffer[size_t(x - lo)][size_t(c)] += Ch(row[x], 8 * c) * uint32_t(t.Weight);
        }
        for (int x = 0; x < dstW; ++x) {
            uint32_t s[4] = {0, 0, 0, 0};
            for (const TPointRec& t : mx[size_t(x)])
                for (int c = 0; c < 4; ++c)
                    s[c] += buffer[size_t(t.Pos - lo)][size_t(c)] * uint32_t(t.Weight);
            // Two passes of weights summing to 256 scale a channel by 65536, so its result sits in
            // bits 16 to 23 and the rest is dropped.
            out[at++] = ((s[3] & 0xFF0000) << 8) | (s[2] & 0xFF0000) | ((s[1] & 0xFF0000) >> 8) |
                        ((s[0] & 0xFF0000) >> 16);
        }
    }
    return out;
}

// What the linear resampler must give for SrcRect of src drawn on a whole
// destination of dstW x dstH.
inline std::vector<TColor32> LinearResize(const TBitmap32& src, const TRect& sr, int dstW, int dstH,
                                          bool mmx) {
    int sw = sr.Width(), sh = sr.Height();
    if (sw == dstW && sh == dstH) {
        std::vector<TColor32> out;
        for (int y = sr.Top; y < sr.Bottom; ++y)
            for (int x = sr.Left; x < sr.Right; ++x)
                out.push_back(src.GetPixel(x, y));
        return out;
    }
    // A source one pixel wide or high has no second neighbour for Bilinear, so it goes to Kernel,
    // as does growth on one axis alone.
    if (dstW > sw && dstH > sh && sw > 1 && sh > 1) return Bilinear(src, sr, dstW, dstH, mmx);
    return Kernel(src, sr, dstW, dstH);
}

} // namespace reference
