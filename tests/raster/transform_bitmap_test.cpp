/*
 * Checks drawing a bitmap through a transformation, and the helpers for points, borders and
 * displacement maps. Transform walks the destination area, maps its pixels back to the source and
 * reports the area drawn, so the tests compare both pixels and reports. The destination is often
 * filled with a marker colour first, which shows what was left untouched. One test drives a
 * transformer directly, preparing it before sampling and finalizing it after.
 */
#include <gtest/gtest.h>

#include <vector>

#include "pixels.h"
#include "raster/affine_transformation.h"
#include "raster/rasterizers.h"
#include "raster/transform_bitmap.h"
#include "trapezoid.h"

namespace {

using pixels::kOne;

// A w x h source of distinct opaque pixels, its transformation's source
// rectangle its bounds.
void Source(TBitmap32& src, int w, int h) {
    src.SetSize(w, h);
    // Each step adds 1 to red, 2 to green and 3 to blue. The largest source here has 12 pixels, so
    // the last one is 0x0B1621 and no component carries into the next.
    for (int i = 0; i < w * h; ++i)
        src.Bits()[i] = 0xFF000000u | uint32_t(i * 0x010203);
}

TEST(RasterTransformBitmap, ATranslationCopiesTheSourceIntoItsBounds) {
    TBitmap32 src, dst;
    Source(src, 4, 3);
    TAffineTransformation t;
    t.SetSrcRect(FloatRect(src.BoundsRect()));
    t.Translate(2, 1);
    dst.SetSize(8, 6);
    // The marker separates pixels never written from those written with the outer colour, which is
    // 0 here.
    dst.Clear(0x11111111);
    std::vector<TRect> reports;
    dst.OnAreaChanged = [&](TObject*, const TRect& R, uint32_t) { reports.push_back(R); };
    Transform(dst, src, t);
    // The bounds widened by half a pixel, rounded to even: (2, 0, 6, 4). Row 0
    // maps above the source and takes its outer colour.
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) {
            TColor32 expected = 0x11111111;
            if (x >= 2 && x < 6 && y < 4) expected = y == 0 ? 0 : src.GetPixel(x - 2, y - 1);
            EXPECT_EQ(dst.GetPixel(x, y), expected) << x << "," << y;
        }
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), (TRect{2, 0, 6, 4}));
}

TEST(RasterTransformBitmap, AClipMissingTheBoundsDrawsAndReportsNothing) {
    TBitmap32 src, dst;
    Source(src, 4, 3);
    TAffineTransformation t;
    t.SetSrcRect(FloatRect(src.BoundsRect()));
    dst.SetSize(20, 20);
    dst.Clear(0x11111111);
    int reports = 0;
    dst.OnAreaChanged = [&](TObject*, const TRect&, uint32_t) { ++reports; };
    dst.SetClipRect({10, 10, 20, 20});
    Transform(dst, src, t);
    Transform(dst, src, t, TRect{0, 5, 20, 6}); // inside the bounds, outside the clip
    dst.ResetClipRect();
    reports = 0;
    // The clip is whole again, so now only the rectangle passed in keeps the drawing away from the
    // source's bounds near the origin.
    Transform(dst, src, t, TRect{15, 15, 20, 20});
    EXPECT_EQ(reports, 0);
    for (TColor32 p : pixels::Pixels(dst))
        ASSERT_EQ(p, 0x11111111u);
}

TEST(RasterTransformBitmap, ACallersRasterizerKeepsItsSampler) {
    TBitmap32 src, dst;
    Source(src, 2, 2);
    TAffineTransformation t;
    t.SetSrcRect(FloatRect(src.BoundsRect()));
    TTesseralRasterizer r;
    TCustomSampler none;
    r.SetSampler(&none);
    dst.SetSize(2, 2);
    // The sampler set by the caller draws nothing useful here, so the exact copy shows that
    // Transform puts its own sampler in for the drawing. Afterwards the caller's one must be back.
    Transform(dst, src, t, r);
    EXPECT_EQ(pixels::Pixels(dst), pixels::Pixels(src));
    EXPECT_EQ(r.Sampler(), &none);
    // A measuring destination is told the area and keeps its pixels.
    dst.Clear(0);
    std::vector<TRect> measured;
    dst.BeginMeasuring([&](TObject*, const TRect& R, uint32_t) { measured.push_back(R); });
    Transform(dst, src, t);
    dst.EndMeasuring();
    // The bounds widened by half a pixel are (-0.5, -0.5, 2.5, 2.5), and ties go to even, which
    // gives (0, 0, 2, 2).
    EXPECT_EQ(measured, (std::vector<TRect>{{0, 0, 2, 2}}));
    EXPECT_EQ(pixels::Pixels(dst), (std::vector<TColor32>(4, 0)));
}

// The reverse mapping of the trapezoid has no image on the destination row
// y = 2.
TEST(RasterTransformBitmap, APointWithoutImageSamplesTheOuterColour) {
    TBitmap32 src;
    Source(src, 2, 2);
    src.SetOuterColor(0xFFABCDEF);
    TProjectiveTransformation t;
    Trapezoid(t);
    for (bool nearest : {true, false}) {
        // Setting the class name replaces the resampler, so the transformer is built afterwards,
        // from the one then in place.
        if (!nearest) src.SetResamplerClassName(u"TLinearResampler");
        TTransformer transformer(src.Resampler(), &t);
        transformer.PrepareSampling();
        EXPECT_EQ(transformer.GetSampleInt(5, 2), 0xFFABCDEFu);
        EXPECT_EQ(transformer.GetSampleFixed(-3 * kOne, 2 * kOne), 0xFFABCDEFu);
        EXPECT_EQ(transformer.GetSampleFloat(1.5f, 2), 0xFFABCDEFu);
        // The corner (0, 0) maps onto itself, so points with an image still read the source.
        EXPECT_EQ(transformer.GetSampleInt(0, 0), src.GetPixel(0, 0));
        transformer.FinalizeSampling();
    }
}

TEST(RasterTransformBitmap, SetBorderTransparentClearsTheOutermostAlphas) {
    TBitmap32 b;
    b.SetSize(5, 4);
    b.Clear(0xFF102030);
    // A rectangle of one pixel is all border: its alpha is cleared, the colour bits stay, and the
    // neighbours are untouched.
    SetBorderTransparent(b, {2, 1, 3, 2});
    EXPECT_EQ(b.GetPixel(2, 1), 0x00102030u);
    EXPECT_EQ(b.GetPixel(1, 1), 0xFF102030u);
    EXPECT_EQ(b.GetPixel(2, 2), 0xFF102030u);
    b.Clear(0xFF102030);
    SetBorderTransparent(b, {1, 1, 10, 10}); // cut to (1, 1, 5, 4)
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x) {
            bool border = (x >= 1 && y >= 1) && (x == 1 || x == 4 || y == 1 || y == 3);
            EXPECT_EQ(b.GetPixel(x, y) >> 24, border ? 0u : 255u) << x << "," << y;
        }
    b.Clear(0xFF102030);
    b.SetClipRect({0, 0, 2, 2});
    // This rectangle lies inside the bitmap but outside the clip rectangle, so nothing may change.
    SetBorderTransparent(b, {3, 3, 5, 4});
    EXPECT_EQ(b.GetPixel(3, 3), 0xFF102030u);
}

TEST(RasterTransformBitmap, TransformPointsKeepsTheShape) {
    TAffineTransformation t;
    t.Translate(1, -2);
    EXPECT_TRUE(TransformPoints({}, t).empty());
    // The empty polygon in the middle must survive, so that indices into the result still match
    // the input. Translating by (1, -2) takes (1, 1) to (2, -1) and (-1, 3) to (0, 1).
    TArrayOfArrayOfFixedPoint polygons = {{{0, 0}, {kOne, kOne}}, {}, {{-kOne, 3 * kOne}}};
    TArrayOfArrayOfFixedPoint mapped = TransformPoints(polygons, t);
    EXPECT_EQ(mapped,
              (TArrayOfArrayOfFixedPoint{{{kOne, -2 * kOne}, {2 * kOne, -kOne}}, {}, {{0, kOne}}}));
}

TEST(RasterTransformBitmap, RasterizeTransformationWritesDisplacements) {
    TAffineTransformation t;
    t.Translate(-1.5f, 2); // reverse: (+1.5, -2)
    TVectorMap map;
    map.SetSize(4, 3);
    const TFixedPoint d{kOne + kOne / 2, -2 * kOne};
    // Each cell gets the reverse-mapped position minus its own, the same for a translation
    // everywhere. The rectangle reaches to column 10 and is cut to the map, so columns 1 to 3 of
    // rows 0 and 1 are written.
    RasterizeTransformation(map, t, {1, 0, 10, 2}, vcmReplace);
    EXPECT_EQ(map.GetFixedVector(0, 0), (TFixedPoint{0, 0}));
    EXPECT_EQ(map.GetFixedVector(3, 1), d);
    EXPECT_EQ(map.GetFixedVector(3, 2), (TFixedPoint{0, 0}));
    RasterizeTransformation(map, t, {1, 0, 4, 2}, vcmAdd);
    // Adding the same displacement to the one already stored doubles it.
    EXPECT_EQ(map.GetFixedVector(2, 1), (TFixedPoint{2 * d.X, 2 * d.Y}));
    std::vector<TFixedPoint> progressions;
    RasterizeTransformation(map, t, {0, 0, 3, 3}, vcmCustom,
                            [&](const TFixedPoint& F, const TFixedPoint& P, TFixedPoint& B) {
                                EXPECT_EQ(F, d);
                                progressions.push_back(P);
                                B = {7, 7};
                            });
    ASSERT_EQ(progressions.size(), 9u);
    // Progress runs row by row from 0 to 1 with both ends included: in 3 columns the second cell
    // is at 1 / 2, and the ninth cell is at (1, 1).
    EXPECT_EQ(progressions[1], (TFixedPoint{kOne / 2, 0}));
    EXPECT_EQ(progressions[8], (TFixedPoint{kOne, kOne}));
    EXPECT_EQ(map.GetFixedVector(2, 2), (TFixedPoint{7, 7}));
}

} // namespace
