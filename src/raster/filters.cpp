/*
 * Pixel loops that copy, invert, grey, key and mask 32-bit colours. The whole-bitmap conversions
 * run through MapPixels, which gives the destination the source's size and hands a small function
 * each source and destination pixel. The masked operations pick a row function from a table by
 * operator and work on a rectangle cut to the bitmap's bounds and clip. Rectangle work is skipped
 * while the destination is measuring, yet the rectangle is still reported through Changed.
 */
#include "raster/filters.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "platform/rtl/exceptions.h"
#include "raster/bitmap32.h"

namespace {

using TLogicOpInPlace = void (*)(TColor32* Dst, TColor32 Mask, int Count);
using TLogicOpCopy = void (*)(const TColor32* Src, TColor32* Dst, int Count, TColor32 Mask);

template <class Op> void InPlace(TColor32* Dst, TColor32 Mask, int Count) {
    for (int i = 0; i < Count; ++i)
        Dst[i] = Op{}(Dst[i], Mask);
}

// One form for every processor: the processor-specific forms all gave these
// results.
template <class Op> void Copying(const TColor32* Src, TColor32* Dst, int Count, TColor32 Mask) {
    for (int i = 0; i < Count; ++i)
        Dst[i] = Op{}(Src[i], Mask);
}

// The order follows TLogicalOperator (loXOR 0, loAND 1, loOR 2), since the operator is used
// directly as the index here and in kCopying.
constexpr TLogicOpInPlace kInPlace[] = {InPlace<std::bit_xor<TColor32>>,
                                        InPlace<std::bit_and<TColor32>>,
                                        InPlace<std::bit_or<TColor32>>};
constexpr TLogicOpCopy kCopying[] = {Copying<std::bit_xor<TColor32>>,
                                     Copying<std::bit_and<TColor32>>,
                                     Copying<std::bit_or<TColor32>>};

// Ends the update also when the work fails.
class UpdateGuard {
public:
    explicit UpdateGuard(TBitmap32* B) : FBitmap(B) { B->BeginUpdate(); }
    // A copy would call EndUpdate a second time for one BeginUpdate.
    UpdateGuard(const UpdateGuard&) = delete;
    UpdateGuard& operator=(const UpdateGuard&) = delete;
    ~UpdateGuard() { FBitmap->EndUpdate(); }

private:
    TBitmap32* FBitmap;
};

// SR cut to Src, and the rectangle it lands on in Dst at (X, Y) (clamped
// into Dst), cut to Dst's bounds and clip; false when nothing lands.
bool PlaceRects(TBitmap32* Dst, int X, int Y, const TBitmap32* Src, TRect& SR, TRect& DR) {
    IntersectRect(SR, SR, Src->BoundsRect());
    if (SR.IsEmpty()) return false;
    // A negative position moves the image instead of cutting it: with X = -3 the first source
    // column lands on column 0. X equal to the width passes the clamp but leaves an empty DR, so
    // the result is false.
    X = std::clamp(X, 0, Dst->Width());
    Y = std::clamp(Y, 0, Dst->Height());
    // DR starts with SR's size and can only shrink, so callers that loop over DR's size and read
    // from SR's top left stay inside Src.
    DR = {X, Y, X + SR.Width(), Y + SR.Height()};
    IntersectRect(DR, DR, Dst->BoundsRect());
    IntersectRect(DR, DR, Dst->ClipRect());
    return !DR.IsEmpty();
}

// Each pixel of Src through Pixel into Dst, which took Src's size.
template <class Pixel> void MapPixels(TBitmap32* Dst, const TBitmap32* Src, Pixel pixel) {
    // The resize comes first, so that the pointers below belong to a destination with room for n
    // pixels.
    CheckParams(Dst, Src);
    size_t n = size_t(Src->Width()) * size_t(Src->Height());
    const TColor32* s = Src->Bits();
    TColor32* d = Dst->Bits();
    // Each result depends only on the two pixels at the same index, so Dst and Src may be the same
    // bitmap.
    for (size_t i = 0; i < n; ++i)
        d[i] = pixel(s[i], d[i]);
    Dst->Changed();
}

} // namespace

// A set of ccRed and ccBlue gives 0x00FF00FF, the bits that callers may change.
TColor32 CreateBitmask(TColor32Components Components) {
    TColor32 mask = 0;
    if (Components & (1u << ccAlpha)) mask |= 0xFF000000;
    if (Components & (1u << ccRed)) mask |= 0x00FF0000;
    if (Components & (1u << ccGreen)) mask |= 0x0000FF00;
    if (Components & (1u << ccBlue)) mask |= 0x000000FF;
    return mask;
}

void CheckParams(TBitmap32* Dst, const TBitmap32* Src, bool Resize) {
    if (!Src) throw Exception(u"The source is nil");
    if (!Dst) throw Exception(u"Destination is nil");
    if (Resize) Dst->SetSize(Src->Width(), Src->Height());
}

void CopyComponents(TBitmap32* Dst, const TBitmap32* Src, TColor32Components Components) {
    // An empty set returns before CheckParams, so it neither raises for a missing bitmap nor
    // resizes Dst.
    if (!Components) return;
    CheckParams(Dst, Src);
    CopyComponents(Dst, 0, 0, Src, Src->BoundsRect(), Components);
}

void CopyComponents(TBitmap32* Dst, int X, int Y, const TBitmap32* Src, TRect SrcRect,
                    TColor32Components Components) {
    if (!Components) return;
    CheckParams(Dst, Src, false);
    TColor32 mask = CreateBitmask(Components);
    TRect dr;
    if (!PlaceRects(Dst, X, Y, Src, SrcRect, dr)) return;
    if (!Dst->Measuring()) {
        UpdateGuard update(Dst);
        for (int i = 0; i < dr.Height(); ++i) {
            const TColor32* s = Src->GetPixelPtr(SrcRect.Left, SrcRect.Top + i);
            TColor32* d = Dst->GetPixelPtr(dr.Left, dr.Top + i);
            if (mask == 0xFFFFFFFF) {
                std::memmove(d, s, size_t(dr.Width()) * sizeof(TColor32));
                continue;
            }
            // Bits outside the mask stay the destination's: with mask 0x00FF0000, d 0x11223344 and
            // s 0xAABBCCDD give 0x11BB3344.
            for (int j = 0; j < dr.Width(); ++j)
                d[j] = (d[j] & ~mask) | (s[j] & mask);
        }
    }
    Dst->Changed(dr);
}

void AlphaToGrayscale(TBitmap32* Dst, const TBitmap32* Src) {
    MapPixels(Dst, Src, [](TColor32 s, TColor32) { return Gray32(AlphaComponent(s), 255); });
}

void IntensityToAlpha(TBitmap32* Dst, const TBitmap32* Src) {
    // Only the alpha byte is replaced; red, green and blue come from the destination, not from the
    // source.
    MapPixels(Dst, Src, [](TColor32 s, TColor32 d) {
        return (d & 0x00FFFFFF) | TColor32(Intensity(s)) << 24;
    });
}

// XOR with 0xFF turns a channel v into 255 - v, so 0x12 becomes 0xED. When the bitmaps differ, the
// channels left out of Components are copied from the source unchanged.
void Invert(TBitmap32* Dst, const TBitmap32* Src, TColor32Components Components) {
    if (!Components) return;
    TColor32 mask = CreateBitmask(Components);
    if (Dst == Src) {
        CheckParams(Dst, Src, false);
        ApplyBitmask(Dst, Dst->BoundsRect(), mask, loXOR);
    } else {
        CheckParams(Dst, Src);
        ApplyBitmask(Dst, 0, 0, Src, Src->BoundsRect(), mask, loXOR);
    }
}

void InvertRGB(TBitmap32* Dst, const TBitmap32* Src) {
    Invert(Dst, Src, Color32Components(true, true, true, false));
}

void ColorToGrayscale(TBitmap32* Dst, const TBitmap32* Src, bool PreserveAlpha) {
    MapPixels(Dst, Src, [PreserveAlpha](TColor32 s, TColor32) {
        return Gray32(uint8_t(Intensity(s)), PreserveAlpha ? AlphaComponent(s) : 255);
    });
}

void ApplyLUT(TBitmap32* Dst, const TBitmap32* Src, const uint8_t (&LUT)[256], bool PreserveAlpha) {
    // All three colours go through the same table. The alpha kept is the destination's own,
    // whereas ColorToGrayscale keeps the source's.
    MapPixels(Dst, Src, [&LUT, PreserveAlpha](TColor32 s, TColor32 d) {
        return Color32(LUT[RedComponent(s)], LUT[GreenComponent(s)], LUT[BlueComponent(s)],
                       PreserveAlpha ? AlphaComponent(d) : 255);
    });
}

void ChromaKey(TBitmap32* ABitmap, TColor32 Color) {
    if (!ABitmap) return;
    size_t n = size_t(ABitmap->Width()) * size_t(ABitmap->Height());
    TColor32* p = ABitmap->Bits();
    // Alpha is left out of the comparison, and the key doubles as the replacement: for green,
    // 0x8000FF00 becomes 0x0000FF00.
    TColor32 key = Color & 0x00FFFFFF;
    for (size_t i = 0; i < n; ++i)
        if ((p[i] & 0x00FFFFFF) == key) p[i] = key;
    ABitmap->Changed();
}

void ApplyBitmask(TBitmap32* ABitmap, TRect Rect, TColor32 Bitmask, TLogicalOperator LogicOp) {
    if (!ABitmap) throw Exception(u"The bitmap is nil");
    // The unsigned cast makes a negative value large, so one test guards both ends of the table
    // index.
    if (unsigned(LogicOp) > loOR) return;
    TLogicOpInPlace op = kInPlace[LogicOp];
    IntersectRect(Rect, Rect, ABitmap->BoundsRect());
    IntersectRect(Rect, Rect, ABitmap->ClipRect());
    if (Rect.IsEmpty()) return;
    if (!ABitmap->Measuring()) {
        UpdateGuard update(ABitmap);
        // Rect is already cut to the bitmap, so full width means Left is 0 and the rows follow
        // each other in memory; one call handles them all.
        if (Rect.Width() == ABitmap->Width())
            op(ABitmap->GetScanLine(Rect.Top), Bitmask, Rect.Width() * Rect.Height());
        else
            for (int y = Rect.Top; y < Rect.Bottom; ++y)
                op(ABitmap->GetPixelPtr(Rect.Left, y), Bitmask, Rect.Width());
    }
    // The guard's block has closed by now, so EndUpdate runs before this report.
    ABitmap->Changed(Rect);
}

void ApplyBitmask(TBitmap32* Dst, int DstX, int DstY, const TBitmap32* Src, TRect SrcRect,
                  TColor32 Bitmask, TLogicalOperator LogicOp) {
    CheckParams(Dst, Src, false);
    if (unsigned(LogicOp) > loOR) return;
    TLogicOpCopy op = kCopying[LogicOp];
    TRect dr;
    if (!PlaceRects(Dst, DstX, DstY, Src, SrcRect, dr)) return;
    if (!Dst->Measuring()) {
        UpdateGuard update(Dst);
        for (int i = 0; i < dr.Height(); ++i)
            op(Src->GetPixelPtr(SrcRect.Left, SrcRect.Top + i),
               Dst->GetPixelPtr(dr.Left, dr.Top + i), dr.Width(), Bitmask);
    }
    Dst->Changed(dr);
}
