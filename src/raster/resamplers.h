#pragma once
// Samplers answer the colour of a bitmap at a point; resamplers also redraw a
// rectangle of one bitmap at another size. Every bitmap owns one, by default
// the nearest-neighbour resampler (StretchNearest).
#include "raster/bitmap32.h"
#include "raster/class_list.h"
#include "raster/published.h"

class TCustomSampler : public TNotifiablePersistent {
public:
    WideString ClassName() const override { return u"TCustomSampler"; }
    virtual TColor32 GetSampleInt(int X, int Y);
    virtual TColor32 GetSampleFixed(TFixed X, TFixed Y);
    virtual TColor32 GetSampleFloat(float X, float Y);
    virtual void PrepareSampling() {}
    virtual void FinalizeSampling() {}
    virtual bool HasBounds() const { return false; }
    virtual TRect GetSampleBounds() const;
};

class TCustomResampler : public TCustomSampler {
public:
    WideString ClassName() const override { return u"TCustomResampler"; }
    virtual float GetWidth() const = 0;
    virtual void Resample(TBitmap32* Dst, const TRect& DstRect, const TRect& DstClip,
                          const TBitmap32* Src, const TRect& SrcRect, TDrawMode CombineOp,
                          const TPixelCombineEvent& CombineCallBack) = 0;
};

enum TPixelAccessMode { pamUnsafe, pamSafe, pamWrap, pamTransparentEdge };

// Its published properties: Width (read-only) and PixelAccessMode; assigning
// one to another copies them (SmartAssign).
class TBitmap32Resampler : public TCustomResampler, public TPublished {
public:
    TBitmap32Resampler() = default;
    // Bound to Bitmap, which then owns this resampler (its old one is freed).
    explicit TBitmap32Resampler(TBitmap32* Bitmap);
    WideString ClassName() const override { return u"TBitmap32Resampler"; }
    void Changed() override;
    void PrepareSampling() override;
    bool HasBounds() const override { return true; }
    TRect GetSampleBounds() const override;
    TPixelAccessMode PixelAccessMode() const { return FPixelAccessMode; }
    void SetPixelAccessMode(TPixelAccessMode M);
    TBitmap32* Bitmap() const { return FBitmap; }
    std::span<const TPropInfo> PublishedProperties() const override;

protected:
    void AssignTo(TPersistent* Dest) const override;
    void Bind(TBitmap32* Bitmap);

    TBitmap32* FBitmap = nullptr;
    TRect FClipRect;
    TPixelAccessMode FPixelAccessMode = pamSafe;
};

class TNearestResampler : public TBitmap32Resampler {
public:
    TNearestResampler() = default;
    explicit TNearestResampler(TBitmap32* Bitmap) { Bind(Bitmap); }
    WideString ClassName() const override { return u"TNearestResampler"; }
    TColor32 GetSampleInt(int X, int Y) override { return FGetSampler(X, Y); }
    TColor32 GetSampleFixed(TFixed X, TFixed Y) override;
    TColor32 GetSampleFloat(float X, float Y) override;
    void PrepareSampling() override;
    float GetWidth() const override { return 1.0f; }
    void Resample(TBitmap32* Dst, const TRect& DstRect, const TRect& DstClip, const TBitmap32* Src,
                  const TRect& SrcRect, TDrawMode CombineOp,
                  const TPixelCombineEvent& CombineCallBack) override;

private:
    TColor32 GetPixelTransparentEdge(int X, int Y) const;
    std::function<TColor32(int, int)> FGetSampler;
};

// Nearest-neighbour stretch of SrcRect of Src onto DstRect of Dst inside DstClip.
void StretchNearest(TBitmap32* Dst, TRect DstRect, TRect DstClip, const TBitmap32* Src,
                    TRect SrcRect, TDrawMode CombineOp, const TPixelCombineEvent& CombineCallBack);

// A resampler class: its name and how to make one bound to a bitmap (which
// then owns it).
class TResamplerClass : public TMetaClass {
public:
    using TCreate = TCustomResampler* (*)(TBitmap32* Bitmap);
    constexpr TResamplerClass(const char16_t* Name, TCreate Maker)
        : TMetaClass(Name), FCreate(Maker) {}
    TCustomResampler* Create(TBitmap32* Bitmap) const { return FCreate(Bitmap); }

private:
    TCreate FCreate;
};

// The registry of resampler classes, made with the nearest, linear, draft and
// kernel ones, in this order. Registering a class twice lists it twice.
TClassList& ResamplerList();
void RegisterResampler(const TResamplerClass* ResamplerClass);

// Makes the registered resampler class of that name (exact compare) bound to
// Bitmap; false when there is none.
bool CreateResamplerByName(const WideString& Name, TBitmap32* Bitmap);
