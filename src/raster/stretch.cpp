/*
 * Draws a rectangle of one bitmap onto a rectangle of another, scaling when their sizes differ,
 * and combines the result by draw mode. StretchTransfer checks and clips, then copies blocks of
 * equal size directly or hands the rest to the resampler. StretchBilinear turns each axis into a
 * map of source positions and weights, mixes two source rows into a destination row, and sends it
 * through PutStretchedRow unless the mode is opaque. The function pointers set by
 * InitStretchFunctions are shared state that decides which arithmetic the bilinear route uses.
 */
#include "raster/stretch.h"

#include <algorithm>
#include <cmath>

#include "raster/resamplers.h"
#include "raster/stretch_rows.h"
#include "raster/system.h"
#include "raster/transfers.h"

bool FullEdge = true;

namespace {

inline uint32_t Ch(TColor32 c, int s) { return (c >> s) & 0xFF; }

// Mixes across first, then down, dropping the fraction after each step; HorizontalBilinear
// followed by MixRows keeps the same order. With w = 192, channels 100 and 200 give (100 * 192 +
// 200 * 64) >> 8 = 125.
TColor32 LinearInterpolateMmx(uint32_t WX, uint32_t WY, const TColor32* Upper,
                              const TColor32* Lower) {
    uint32_t w = WX & 0xFFFF, v = WY & 0xFFFF;
    TColor32 r = 0;
    for (int s = 0; s < 32; s += 8) {
        uint32_t top = (Ch(Upper[0], s) * w + Ch(Upper[1], s) * (256 - w)) >> 8;
        uint32_t bottom = (Ch(Lower[0], s) * w + Ch(Lower[1], s) * (256 - w)) >> 8;
        r |= (((top * v + bottom * (256 - v)) >> 8) & 0xFF) << s;
    }
    return r;
}

TColor32 LinearInterpolatePortable(uint32_t WX, uint32_t WY, const TColor32* Upper,
                                   const TColor32* Lower) {
    // The weight is read from the upper 16 bits, so callers must put it in both halves; a full 256
    // is capped at 255.
    uint32_t wx = std::min<uint32_t>(WX >> 16, 255), wy = std::min<uint32_t>(WY >> 16, 255);
    return CombineReg(CombineReg(Upper[0], Upper[1], wx), CombineReg(Lower[0], Lower[1], wx), wy);
}

// The bitmap's read between pixels, without MMX: weights of at most 255.
TColor32 InterpolatorPortable(uint32_t WX, uint32_t WY, const TColor32* Upper,
                              const TColor32* Lower) {
    uint32_t wx = std::min<uint32_t>(WX, 255), wy = std::min<uint32_t>(WY, 255);
    return CombineReg(CombineReg(Upper[0], Upper[1], wx), CombineReg(Lower[0], Lower[1], wx), wy);
}

} // namespace

void PutStretchedRow(const TColor32* values, TColor32* d, int count, const TBitmap32* Src,
                     TDrawMode op, const TPixelCombineEvent& callback) {
    uint32_t m = Src->MasterAlpha();
    switch (op) {
    case dmOpaque:
        MoveLongword(values, d, count);
        break;
    case dmBlend: {
        TBlendMemEx blend = BLEND_MEM_EX[Src->CombineMode()];
        for (int i = 0; i < count; ++i)
            blend(values[i], d[i], m);
        break;
    }
    // The test is on the stretched value, alpha included, so a mixed pixel that differs at all
    // from OuterColor is written.
    case dmTransparent:
        for (int i = 0; i < count; ++i)
            if (values[i] != Src->OuterColor()) d[i] = values[i];
        break;
    // The callback is not tested here; StretchTransfer has already turned dmCustom without one
    // into dmOpaque.
    case dmCustom:
        for (int i = 0; i < count; ++i)
            callback(values[i], d[i], m);
        break;
    }
}

namespace {

// Pos and Pos + 1 are the two source pixels to mix; W is the share of Pos in 1/256, and the other
// gets 256 - W.
struct TBilinearEntry {
    int Pos;
    uint32_t W;
};

// One axis of the bilinear map. Positions are clamped to the source
// rectangle, so a rectangle inside the bitmap never mixes in its neighbours.
std::vector<TBilinearEntry> BilinearMap(int dstLo, int dstHi, int clipLo, int clipHi, int srcLo,
                                        int srcHi) {
    int dstW = dstHi - dstLo, srcW = srcHi - srcLo;
    // With FullEdge the outer edges of both rectangles coincide; without it, the centres of their
    // first and last pixels do.
    float scale = FullEdge ? float(srcW) / float(dstW) : float(srcW - 1) / float(dstW - 1);
    std::vector<TBilinearEntry> map(size_t(clipHi - clipLo));
    for (size_t i = 0; i < map.size(); ++i) {
        double d = double(int(i) + clipLo - dstLo);
        // Two source pixels from 0 stretched to four with FullEdge have scale 0.5 and positions
        // -0.25, 0.25, 0.75 and 1.25. After clamping, the weights of Pos are 256, 192, 64 and 256.
        double exact =
            FullEdge ? (d + 0.5) * double(scale) + (srcLo - 0.5) : d * double(scale) + srcLo;
        float x = static_cast<float>(exact);
        if (x < float(srcLo))
            x = float(srcLo);
        else if (x > float(srcHi - 1))
            x = float(srcHi - 1);
        float pos = std::floor(x);
        map[i] = {int(pos), 256u - uint32_t(std::nearbyint((x - pos) * 256.0f))};
    }
    // Entries clamped to the last pixel sit at the end of the map. They become the pair before it
    // with weight 0 for the first pixel: the same colour, but Pos + 1 stays inside the rectangle.
    // This needs a source at least two pixels long.
    for (size_t i = map.size(); i-- > 0 && map[i].Pos == srcHi - 1;)
        map[i] = {srcHi - 2, 0};
    return map;
}

} // namespace

TLinearInterpolator LinearInterpolate = LinearInterpolateMmx;
TLinearInterpolator Interpolator = LinearInterpolateMmx;

void InitStretchFunctions() {
    bool mmx = HasMMX() || Has3DNow();
    LinearInterpolate = mmx ? LinearInterpolateMmx : LinearInterpolatePortable;
    Interpolator = mmx ? LinearInterpolateMmx : InterpolatorPortable;
}

void StretchTransfer(TBitmap32* Dst, TRect DstRect, TRect DstClip, const TBitmap32* Src,
                     TRect SrcRect, TCustomResampler* Resampler, TDrawMode CombineOp,
                     const TPixelCombineEvent& CombineCallBack) {
    CheckBitmapPair(Dst, Src);
    // The early returns here and below, including a fully clipped target, leave without calling
    // Changed.
    if (Src->Empty() || Dst->Empty()) return;
    if (CombineOp == dmBlend && Src->MasterAlpha() == 0) return;
    if (!ValidateSourceRect(Src, SrcRect)) return;
    // A measuring target skips the drawing but still reports its area through Changed below.
    if (!Dst->Measuring()) {
        IntersectRect(DstClip, DstClip, Dst->BoundsRect());
        IntersectRect(DstClip, DstClip, DstRect);
        if (IsRectEmpty(DstClip)) return;
        if (CombineOp == dmCustom && !CombineCallBack) CombineOp = dmOpaque;
        // The copy must live until the drawing ends, because from may point into it.
        std::unique_ptr<TBitmap32> copy = CopyIfSame(Src, Dst);
        const TBitmap32* from = copy ? copy.get() : Src;
        if (EqualRectSize(SrcRect, DstRect)) {
            // The source origin moves by as much as the clip cuts off: with DstRect.Left 10,
            // DstClip.Left 14 and SrcRect.Left 3, reading starts at column 7.
            TransferBlock(Dst, DstClip, from, SrcRect.Left + DstClip.Left - DstRect.Left,
                          SrcRect.Top + DstClip.Top - DstRect.Top, CombineOp, CombineCallBack);
        } else {
            Resampler->Resample(Dst, DstRect, DstClip, from, SrcRect, CombineOp, CombineCallBack);
        }
        EMMS();
    }
    Dst->Changed(DstRect, AREAINFO_RECT);
}

void StretchBilinear(TBitmap32* Dst, TRect DstRect, TRect DstClip, const TBitmap32* Src,
                     TRect SrcRect, TDrawMode CombineOp,
                     const TPixelCombineEvent& CombineCallBack) {
    // Each column (row) is mixed with the next one; a source one pixel wide
    // or high has none, and goes through the kernel routine instead.
    if (SrcRect.Width() < 2 || SrcRect.Height() < 2) {
        ResampleWithKernel(Dst, DstRect, DstClip, Src, SrcRect, TLinearKernel(), CombineOp,
                           CombineCallBack);
        return;
    }
    std::vector<TBilinearEntry> mapX = BilinearMap(DstRect.Left, DstRect.Right, DstClip.Left,
                                                   DstClip.Right, SrcRect.Left, SrcRect.Right);
    std::vector<TBilinearEntry> mapY = BilinearMap(DstRect.Top, DstRect.Bottom, DstClip.Top,
                                                   DstClip.Bottom, SrcRect.Top, SrcRect.Bottom);
    int clipW = DstClip.Width();
    std::vector<TColor32> values(static_cast<size_t>(clipW));
    // The row routines repeat the arithmetic of LinearInterpolateMmx, so they may stand in for
    // that function alone; another pointer value takes the pixel-by-pixel branch.
    bool mmx = LinearInterpolate == LinearInterpolateMmx;
    TBilinearRows rows(Src, mapX.size());
    TBilinearTaps taps;
    for (const TBilinearEntry& e : mapX) {
        taps.Pos.push_back(e.Pos);
        // The left weight goes in the low half and the right in the high half, the order in which
        // the multiply-add meets the two pixels.
        taps.Pairs.push_back(int32_t(e.W | ((256 - e.W) << 16)));
    }
    FindNearTaps(taps, Src->Width());
    for (size_t j = 0; j < mapY.size(); ++j) {
        TColor32* d = Dst->GetPixelPtr(DstClip.Left, DstClip.Top + int(j));
        // Opaque rows are written straight into the target; other modes need the old target
        // pixels, so they mix into values first.
        TColor32* out = CombineOp == dmOpaque ? d : values.data();
        int posY = mapY[j].Pos;
        uint32_t wy = mapY[j].W;
        if (mmx) {
            // The horizontal mix of a source row serves every row that uses it.
            auto mix = [&](int y) {
                return rows.Row(
                    y, [&](const TColor32* s, TColor32* h) { HorizontalBilinear(s, taps, h); });
            };
            // Both pointers are used together, so the row behind top must survive the call that
            // makes bottom.
            const TColor32* top = mix(posY);
            const TColor32* bottom = mix(posY + 1);
            MixRows(top, bottom, wy, out, clipW);
        } else {
            const TColor32* upper = Src->GetScanLine(posY);
            const TColor32* lower = Src->GetScanLine(posY + 1);
            for (int i = 0; i < clipW; ++i) {
                int x = mapX[size_t(i)].Pos;
                // Multiplying by 65537 repeats the weight in both 16-bit halves, since the
                // portable form reads the upper one: 192 becomes 0x00C000C0.
                out[i] = LinearInterpolate(mapX[size_t(i)].W * 65537u, wy * 65537u, upper + x,
                                           lower + x);
            }
        }
        if (CombineOp != dmOpaque)
            PutStretchedRow(values.data(), d, clipW, Src, CombineOp, CombineCallBack);
    }
    EMMS();
}
