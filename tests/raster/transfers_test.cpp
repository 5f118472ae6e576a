/*
 * Checks copying, blending and stretching between bitmaps, and the samplers that read pixels at
 * and beyond an edge. Most sources are numbered by position, so a destination pixel tells which
 * source pixel it came from. A callback on the destination collects the reported rectangles, which
 * are compared as well as the pixels. Where a result may depend on processor features, the test
 * sets them for its scope before it samples or transfers.
 */
#include <gtest/gtest.h>

#include "raster/linear_resampler.h"
#include "raster/resamplers.h"
#include "raster/transfers.h"
#include "variants.h"

namespace {

// Puts the column in the low byte and the row in the next one, so each pixel is distinct up to 256
// x 256. The position is joined to base with OR, so base must leave the low 16 bits clear.
void Numbered(TBitmap32& b, int w, int h, TColor32 base = 0xFF000000) {
    b.SetSize(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.SetPixel(x, y, base | TColor32(y * 256 + x));
}

TEST(RasterTransfers, BlockTransferAtANegativePosition) {
    TBitmap32 src, dst;
    Numbered(src, 10, 10);
    dst.SetSize(20, 20);
    std::vector<TRect> areas;
    dst.OnAreaChanged = [&](TObject*, const TRect& r, uint32_t) { areas.push_back(r); };
    BlockTransfer(&dst, -5, -5, dst.ClipRect(), &src, src.BoundsRect(), dmOpaque, nullptr);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(dst.GetPixel(x, y), x < 5 && y < 5 ? src.GetPixel(x + 5, y + 5) : 0u)
                << x << "," << y;
    // The report is the destination rectangle before clipping: -5 + 10 = 5 on both axes, although
    // only 5 x 5 pixels are written.
    EXPECT_EQ(areas, (std::vector<TRect>{{-5, -5, 5, 5}}));
}

TEST(RasterTransfers, BlendWithMasterAlphaZeroDrawsAndReportsNothing) {
    TBitmap32 src, dst;
    Numbered(src, 3, 3);
    dst.SetSize(3, 3);
    int reports = 0;
    dst.OnAreaChanged = [&](TObject*, const TRect&, uint32_t) { ++reports; };
    src.SetMasterAlpha(0);
    BlockTransfer(&dst, 0, 0, dst.ClipRect(), &src, src.BoundsRect(), dmBlend, nullptr);
    EXPECT_EQ(reports, 0);
    EXPECT_EQ(dst.GetPixel(1, 1), 0u);
}

// Without a callback dmCustom falls back to a plain copy. dmTransparent leaves the destination
// alone where the source equals its outer colour, here the middle pixel.
TEST(RasterTransfers, CustomWithoutCallbackCopiesAndTransparentSkipsTheOuterColour) {
    TBitmap32 src, dst;
    Numbered(src, 3, 1);
    dst.SetSize(3, 1);
    BlockTransfer(&dst, 0, 0, dst.ClipRect(), &src, src.BoundsRect(), dmCustom, nullptr);
    EXPECT_EQ(dst.GetPixel(2, 0), 0xFF000002u);
    // White differs from each source pixel, so a skipped pixel can be told from a copied one.
    dst.Clear(0xFFFFFFFF);
    src.SetOuterColor(0xFF000001);
    BlockTransfer(&dst, 0, 0, dst.ClipRect(), &src, src.BoundsRect(), dmTransparent, nullptr);
    EXPECT_EQ(dst.GetPixel(0, 0), 0xFF000000u);
    EXPECT_EQ(dst.GetPixel(1, 0), 0xFFFFFFFFu);
    EXPECT_EQ(dst.GetPixel(2, 0), 0xFF000002u);
}

TEST(RasterTransfers, NullBitmapsAndInvalidRectangles) {
    TBitmap32 b;
    b.SetSize(2, 2);
    EXPECT_THROW(CheckBitmapPair(nullptr, &b), EBitmapException);
    try {
        CheckBitmapPair(&b, nullptr);
    } catch (const EBitmapException& e) {
        EXPECT_STREQ(e.what(), "Source bitmap is nil");
    }
    // A rectangle of zero width is answered with false, for nothing to do, while one reaching a
    // single column past the 2 x 2 bitmap raises.
    EXPECT_FALSE(ValidateSourceRect(&b, {1, 1, 1, 2}));
    EXPECT_TRUE(ValidateSourceRect(&b, {0, 0, 2, 2}));
    EXPECT_THROW(ValidateSourceRect(&b, {0, 0, 3, 2}), ESrcInvalidException);
}

TEST(RasterTransfers, BlendTransferClipsEachSourceByItsOwnOffset) {
    TBitmap32 f, b, dst;
    Numbered(f, 4, 4, 0x01000000);
    Numbered(b, 4, 4, 0x02000000);
    dst.SetSize(4, 4);
    std::vector<TRect> areas;
    dst.OnAreaChanged = [&](TObject*, const TRect& r, uint32_t) { areas.push_back(r); };
    // F offers three rows and B two, so the transfer covers their common 4 x 2 area. Destination
    // (3, 1) takes F's (3, 2) and B's (3, 1): 0x01000203 + 0x02000103 = 0x03000306.
    BlendTransfer(&dst, 0, 0, dst.ClipRect(), &f, {0, 1, 4, 4}, &b, {0, 0, 4, 2},
                  TBlendReg2([](TColor32 x, TColor32 y) { return x + y; }));
    // F's rows 1-3 and B's rows 0-1 meet on destination rows 0 and 1.
    EXPECT_EQ(areas, (std::vector<TRect>{{0, 0, 4, 2}}));
    EXPECT_EQ(dst.GetPixel(3, 1), f.GetPixel(3, 2) + b.GetPixel(3, 1));
    EXPECT_EQ(dst.GetPixel(3, 2), 0u);
}

// Doubling 3 columns repeats each one, and halving 4 keeps columns 0 and 2. A destination of one
// column is a case of its own: it takes the middle column, 2 of 5, where scaling from the left
// would give 0.
TEST(RasterTransfers, NearestStretchMaps) {
    struct Case {
        int sw, dw;
        std::vector<int> columns;
    } cases[] = {{3, 6, {0, 0, 1, 1, 2, 2}}, {5, 1, {2}}, {4, 2, {0, 2}}};
    for (const Case& c : cases) {
        TBitmap32 src, dst;
        Numbered(src, c.sw, 1);
        dst.SetSize(c.dw, 1);
        src.DrawTo(&dst, dst.BoundsRect(), src.BoundsRect());
        for (int x = 0; x < c.dw; ++x)
            EXPECT_EQ(dst.GetPixel(x, 0), src.GetPixel(c.columns[size_t(x)], 0))
                << c.sw << "->" << c.dw << " " << x;
    }
}

TEST(RasterTransfers, NearestStretchRepeatsRows) {
    TBitmap32 src, dst;
    Numbered(src, 3, 4);
    dst.SetSize(3, 8);
    src.DrawTo(&dst, dst.BoundsRect(), src.BoundsRect());
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(dst.GetPixel(x, y), src.GetPixel(x, y / 2));
    // The numbered source is opaque, so blending it must give the same 3 x 8 = 24 pixels as the
    // plain stretch.
    TBitmap32 blended;
    blended.SetSize(3, 8);
    src.SetDrawMode(dmBlend);
    src.DrawTo(&blended, blended.BoundsRect(), src.BoundsRect());
    EXPECT_TRUE(std::equal(blended.Bits(), blended.Bits() + 24, dst.Bits()));
}

TEST(RasterTransfers, NearestStretchRejectsARectangleOutsideTheSource) {
    TBitmap32 src, dst;
    src.SetSize(2, 2);
    dst.SetSize(4, 4);
    try {
        // The source rectangle is 3 wide on a bitmap of 2, so the stretch must raise instead of
        // reading past the row.
        StretchNearest(&dst, dst.BoundsRect(), dst.BoundsRect(), &src, {0, 0, 3, 2}, dmOpaque,
                       nullptr);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "Invalid SrcRect");
    }
}

TEST(RasterTransfers, NearestTransparentEdgeClearsAlphaOutside) {
    TBitmap32 b;
    b.SetSize(4, 8);
    b.SetPixel(0, 5, 0xFF123456);
    TNearestResampler* r = new TNearestResampler(&b);
    r->SetPixelAccessMode(pamTransparentEdge);
    r->PrepareSampling();
    // Column -3 is clamped to column 0 of the same row, and the pixel found there loses its alpha
    // but keeps its colour.
    EXPECT_EQ(r->GetSampleInt(-3, 5), 0x00123456u);
    EXPECT_EQ(r->GetSampleInt(0, 5), 0xFF123456u);
}

} // namespace

namespace {

TEST(RasterSamplers, LinearTransparentEdge) {
    ScopedFeatures features(MmxFeatures(false));
    TBitmap32 b;
    b.SetSize(4, 4);
    b.Clear(0xFF804020);
    auto* r = new TLinearResampler(&b);
    r->SetPixelAccessMode(pamTransparentEdge);
    r->PrepareSampling();
    // More than one pixel left of the clip rectangle: nothing.
    EXPECT_EQ(r->GetSampleFixed(-Fixed(2), Fixed(1)), 0u);
    // Half a pixel left of it: the border pixel mixed with a transparent copy.
    uint32_t w = GAMMA_TABLE[127];
    uint32_t alpha = ((256 - w) * 255 + 128) >> 8;
    // Both mixed pixels carry the colour 0x804020, so only the alpha changes.
    EXPECT_EQ(r->GetSampleFixed(-32768, Fixed(1) + 32768), (alpha << 24) | 0x804020u);
    // Inside: the colour itself.
    EXPECT_EQ(r->GetSampleFixed(Fixed(1) + 100, Fixed(1) + 100), 0xFF804020u);
}

} // namespace

namespace {

TEST(RasterTransfers, BlockTransferXShiftsByTheFractionAndBlendsTheBorders) {
    for (const Variant& v : AllVariants()) {
        ScopedFeatures features(v.Features);
        TBitmap32 src, dst;
        src.SetSize(2, 2);
        src.Clear(0xFFFFFFFF);
        dst.SetSize(6, 6);
        dst.Clear(0xFF000000);
        std::vector<TRect> areas;
        dst.OnAreaChanged = [&](TObject*, const TRect& r, uint32_t) { areas.push_back(r); };
        // The 2 x 2 source starts at x = 1.5, so it touches columns 1 to 3. The reported area is
        // one pixel larger than the source both ways, even though y has no fraction.
        BlockTransferX(&dst, Fixed(1) + 32768, Fixed(1), &src, src.BoundsRect(), dmBlend);
        EXPECT_EQ(areas, (std::vector<TRect>{{1, 1, 4, 4}})) << v.Name;
        // White blended over black makes the red component a direct measure of coverage.
        auto red = [&](int x, int y) { return int(RedComponent(dst.GetPixel(x, y))); };
        for (int y : {1, 2}) {
            EXPECT_EQ(red(0, y), 0) << v.Name;
            EXPECT_NEAR(red(1, y), 127, 2) << v.Name; // half of the first column is covered
            EXPECT_GE(red(2, y), 254) << v.Name;
            EXPECT_NEAR(red(3, y), 128, 2) << v.Name;
            EXPECT_EQ(red(4, y), 0) << v.Name;
        }
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(red(x, 3), 0) << v.Name; // no fraction down
    }
}

} // namespace
