#pragma once
// The general resampler: the colour at a fractional position weighs the
// pixels around it with a kernel, separably in x and y, with 8.8 weights
// computed per sample or read from a table of TableSize + 1 rows prepared by
// PrepareSampling. Whole rectangles go through the stretch's kernel routine.
#include <memory>

#include "raster/kernels.h"
#include "raster/ordinal_maps.h"
#include "raster/resamplers.h"

enum TKernelMode { kmDynamic, kmTableNearest, kmTableLinear };

// Published, after the base's: KernelClassName, Kernel, KernelMode,
// TableSize (the class name first, so that an assignment makes the kernel of
// the right class before copying its properties).
class TKernelResampler : public TBitmap32Resampler {
public:
    TKernelResampler();
    explicit TKernelResampler(TBitmap32* Bitmap);
    WideString ClassName() const override { return u"TKernelResampler"; }

    TCustomKernel& Kernel() const { return *FKernel; }
    // Takes ownership; null or the current kernel is ignored.
    void SetKernel(TCustomKernel* Value);
    WideString KernelClassName() const { return FKernel->ClassName(); }
    // An empty or unknown name (KernelList, exact compare) is ignored.
    void SetKernelClassName(const WideString& Value);
    TKernelMode KernelMode() const { return FKernelMode; }
    void SetKernelMode(TKernelMode Value);
    int TableSize() const { return FTableSize; }
    // Values below 2 are stored as 2.
    void SetTableSize(int Value);

    TColor32 GetSampleFloat(float X, float Y) override;
    void PrepareSampling() override;
    void FinalizeSampling() override;
    float GetWidth() const override { return FKernel->GetWidth(); }
    void Resample(TBitmap32* Dst, const TRect& DstRect, const TRect& DstClip, const TBitmap32* Src,
                  const TRect& SrcRect, TDrawMode CombineOp,
                  const TPixelCombineEvent& CombineCallBack) override;
    std::span<const TPropInfo> PublishedProperties() const override;

    // The weight table while sampling is prepared in a table mode, else null.
    const TIntegerMap* WeightTable() const { return FWeightTable.get(); }

private:
    struct TWeights {
        int Values[9]; // taps -4 .. 4 at Values[4 + tap]
        int& operator[](int Tap) { return Values[4 + Tap]; }
    };
    int TapRadius() const;
    void ComputeWeights(TWeights& Weights, float Offset) const;
    TColor32 Accumulate(int Cx, int Cy, int W, TWeights& Horz, TWeights& Vert);

    std::unique_ptr<TCustomKernel> FKernel;
    TKernelMode FKernelMode = kmDynamic;
    std::unique_ptr<TIntegerMap> FWeightTable;
    int FTableSize = 32;
    TColor32 FOuterColor = 0;
};
