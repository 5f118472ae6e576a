#pragma once
// The linear resampler: bilinear when a picture grows in both directions from
// at least 2 x 2 pixels, otherwise separable resampling with the tent kernel.
#include "raster/kernel.h"
#include "raster/resamplers.h"

class TLinearResampler : public TBitmap32Resampler {
public:
    TLinearResampler() = default;
    explicit TLinearResampler(TBitmap32* Bitmap) { Bind(Bitmap); }
    WideString ClassName() const override { return u"TLinearResampler"; }
    TColor32 GetSampleFixed(TFixed X, TFixed Y) override { return FGetSampler(X, Y); }
    TColor32 GetSampleFloat(float X, float Y) override;
    void PrepareSampling() override;
    float GetWidth() const override { return 1.0f; }
    void Resample(TBitmap32* Dst, const TRect& DstRect, const TRect& DstClip, const TBitmap32* Src,
                  const TRect& SrcRect, TDrawMode CombineOp,
                  const TPixelCombineEvent& CombineCallBack) override;
    const TLinearKernel& Kernel() const { return FKernel; }

private:
    TColor32 GetPixelTransparentEdge(TFixed X, TFixed Y) const;
    TLinearKernel FKernel;
    std::function<TColor32(TFixed, TFixed)> FGetSampler;
};
