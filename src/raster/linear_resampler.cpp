/*
 * Reads a bitmap at fractional positions and resizes pictures with linear interpolation.
 * PrepareSampling picks a read routine for the pixel access mode and stores it in FGetSampler,
 * which both the fixed and the float entry points call, so it has to run before a sample is taken
 * and again after the mode changes. Resample does not use that routine.
 */
#include "raster/linear_resampler.h"

#include <cmath>

#include "raster/stretch.h"

TColor32 TLinearResampler::GetSampleFloat(float X, float Y) {
    // Rounds to the nearest 16.16 value, so 1.5 becomes 98304.
    return FGetSampler(static_cast<TFixed>(std::nearbyint(double{X} * 65536)),
                       static_cast<TFixed>(std::nearbyint(double{Y} * 65536)));
}

void TLinearResampler::PrepareSampling() {
    TBitmap32Resampler::PrepareSampling();
    // Three of the lambdas keep this pointer, so another bitmap reaches them only through a new
    // PrepareSampling.
    const TBitmap32* b = FBitmap;
    switch (FPixelAccessMode) {
    case pamUnsafe:
        FGetSampler = [b](TFixed x, TFixed y) { return b->GetPixelX(x, y); };
        break;
    case pamWrap:
        FGetSampler = [b](TFixed x, TFixed y) { return b->GetPixelXW(x, y); };
        break;
    case pamSafe:
        FGetSampler = [b](TFixed x, TFixed y) { return b->GetPixelXS(x, y); };
        break;
    case pamTransparentEdge:
        FGetSampler = [this](TFixed x, TFixed y) { return GetPixelTransparentEdge(x, y); };
        break;
    }
}

void TLinearResampler::Resample(TBitmap32* Dst, const TRect& DstRect, const TRect& DstClip,
                                const TBitmap32* Src, const TRect& SrcRect, TDrawMode CombineOp,
                                const TPixelCombineEvent& CombineCallBack) {
    float srcW = float(SrcRect.Width()), srcH = float(SrcRect.Height());
    float dstW = float(DstRect.Width()), dstH = float(DstRect.Height());
    if (dstW > srcW && dstH > srcH && srcW > 1 && srcH > 1)
        StretchBilinear(Dst, DstRect, DstClip, Src, SrcRect, CombineOp, CombineCallBack);
    else
        ResampleWithKernel(Dst, DstRect, DstClip, Src, SrcRect, FKernel, CombineOp,
                           CombineCallBack);
}

// Inside the clip rectangle the gamma-weighted bilinear read; within one pixel
// of its edge a mix with transparent copies of the edge pixels; beyond, 0.
TColor32 TLinearResampler::GetPixelTransparentEdge(TFixed X, TFixed Y) const {
    const TRect& c = FClipRect;
    int xi = X >> 16, yi = Y >> 16, xr = c.Right - 1, yb = c.Bottom - 1;
    // The strict upper bounds leave a neighbour to the right and below inside the clip rectangle.
    if (c.Left <= xi && xi < xr && c.Top <= yi && yi < yb) return FBitmap->GET_T256(X >> 8, Y >> 8);
    if (xi < c.Left - 1 || yi < c.Top - 1 || xi > xr || yi > yb) return 0;
    // With xr = 9, X = 9.5 gives pixel 9 for both columns, and the right copy is made transparent
    // below, so the edge fades.
    int x1 = Clamp(xi, xr), x2 = Clamp(xi + Sign(X), xr);
    int y1 = Clamp(yi, yb), y2 = Clamp(yi + Sign(Y), yb);
    TColor32 c11 = FBitmap->GetPixel(x1, y1), c21 = FBitmap->GetPixel(x2, y1);
    TColor32 c12 = FBitmap->GetPixel(x1, y2), c22 = FBitmap->GetPixel(x2, y2);
    // Clears alpha but keeps the colour, so a fading edge does not drift towards black.
    constexpr TColor32 kColour = 0x00FFFFFF;
    if (X <= Fixed(c.Left))
        c11 &= kColour, c12 &= kColour;
    else if (xi == xr)
        c21 &= kColour, c22 &= kColour;
    if (Y <= Fixed(c.Top))
        c11 &= kColour, c21 &= kColour;
    else if (yi == yb)
        c12 &= kColour, c22 &= kColour;
    TColor32 wx = GAMMA_TABLE[((X >> 8) & 255) ^ 255], wy = GAMMA_TABLE[((Y >> 8) & 255) ^ 255];
    TColor32 result = CombineReg(CombineReg(c11, c21, wx), CombineReg(c12, c22, wx), wy);
    EMMS();
    return result;
}
