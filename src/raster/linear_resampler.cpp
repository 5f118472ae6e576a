#include "raster/linear_resampler.h"

#include <cmath>

#include "raster/stretch.h"

TColor32 TLinearResampler::GetSampleFloat(float X, float Y) {
    return FGetSampler(static_cast<TFixed>(std::nearbyint(double{X} * 65536)),
                       static_cast<TFixed>(std::nearbyint(double{Y} * 65536)));
}

// The transparent-edge access reads like the safe one here (see README).
void TLinearResampler::PrepareSampling() {
    TBitmap32Resampler::PrepareSampling();
    const TBitmap32* b = FBitmap;
    switch (FPixelAccessMode) {
    case pamUnsafe:
        FGetSampler = [b](TFixed x, TFixed y) { return b->GetPixelX(x, y); };
        break;
    case pamWrap:
        FGetSampler = [b](TFixed x, TFixed y) { return b->GetPixelXW(x, y); };
        break;
    case pamSafe:
    case pamTransparentEdge:
        FGetSampler = [b](TFixed x, TFixed y) { return b->GetPixelXS(x, y); };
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
