#pragma once
// The draft resampler: a quick shrink that averages whole blocks of source
// pixels; growing goes the linear resampler's way (bilinear, or the kernel
// for a source one pixel wide or high).
#include "raster/linear_resampler.h"

class TDraftResampler : public TLinearResampler {
public:
    TDraftResampler() = default;
    explicit TDraftResampler(TBitmap32* Bitmap) { Bind(Bitmap); }
    WideString ClassName() const override { return u"TDraftResampler"; }
    void Resample(TBitmap32* Dst, const TRect& DstRect, const TRect& DstClip, const TBitmap32* Src,
                  const TRect& SrcRect, TDrawMode CombineOp,
                  const TPixelCombineEvent& CombineCallBack) override;
};

void DraftResample(TBitmap32* Dst, TRect DstRect, TRect DstClip, const TBitmap32* Src,
                   TRect SrcRect, const TCustomKernel& Kernel, TDrawMode CombineOp,
                   const TPixelCombineEvent& CombineCallBack);

// The per-channel average of Width x Height pixels from First, rows RowStride
// bytes apart: (Sum x (2^24 div (Width x Height))) >> 24, a little low since
// the factor is truncated.
using TAverageBlock = TColor32 (*)(int Width, int Height, const TColor32* First, int RowStride);
extern TAverageBlock AverageBlock;
