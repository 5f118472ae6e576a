#pragma once
// TRasterizer fills a rectangle of a destination bitmap from a sampler: it
// asks the sampler's integer entry point for every destination pixel and
// puts the colour on the pixel by the draw mode of its combine settings
// (opaque, blended by the master alpha, transparent unless it is the
// transparent colour, or through a callback). Subclasses choose the order in
// which pixels are visited and how changes are reported (rasterizers.h).
#include <span>

#include "raster/bitmap32.h"
#include "raster/class_list.h"
#include "raster/published.h"

class TCustomSampler;

struct TCombineInfo {
    int32_t SrcAlpha = 255;
    TDrawMode DrawMode = dmOpaque;
    TCombineMode CombineMode = cmBlend;
    TPixelCombineEvent CombineCallBack;
    TColor32 TransparentColor = clBlack32;
};

inline const TCombineInfo DEFAULT_COMBINE_INFO{};

// A bitmap's settings: MasterAlpha, DrawMode, CombineMode, OnPixelCombine and
// OuterColor as the transparent colour; dmCustom without a handler is
// dmOpaque.
TCombineInfo CombineInfo(const TBitmap32& Bitmap);

// Set once, at start-up, from GetProcessorCount(): the workers of the
// multithreaded rasterizer.
extern int NumberOfProcessors;

class TRasterizer : public TThreadPersistent, public TPublished {
public:
    TRasterizer();
    WideString ClassName() const override { return u"TRasterizer"; }

    // Not owned.
    TCustomSampler* Sampler() const { return FSampler; }
    void SetSampler(TCustomSampler* Value);
    void SetCombineInfo(const TCombineInfo& Info);

    // Without a sampler nothing happens. Otherwise the sampler is prepared,
    // the rectangle cut to the destination (and to the sampler's bounds when
    // it has any) and filled, then, also when filling raises, updates begun
    // on Dst meanwhile are ended and the sampler finalized.
    void Rasterize(TBitmap32& Dst);
    void Rasterize(TBitmap32& Dst, const TRect& DstRect);
    void Rasterize(TBitmap32& Dst, const TRect& DstRect, const TCombineInfo& Info);
    void Rasterize(TBitmap32& Dst, const TRect& DstRect, const TBitmap32& Src);

    // From a bitmap: its combine settings (CombineInfo), then Changed.
    void Assign(const TPersistent* Source) override;
    std::span<const TPropInfo> PublishedProperties() const override { return {}; }

protected:
    // Another rasterizer takes the sampler and the published properties.
    void AssignTo(TPersistent* Dest) const override;
    // Fills Area, a non-empty rectangle inside Dst.
    virtual void DoRasterize(TBitmap32& Dst, const TRect& Area) = 0;

    // Puts a sample on a destination pixel by the draw mode.
    void AssignColor(TColor32& Pixel, TColor32 Sample) const {
        (this->*FAssignColor)(Pixel, Sample);
    }
    TColor32 Sample(int X, int Y) const;

private:
    void AssignColorOpaque(TColor32& Pixel, TColor32 Sample) const;
    void AssignColorBlend(TColor32& Pixel, TColor32 Sample) const;
    void AssignColorTransparent(TColor32& Pixel, TColor32 Sample) const;
    void AssignColorCustom(TColor32& Pixel, TColor32 Sample) const;

    TCustomSampler* FSampler = nullptr;
    uint32_t FSrcAlpha = 255;
    TBlendMemEx FBlendMemEx = nullptr;
    TPixelCombineEvent FCombineCallBack;
    void (TRasterizer::*FAssignColor)(TColor32&, TColor32) const = nullptr;
    TColor32 FTransparentColor = clBlack32;
};

// A rasterizer class: its name and how to make one.
class TRasterizerClass : public TMetaClass {
public:
    using TCreate = TRasterizer* (*)();
    constexpr TRasterizerClass(const char16_t* Name, TCreate Maker)
        : TMetaClass(Name), FCreate(Maker) {}
    TRasterizer* Create() const { return FCreate(); }

private:
    TCreate FCreate;
};

// The class the whole-bitmap routines make (TRegularRasterizer).
extern const TRasterizerClass* DefaultRasterizerClass;
