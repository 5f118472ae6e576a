/*
 * Checks rectangle fills and frames on small bitmaps, both by the pixels they leave and by the
 * areas sent to OnAreaChanged. A Reports listener is attached after the bitmap is sized, so its
 * list begins with the drawing calls. Expected pixels come from hand-worked tables or from a
 * second bitmap drawn with a simpler call.
 */
#include <gtest/gtest.h>

#include "pixels.h"
#include "raster/lowlevel.h"

namespace {

struct Reports {
    // The handler captures this, so a Reports must stay where it was built while the bitmap can
    // still send reports.
    explicit Reports(TBitmap32& b) {
        b.OnAreaChanged = [this](TObject*, const TRect& r, uint32_t) { areas.push_back(r); };
    }
    std::vector<TRect> areas;
};

TEST(RasterRects, ClippedFillsReportWhatTheyWereGiven) {
    TBitmap32 b;
    b.SetSize(6, 6);
    b.SetClipRect({1, 1, 5, 5});
    Reports r(b);
    b.FillRectS(-3, 0, 1, 6, 0xFFFFFFFF); // left of the clip
    EXPECT_EQ(pixels::Pixels(b), std::vector<TColor32>(36, 0));
    // This fill meets the clip in columns 1 and 2 of row 1 and reports that cut rectangle, whereas
    // the fill that missed the clip reports its own, uncut.
    b.FillRectS(0, 0, 3, 2, 0xFFFFFFFF);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(b.GetPixel(x, y), x >= 1 && x < 3 && y == 1 ? 0xFFFFFFFFu : 0u);
    EXPECT_EQ(r.areas, (std::vector<TRect>{{-3, 0, 1, 6}, {1, 1, 3, 2}}));
}

TEST(RasterRects, BlendedFillsByAlpha) {
    TBitmap32 b, plain;
    pixels::Fill(b, 3, 3, 21u);
    pixels::Fill(plain, 3, 3, 21u);
    Reports r(b);
    std::vector<TColor32> before = pixels::Pixels(b);
    b.FillRectT(0, 0, 3, 3, 0x00FFFFFF); // alpha 0: nothing, not even a report
    EXPECT_EQ(pixels::Pixels(b), before);
    EXPECT_TRUE(r.areas.empty());
    b.FillRectT(0, 0, 2, 2, 0xFF123456);
    plain.FillRect(0, 0, 2, 2, 0xFF123456);
    EXPECT_EQ(pixels::Pixels(b), pixels::Pixels(plain));
    // Only pixel (0, 0) of this rectangle lies on the bitmap, so its neighbour (1, 0) must keep
    // the opaque fill.
    b.FillRectTS(-5, -5, 1, 1, 0x80FFFFFF);
    TColor32 expected = plain.GetPixel(0, 0);
    CombineMem(0x80FFFFFF, expected, 0x80);
    EXPECT_EQ(b.GetPixel(0, 0), expected);
    EXPECT_EQ(b.GetPixel(1, 0), plain.GetPixel(1, 0));
}

TEST(RasterRects, FramesDrawEachPixelOnce) {
    TBitmap32 b;
    b.SetSize(4, 6);
    Reports r(b);
    b.FrameRectS(0, 0, 1, 5, 0xFFFFFFFF);
    for (int y = 0; y < 6; ++y)
        EXPECT_EQ(b.GetPixel(0, y), y < 5 ? 0xFFFFFFFFu : 0u) << y;
    EXPECT_EQ(b.GetPixel(1, 0), 0u);
    EXPECT_EQ(r.areas, (std::vector<TRect>{{0, 0, 0, 1}, {0, 4, 0, 5}, {0, 1, 1, 3}}));
}

TEST(RasterRects, AStippledFrameRunsOnAroundTheCorners) {
    TBitmap32 b;
    b.SetSize(4, 4);
    TArrayOfColor32 pattern;
    for (TColor32 i = 0; i < 16; ++i)
        pattern.push_back(0xFF000000 | i);
    b.SetStipple(pattern);
    b.FrameRectTSP(0, 0, 3, 3);
    // Places in the pattern, clockwise from the top left; -1 is the centre, which the frame leaves
    // at 0.
    const int order[3][3] = {{0, 1, 2}, {7, -1, 3}, {6, 5, 4}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(b.GetPixel(x, y), order[y][x] < 0 ? 0u : 0xFF000000u | order[y][x]);
}

TEST(RasterRects, RaisedFramesLightTheTopLeft) {
    struct Case {
        int contrast;
        TColor32 light, dark;
    } cases[] = {
        {100, 0xFFFFFFFF, 0xFF000000},
        {20, 0x66FFFFFF, 0x33000000},
        {-20, 0x33000000, 0x66FFFFFF},
    };
    for (const Case& c : cases) {
        TBitmap32 b;
        b.SetSize(4, 4);
        b.Clear(0xFF808080);
        b.RaiseRectTS(0, 0, 4, 4, c.contrast);
        TColor32 light = 0xFF808080, dark = 0xFF808080;
        BlendMem(c.light, light);
        BlendMem(c.dark, dark);
        // One probe on each edge, away from the corners where light and dark meet; a negative
        // contrast swaps the two colours.
        EXPECT_EQ(b.GetPixel(1, 0), light) << c.contrast;
        EXPECT_EQ(b.GetPixel(0, 2), light);
        EXPECT_EQ(b.GetPixel(2, 3), dark);
        EXPECT_EQ(b.GetPixel(3, 1), dark);
        EXPECT_EQ(b.GetPixel(1, 1), 0xFF808080u);
    }
}

} // namespace
