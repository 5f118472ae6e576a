/*
 * Copies or blends unscaled rectangles between bitmaps, row by row or pixel by pixel. Each public
 * transfer checks its bitmaps, clips the rectangles against source and destination, swaps in a
 * private copy when a source is also the destination, draws, and then reports the changed area.
 * While the destination is measuring, only the report is made. The drawing helpers do no clipping
 * of their own, so the rectangles have to be clipped before they are reached.
 */
#include "raster/transfers.h"

#include <vector>

// The destination is tested first, so its message is the one raised when both are null.
void CheckBitmapPair(const TBitmap32* Dst, const TBitmap32* Src) {
    if (Dst == nullptr) throw EBitmapException(u"Destination bitmap is nil");
    if (Src == nullptr) throw EBitmapException(u"Source bitmap is nil");
}

bool ValidateSourceRect(const TBitmap32* Src, const TRect& SrcRect) {
    // Emptiness is tested before the bounds, so an empty rectangle lying outside the source gives
    // false and does not raise. Right and Bottom are exclusive and may equal the width and height.
    if (IsRectEmpty(SrcRect)) return false;
    if (SrcRect.Left >= 0 && SrcRect.Right <= Src->Width() && SrcRect.Top >= 0 &&
        SrcRect.Bottom <= Src->Height())
        return true;
    throw ESrcInvalidException(u"Source rectangle is invalid");
}

std::unique_ptr<TBitmap32> CopyIfSame(const TBitmap32* Src, const TBitmap32* Dst) {
    if (Src != Dst) return nullptr;
    auto copy = std::make_unique<TBitmap32>();
    copy->Assign(Src);
    return copy;
}

// Expects DstRect and the matching source area to lie inside their bitmaps, as nothing is clipped
// here. dmCustom calls the callback without testing it, so the caller has to rule out an empty
// one. EMMS and the change report are left to the caller too.
void TransferBlock(TBitmap32* Dst, const TRect& DstRect, const TBitmap32* Src, int SrcX, int SrcY,
                   TDrawMode CombineOp, const TPixelCombineEvent& CombineCallBack) {
    std::unique_ptr<TBitmap32> copy = CopyIfSame(Src, Dst);
    if (copy) Src = copy.get();
    int len = DstRect.Width();
    uint32_t m = Src->MasterAlpha();
    TColor32 outer = Src->OuterColor();
    for (int row = DstRect.Top; row < DstRect.Bottom; ++row) {
        // Source rows advance with destination rows: with DstRect.Top 10 and SrcY 3, destination
        // row 12 reads source row 5.
        const TColor32* s = Src->GetPixelPtr(SrcX, SrcY + row - DstRect.Top);
        TColor32* d = Dst->GetPixelPtr(DstRect.Left, row);
        switch (CombineOp) {
        case dmOpaque:
            MoveLongword(s, d, len);
            break;
        case dmBlend:
            // At 255 the master alpha changes nothing, so the line blend without a weight is used.
            if (m < 255)
                BLEND_LINE_EX[Src->CombineMode()](s, d, len, m);
            else
                BLEND_LINE[Src->CombineMode()](s, d, len);
            break;
        case dmTransparent:
            // The whole 32-bit value is compared, so a pixel with the outer colour's RGB but
            // another alpha is still copied.
            for (int i = 0; i < len; ++i)
                if (s[i] != outer) d[i] = s[i];
            break;
        case dmCustom:
            for (int i = 0; i < len; ++i)
                CombineCallBack(s[i], d[i], m);
            break;
        }
    }
}

void BlockTransfer(TBitmap32* Dst, int DstX, int DstY, TRect DstClip, const TBitmap32* Src,
                   TRect SrcRect, TDrawMode CombineOp, const TPixelCombineEvent& CombineCallBack) {
    CheckBitmapPair(Dst, Src);
    if (Dst->Empty() || Src->Empty()) return;
    if (CombineOp == dmBlend && Src->MasterAlpha() == 0) return;
    // Taken before clipping, because the report at the end covers the full requested size.
    int srcRectW = SrcRect.Width(), srcRectH = SrcRect.Height();
    if (!Dst->Measuring()) {
        // Without a callback a custom transfer becomes a plain copy, which also keeps
        // TransferBlock from calling an empty function.
        if (CombineOp == dmCustom && !CombineCallBack) CombineOp = dmOpaque;
        // The original corner is saved because clipping may move SrcRect.Left and Top, while the
        // offset between source and destination has to stay the same. With SrcRect.Left -2, Right
        // 8 and DstX 5, clipping gives 0-8 and the offset of 7 places it at 7-15. A destination 10
        // wide cuts that to 7-10, and shifting back gives source columns 0-3.
        int srcX = SrcRect.Left, srcY = SrcRect.Top;
        IntersectRect(DstClip, DstClip, Dst->BoundsRect());
        IntersectRect(SrcRect, SrcRect, Src->BoundsRect());
        OffsetRect(SrcRect, DstX - srcX, DstY - srcY);
        TRect dstRect;
        IntersectRect(dstRect, SrcRect, DstClip);
        SrcRect = dstRect;
        OffsetRect(SrcRect, srcX - DstX, srcY - DstY);
        if (!IsRectEmpty(dstRect)) {
            TransferBlock(Dst, dstRect, Src, SrcRect.Left, SrcRect.Top, CombineOp, CombineCallBack);
            // Leaves the MMX state, so that later x87 floating-point code finds its registers
            // usable.
            EMMS();
        }
    }
    // Reported even when clipping left nothing to draw.
    Dst->Changed({DstX, DstY, DstX + srcRectW, DstY + srcRectH}, AREAINFO_RECT);
}

namespace {

// The source pixel k columns and r rows from SrcRect's corner; outside the
// bitmap, the nearest pixel of SrcRect.
TColor32 ShiftedSource(const TBitmap32* src, const TRect& r, int k, int row) {
    int x = r.Left + k, y = r.Top + row;
    // Clamping applies only outside the bitmap. With r.Left 4, k = -1 reads the real neighbour in
    // column 3; with r.Left 0 it falls back to column 0.
    if (x < 0 || x >= src->Width()) x = Clamp(x, r.Left, r.Right - 1);
    if (y < 0 || y >= src->Height()) y = Clamp(y, r.Top, r.Bottom - 1);
    return src->GetPixel(x, y);
}

// The shifted image at column i, row j of the placed rectangle: pixel i takes
// 255 - fx of source column i and fx of column i - 1, rows alike.
TColor32 ShiftedPixel(const TBitmap32* src, const TRect& r, int i, int j, TColor32 fx,
                      TColor32 fy) {
    // Mixes horizontally within one source row; the outer CombineReg then mixes two such rows
    // vertically. For values of 0-255 the xor with 255 is 255 minus the value: 64 gives 191.
    auto row = [&](int rr) {
        return CombineReg(ShiftedSource(src, r, i, rr), ShiftedSource(src, r, i - 1, rr), fx ^ 255);
    };
    return CombineReg(row(j), row(j - 1), fy ^ 255);
}

} // namespace

void BlockTransferX(TBitmap32* Dst, TFixed DstX, TFixed DstY, const TBitmap32* Src, TRect SrcRect,
                    TDrawMode CombineOp) {
    CheckBitmapPair(Dst, Src);
    if (Dst->Empty() || Src->Empty()) return;
    if (CombineOp == dmBlend && Src->MasterAlpha() == 0) return;
    // The top eight bits of each 16.16 fraction: a DstX of 0x28000, which is 2.5, gives x0 = 2 and
    // fx = 128.
    const TColor32 fx = (DstX >> 8) & 255, fy = (DstY >> 8) & 255;
    const int x0 = DstX / 65536, y0 = DstY / 65536;
    if (Dst->Measuring()) {
        Dst->Changed({x0, y0, x0 + SrcRect.Width() + 1, y0 + SrcRect.Height() + 1}, AREAINFO_RECT);
        return;
    }
    // Only the part of SrcRect inside the source is drawn: the border
    // columns and rows read one pixel beyond it.
    IntersectRect(SrcRect, SrcRect, Src->BoundsRect());
    if (IsRectEmpty(SrcRect)) return;
    // Indexes of the last source column and row; the shifted image runs one further, to w1 + 1 and
    // h1 + 1.
    const int w1 = SrcRect.Width() - 1, h1 = SrcRect.Height() - 1;
    std::unique_ptr<TBitmap32> copy = CopyIfSame(Src, Dst);
    if (copy) Src = copy.get();
    const uint32_t m = Src->MasterAlpha();
    if (x0 >= Dst->Width() || y0 >= Dst->Height() || m == 0 || x0 + w1 < 1 || y0 + h1 < 1) return;
    // How much of each border column and row the shifted image covers.
    const uint32_t left = fx ^ 255, top = fy ^ 255, right = fx, bottom = fy;
    TRect placed{x0, y0, x0 + w1 + 2, y0 + h1 + 2}, area;
    IntersectRect(area, placed, Dst->BoundsRect());
    if (IsRectEmpty(area)) return;
    const TCombineMode mode = Src->CombineMode();
    std::vector<TColor32> row(static_cast<size_t>(area.Width()));
    for (int y = area.Top; y < area.Bottom; ++y) {
        int j = y - y0;
        // Inner rows count fully. At a whole position top is 255 and bottom 0, so the first row is
        // drawn like an inner one and the added last row has no weight.
        uint32_t rowWeight = j == 0 ? top : (j == h1 + 1 ? bottom : 255);
        TColor32* d = Dst->GetPixelPtr(area.Left, y);
        for (int x = area.Left; x < area.Right; ++x)
            row[size_t(x - area.Left)] = ShiftedPixel(Src, SrcRect, x - x0, j, fx, fy);
        for (int x = area.Left; x < area.Right; ++x) {
            int i = x - x0;
            uint32_t colWeight = i == 0 ? left : (i == w1 + 1 ? right : 255);
            TColor32 v = row[size_t(x - area.Left)];
            // Border weights are scaled by the master alpha. With m = 255, an edge weight of 128
            // gives 128 x 255 >> 8 = 127, and a corner with 128 both ways gives 128 x 128 x 255 >>
            // 16 = 63.
            if (colWeight == 255 && rowWeight == 255)
                BLEND_LINE_EX[mode](&v, &d[x - area.Left], 1, m);
            else if (rowWeight == 255)
                BLEND_MEM_EX[mode](v, d[x - area.Left], colWeight * m >> 8);
            else if (colWeight == 255)
                BLEND_MEM_EX[mode](v, d[x - area.Left], rowWeight * m >> 8);
            else
                BLEND_MEM_EX[mode](v, d[x - area.Left], colWeight * rowWeight * m >> 16);
        }
    }
    EMMS();
    Dst->Changed(area, AREAINFO_RECT);
}

namespace {

// Shared body of both BlendTransfer overloads. hasCallback is passed separately because the lambda
// of the master-alpha form can always be called, even when the function it wraps is empty. Without
// a callback nothing is drawn or reported.
template <class Callback>
void BlendTransferImpl(TBitmap32* Dst, int DstX, int DstY, TRect DstClip, const TBitmap32* SrcF,
                       TRect SrcRectF, const TBitmap32* SrcB, TRect SrcRectB, bool hasCallback,
                       Callback blend) {
    if (Dst == nullptr) throw EBitmapException(u"Destination bitmap is nil");
    if (SrcF == nullptr || SrcB == nullptr) throw EBitmapException(u"Source bitmap is nil");
    if (Dst->Empty() || SrcF->Empty() || SrcB->Empty() || !hasCallback) return;
    if (!Dst->Measuring()) {
        std::unique_ptr<TBitmap32> copyF = CopyIfSame(SrcF, Dst), copyB = CopyIfSame(SrcB, Dst);
        if (copyF) SrcF = copyF.get();
        if (copyB) SrcB = copyB.get();
        // Offsets from destination to source, taken before clipping can move the corners. With
        // SrcRectF.Left 10 and DstX 4, fx is 6, so destination column 4 reads source column 10.
        int fx = SrcRectF.Left - DstX, fy = SrcRectF.Top - DstY;
        int bx = SrcRectB.Left - DstX, by = SrcRectB.Top - DstY;
        IntersectRect(DstClip, DstClip, Dst->BoundsRect());
        IntersectRect(SrcRectF, SrcRectF, SrcF->BoundsRect());
        IntersectRect(SrcRectB, SrcRectB, SrcB->BoundsRect());
        OffsetRect(SrcRectF, -fx, -fy);
        OffsetRect(SrcRectB, -bx, -by);
        // DstClip shrinks to where both placed sources overlap it, which keeps both GetPixel calls
        // below inside their bitmaps.
        IntersectRect(DstClip, DstClip, SrcRectF);
        IntersectRect(DstClip, DstClip, SrcRectB);
        if (!IsRectEmpty(DstClip)) {
            for (int y = DstClip.Top; y < DstClip.Bottom; ++y)
                for (int x = DstClip.Left; x < DstClip.Right; ++x)
                    Dst->SetPixel(
                        x, y,
                        blend(SrcF->GetPixel(fx + x, fy + y), SrcB->GetPixel(bx + x, by + y)));
            EMMS();
        }
    }
    // After drawing this is the clipped overlap; while measuring, it is still the clip as passed
    // in.
    Dst->Changed(DstClip, AREAINFO_RECT);
}

} // namespace

void BlendTransfer(TBitmap32* Dst, int DstX, int DstY, TRect DstClip, const TBitmap32* SrcF,
                   TRect SrcRectF, const TBitmap32* SrcB, TRect SrcRectB,
                   const TBlendReg2& BlendCallback) {
    BlendTransferImpl(Dst, DstX, DstY, DstClip, SrcF, SrcRectF, SrcB, SrcRectB, bool(BlendCallback),
                      BlendCallback);
}

void BlendTransfer(TBitmap32* Dst, int DstX, int DstY, TRect DstClip, const TBitmap32* SrcF,
                   TRect SrcRectF, const TBitmap32* SrcB, TRect SrcRectB,
                   const TBlendRegEx2& BlendCallback, int MasterAlpha) {
    BlendTransferImpl(Dst, DstX, DstY, DstClip, SrcF, SrcRectF, SrcB, SrcRectB, bool(BlendCallback),
                      [&](TColor32 f, TColor32 b) {
                          return BlendCallback(f, b, static_cast<TColor32>(MasterAlpha));
                      });
}
