/*
 * Holds the default conversions between sampler entry points, the nearest-pixel resampler, the
 * nearest stretch of a block and the list of resampler classes. Single samples need
 * PrepareSampling first, since it caches the clip rectangle and picks the pixel reader.
 * StretchNearest does not use that state: it works out source columns and rows once, then combines
 * line by line. Resamplers can also be made by name through the list.
 */
#include "raster/resamplers.h"

#include <cmath>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "raster/draft_resampler.h"
#include "raster/kernel_resampler.h"
#include "raster/linear_resampler.h"
#include "raster/stretch.h"
#include "raster/transfers.h"

TColor32 TCustomSampler::GetSampleInt(int X, int Y) { return GetSampleFixed(Fixed(X), Fixed(Y)); }

// The fixed and float defaults call each other, so a sampler has to override at least one of them
// or the call never ends. Integer coordinates enter through the fixed form.
TColor32 TCustomSampler::GetSampleFixed(TFixed X, TFixed Y) {
    return GetSampleFloat(X / 65536.0f, Y / 65536.0f);
}

TColor32 TCustomSampler::GetSampleFloat(float X, float Y) {
    return GetSampleFixed(Fixed(X), Fixed(Y));
}

TRect TCustomSampler::GetSampleBounds() const {
    // Stands for no bounds; right minus left does not fit in 32 bits, so its width must not be
    // computed that way.
    return {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
}

TBitmap32Resampler::TBitmap32Resampler(TBitmap32* Bitmap) { Bind(Bitmap); }

void TBitmap32Resampler::Bind(TBitmap32* Bitmap) {
    FBitmap = Bitmap;
    if (Bitmap) Bitmap->SetResampler(this);
}

void TBitmap32Resampler::Changed() {
    if (FBitmap) FBitmap->Changed();
}

void TBitmap32Resampler::PrepareSampling() {
    // A copy: a later change of the bitmap's clipping is seen only after preparing again.
    if (FBitmap) FClipRect = FBitmap->ClipRect();
}

TRect TBitmap32Resampler::GetSampleBounds() const {
    TRect r = FBitmap ? FBitmap->ClipRect() : TRect{};
    // Takes in the ring of transparent pixels around the clip: 0..10 becomes -1..11.
    if (FPixelAccessMode == pamTransparentEdge) InflateRect(r, 1, 1);
    return r;
}

void TBitmap32Resampler::SetPixelAccessMode(TPixelAccessMode M) {
    if (M == FPixelAccessMode) return;
    FPixelAccessMode = M;
    Changed();
}

std::span<const TPropInfo> TBitmap32Resampler::PublishedProperties() const {
    static constexpr TPropInfo kProperties[] = {
        {u"Width", tkFloat,
         [](const TPersistent& S) -> TPropValue {
             return double(static_cast<const TBitmap32Resampler&>(S).GetWidth());
         }},
        {u"PixelAccessMode", tkEnumeration,
         [](const TPersistent& S) -> TPropValue {
             return int64_t(static_cast<const TBitmap32Resampler&>(S).FPixelAccessMode);
         },
         [](TPersistent& S, const TPropValue& V) {
             static_cast<TBitmap32Resampler&>(S).SetPixelAccessMode(
                 TPixelAccessMode(std::get<int64_t>(V)));
         }},
    };
    return kProperties;
}

void TBitmap32Resampler::AssignTo(TPersistent* Dest) const {
    if (dynamic_cast<TBitmap32Resampler*>(Dest)) {
        SmartAssign(this, Dest);
        return;
    }
    TCustomResampler::AssignTo(Dest);
}

TColor32 TNearestResampler::GetSampleFixed(TFixed X, TFixed Y) {
    return FGetSampler(FixedRound(X), FixedRound(Y));
}

TColor32 TNearestResampler::GetSampleFloat(float X, float Y) {
    // In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    return FGetSampler(static_cast<int>(std::nearbyint(X)), static_cast<int>(std::nearbyint(Y)));
}

void TNearestResampler::PrepareSampling() {
    TBitmap32Resampler::PrepareSampling();
    // The access mode is resolved once here instead of for each sample. The readers capture this
    // bitmap pointer, so binding another bitmap or changing the mode calls for a new preparation.
    const TBitmap32* b = FBitmap;
    switch (FPixelAccessMode) {
    case pamUnsafe:
        FGetSampler = [b](int x, int y) { return b->GetPixel(x, y); };
        break;
    case pamSafe:
        FGetSampler = [b](int x, int y) { return b->GetPixelS(x, y); };
        break;
    case pamWrap:
        FGetSampler = [b](int x, int y) { return b->GetPixelW(x, y); };
        break;
    case pamTransparentEdge:
        FGetSampler = [this](int x, int y) { return GetPixelTransparentEdge(x, y); };
        break;
    }
}

TColor32 TNearestResampler::GetPixelTransparentEdge(int X, int Y) const {
    int xc = Clamp(X, FClipRect.Left, FClipRect.Right - 1);
    int yc = Clamp(Y, FClipRect.Top, FClipRect.Bottom - 1);
    TColor32 p = FBitmap->GetPixel(xc, yc);
    // Outside the clip the nearest edge pixel keeps its colour but loses its alpha: 0xFF3366CC
    // becomes 0x003366CC.
    return X == xc && Y == yc ? p : p & 0x00FFFFFF;
}

void TNearestResampler::Resample(TBitmap32* Dst, const TRect& DstRect, const TRect& DstClip,
                                 const TBitmap32* Src, const TRect& SrcRect, TDrawMode CombineOp,
                                 const TPixelCombineEvent& CombineCallBack) {
    StretchNearest(Dst, DstRect, DstClip, Src, SrcRect, CombineOp, CombineCallBack);
}

namespace {

// Source index of each destination index of the clip, on one axis.
std::vector<int> NearestMap(int dstLo, int dstHi, int clipLo, int clipHi, int srcLo, int srcHi) {
    int dstW = dstHi - dstLo, srcW = srcHi - srcLo;
    std::vector<int> map(size_t(clipHi - clipLo));
    // One destination pixel takes the middle of the source, 4 for 0..10; the scale below could
    // otherwise divide by zero.
    if (dstW < 2) {
        for (int& v : map)
            v = (srcLo + srcHi - 1) / 2;
        return map;
    }
    // With FullEdge the pixel areas are matched, otherwise the centres of the first and last
    // pixels. Four source pixels onto three give 0, 1, 2 in the first case and 0, 2, 3 in the
    // second.
    float scale = FullEdge ? float(srcW) / float(dstW) : float(srcW - 1) / float(dstW - 1);
    for (size_t i = 0; i < map.size(); ++i) {
        // Measured from the start of the whole destination, not of the clip, so a clipped stretch
        // picks the same source pixels as a full one.
        double p = double(int(i) + clipLo - dstLo) * double(scale) + srcLo;
        // Kept inside the source even where float rounding would step past it.
        map[i] =
            Clamp(static_cast<int>(FullEdge ? std::trunc(p) : std::nearbyint(p)), srcLo, srcHi - 1);
    }
    return map;
}

} // namespace

void StretchNearest(TBitmap32* Dst, TRect DstRect, TRect DstClip, const TBitmap32* Src,
                    TRect SrcRect, TDrawMode CombineOp, const TPixelCombineEvent& CombineCallBack) {
    IntersectRect(DstClip, DstClip, Dst->BoundsRect());
    IntersectRect(DstClip, DstClip, DstRect);
    if (IsRectEmpty(DstClip)) return;
    // Comes after the empty-clip return, so a bad SrcRect raises only when there is something to
    // draw.
    if (SrcRect.Left < 0 || SrcRect.Top < 0 || SrcRect.Right > Src->Width() ||
        SrcRect.Bottom > Src->Height())
        throw Exception(u"Invalid SrcRect");
    if (CombineOp == dmCustom && !CombineCallBack) CombineOp = dmOpaque;
    // Equal sizes need no scaling. The source origin moves by what the clip cut off: DstRect.Left
    // = -5 with the clip at 0 starts 5 columns in.
    if (EqualRectSize(SrcRect, DstRect)) {
        TransferBlock(Dst, DstClip, Src, SrcRect.Left + DstClip.Left - DstRect.Left,
                      SrcRect.Top + DstClip.Top - DstRect.Top, CombineOp, CombineCallBack);
        EMMS();
        return;
    }
    std::vector<int> cols = NearestMap(DstRect.Left, DstRect.Right, DstClip.Left, DstClip.Right,
                                       SrcRect.Left, SrcRect.Right);
    std::vector<int> rows = NearestMap(DstRect.Top, DstRect.Bottom, DstClip.Top, DstClip.Bottom,
                                       SrcRect.Top, SrcRect.Bottom);
    int w = DstClip.Width();
    std::vector<TColor32> buffer(size_t(w), 0);
    uint32_t m = Src->MasterAlpha();
    TColor32 outer = Src->OuterColor();
    for (size_t j = 0; j < rows.size(); ++j) {
        TColor32* d = Dst->GetPixelPtr(DstClip.Left, DstClip.Top + int(j));
        // When enlarging, neighbouring lines often share a source row. An opaque line can then
        // copy the finished one above it; the other modes depend on what is already in the
        // destination, so they reuse only the sampled buffer.
        bool sameRow = j > 0 && rows[j] == rows[j - 1];
        const TColor32* s = Src->GetScanLine(rows[j]);
        if (CombineOp == dmOpaque) {
            if (sameRow)
                MoveLongword(d - Dst->Width(), d, w);
            else
                for (int i = 0; i < w; ++i)
                    d[i] = s[cols[size_t(i)]];
            continue;
        }
        if (!sameRow)
            for (int i = 0; i < w; ++i)
                buffer[size_t(i)] = s[cols[size_t(i)]];
        switch (CombineOp) {
        case dmBlend:
            if (m < 255)
                BLEND_LINE_EX[Src->CombineMode()](buffer.data(), d, w, m);
            else
                BLEND_LINE[Src->CombineMode()](buffer.data(), d, w);
            break;
        case dmCustom:
            for (int i = 0; i < w; ++i)
                CombineCallBack(buffer[size_t(i)], d[i], m);
            break;
        case dmTransparent:
            for (int i = 0; i < w; ++i)
                if (buffer[size_t(i)] != outer) d[i] = buffer[size_t(i)];
            break;
        // Opaque lines have already left through the continue above.
        case dmOpaque:
            break;
        }
    }
    EMMS();
}

namespace {

template <class T> TCustomResampler* Make(TBitmap32* Bitmap) { return new T(Bitmap); }

constexpr TResamplerClass kNearest(u"TNearestResampler", Make<TNearestResampler>);
constexpr TResamplerClass kLinear(u"TLinearResampler", Make<TLinearResampler>);
constexpr TResamplerClass kDraft(u"TDraftResampler", Make<TDraftResampler>);
constexpr TResamplerClass kKernel(u"TKernelResampler", Make<TKernelResampler>);

} // namespace

TClassList& ResamplerList() {
    // Built on first use, so classes can be registered from other static initializers whatever
    // their order, with the four built-in ones added first.
    static TClassList list;
    static const bool filled =
        (list.Add(&kNearest), list.Add(&kLinear), list.Add(&kDraft), list.Add(&kKernel), true);
    (void)filled;
    return list;
}

void RegisterResampler(const TResamplerClass* ResamplerClass) {
    ResamplerList().Add(ResamplerClass);
}

bool CreateResamplerByName(const WideString& Name, TBitmap32* Bitmap) {
    // An unknown name returns false and leaves the bitmap as it was.
    TClass found = ResamplerList().Find(Name);
    if (!found) return false;
    // The cast relies on the list holding only TResamplerClass objects. The result is not kept
    // here, as the TBitmap32Resampler constructor attaches the new object to the bitmap.
    static_cast<const TResamplerClass*>(found)->Create(Bitmap);
    return true;
}
