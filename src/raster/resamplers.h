#pragma once
// Samplers answer the colour of a bitmap at a point; resamplers also redraw a
// rectangle of one bitmap at another size. Every bitmap owns one, by default
// the nearest-neighbour resampler (StretchNearest).
#include "raster/bitmap32.h"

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

class TBitmap32Resampler : public TCustomResampler {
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

// Makes the resampler class of that name bound to Bitmap; false when no class
// of the name is known (nearest, linear and draft are).
bool CreateResamplerByName(const WideString& Name, TBitmap32* Bitmap);
