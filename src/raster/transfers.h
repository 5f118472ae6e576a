#pragma once
// Unscaled transfers between bitmaps: copying or blending a source rectangle
// to an integer position (BlockTransfer) or blending it at a 16.16 position
// (BlockTransferX), making a destination from two sources (BlendTransfer),
// and the row routine TransferBlock that the stretches share.
#include <memory>

#include "platform/rtl/exceptions.h"
#include "raster/bitmap32.h"

class EBitmapException : public Exception {
public:
    using Exception::Exception;
};

class ESrcInvalidException : public EBitmapException {
public:
    using EBitmapException::EBitmapException;
};

using TBlendReg2 = std::function<TColor32(TColor32 F, TColor32 B)>;
using TBlendRegEx2 = std::function<TColor32(TColor32 F, TColor32 B, TColor32 M)>;

void CheckBitmapPair(const TBitmap32* Dst, const TBitmap32* Src);
// False for an empty SrcRect; raises "Source rectangle is invalid" when it
// reaches outside Src.
bool ValidateSourceRect(const TBitmap32* Src, const TRect& SrcRect);
// A copy of Src when it is also the destination (else null): a transfer of a
// bitmap onto itself reads the copy, so it sees the pixels as they were
// before it began, whatever the overlap.
std::unique_ptr<TBitmap32> CopyIfSame(const TBitmap32* Src, const TBitmap32* Dst);
void TransferBlock(TBitmap32* Dst, const TRect& DstRect, const TBitmap32* Src, int SrcX, int SrcY,
                   TDrawMode CombineOp, const TPixelCombineEvent& CombineCallBack);
void BlockTransfer(TBitmap32* Dst, int DstX, int DstY, TRect DstClip, const TBitmap32* Src,
                   TRect SrcRect, TDrawMode CombineOp, const TPixelCombineEvent& CombineCallBack);
// Blends SrcRect of Src shifted by the fractions of (DstX, DstY): the image
// grows by one pixel right and down, its border pixels blended by how much of
// them it covers. CombineOp only decides whether anything is drawn at all.
void BlockTransferX(TBitmap32* Dst, TFixed DstX, TFixed DstY, const TBitmap32* Src, TRect SrcRect,
                    TDrawMode CombineOp);
void BlendTransfer(TBitmap32* Dst, int DstX, int DstY, TRect DstClip, const TBitmap32* SrcF,
                   TRect SrcRectF, const TBitmap32* SrcB, TRect SrcRectB,
                   const TBlendReg2& BlendCallback);
void BlendTransfer(TBitmap32* Dst, int DstX, int DstY, TRect DstClip, const TBitmap32* SrcF,
                   TRect SrcRectF, const TBitmap32* SrcB, TRect SrcRectB,
                   const TBlendRegEx2& BlendCallback, int MasterAlpha);
