#include <climits>
#include <cmath>
#include <gtest/gtest.h>
#include <random>
#include <set>
#include <utility>

#include "pixels.h"
#include "raster/lowlevel.h"
#include "support/sweep.h"

namespace {

using Points = std::set<std::pair<int, int>>;

Points Drawn(const TBitmap32& b) {
    Points p;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            if (b.GetPixel(x, y)) p.insert({x, y});
    return p;
}

TEST(RasterLines, BresenhamLeavesTheEndPointToL) {
    struct Case {
        int x1, y1, x2, y2;
        bool l;
        Points expected;
    } cases[] = {
        {0, 0, 4, 2, false, {{0, 0}, {1, 1}, {2, 1}, {3, 2}}},
        {0, 0, 4, 2, true, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
        {2, 2, 2, 2, false, {}},
        {2, 2, 2, 2, true, {{2, 2}}},
        {3, 4, 3, 1, false, {{3, 4}, {3, 3}, {3, 2}}},
        {4, 0, 0, 4, true, {{4, 0}, {3, 1}, {2, 2}, {1, 3}, {0, 4}}},
    };
    for (const Case& c : cases) {
        TBitmap32 b, t;
        b.SetSize(6, 6);
        t.SetSize(6, 6);
        std::vector<TRect> areas;
        b.OnAreaChanged = [&](TObject*, const TRect& r, uint32_t info) {
            areas.push_back(r);
            EXPECT_EQ(info, 0x40000002u);
        };
        b.Line(c.x1, c.y1, c.x2, c.y2, 0xFFFFFFFF, c.l);
        t.LineT(c.x1, c.y1, c.x2, c.y2, 0xFFFFFFFF, c.l);
        EXPECT_EQ(Drawn(b), c.expected) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
        EXPECT_EQ(Drawn(t), c.expected);
        EXPECT_EQ(areas, (std::vector<TRect>{{c.x1, c.y1, c.x2, c.y2}}));
    }
}

// Over many lines and clip rectangles (4,000; the first 1,000 under the
// sanitizers), the clipped line draws exactly the pixels of the unclipped
// line that lie inside the clip, ends far outside the bitmap included.
TEST(RasterLines, AClippedLineDrawsWhatTheWholeLineDrawsInsideTheClip) {
    std::mt19937 random(34);
    auto coordinate = [&] { return int(random() % 100) - 30; };
    const int offset = 30;
    for (int i = 0; i < testsupport::SweepCount(4000, 1000); ++i) {
        int x1 = coordinate(), y1 = coordinate(), x2 = coordinate(), y2 = coordinate();
        if (i % 5 == 0)
            y2 = Clamp(y1 + int(random() % 7) - 3, -30, 69); // shallow and straight ones too
        bool l = random() % 2;
        int cl = int(random() % 40), ct = int(random() % 40);
        TRect clip{cl, ct, cl + 1 + int(random() % 40), ct + 1 + int(random() % 40)};
        TBitmap32 whole, clipped, blended;
        whole.SetSize(100, 100);
        clipped.SetSize(40, 40);
        blended.SetSize(40, 40);
        clipped.SetClipRect(clip);
        blended.SetClipRect(clip);
        whole.Line(x1 + offset, y1 + offset, x2 + offset, y2 + offset, 0xFFFFFFFF, l);
        clipped.LineS(x1, y1, x2, y2, 0xFFFFFFFF, l);
        blended.LineTS(x1, y1, x2, y2, 0xFFFFFFFF, l);
        Points expected;
        for (auto [x, y] : Drawn(whole))
            if (PtInRect(clipped.ClipRect(), {x - offset, y - offset}))
                expected.insert({x - offset, y - offset});
        ASSERT_EQ(Drawn(clipped), expected)
            << x1 << "," << y1 << " " << x2 << "," << y2 << " L " << l << " clip " << clip.Left
            << "," << clip.Top << "," << clip.Right << "," << clip.Bottom;
        ASSERT_EQ(Drawn(blended), expected);
    }
}

TEST(RasterLines, ALineOutsideTheClipDrawsAndReportsNothing) {
    TBitmap32 b;
    b.SetSize(10, 10);
    b.SetClipRect({5, 0, 10, 10});
    int reports = 0;
    b.OnAreaChanged = [&](TObject*, const TRect&, uint32_t) { ++reports; };
    b.LineS(0, 0, 4, 9, 0xFFFFFFFF, true);
    EXPECT_TRUE(Drawn(b).empty());
    EXPECT_EQ(reports, 0);
}

TEST(RasterLines, ClippedRunsOrderTheirEnds) {
    TBitmap32 b;
    b.SetSize(10, 10);
    std::vector<TRect> areas;
    b.OnAreaChanged = [&](TObject*, const TRect& r, uint32_t) { areas.push_back(r); };
    b.HorzLineS(8, 3, 2, 0xFFFFFFFF);
    b.VertLineTS(1, 20, -4, 0xFFFFFFFF);
    b.HorzLineS(0, 10, 5, 0xFFFFFFFF); // below the clip: nothing
    Points expected;
    for (int x = 2; x <= 8; ++x)
        expected.insert({x, 3});
    for (int y = 0; y <= 9; ++y)
        expected.insert({1, y});
    EXPECT_EQ(Drawn(b), expected);
    EXPECT_EQ(areas, (std::vector<TRect>{{2, 3, 8, 4}, {1, 0, 2, 9}}));
}

TEST(RasterLines, ClipLineCutsAtTheRectangle) {
    struct Case {
        int x1, y1, x2, y2;
        bool result;
        int ex1, ey1, ex2, ey2;
    } cases[] = {
        {1, 1, 5, 5, true, 1, 1, 5, 5},        // inside
        {-10, 0, -5, 9, false, -10, 0, -5, 9}, // left of it
        {-10, 5, 20, 5, true, 0, 5, 10, 5},    // across
        {5, -10, 5, 20, true, 5, 0, 5, 10},    {-5, -5, 15, 15, true, 0, 0, 10, 10},
    };
    for (const Case& c : cases) {
        int x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2;
        EXPECT_EQ(ClipLine(x1, y1, x2, y2, 0, 0, 10, 10), c.result) << c.x1 << "," << c.y1;
        if (c.result) {
            EXPECT_EQ((std::vector<int>{x1, y1, x2, y2}),
                      (std::vector<int>{c.ex1, c.ey1, c.ex2, c.ey2}));
        }
    }
}

TEST(RasterLines, SubPixelLinesDrawPointsAPixelApart) {
    TBitmap32 b, reference;
    b.SetSize(8, 8);
    std::vector<TRect> areas;
    b.OnAreaChanged = [&](TObject*, const TRect& r, uint32_t) { areas.push_back(r); };
    b.LineX(Fixed(1) + 10, Fixed(1), Fixed(1) + 200, Fixed(1), 0xFFFFFFFF); // under 1/256
    EXPECT_TRUE(Drawn(b).empty());
    EXPECT_EQ(areas, (std::vector<TRect>{{1, 1, 1, 1}}));
    b.LineX(Fixed(1), Fixed(2), Fixed(4), Fixed(2), 0xFFFFFFFF);
    reference.SetSize(8, 8);
    for (int x = 1; x <= 3; ++x)
        reference.SET_T256(x * 256 + 0, 2 * 256 + 0, 0xFFFFFFFF);
    reference.SET_T256((Fixed(4) + 127 + Fixed(4) + 127 - 65536) >> 9, (Fixed(2) * 2 + 254) >> 9,
                       0x00FFFFFF);
    EXPECT_EQ(pixels::Pixels(b), pixels::Pixels(reference));
    // Well inside the clip the clipped form draws the same; near its edge
    // nothing is written outside it.
    TBitmap32 clipped;
    clipped.SetSize(8, 8);
    clipped.LineXS(Fixed(1), Fixed(2), Fixed(4), Fixed(2), 0xFFFFFFFF);
    EXPECT_EQ(pixels::Pixels(clipped), pixels::Pixels(reference));
    clipped.Clear(0);
    clipped.SetClipRect({2, 2, 5, 5});
    clipped.LineFS(-20.0f, 3.3f, 30.0f, 3.6f, 0xFFFFFFFF, true);
    Points inside = Drawn(clipped);
    EXPECT_FALSE(inside.empty());
    for (auto [x, y] : inside)
        EXPECT_TRUE(PtInRect(clipped.ClipRect(), {x, y})) << x << "," << y;
}

// End points far outside the bitmap, up to the ends of the integer range:
// the clipped lines draw what crosses the clip, without overflowing.
TEST(RasterLines, ClippedLinesWithFarEndPoints) {
    struct Case {
        int x1, y1, x2, y2;
        Points expected;
    } cases[] = {
        {-2000000000, 2, 2000000000, 2, {{0, 2}, {1, 2}, {2, 2}, {3, 2}}},
        {1, INT32_MAX, 1, INT32_MIN, {{1, 0}, {1, 1}, {1, 2}, {1, 3}}},
        {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        {2000000003, -2000000000, -1999999997, 2000000000, {{3, 0}, {2, 1}, {1, 2}, {0, 3}}},
    };
    for (const Case& c : cases) {
        TBitmap32 b, t;
        b.SetSize(4, 4);
        t.SetSize(4, 4);
        b.LineS(c.x1, c.y1, c.x2, c.y2, 0xFFFFFFFF);
        t.LineTS(c.x1, c.y1, c.x2, c.y2, 0xFFFFFFFF);
        EXPECT_EQ(Drawn(b), c.expected) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
        EXPECT_EQ(Drawn(t), c.expected) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
    }
}

// A sub-pixel line whose ends lie tens of thousands of pixels away (beyond
// 16 bits of whole pixels) is cut to the same piece as a short line on the
// same course, and draws the same pixels.
TEST(RasterLines, FarSubPixelLinesAreCutLikeNearOnes) {
    const TFixed half = 32768;
    struct Case {
        TFixedPoint far1, far2, near1, near2;
    } cases[] = {
        {{Fixed(-30000), Fixed(1) + half},
         {Fixed(30000), Fixed(1) + half},
         {Fixed(-2), Fixed(1) + half},
         {Fixed(6), Fixed(1) + half}},
        {{Fixed(-30000), Fixed(-30000) + half},
         {Fixed(30000), Fixed(30000) + half},
         {Fixed(-3), Fixed(-3) + half},
         {Fixed(7), Fixed(7) + half}},
        {{Fixed(2), INT32_MIN}, {Fixed(2), INT32_MAX}, {Fixed(2), Fixed(-5)}, {Fixed(2), Fixed(9)}},
    };
    for (const Case& c : cases)
        for (bool l : {false, true}) {
            TBitmap32 far, near;
            far.SetSize(4, 4);
            near.SetSize(4, 4);
            far.LineXS(c.far1.X, c.far1.Y, c.far2.X, c.far2.Y, 0xFFFFFFFF, l);
            near.LineXS(c.near1.X, c.near1.Y, c.near2.X, c.near2.Y, 0xFFFFFFFF, l);
            EXPECT_FALSE(Drawn(near).empty());
            EXPECT_EQ(pixels::Pixels(far), pixels::Pixels(near)) << c.far1.X << " " << l;
        }
}

// Float ends beyond the fixed-point range saturate: a line from -1e9 to 1e9
// draws what a short line on the same course draws.
TEST(RasterLines, FloatLinesBeyondTheFixedRange) {
    TBitmap32 far, near;
    far.SetSize(4, 4);
    near.SetSize(4, 4);
    far.LineFS(-1e9f, 1.5f, 1e9f, 1.5f, 0xFFFFFFFF);
    near.LineFS(-2.0f, 1.5f, 6.0f, 1.5f, 0xFFFFFFFF);
    EXPECT_FALSE(Drawn(near).empty());
    EXPECT_EQ(pixels::Pixels(far), pixels::Pixels(near));
    far.LineFS(NAN, NAN, 1e30f, -1e30f, 0xFFFFFFFF); // no crash, nothing asked of it
}

TEST(RasterLines, StippledRunsKeepTheCounterInStepWithTheClip) {
    TBitmap32 b;
    b.SetSize(10, 2);
    b.SetClipRect({5, 0, 10, 1});
    TArrayOfColor32 pattern;
    for (TColor32 i = 0; i < 16; ++i)
        pattern.push_back(0xFF000000 | i);
    b.SetStipple(pattern);
    b.HorzLineTSP(0, 0, 7); // 5 pixels left of the clip
    EXPECT_EQ(b.GetPixel(5, 0), 0xFF000005u);
    EXPECT_EQ(b.GetPixel(7, 0), 0xFF000007u);
    b.HorzLineTSP(0, 1, 3); // below the clip: 4 pixels counted
    EXPECT_EQ(b.StippleCounter(), 12.0f);
    b.VertLineTSP(9, -2, 4); // 2 above, 3 below
    EXPECT_EQ(b.GetPixel(9, 0), 0xFF00000Eu);
    EXPECT_EQ(b.StippleCounter(), 3.0f);
    // A sub-pixel line wholly outside the clip counts its length.
    b.SetStippleCounter(0);
    b.LineXSP(Fixed(0), Fixed(5), Fixed(3), Fixed(9), false);
    EXPECT_FLOAT_EQ(b.StippleCounter(), 5.0f);
}

// Stippled runs from one end of the integer range to the other count the
// pixels left out in 64 bits and draw every pixel of the clip.
TEST(RasterLines, StippledRunsAcrossTheWholeIntegerRange) {
    for (auto [from, to] : {std::pair{INT32_MIN, INT32_MAX}, {INT32_MAX, INT32_MIN}}) {
        TBitmap32 b;
        b.SetSize(4, 4);
        b.SetClipRect({1, 1, 3, 3});
        b.SetStipple({0xFF0000FF});
        b.HorzLineTSP(from, 1, to);
        b.VertLineTSP(1, from, to);
        EXPECT_EQ(Drawn(b), (Points{{1, 1}, {2, 1}, {1, 2}})) << from;
    }
}

} // namespace

namespace {

// The clipped anti-aliased line blends, inside the clip rectangle, exactly
// what the unclipped one blends there (apart from the unclipped one's full
// first pixel), and nothing outside it: 3,000 lines, the first 1,000 under
// the sanitizers.
TEST(RasterLines, AClippedAntiAliasedLineMatchesTheWholeLineInsideTheClip) {
    std::mt19937 random(3434);
    auto coordinate = [&] { return int(random() % 100) - 30; };
    const int offset = 30;
    int compared = 0;
    for (int i = 0; i < testsupport::SweepCount(3000, 1000); ++i) {
        int x1 = coordinate(), y1 = coordinate(), x2 = coordinate(), y2 = coordinate();
        bool l = random() % 2;
        if (std::abs(x2 - x1) == std::abs(y2 - y1)) continue; // diagonals: the plain line
        int cl = int(random() % 40), ct = int(random() % 40);
        TRect clip{cl, ct, cl + 1 + int(random() % 40), ct + 1 + int(random() % 40)};
        TBitmap32 whole, clipped;
        whole.SetSize(101, 101);
        clipped.SetSize(40, 40);
        clipped.SetClipRect(clip);
        whole.LineA(x1 + offset, y1 + offset, x2 + offset, y2 + offset, 0xFFFFFFFF, l);
        clipped.LineAS(x1, y1, x2, y2, 0xFFFFFFFF, l);
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 40; ++x) {
                TColor32 got = clipped.GetPixel(x, y);
                if (!PtInRect(clipped.ClipRect(), {x, y})) {
                    ASSERT_EQ(got, 0u) << x << "," << y;
                } else if (x != x1 || y != y1) {
                    ASSERT_EQ(got, whole.GetPixel(x + offset, y + offset))
                        << x1 << "," << y1 << " " << x2 << "," << y2 << " L " << l << " clip "
                        << clip.Left << "," << clip.Top << "," << clip.Right << "," << clip.Bottom
                        << " at " << x << "," << y;
                    ++compared;
                }
            }
        }
    }
    EXPECT_GT(compared, 0);
}

// End points far apart for their minor extent: the error step would be 0.
TEST(RasterLines, AntiAliasedLinesFarLongerThanWideStillDraw) {
    TBitmap32 b;
    b.SetSize(10, 10);
    b.LineAS(-100000, 4, 200000, 5, 0xFFFFFFFF, true);
    for (int x = 0; x < 10; ++x)
        EXPECT_NE(b.GetPixel(x, 4) | b.GetPixel(x, 5), 0u) << x;
}

} // namespace
