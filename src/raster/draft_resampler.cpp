/*
 * Shrinks part of a bitmap by giving each destination pixel the average of a block of source
 * pixels. DraftResample clips the target, has BlockBounds cut each axis into blocks, averages them
 * through AverageBlock and passes on one finished row at a time to PutStretchedRow. Enlargements
 * go to the bilinear or kernel stretch instead.
 */
#include "raster/draft_resampler.h"

#include <cmath>
#include <vector>

#include "raster/stretch.h"
#include "raster/stretch_rows.h"

namespace {

TColor32 AverageBlockPlain(int Width, int Height, const TColor32* First, int RowStride) {
    uint32_t sum[4] = {0, 0, 0, 0};
    const auto* row = reinterpret_cast<const uint8_t*>(First);
    for (int y = 0; y < Height; ++y, row += RowStride) {
        const auto* p = reinterpret_cast<const TColor32*>(row);
        for (int x = 0; x < Width; ++x)
            for (int c = 0; c < 4; ++c)
                sum[c] += (p[x] >> (8 * c)) & 255;
    }
    // A 24-bit reciprocal replaces four divisions. The product cannot exceed 255 x 2^24, so it
    // fits 32 bits. Truncation can cost one level: three pixels of 255 give 765 x 5592405 >> 24 =
    // 254. The block must hold at least one pixel, or this divides by zero.
    uint32_t f = 0x1000000u / uint32_t(Width * Height);
    TColor32 result = 0;
    for (int c = 0; c < 4; ++c)
        result |= ((sum[c] * f) >> 24) << (8 * c);
    return result;
}

// Block boundaries from the first source column (row): 0, trunc(Scale), then
// (k x Step) >> 16; each block ends inside the source rectangle.
std::vector<int> BlockBounds(int First, int Count, float Scale, int SrcEnd) {
    // With Scale 2.5, First 0, Count 4 and SrcEnd 10 the step is 163840 and the bounds are 0, 2,
    // 5, 7, 10, so block widths alternate between 2 and 3.
    int64_t step = int64_t(Scale * 65536.0f);
    std::vector<int> bounds(size_t(Count) + 1);
    for (int k = 0; k <= Count; ++k) {
        int64_t b = k == 0 ? 0 : k == 1 ? int64_t(Scale) : (int64_t(k) * step) >> 16;
        bounds[size_t(k)] = int(std::min<int64_t>(First + b, SrcEnd));
    }
    // Working backwards keeps the bounds strictly rising, so no block is empty even after clamping
    // to SrcEnd: 8, 9, 9 becomes 7, 8, 9.
    for (int k = Count - 1; k >= 0; --k)
        bounds[size_t(k)] = std::min(bounds[size_t(k)], bounds[size_t(k) + 1] - 1);
    return bounds;
}

} // namespace

TAverageBlock AverageBlock = AverageBlockPlain;

void DraftResample(TBitmap32* Dst, TRect DstRect, TRect DstClip, const TBitmap32* Src,
                   TRect SrcRect, const TCustomKernel& Kernel, TDrawMode CombineOp,
                   const TPixelCombineEvent& CombineCallBack) {
    int srcW = SrcRect.Width(), srcH = SrcRect.Height();
    int dstW = DstRect.Width(), dstH = DstRect.Height();
    // Growth along either axis hands over the whole job, so 100 x 50 to 50 x 80 is not averaged at
    // all.
    if (srcW < dstW || srcH < dstH) {
        if (srcW < 2 || srcH < 2)
            ResampleWithKernel(Dst, DstRect, DstClip, Src, SrcRect, Kernel, CombineOp,
                               CombineCallBack);
        else
            StretchBilinear(Dst, DstRect, DstClip, Src, SrcRect, CombineOp, CombineCallBack);
        return;
    }
    IntersectRect(DstClip, DstClip, Dst->BoundsRect());
    IntersectRect(DstClip, DstClip, DstRect);
    // IntersectRect also accepts touching rectangles, hence the separate test for emptiness. A
    // clip with area inside DstRect also proves dstW and dstH positive for the divisions below.
    if (IsRectEmpty(DstClip) || srcW <= 0 || srcH <= 0) return;
    float scaleX = float(srcW) / float(dstW), scaleY = float(srcH) / float(dstH);
    // Blocks are counted from the clip's corner, so the part of the source before it is skipped.
    int firstX = SrcRect.Left + int((DstClip.Left - DstRect.Left) * scaleX);
    int firstY = SrcRect.Top + int((DstClip.Top - DstRect.Top) * scaleY);
    int clipW = DstClip.Width(), clipH = DstClip.Height();
    std::vector<int> bx = BlockBounds(firstX, clipW, scaleX, SrcRect.Right);
    std::vector<int> by = BlockBounds(firstY, clipH, scaleY, SrcRect.Bottom);
    std::vector<TColor32> values(size_t(clipW), 0);
    // In bytes, because AverageBlock advances its row pointer bytewise.
    int stride = Src->Width() * int(sizeof(TColor32));
    for (int j = 0; j < clipH; ++j) {
        int y0 = by[size_t(j)], h = by[size_t(j) + 1] - y0;
        for (int i = 0; i < clipW; ++i) {
            int x0 = bx[size_t(i)];
            values[size_t(i)] =
                AverageBlock(bx[size_t(i) + 1] - x0, h, Src->GetPixelPtr(x0, y0), stride);
        }
        PutStretchedRow(values.data(), Dst->GetPixelPtr(DstClip.Left, DstClip.Top + j), clipW, Src,
                        CombineOp, CombineCallBack);
    }
    EMMS();
}

void TDraftResampler::Resample(TBitmap32* Dst, const TRect& DstRect, const TRect& DstClip,
                               const TBitmap32* Src, const TRect& SrcRect, TDrawMode CombineOp,
                               const TPixelCombineEvent& CombineCallBack) {
    DraftResample(Dst, DstRect, DstClip, Src, SrcRect, Kernel(), CombineOp, CombineCallBack);
}
