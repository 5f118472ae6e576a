/*
 * Draws a sampler's output into a bitmap. SetCombineInfo turns the combine settings into a pointer
 * to one AssignColor method, so the mode need not be tested for each pixel. The Rasterize
 * overloads end in the one that prepares the sampler, clips the area, hands it to DoRasterize and
 * finalizes the sampler. Without a sampler nothing is drawn.
 */
#include "raster/rasterizer.h"

#include "raster/resamplers.h"
#include "raster/system.h"

int NumberOfProcessors = GetProcessorCount();

TCombineInfo CombineInfo(const TBitmap32& Bitmap) {
    TCombineInfo info;
    info.SrcAlpha = static_cast<int32_t>(Bitmap.MasterAlpha());
    info.DrawMode = Bitmap.DrawMode();
    info.CombineMode = Bitmap.CombineMode();
    info.CombineCallBack = Bitmap.OnPixelCombine;
    info.TransparentColor = Bitmap.OuterColor();
    // Custom mode without a callback becomes opaque here; the same pair given straight to
    // SetCombineInfo becomes a blend.
    if (info.DrawMode == dmCustom && !info.CombineCallBack) info.DrawMode = dmOpaque;
    return info;
}

TRasterizer::TRasterizer() { SetCombineInfo(DEFAULT_COMBINE_INFO); }

void TRasterizer::SetSampler(TCustomSampler* Value) {
    if (Value == FSampler) return;
    FSampler = Value;
    Changed();
}

void TRasterizer::SetCombineInfo(const TCombineInfo& Info) {
    FTransparentColor = Info.TransparentColor;
    FSrcAlpha = static_cast<uint32_t>(Info.SrcAlpha);
    FBlendMemEx = BLEND_MEM_EX[Info.CombineMode];
    FCombineCallBack = Info.CombineCallBack;
    switch (Info.DrawMode) {
    case dmOpaque:
        FAssignColor = &TRasterizer::AssignColorOpaque;
        break;
    case dmBlend:
        FAssignColor = &TRasterizer::AssignColorBlend;
        break;
    case dmTransparent:
        FAssignColor = &TRasterizer::AssignColorTransparent;
        break;
    case dmCustom:
        FAssignColor =
            FCombineCallBack ? &TRasterizer::AssignColorCustom : &TRasterizer::AssignColorBlend;
        break;
    }
}

void TRasterizer::AssignColorOpaque(TColor32& Pixel, TColor32 Sample) const { Pixel = Sample; }

void TRasterizer::AssignColorBlend(TColor32& Pixel, TColor32 Sample) const {
    FBlendMemEx(Sample, Pixel, FSrcAlpha);
    // Clears the MMX state a blend routine may leave, which would upset later x87 floating-point
    // code.
    EMMS();
}

void TRasterizer::AssignColorTransparent(TColor32& Pixel, TColor32 Sample) const {
    if (Sample != FTransparentColor) Pixel = Sample;
}

void TRasterizer::AssignColorCustom(TColor32& Pixel, TColor32 Sample) const {
    FCombineCallBack(Sample, Pixel, FSrcAlpha);
}

TColor32 TRasterizer::Sample(int X, int Y) const { return FSampler->GetSampleInt(X, Y); }

void TRasterizer::Rasterize(TBitmap32& Dst) { Rasterize(Dst, Dst.BoundsRect()); }

void TRasterizer::Rasterize(TBitmap32& Dst, const TRect& DstRect, const TCombineInfo& Info) {
    // These settings stay in force for later calls that pass none.
    SetCombineInfo(Info);
    Rasterize(Dst, DstRect);
}

void TRasterizer::Rasterize(TBitmap32& Dst, const TRect& DstRect, const TBitmap32& Src) {
    Rasterize(Dst, DstRect, CombineInfo(Src));
}

void TRasterizer::Rasterize(TBitmap32& Dst, const TRect& DstRect) {
    if (!FSampler) return;
    // Remembered so that finish ends only updates begun during this call and left open, as when
    // DoRasterize throws; the caller's own holds stay.
    const int updateCount = Dst.UpdateCount();
    FSampler->PrepareSampling();
    auto finish = [&] {
        while (Dst.UpdateCount() > updateCount)
            Dst.EndUpdate();
        FSampler->FinalizeSampling();
    };
    TRect area;
    // On a 100 x 100 bitmap, (-10, 20, 50, 120) is cut to (0, 20, 50, 100), so DoRasterize is
    // given no pixel outside the bitmap.
    IntersectRect(area, DstRect, Dst.BoundsRect());
    if (FSampler->HasBounds()) IntersectRect(area, area, FSampler->GetSampleBounds());
    try {
        // An empty area has no pixel to visit (every order would read its
        // corner).
        if (!IsRectEmpty(area)) DoRasterize(Dst, area);
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

void TRasterizer::Assign(const TPersistent* Source) {
    if (auto* bitmap = dynamic_cast<const TBitmap32*>(Source)) {
        BeginUpdate();
        SetCombineInfo(CombineInfo(*bitmap));
        EndUpdate();
        // SetCombineInfo signals nothing itself, so the change is reported here, once the hold has
        // ended.
        Changed();
        return;
    }
    TThreadPersistent::Assign(Source);
}

void TRasterizer::AssignTo(TPersistent* Dest) const {
    if (auto* rasterizer = dynamic_cast<TRasterizer*>(Dest)) {
        rasterizer->SetSampler(FSampler);
        // Dest must have each property copied from this object's table; otherwise EPropertyError
        // is raised with the sampler already set.
        SmartAssign(this, Dest);
        return;
    }
    TThreadPersistent::AssignTo(Dest);
}
