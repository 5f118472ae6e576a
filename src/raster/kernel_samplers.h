#pragma once
// Kernel samplers: a small integer matrix (Kernel) laid over the nested
// sampler around each position, cell (CenterX, CenterY) on the position and
// cell (I, J) over the sample at (position + centre - (I, J)). Convolvers sum
// weight x channel (weights in 8.8 fixed point: 256 is 1.0); the selective
// one counts only samples close to the centre's colour; dilaters, eroders,
// expanders and contracters take maxima and minima (the morphological
// operations). The whole-bitmap routines run one over a source bitmap into
// a destination of the same size.
#include "raster/nested_samplers.h"
#include "raster/ordinal_maps.h"

class TKernelSampler : public TNestedSampler {
public:
    explicit TKernelSampler(TCustomSampler* ASampler = nullptr);
    WideString ClassName() const override { return u"TKernelSampler"; }
    TColor32 GetSampleInt(int X, int Y) override;
    TColor32 GetSampleFixed(TFixed X, TFixed Y) override;

    // Owned; empty until sized.
    TIntegerMap& Kernel() { return FKernel; }
    const TIntegerMap& Kernel() const { return FKernel; }
    // A copy of Value's size and cells.
    void SetKernel(const TIntegerMap& Value);
    int CenterX() const { return FCenterX; }
    int CenterY() const { return FCenterY; }
    void SetCenterX(int Value) { FCenterX = Value; }
    void SetCenterY(int Value) { FCenterY = Value; }
    std::span<const TPropInfo> PublishedProperties() const override;

protected:
    // Another kernel sampler takes a copy of the kernel, then the nested
    // sampler and the published values.
    void AssignTo(TPersistent* Dest) const override;
    virtual void UpdateBuffer(TBufferEntry& Buffer, TColor32 Color, int32_t Weight) = 0;
    // Each channel within 0..65535, then shifted right by 8.
    virtual TColor32 ConvertBuffer(const TBufferEntry& Buffer);

    TBufferEntry FStartEntry = EMPTY_ENTRY;

private:
    TIntegerMap FKernel;
    int FCenterX = 0, FCenterY = 0;
};

class TConvolver : public TKernelSampler {
public:
    using TKernelSampler::TKernelSampler;
    WideString ClassName() const override { return u"TConvolver"; }

protected:
    void UpdateBuffer(TBufferEntry& Buffer, TColor32 Color, int32_t Weight) override;
};

// Counts only the samples whose channel lies within Delta of the centre
// sample's, and divides each channel's sum by the weights it counted. A
// channel whose counted weights add up to 0 (a kernel with 0 at its centre)
// keeps the centre sample's value.
class TSelectiveConvolver : public TConvolver {
public:
    using TConvolver::TConvolver;
    WideString ClassName() const override { return u"TSelectiveConvolver"; }
    TColor32 GetSampleInt(int X, int Y) override;
    TColor32 GetSampleFixed(TFixed X, TFixed Y) override;
    int Delta() const { return FDelta; }
    void SetDelta(int Value) { FDelta = Value; }
    std::span<const TPropInfo> PublishedProperties() const override;

protected:
    void UpdateBuffer(TBufferEntry& Buffer, TColor32 Color, int32_t Weight) override;
    TColor32 ConvertBuffer(const TBufferEntry& Buffer) override;

private:
    TColor32 FRefColor = 0;
    int FDelta = 30;
    TBufferEntry FWeightSum = EMPTY_ENTRY;
};

// Each channel within 0..255.
class TMorphologicalSampler : public TKernelSampler {
public:
    using TKernelSampler::TKernelSampler;
    WideString ClassName() const override { return u"TMorphologicalSampler"; }

protected:
    TColor32 ConvertBuffer(const TBufferEntry& Buffer) override;
};

// The largest weight + channel.
class TDilater : public TMorphologicalSampler {
public:
    using TMorphologicalSampler::TMorphologicalSampler;
    WideString ClassName() const override { return u"TDilater"; }

protected:
    void UpdateBuffer(TBufferEntry& Buffer, TColor32 Color, int32_t Weight) override;
};

// The smallest channel - weight.
class TEroder : public TMorphologicalSampler {
public:
    explicit TEroder(TCustomSampler* ASampler = nullptr);
    WideString ClassName() const override { return u"TEroder"; }

protected:
    void UpdateBuffer(TBufferEntry& Buffer, TColor32 Color, int32_t Weight) override;
};

// The largest weight x channel.
class TExpander : public TKernelSampler {
public:
    using TKernelSampler::TKernelSampler;
    WideString ClassName() const override { return u"TExpander"; }

protected:
    void UpdateBuffer(TBufferEntry& Buffer, TColor32 Color, int32_t Weight) override;
};

// The expander over inverted channels, subtracted from the largest weight
// (at most 255) in every channel: light areas shrink.
class TContracter : public TExpander {
public:
    using TExpander::TExpander;
    WideString ClassName() const override { return u"TContracter"; }
    void PrepareSampling() override;
    TColor32 GetSampleInt(int X, int Y) override;
    TColor32 GetSampleFixed(TFixed X, TFixed Y) override;

protected:
    void UpdateBuffer(TBufferEntry& Buffer, TColor32 Color, int32_t Weight) override;

private:
    TColor32 FMaxWeight = 0;
};

// Dst takes Src's size and, at each pixel, the sampler's answer over Src's
// resampler with a copy of Kernel (the caller keeps it) centred at
// (CenterX, CenterY). Src may be Dst: it is then read from a copy.
void Convolve(TBitmap32& Src, TBitmap32& Dst, const TIntegerMap& Kernel, int CenterX, int CenterY);
void Dilate(TBitmap32& Src, TBitmap32& Dst, const TIntegerMap& Kernel, int CenterX, int CenterY);
void Erode(TBitmap32& Src, TBitmap32& Dst, const TIntegerMap& Kernel, int CenterX, int CenterY);
void Expand(TBitmap32& Src, TBitmap32& Dst, const TIntegerMap& Kernel, int CenterX, int CenterY);
void Contract(TBitmap32& Src, TBitmap32& Dst, const TIntegerMap& Kernel, int CenterX, int CenterY);
