#include "raster/transfers.h"

void CheckBitmapPair(const TBitmap32* Dst, const TBitmap32* Src) {
    if (Dst == nullptr) throw EBitmapException(u"Destination bitmap is nil");
    if (Src == nullptr) throw EBitmapException(u"Source bitmap is nil");
}

bool ValidateSourceRect(const TBitmap32* Src, const TRect& SrcRect) {
    if (IsRectEmpty(SrcRect)) return false;
    if (SrcRect.Left >= 0 && SrcRect.Right <= Src->Width() && SrcRect.Top >= 0 &&
        SrcRect.Bottom <= Src->Height())
        return true;
    throw ESrcInvalidException(u"Source rectangle is invalid");
}

void TransferBlock(TBitmap32* Dst, const TRect& DstRect, const TBitmap32* Src, int SrcX, int SrcY,
                   TDrawMode CombineOp, const TPixelCombineEvent& CombineCallBack) {
    int len = DstRect.Width();
    uint32_t m = Src->MasterAlpha();
    TColor32 outer = Src->OuterColor();
    for (int row = DstRect.Top; row < DstRect.Bottom; ++row) {
        const TColor32* s = Src->GetPixelPtr(SrcX, SrcY + row - DstRect.Top);
        TColor32* d = Dst->GetPixelPtr(DstRect.Left, row);
        switch (CombineOp) {
        case dmOpaque:
            MoveLongword(s, d, len);
            break;
        case dmBlend:
            if (m < 255)
                BLEND_LINE_EX[Src->CombineMode()](s, d, len, m);
            else
                BLEND_LINE[Src->CombineMode()](s, d, len);
            break;
        case dmTransparent:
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
    int srcRectW = SrcRect.Width(), srcRectH = SrcRect.Height();
    if (!Dst->Measuring()) {
        if (CombineOp == dmCustom && !CombineCallBack) CombineOp = dmOpaque;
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
            EMMS();
        }
    }
    Dst->Changed({DstX, DstY, DstX + srcRectW, DstY + srcRectH}, AREAINFO_RECT);
}

namespace {

template <class Callback>
void BlendTransferImpl(TBitmap32* Dst, int DstX, int DstY, TRect DstClip, const TBitmap32* SrcF,
                       TRect SrcRectF, const TBitmap32* SrcB, TRect SrcRectB, bool hasCallback,
                       Callback blend) {
    if (Dst == nullptr) throw EBitmapException(u"Destination bitmap is nil");
    if (SrcF == nullptr || SrcB == nullptr) throw EBitmapException(u"Source bitmap is nil");
    if (Dst->Empty() || SrcF->Empty() || SrcB->Empty() || !hasCallback) return;
    if (!Dst->Measuring()) {
        int fx = SrcRectF.Left - DstX, fy = SrcRectF.Top - DstY;
        int bx = SrcRectB.Left - DstX, by = SrcRectB.Top - DstY;
        IntersectRect(DstClip, DstClip, Dst->BoundsRect());
        IntersectRect(SrcRectF, SrcRectF, SrcF->BoundsRect());
        IntersectRect(SrcRectB, SrcRectB, SrcB->BoundsRect());
        OffsetRect(SrcRectF, -fx, -fy);
        OffsetRect(SrcRectB, -bx, -by);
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
