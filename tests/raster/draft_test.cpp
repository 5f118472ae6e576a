/*
 * Checks the draft resampler, which shrinks a picture by averaging one block of source pixels for
 * each destination pixel. AverageBlock is tested alone first, then through TBitmap32::Draw and
 * DraftResample with even blocks, a clip rectangle and uneven blocks. The last test compares
 * enlargements with StretchBilinear, since block averaging serves only when neither direction
 * grows.
 */
#include <gtest/gtest.h>

#include "pixels.h"
#include "raster/draft_resampler.h"
#include "raster/stretch.h"
#include "variants.h"

namespace {

// The sum of each channel is multiplied by 2^24 div the pixel count and shifted back, so a result
// can fall one short: nine values of 255 give 254. The last argument is the row stride in bytes,
// here four per pixel.
TEST(RasterDraft, AverageBlockTruncatesItsFactor) {
    struct Case {
        int w, h;
        std::vector<TColor32> block;
        TColor32 expected;
    } cases[] = {
        {2, 2, {0x00000000, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}, 0xBFBFBFBF}, // 765 / 4 -> 191
        {3, 3, std::vector<TColor32>(9, 0xFF0000FF), 0xFE0000FE},             // 2^24 div 9 is low
        {1, 1, {0x12345678}, 0x12345678},
        {2, 1, {0x00000001, 0x00000002}, 0x00000001},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AverageBlock(c.w, c.h, c.block.data(), c.w * 4), c.expected) << c.w << "x" << c.h;
}

TEST(RasterDraft, AShrinkAveragesBlocks) {
    TBitmap32 src, dst;
    pixels::Fill(src, 4, 4,
                 {0x00, 0xFF, 0x10, 0x10, //
                  0xFF, 0xFF, 0x10, 0x30, //
                  0x01, 0x02, 0x00, 0x00, //
                  0x03, 0x04, 0x00, 0x08});
    dst.SetSize(2, 2);
    src.SetResamplerClassName(u"TDraftResampler");
    ASSERT_EQ(src.ResamplerClassName(), u"TDraftResampler");
    dst.Draw(dst.BoundsRect(), src.BoundsRect(), &src);
    // Each value is a 2 x 2 block sum divided by 4 and truncated: 0x60 / 4 = 0x18, 10 / 4 = 2 and
    // 8 / 4 = 2.
    EXPECT_EQ(pixels::Pixels(dst), (std::vector<TColor32>{191, 0x18, 2, 2}));
    // A clip rectangle draws the same pixels inside it.
    TBitmap32 clipped;
    clipped.SetSize(2, 2);
    DraftResample(&clipped, {0, 0, 2, 2}, {1, 1, 2, 2}, &src, src.BoundsRect(), TLinearKernel(),
                  dmOpaque, nullptr);
    EXPECT_EQ(pixels::Pixels(clipped), (std::vector<TColor32>{0, 0, 0, 2}));
}

TEST(RasterDraft, UnevenBlocksCoverTheSourceRectangle) {
    TBitmap32 src, dst;
    pixels::Fill(src, 7, 5, 3u);
    dst.SetSize(3, 2);
    DraftResample(&dst, dst.BoundsRect(), dst.BoundsRect(), &src, {1, 0, 7, 5}, TLinearKernel(),
                  dmOpaque, nullptr);
    // Columns: scale 2, blocks [1,3) [3,5) [5,7); rows: scale 2.5, [0,2) [2,5).
    const TColor32* s = src.Bits();
    // Block [5,7) by [2,5) starts two rows of 7 pixels down and 5 across. The stride 28 is the
    // full source row in bytes, not the width of the block.
    EXPECT_EQ(dst.GetPixel(2, 1), AverageBlock(2, 3, s + 2 * 7 + 5, 28));
    EXPECT_EQ(dst.GetPixel(0, 0), AverageBlock(2, 2, s + 1, 28));
}

// Growing in either direction goes the bilinear way (the kernel's for a
// source one pixel wide or high).
TEST(RasterDraft, GrowingUsesTheLinearRoutes) {
    TBitmap32 src, draft, expected;
    pixels::Fill(src, 4, 6, 17u);
    struct Case {
        int srcW, srcH, dstW, dstH;
    } cases[] = {{4, 6, 8, 3}, {1, 6, 3, 2}};
    // The first case widens 4 to 8 while its height shrinks from 6 to 3, so growth in one
    // direction is enough to leave block averaging. The second has a source one pixel wide.
    for (const Case& c : cases) {
        TRect srcRect{0, 0, c.srcW, c.srcH};
        draft.SetSize(c.dstW, c.dstH);
        expected.SetSize(c.dstW, c.dstH);
        DraftResample(&draft, draft.BoundsRect(), draft.BoundsRect(), &src, srcRect,
                      TLinearKernel(), dmOpaque, nullptr);
        StretchBilinear(&expected, expected.BoundsRect(), expected.BoundsRect(), &src, srcRect,
                        dmOpaque, nullptr);
        EXPECT_EQ(pixels::Pixels(draft), pixels::Pixels(expected)) << c.srcW;
    }
}

} // namespace
