#pragma once
// Samplers over another sampler: they change the question (where, how many
// sub-samples) before passing it on. TTransformer maps the position backwards
// through a transformation; TSuperSampler averages a regular grid of
// sub-samples, TAdaptiveSuperSampler subdivides only where a pixel's corners
// disagree, TPatternSampler averages a per-pixel pattern of offsets. None owns
// its nested sampler or transformation.
#include <vector>

#include "platform/rtl/exceptions.h"
#include "raster/published.h"
#include "raster/resamplers.h"

class TTransformation;

// Accumulators in the order blue, green, red, alpha.
struct TBufferEntry {
    int32_t B = 0, G = 0, R = 0, A = 0;
    bool operator==(const TBufferEntry&) const = default;
};
inline constexpr TBufferEntry EMPTY_ENTRY{};

using TArrayOfFixedPoint = std::vector<TFixedPoint>;
// Rows, then the cells of a row, each a set of offsets.
using TFixedSamplePattern = std::vector<std::vector<TArrayOfFixedPoint>>;
// 1 .. 2,147,483,647.
using TSamplingRange = int32_t;

void IncBuffer(TBufferEntry& Buffer, TColor32 Color);
// Each accumulator times W, wrapping in 32 bits.
void MultiplyBuffer(TBufferEntry& Buffer, int32_t W);
// Each accumulator shifted right by Shift (modulo 32) as an unsigned value.
void ShrBuffer(TBufferEntry& Buffer, int Shift);
// The low 8 bits of each accumulator shifted right by Shift (modulo 32) as an
// unsigned value.
TColor32 BufferToColor32(const TBufferEntry& Buffer, int Shift);

class ENestedException : public Exception {
public:
    using Exception::Exception;
};

// Preparing, finalizing or asking the bounds without a nested sampler raises
// ENestedException "Nested sampler is nil". Assigning one nested sampler to
// another copies the nested sampler (a reference) and the published values.
class TNestedSampler : public TCustomSampler, public TPublished {
public:
    TNestedSampler() = default;
    explicit TNestedSampler(TCustomSampler* ASampler) { SetSampler(ASampler); }
    WideString ClassName() const override { return u"TNestedSampler"; }
    TCustomSampler* Sampler() const { return FSampler; }
    void SetSampler(TCustomSampler* Value) { FSampler = Value; }
    void PrepareSampling() override;
    void FinalizeSampling() override;
    bool HasBounds() const override;
    TRect GetSampleBounds() const override;
    std::span<const TPropInfo> PublishedProperties() const override { return {}; }

protected:
    void AssignTo(TPersistent* Dest) const override;
    const TCustomSampler& Nested() const;
    // The nested sampler's three entry points.
    TColor32 NestedInt(int X, int Y) const { return FSampler->GetSampleInt(X, Y); }
    TColor32 NestedFixed(TFixed X, TFixed Y) const { return FSampler->GetSampleFixed(X, Y); }
    TColor32 NestedFloat(float X, float Y) const { return FSampler->GetSampleFloat(X, Y); }

    TCustomSampler* FSampler = nullptr;
};

// Samples the nested sampler at the reverse image of each position. A point
// the transformation leaves unmapped (a projective z of 0) takes the colour
// the nested sampler has outside its bounds. Preparing it or asking its
// bounds without a transformation raises ENestedException.
class TTransformer : public TNestedSampler {
public:
    TTransformer() = default;
    TTransformer(TCustomSampler* ASampler, TTransformation* ATransformation);
    WideString ClassName() const override { return u"TTransformer"; }
    TTransformation* Transformation() const { return FTransformation; }
    void SetTransformation(TTransformation* Value) { FTransformation = Value; }
    TColor32 GetSampleInt(int X, int Y) override;
    TColor32 GetSampleFixed(TFixed X, TFixed Y) override;
    TColor32 GetSampleFloat(float X, float Y) override;
    void PrepareSampling() override;
    bool HasBounds() const override;
    TRect GetSampleBounds() const override;

protected:
    void AssignTo(TPersistent* Dest) const override;
    // The transformation; ENestedException "Transformation is nil" without.
    TTransformation& CheckedTransformation() const;
    // The reverse image of a position; the point outside the nested bounds
    // when the transformation writes none.
    TFixedPoint ReverseFixed(TFixed X, TFixed Y) const;
    TFloatPoint ReverseFloat(float X, float Y) const;
    // The colour at the outside point, read once by PrepareSampling.
    TColor32 OutsideColor() const { return FOutsideColor; }

    TTransformation* FTransformation = nullptr;
    TPoint FOutside{-32768, -32768};
    TColor32 FOutsideColor = 0;
};

// Samples the nested sampler at whole pixels only.
class TNearestTransformer : public TTransformer {
public:
    using TTransformer::TTransformer;
    WideString ClassName() const override { return u"TNearestTransformer"; }
    TColor32 GetSampleInt(int X, int Y) override;
    TColor32 GetSampleFixed(TFixed X, TFixed Y) override;
    TColor32 GetSampleFloat(float X, float Y) override;
};

// The average of SamplingX x SamplingY sub-samples spread evenly over the
// pixel. Channels of the average are capped at 255.
class TSuperSampler : public TNestedSampler {
public:
    explicit TSuperSampler(TCustomSampler* ASampler = nullptr);
    WideString ClassName() const override { return u"TSuperSampler"; }
    TColor32 GetSampleFixed(TFixed X, TFixed Y) override;
    TSamplingRange SamplingX() const { return FSamplingX; }
    TSamplingRange SamplingY() const { return FSamplingY; }
    void SetSamplingX(TSamplingRange Value);
    void SetSamplingY(TSamplingRange Value);
    std::span<const TPropInfo> PublishedProperties() const override;

private:
    void UpdateScale();
    TSamplingRange FSamplingY = 4, FSamplingX = 4;
    TFixed FDistanceX = 0, FDistanceY = 0, FOffsetX = 0, FOffsetY = 0, FScale = 0;
};

// Samples the corners and centre of the pixel and splits a quadrant again
// only where its two known corners differ by more than Tolerance (the sum of
// the red, green and blue differences), down to quadrants of 1 / 2^Level.
class TAdaptiveSuperSampler : public TNestedSampler {
public:
    explicit TAdaptiveSuperSampler(TCustomSampler* ASampler = nullptr);
    WideString ClassName() const override { return u"TAdaptiveSuperSampler"; }
    TColor32 GetSampleFixed(TFixed X, TFixed Y) override;
    int Level() const { return FLevel; }
    void SetLevel(int Value);
    int Tolerance() const { return FTolerance; }
    void SetTolerance(int Value) { FTolerance = Value; }
    std::span<const TPropInfo> PublishedProperties() const override;

protected:
    virtual bool CompareColors(TColor32 C1, TColor32 C2) const;

private:
    TColor32 DoRecurse(TFixed X, TFixed Y, TFixed Offset, TColor32 A, TColor32 B, TColor32 C,
                       TColor32 D, TColor32 E);
    TColor32 QuadrantColor(TColor32 C1, TColor32 C2, TFixed X, TFixed Y, TFixed Offset,
                           bool DiagonalAC);
    TColor32 RecurseAC(TFixed X, TFixed Y, TFixed Offset, TColor32 A, TColor32 C);
    TColor32 RecurseBD(TFixed X, TFixed Y, TFixed Offset, TColor32 B, TColor32 D);

    TFixed FMinOffset = 0;
    int FLevel = 4;
    int FTolerance = 256;
};

// Averages, at each position, the offsets of the pattern cell that the
// position's whole pixel falls in (the pattern repeats in both directions).
class TPatternSampler : public TNestedSampler {
public:
    using TNestedSampler::TNestedSampler;
    WideString ClassName() const override { return u"TPatternSampler"; }
    TColor32 GetSampleFixed(TFixed X, TFixed Y) override;
    const TFixedSamplePattern& Pattern() const { return FPattern; }
    // An empty pattern is ignored.
    void SetPattern(const TFixedSamplePattern& Value);

private:
    TFixedSamplePattern FPattern;
};

// TileHeight rows of TileWidth cells, each SamplesX x SamplesY points, one in
// each stratum of [-0.5, 0.5) x [-0.5, 0.5), drawn from the library's random
// source (raster/random.h).
TFixedSamplePattern CreateJitteredPattern(int TileWidth, int TileHeight, int SamplesX,
                                          int SamplesY);
