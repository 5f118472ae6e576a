/*
 * Runs the rasterizers over small bitmaps with a sampler whose colour follows from the position,
 * so the expected pixel can be computed without a stored image. Draw paints a background and
 * rasterizes; ExpectSamplesInside then tells sampled pixels from untouched ones. Rules common to
 * all orders loop over kAll, while the tests of a single order compare the sampler's recorded
 * calls or the rectangles reported through OnAreaChanged. Rasterizers are given the sampler by
 * pointer, so it has to live as long as they draw with it.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "pixels.h"
#include "raised.h"
#include "raster/rasterizers.h"
#include "raster/resamplers.h"

namespace {

// Answers a colour made from the position; records the calls unless told
// not to (the threads of the multithreaded rasterizer share it).
class TTestSampler : public TCustomSampler {
public:
    // Red follows the column and green the row, so the small bitmaps here show a misplaced sample.
    // For example (1, 0) gives 0xFF280007. Alpha is 0xFF, which keeps samples apart from the
    // default background 0x12345678.
    static TColor32 Color(int X, int Y) {
        return 0xFF000000u | uint32_t(X * 40 & 255) << 16 | uint32_t(Y * 30 & 255) << 8 |
               uint32_t((X * 7 + Y * 13) & 255);
    }
    TColor32 GetSampleInt(int X, int Y) override {
        // The vector has no lock, so Record must be off when several threads sample.
        if (Record) Calls.push_back({X, Y});
        if (FailAt == TPoint{X, Y}) throw Exception(u"sample failed");
        return Color(X, Y);
    }
    void PrepareSampling() override { ++Prepared; }
    void FinalizeSampling() override { ++Finalized; }
    bool HasBounds() const override { return Bounded; }
    TRect GetSampleBounds() const override { return Bounds; }

    bool Record = true;
    std::vector<TPoint> Calls;
    // Lies outside the rectangles drawn here, so no sample fails until a test moves it.
    TPoint FailAt{-1000, -1000};
    bool Bounded = false;
    TRect Bounds;
    int Prepared = 0, Finalized = 0;
};

// A new rasterizer class added here is put through the shared rules below: no sampler, clipping,
// and a failing sample.
const TRasterizerClass* const kAll[] = {
    &RegularRasterizerClass,  &SwizzlingRasterizerClass, &ProgressiveRasterizerClass,
    &TesseralRasterizerClass, &ContourRasterizerClass,   &MultithreadedRegularRasterizerClass};

std::string Name(const TRasterizerClass* C) {
    // Copies character by character, which suits plain ASCII class names.
    WideString n = C->ClassName();
    return std::string(n.begin(), n.end());
}

std::unique_ptr<TRasterizer> MakeRasterizer(const TRasterizerClass* C) {
    // Create returns an object the caller must free; the unique_ptr does so even when an assertion
    // leaves the test early.
    return std::unique_ptr<TRasterizer>(C->Create());
}

// Dst of w x h filled with Background, rasterized over R.
void Draw(TRasterizer& r, TBitmap32& dst, int w, int h, const TRect& R,
          TColor32 Background = 0x12345678) {
    dst.SetSize(w, h);
    // Repaints what an earlier call left, so a test can draw into the same bitmap again.
    dst.Clear(Background);
    r.Rasterize(dst, R);
}

// What every order leaves in opaque mode: the samples inside R, the
// background elsewhere.
void ExpectSamplesInside(const TBitmap32& dst, const TRect& R, TColor32 Background = 0x12345678) {
    // ASSERT_EQ leaves only this helper at the first wrong pixel; the calling test goes on. The
    // right and bottom edges of R are outside it.
    for (int y = 0; y < dst.Height(); ++y)
        for (int x = 0; x < dst.Width(); ++x)
            ASSERT_EQ(dst.GetPixel(x, y),
                      PtInRect(R, {x, y}) ? TTestSampler::Color(x, y) : Background)
                << x << "," << y;
}

TEST(RasterRasterizers, WithoutSamplerTheDestinationIsLeftAlone) {
    for (const TRasterizerClass* c : kAll) {
        auto r = MakeRasterizer(c);
        TBitmap32 dst;
        Draw(*r, dst, 5, 4, {0, 0, 5, 4});
        // No point lies in an empty rectangle, so every pixel must still be background.
        ExpectSamplesInside(dst, {}, 0x12345678);
    }
}

TEST(RasterRasterizers, EveryOrderFillsTheRectangleCutToTheDestination) {
    for (const TRasterizerClass* c : kAll) {
        SCOPED_TRACE(Name(c));
        TTestSampler s;
        // Without recording, the loop over Calls below checks nothing for the threaded class; its
        // pixels are still compared.
        s.Record = c != &MultithreadedRegularRasterizerClass;
        auto r = MakeRasterizer(c);
        r->SetSampler(&s);
        TBitmap32 dst;
        Draw(*r, dst, 11, 7, {-5, 2, 9, 100});
        // {-5, 2, 9, 100} cut to 11 x 7 leaves columns 0 to 8 and rows 2 to 6.
        ExpectSamplesInside(dst, {0, 2, 9, 7});
        for (TPoint p : s.Calls)
            EXPECT_TRUE(PtInRect({0, 2, 9, 7}, p)) << p.X << "," << p.Y;
        // Once per Rasterize, however many threads sample. The counters add up, so they are read
        // before the second Draw.
        EXPECT_EQ(s.Prepared, 1);
        EXPECT_EQ(s.Finalized, 1);
        // A sampler with bounds cuts the area too.
        s.Bounded = true;
        s.Bounds = {3, -10, 6, 4};
        Draw(*r, dst, 11, 7, {0, 0, 11, 7});
        ExpectSamplesInside(dst, {3, 0, 6, 4});
    }
}

TEST(RasterRasterizers, DrawModesOfTheCombineSettings) {
    TTestSampler s;
    TRegularRasterizer r;
    r.SetSampler(&s);
    TBitmap32 dst;
    TCombineInfo info;
    info.DrawMode = dmTransparent;
    // The key is the sample of the middle pixel, so that one alone keeps its old value.
    info.TransparentColor = TTestSampler::Color(1, 0);
    dst.SetSize(3, 1);
    dst.Clear(0x11223344);
    r.Rasterize(dst, {0, 0, 3, 1}, info);
    EXPECT_EQ(pixels::Pixels(dst), (std::vector<TColor32>{TTestSampler::Color(0, 0), 0x11223344,
                                                          TTestSampler::Color(2, 0)}));

    info.DrawMode = dmCustom;
    // The master alpha reaches the callback as M, which it stores as the pixel: hence the 7 below.
    info.SrcAlpha = 7;
    std::vector<TColor32> seen;
    info.CombineCallBack = [&](TColor32 F, TColor32& B, TColor32 M) {
        seen.push_back(F);
        B = M;
    };
    r.Rasterize(dst, {0, 0, 2, 1}, info);
    EXPECT_EQ(seen, (std::vector<TColor32>{TTestSampler::Color(0, 0), TTestSampler::Color(1, 0)}));
    EXPECT_EQ(dst.GetPixel(1, 0), 7u);

    // dmBlend (and dmCustom without a callback) blends by the master alpha.
    for (TDrawMode mode : {dmBlend, dmCustom}) {
        // Also drops the callback set above, so the dmCustom pass really has none.
        info = {};
        info.DrawMode = mode;
        info.SrcAlpha = 128;
        dst.Clear(0xFF000000);
        r.Rasterize(dst, {0, 0, 3, 1}, info);
        for (int x = 0; x < 3; ++x) {
            TColor32 expected = 0xFF000000;
            BlendMemEx(TTestSampler::Color(x, 0), expected, 128);
            EXPECT_EQ(dst.GetPixel(x, 0), expected);
        }
    }
}

TEST(RasterRasterizers, CombineSettingsComeFromABitmap) {
    TBitmap32 src;
    src.SetDrawMode(dmCustom);
    src.SetMasterAlpha(99);
    src.SetOuterColor(0xFF0000FF);
    TCombineInfo info = CombineInfo(src);
    // Settings read from a bitmap turn dmCustom without a handler into opaque, whereas a
    // TCombineInfo given directly with dmCustom and no callback blends.
    EXPECT_EQ(info.DrawMode, dmOpaque); // no OnPixelCombine
    EXPECT_EQ(info.SrcAlpha, 99);
    EXPECT_EQ(info.TransparentColor, 0xFF0000FFu);
    src.SetDrawMode(dmTransparent);
    TTestSampler s;
    TRegularRasterizer r;
    r.SetSampler(&s);
    int changes = 0;
    // Attached after SetSampler, so that only Assign is counted.
    r.OnChange = [&](TObject*) { ++changes; };
    r.Assign(&src);
    EXPECT_EQ(changes, 1);
    TBitmap32 dst;
    dst.SetSize(2, 1);
    // Changed after Assign, so the pass must use the settings of the src handed to Rasterize. Its
    // outer colour is the transparent key, and pixel (0, 0) stays 0.
    src.SetOuterColor(TTestSampler::Color(0, 0));
    r.Rasterize(dst, dst.BoundsRect(), src);
    EXPECT_EQ(dst.GetPixel(0, 0), 0u);
    EXPECT_EQ(dst.GetPixel(1, 0), TTestSampler::Color(1, 0));
}

TEST(RasterRasterizers, AssigningCopiesTheSamplerAndPublishedProperties) {
    TTestSampler s;
    TProgressiveRasterizer a, b;
    a.SetSampler(&s);
    a.SetSteps(2);
    a.SetUpdateRows(false);
    b.Assign(&a);
    EXPECT_EQ(b.Sampler(), &s);
    EXPECT_EQ(b.Steps(), 2);
    EXPECT_FALSE(b.UpdateRows());
    TRegularRasterizer regular;
    // Assigning a progressive rasterizer to a regular one raises an exception.
    EXPECT_NE(RaisedMessage([&] { regular.Assign(&a); }), u"");
    EXPECT_EQ(DefaultRasterizerClass, &RegularRasterizerClass);
}

TEST(RasterRasterizers, RegularReportsEveryUpdateRowCountRows) {
    TTestSampler s;
    TRegularRasterizer r;
    r.SetSampler(&s);
    TBitmap32 dst;
    dst.SetSize(4, 6);
    std::vector<TRect> reports;
    dst.OnAreaChanged = [&](TObject*, const TRect& R, uint32_t) { reports.push_back(R); };
    r.SetUpdateRowCount(2);
    r.Rasterize(dst, {1, 1, 3, 6});
    // Rows 1 to 5 in pairs leave a last band of one row; a count of 0 gives one report for the
    // whole area.
    EXPECT_EQ(reports, (std::vector<TRect>{{1, 1, 3, 3}, {1, 3, 3, 5}, {1, 5, 3, 6}}));
    reports.clear();
    r.SetUpdateRowCount(0);
    r.Rasterize(dst, {1, 1, 3, 6});
    EXPECT_EQ(reports, (std::vector<TRect>{{1, 1, 3, 6}}));
}

TEST(RasterRasterizers, SwizzlingVisitsInMortonOrder) {
    TTestSampler s;
    TSwizzlingRasterizer r;
    r.SetSampler(&s);
    TBitmap32 dst;
    Draw(r, dst, 6, 6, {2, 3, 5, 5});
    // The order counts from the rectangle's corner, not the bitmap's. In this 3 x 2 area codes 0
    // to 4 and 6 are visited; 5 and 7 would be column 3 and are skipped.
    EXPECT_EQ(s.Calls, (std::vector<TPoint>{{2, 3}, {3, 3}, {2, 4}, {3, 4}, {4, 3}, {4, 4}}));
    s.Calls.clear();
    Draw(r, dst, 4, 4, {0, 0, 4, 4});
    std::vector<TPoint> morton;
    // Even bits of m form the column and odd bits the row: m = 6 gives (2, 1).
    for (int m = 0; m < 16; ++m)
        morton.push_back({(m & 1) | (m >> 1 & 2), (m >> 1 & 1) | (m >> 2 & 2)});
    EXPECT_EQ(s.Calls, morton);
}

TEST(RasterRasterizers, ProgressiveRefinesCoarseCells) {
    TTestSampler s;
    TProgressiveRasterizer r;
    r.SetSampler(&s);
    r.SetSteps(0);
    TBitmap32 dst;
    Draw(r, dst, 5, 3, {0, 0, 5, 3});
    // With cells of one pixel there is a single pass; 15 calls at 15 distinct places mean no pixel
    // is sampled twice.
    EXPECT_EQ(s.Calls.size(), 15u);
    std::map<std::pair<int, int>, int> count;
    for (TPoint p : s.Calls)
        ++count[{p.X, p.Y}];
    EXPECT_EQ(count.size(), 15u);

    // With 2^1 cells the first pass samples the even corners only.
    r.SetSteps(1);
    s.Calls.clear();
    std::vector<TRect> reports;
    dst.Clear(0x12345678);
    // Attached after Clear, so that only the rasterizer's reports are collected.
    dst.OnAreaChanged = [&](TObject*, const TRect& R, uint32_t) { reports.push_back(R); };
    r.Rasterize(dst, {0, 0, 5, 3});
    EXPECT_EQ(std::vector<TPoint>(s.Calls.begin(), s.Calls.begin() + 6),
              (std::vector<TPoint>{{0, 0}, {2, 0}, {4, 0}, {0, 2}, {2, 2}, {4, 2}}));
    ExpectSamplesInside(dst, {0, 0, 5, 3});
    // Each band of each pass, reported through OnAreaChanged directly.
    EXPECT_EQ(reports.front(), (TRect{0, 0, 5, 2}));
    // The last band is one row high because the area ends at row 3.
    EXPECT_EQ(reports.back(), (TRect{0, 2, 5, 3}));
    EXPECT_EQ(dst.UpdateCount(), 0);
}

TEST(RasterRasterizers, ProgressiveCellsWiderThanTheAreaStayInsideIt) {
    TTestSampler s;
    TProgressiveRasterizer r;
    r.SetSampler(&s);
    TBitmap32 dst;
    Draw(r, dst, 9, 6, {3, 1, 6, 5}); // 3 x 4 with cells of 16
    // A single coarse cell covers the whole area and must be cut to it, or it would paint over the
    // background.
    ExpectSamplesInside(dst, {3, 1, 6, 5});
    for (TPoint p : s.Calls)
        EXPECT_TRUE(PtInRect({3, 1, 6, 5}, p)) << p.X << "," << p.Y;
}

TEST(RasterRasterizers, TesseralSamplesTheCornerTwice) {
    TTestSampler s;
    TTesseralRasterizer r;
    r.SetSampler(&s);
    TBitmap32 dst;
    Draw(r, dst, 3, 3, {1, 1, 2, 2});
    // The corner belongs to both the top row and the left column, so even a single pixel is
    // sampled twice.
    EXPECT_EQ(s.Calls, (std::vector<TPoint>{{1, 1}, {1, 1}}));
    s.Calls.clear();
    Draw(r, dst, 9, 8, {1, 1, 8, 6});
    // The top row, then the left column from its corner again.
    EXPECT_EQ(
        std::vector<TPoint>(s.Calls.begin(), s.Calls.begin() + 8),
        (std::vector<TPoint>{{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}, {1, 1}}));
}

TEST(RasterRasterizers, ContourVisitsEveryPixelOnce) {
    TTestSampler s;
    TContourRasterizer r;
    r.SetSampler(&s);
    TBitmap32 dst;
    Draw(r, dst, 10, 9, {1, 2, 9, 9});
    std::map<std::pair<int, int>, int> count;
    for (TPoint p : s.Calls)
        ++count[{p.X, p.Y}];
    // As many calls as distinct positions, both equal to the area of 8 x 7, means none is missed
    // or repeated.
    EXPECT_EQ(s.Calls.size(), 8u * 7u);
    EXPECT_EQ(count.size(), 8u * 7u);
    // The walk starts at the top-left pixel and goes right.
    EXPECT_EQ(s.Calls[0], (TPoint{1, 2}));
    EXPECT_EQ(s.Calls[1], (TPoint{2, 2}));
}

TEST(RasterRasterizers, MultithreadedEqualsRegularPixelForPixel) {
    const int saved = NumberOfProcessors;
    // Asks for several threads whatever the machine has. The setting is global, so it is put back
    // at the end.
    NumberOfProcessors = 4;
    TBitmap32 src;
    pixels::Fill(src, 97, 61, 5);
    // src is declared before the rasterizers and so destroyed after them, which keeps the
    // resampler alive while they point to it.
    auto* resampler = new TNearestResampler(&src); // owned by src
    TRegularRasterizer regular;
    TMultithreadedRegularRasterizer threaded;
    regular.SetSampler(resampler);
    threaded.SetSampler(resampler);
    TCombineInfo info;
    info.DrawMode = dmBlend;
    info.SrcAlpha = 200;
    TBitmap32 a, b;
    pixels::Fill(a, 120, 70, 9);
    // Same seed as a: blending depends on what is underneath, so both must start equal.
    pixels::Fill(b, 120, 70, 9);
    regular.Rasterize(a, {3, 2, 110, 69}, info);
    std::vector<TRect> reports;
    b.OnAreaChanged = [&](TObject*, const TRect& R, uint32_t) { reports.push_back(R); };
    threaded.Rasterize(b, {3, 2, 110, 69}, info);
    EXPECT_EQ(pixels::Pixels(a), pixels::Pixels(b));
    // One report for the whole area, not one per thread; the 97 x 61 source cuts the right and
    // bottom edges.
    EXPECT_EQ(reports, (std::vector<TRect>{{3, 2, 97, 61}}));
    NumberOfProcessors = saved;
}

TEST(RasterRasterizers, AFailingSampleEndsUpdatesAndFinalizes) {
    for (const TRasterizerClass* c : kAll) {
        SCOPED_TRACE(Name(c));
        TTestSampler s;
        s.Record = false;
        // Inside the 4 x 4 bitmap, so every order reaches it.
        s.FailAt = {2, 1};
        auto r = MakeRasterizer(c);
        r->SetSampler(&s);
        TBitmap32 dst;
        dst.SetSize(4, 4);
        // Holds the count at 1 beforehand; finding 1 again shows that the failed pass closed
        // whatever updates it opened.
        dst.BeginUpdate();
        // The message must reach the caller even when the sample failed on a worker thread.
        EXPECT_EQ(RaisedMessage([&] { r->Rasterize(dst); }), u"sample failed");
        EXPECT_EQ(dst.UpdateCount(), 1);
        EXPECT_EQ(s.Finalized, 1);
    }
}

} // namespace
