/*
 * Checks how drawn text becomes alpha, and how RenderText behaves at its different levels.
 * Hand-made pixels go through the blue-to-alpha and scaling steps with exact expected values.
 * RenderText is then checked by its pixels, the area it reports and the font quality it leaves
 * behind. Each test builds its own bitmaps.
 */
#include <gtest/gtest.h>

#include "pixels.h"
#include "platform/graphics/font_engine.h"
#include "platform/rtl/exceptions.h"

namespace {

TEST(RasterText, BlueBecomesAlpha) {
    TBitmap32 b;
    pixels::Fill(b, 3, 1, {0, 0xFF123480, 0x00000001});
    // Blue 0x80 becomes the alpha over 0x00FF00, and the 0x7F given with the colour is dropped.
    // Blue 0 gives a wholly zero pixel, not 0x0000FF00.
    TextBlueToAlpha(&b, 0x7F00FF00);
    EXPECT_EQ(pixels::Pixels(b), (std::vector<TColor32>{0, 0x8000FF00, 0x0100FF00}));
}

TEST(RasterText, ScaleDownAveragesBlocksOfBlue) {
    TBitmap32 big, small;
    pixels::Fill(big, 4, 4,
                 {0xFF0000FF, 0xFF0000FF, 0, 0x000000FE, //
                  0xFF0000FF, 0xFF0000FF, 0, 0,          //
                  0x00FFFF03, 0, 0, 0,                   //
                  0, 0, 0, 0x00000004});
    small.SetSize(2, 2);
    // Shift 1 averages 2 x 2 blocks, rounding down: 254 / 4 gives 0x3F, and 3 / 4 gives alpha 0
    // with the colour bits kept.
    TextScaleDown(&small, &big, 1, 0xFF102030);
    EXPECT_EQ(pixels::Pixels(small),
              (std::vector<TColor32>{0xFF102030, 0x3F102030, 0x00102030, 0x01102030}));
    small.SetSize(1, 1);
    // Shift 2 makes one block of all 16 pixels: 1281 >> 4 is alpha 80.
    TextScaleDown(&small, &big, 2, 0);
    EXPECT_EQ(small.GetPixel(0, 0), ((4 * 255 + 254 + 3 + 4) >> 4) << 24);
}

TEST(RasterText, RenderingLevelsAreConstrained) {
    struct Case {
        int level, same;
    } cases[] = {{7, 4}, {-3, -1}};
    for (const Case& c : cases) {
        TBitmap32 a, b;
        a.SetSize(60, 30);
        b.SetSize(60, 30);
        a.RenderText(2, 2, u"Wg", c.level, 0xFF000000);
        b.RenderText(2, 2, u"Wg", c.same, 0xFF000000);
        EXPECT_EQ(pixels::Pixels(a), pixels::Pixels(b)) << c.level;
        EXPECT_NE(pixels::Pixels(a), std::vector<TColor32>(60 * 30, 0)) << c.level;
        EXPECT_EQ(a.Font().Quality(), DEFAULT_QUALITY);
    }
}

// A text too wide for the supersampled bitmap (over 65,535 pixels at 16
// times the height) raises, and the font's quality is set back all the same.
TEST(RasterText, AFailedRenderingSetsTheFontQualityBack) {
    TBitmap32 b;
    b.SetSize(10, 10);
    EXPECT_THROW(b.RenderText(0, 0, WideString(3000, u'W'), 4, 0xFF000000), Exception);
    EXPECT_EQ(b.Font().Quality(), DEFAULT_QUALITY);
}

// Level 2 measures with the font four times larger: the blended block is
// that extent over 4, rounded up past a multiple.
TEST(RasterText, SupersampledTextMeasuresWithTheLargerFont) {
    TBitmap32 b;
    b.SetSize(100, 40);
    TFont big;
    big.Assign(&b.Font());
    big.SetHeight(b.Font().Height() * 4);
    big.SetQuality(NONANTIALIASED_QUALITY);
    // The measured string has a trailing space that the drawn one lacks, so the expected width
    // includes it.
    TSize extent = MeasureText(big, u"Hi ");
    std::vector<TRect> areas;
    b.BeginMeasuring([&](TObject*, const TRect& r, uint32_t) { areas.push_back(r); });
    b.RenderText(3, 4, u"Hi", 2, 0xFFFFFFFF);
    b.EndMeasuring();
    ASSERT_FALSE(areas.empty());
    EXPECT_EQ(areas.back(), (TRect{3, 4, 3 + (extent.cx >> 2) + 1, 4 + (extent.cy >> 2) + 1}));
}

} // namespace
