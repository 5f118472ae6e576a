#include <cmath>
#include <gtest/gtest.h>
#include <limits>

#include "pixels.h"
#include "raster/lowlevel.h"
#include "variants.h"

namespace {

using pixels::Mix;

TEST(RasterPixels, BoundedReadsClampIntoTheBitmap) {
    TBitmap32 b;
    pixels::Fill(b, 10, 10, 7u);
    struct Case {
        int x, y, ex, ey;
    } cases[] = {{-4, 99, 0, 9}, {10, -1, 9, 0}, {3, 4, 3, 4}, {INT32_MIN, INT32_MAX, 0, 9}};
    for (const Case& c : cases)
        EXPECT_EQ(b.GetPixelB(c.x, c.y), b.GetPixel(c.ex, c.ey)) << c.x << "," << c.y;
}

TEST(RasterPixels, ClippedSubPixelReadsStopAtTheLastClippedColumnAndRow) {
    TBitmap32 b;
    pixels::Fill(b, 4, 4, 11u);
    b.SetClipRect({0, 0, 3, 3});
    b.SetOuterColor(0x12345678);
    struct Case {
        int x, y;
        TColor32 expected;
    } cases[] = {
        {2 << 8, 256, b.GetPixel(2, 1)},     // on the last column: no mixing
        {(2 << 8) + 1, 256, 0x12345678},     // a 256th beyond it
        {256 + 5, 2 << 8, b.GetPixel(1, 2)}, // on the last row
        {256, (2 << 8) + 1, 0x12345678},     // below it
        {-1, 0, 0x12345678},                 // left of the clip
        {2 << 8, 2 << 8, b.GetPixel(2, 2)},  // the last corner
        {128, 128, b.GET_T256(128, 128)},    // inside: interpolated
    };
    for (const Case& c : cases)
        EXPECT_EQ(b.GET_TS256(c.x, c.y), c.expected) << c.x << "," << c.y;
}

// Both interpolator forms: the MMX one mixes each row with (P0 w + P1 (256 -
// w)) >> 8, the portable one with CombineReg; at an exact pixel the neighbour
// still weighs 1/256.
TEST(RasterPixels, BothInterpolatorFormsReadBetweenPixels) {
    TBitmap32 b;
    pixels::Fill(b, 2, 2, {0xFFFFFFFF, 0x00000000, 0x80402010, 0x10204080});
    for (int x : {0, 1, 77, 128, 255}) {
        for (int y : {0, 64, 200}) {
            uint32_t wx = GAMMA_TABLE[x ^ 255], wy = GAMMA_TABLE[y ^ 255];
            const TColor32* p = b.Bits();
            {
                ScopedFeatures mmx(MmxFeatures(false));
                EXPECT_EQ(b.GET_T256(x, y), Mix(Mix(p[0], p[1], wx), Mix(p[2], p[3], wx), wy));
            }
            ScopedFeatures portable(PortableFeatures());
            EXPECT_EQ(b.GET_T256(x, y),
                      CombineReg(CombineReg(p[0], p[1], wx), CombineReg(p[2], p[3], wx), wy));
        }
    }
    ScopedFeatures mmx(MmxFeatures(false));
    pixels::Fill(b, 2, 2, {0xFFFFFFFF, 0, 0xFFFFFFFF, 0});
    EXPECT_EQ(b.GET_T256(0, 0), 0xFEFEFEFEu);
}

TEST(RasterPixels, BlendedWritesFollowTheCombineModeAndTheClip) {
    TBitmap32 b;
    pixels::Fill(b, 3, 2, {0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000, 0});
    b.SetClipRect({0, 0, 2, 2});
    b.SetPixelT(0, 0, 0x80FFFFFF);
    TColor32 blended = b.GetPixel(0, 0);
    TColor32 expected = 0xFF000000;
    BlendMem(0x80FFFFFF, expected);
    EXPECT_EQ(blended, expected);
    TColor32* p = b.GetPixelPtr(1, 0);
    b.SetPixelT(p, 0x80FFFFFF);
    EXPECT_EQ(p, b.GetPixelPtr(2, 0));
    EXPECT_EQ(b.GetPixel(1, 0), blended);
    b.SetPixelTS(2, 0, 0xFFFFFFFF); // outside the clip: nothing
    EXPECT_EQ(b.GetPixel(2, 0), 0xFF000000u);
    b.SetWrapMode(wmRepeat);
    b.SetPixelW(-1, 3, 0xFF00FF00); // folds to (1, 1) inside the clip
    EXPECT_EQ(b.GetPixel(1, 1), 0xFF00FF00u);
}

// Half a pixel left of the clip rectangle only the two pixels right of the
// point change, and they change as the unclipped write changes them.
TEST(RasterPixels, ClippedSubPixelWritesTouchOnlyPixelsInsideTheClip) {
    for (TCombineMode mode : {cmBlend, cmMerge}) {
        TBitmap32 clipped, whole;
        pixels::Fill(clipped, 4, 4, 5u);
        pixels::Fill(whole, 4, 4, 5u);
        clipped.SetCombineMode(mode);
        whole.SetCombineMode(mode);
        clipped.SetClipRect({1, 0, 4, 4});
        std::vector<TColor32> before = pixels::Pixels(clipped);
        clipped.SET_TS256(128, 256 + 100, 0xC0FF8040);
        whole.SET_T256(128, 256 + 100, 0xC0FF8040);
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x) {
                bool written = x == 1 && (y == 1 || y == 2);
                EXPECT_EQ(clipped.GetPixel(x, y),
                          written ? whole.GetPixel(x, y) : before[y * 4 + x])
                    << mode << ": " << x << "," << y;
                if (written) {
                    EXPECT_NE(clipped.GetPixel(x, y), before[y * 4 + x]);
                }
            }
        }
        clipped.SET_TS256(4 << 8, 0, 0xFFFFFFFF); // at the right edge: nothing
        clipped.SET_TS256(0, -257, 0xFFFFFFFF);   // above the top: nothing
        EXPECT_EQ(pixels::Pixels(clipped)[3], before[3]);
    }
}

// A wrapped write folded to the last half column used to spread onto the
// pixel beyond the clip rectangle: the first one of the next row.
TEST(RasterPixels, WrappedSubPixelWritesStayInsideTheClip) {
    TBitmap32 b;
    b.SetSize(3, 3);
    b.SetPixelXW(100 << 16, 0, 0xFFFFFFFF);
    EXPECT_EQ(b.GetPixel(0, 1), 0u);
    EXPECT_NE(b.GetPixel(2, 0), 0u);
    b.SetPixelFW(-50.0f, 2.0f, 0xFFFFFFFF); // clamps to (0, 2)
    EXPECT_NE(b.GetPixel(0, 2), 0u);
}

TEST(RasterPixels, FloatPositionsRoundToNearestEven) {
    TBitmap32 b;
    pixels::Fill(b, 4, 4, 9u);
    b.SetWrapMode(wmMirror);
    EXPECT_EQ(b.GetPixelF(1.5f / 256, 0.5f / 256), b.GET_T256(2, 0));
    EXPECT_EQ(b.GetPixelFS(3.0f, 1.0f), b.GetPixel(3, 1));
    EXPECT_EQ(b.GetPixelFW(-1.25f, 5.5f), b.GetPixelXW(-81920, 360448));
}

TEST(RasterStipple, APatternIsReadBetweenItsColours) {
    TBitmap32 b;
    const TColor32 red = 0xFFFF0000, blue = 0xFF0000FF;
    b.SetStipple({red, blue});
    b.SetStippleStep(0.5f);
    TColor32 expected[] = {red, CombineReg(red, blue, 127), blue, CombineReg(blue, red, 127), red};
    for (TColor32 e : expected)
        EXPECT_EQ(b.GetStippleColor(), e);
    b.AdvanceStippleCounter(2); // 2.5 + 1 folds to 1.5
    EXPECT_EQ(b.StippleCounter(), 1.5f);
}

TEST(RasterStipple, AnEmptyPatternIsOpaqueBlack) {
    TBitmap32 b;
    b.SetStippleCounter(0.75f);
    EXPECT_EQ(b.GetStippleColor(), 0xFF000000u);
    b.AdvanceStippleCounter(10);
    EXPECT_EQ(b.StippleCounter(), 0.75f);
}

// Counters a repeated subtraction never brings back into the pattern: far
// beyond 2^24 pattern lengths, infinite, or not a number.
TEST(RasterStipple, AnyCounterComesBackIntoThePattern) {
    TBitmap32 b;
    b.SetStipple({0xFFFF0000, 0xFF0000FF, 0xFF00FF00});
    for (float c : {1e30f, -1e30f, std::numeric_limits<float>::infinity(),
                    std::numeric_limits<float>::quiet_NaN(), -0.0f, 2.9999999f}) {
        b.SetStippleCounter(c);
        b.SetStippleStep(0);
        b.GetStippleColor();
        EXPECT_GE(b.StippleCounter(), 0.0f) << c;
        EXPECT_LT(b.StippleCounter(), 3.0f) << c;
    }
    b.SetStippleCounter(0);
    b.SetStippleStep(1e30f);
    b.AdvanceStippleCounter(1);
    EXPECT_GE(b.StippleCounter(), 0.0f);
    EXPECT_LT(b.StippleCounter(), 3.0f);
}

// Fixed-point positions at the ends of the range: the clipped forms read the
// outer colour and write nothing, the wrapped ones fold into the clip.
TEST(RasterPixels, FixedPositionsAtTheEndsOfTheRange) {
    const TFixed ends[] = {INT32_MIN, INT32_MIN + 1, -1, INT32_MAX - 127, INT32_MAX};
    for (TWrapMode mode : {wmClamp, wmRepeat, wmMirror}) {
        TBitmap32 b;
        pixels::Fill(b, 2, 2, {0xFF102030, 0xFF102030, 0xFF102030, 0xFF102030});
        b.SetOuterColor(0x01020304);
        b.SetWrapMode(mode);
        for (TFixed x : ends)
            for (TFixed y : {INT32_MIN, INT32_MAX}) {
                EXPECT_EQ(b.GetPixelXS(x, y), 0x01020304u) << x << "," << y;
                b.SetPixelXS(x, y, 0xFFFFFFFF);
                EXPECT_EQ(b.GetPixelXW(x, y), 0xFF102030u) << x << "," << y;
                EXPECT_EQ(b.GetPixelXW(y, x), 0xFF102030u) << y << "," << x;
            }
        EXPECT_EQ(pixels::Pixels(b), (std::vector<TColor32>(4, 0xFF102030)));
        b.SetPixelXW(INT32_MAX, INT32_MAX, 0xFFFFFFFF);
        b.SetPixelXW(INT32_MIN, INT32_MAX, 0xFFFFFFFF);
        EXPECT_NE(pixels::Pixels(b), (std::vector<TColor32>(4, 0xFF102030)));
    }
}

// With an empty clip rectangle (or an empty bitmap) there is no pixel to
// fold onto: wrapped and bounded reads give the outer colour, wrapped writes
// write nothing.
TEST(RasterPixels, WrappedAccessWithAnEmptyClipRectangle) {
    for (TWrapMode mode : {wmClamp, wmRepeat, wmMirror}) {
        TBitmap32 b, empty;
        pixels::Fill(b, 2, 2, {1, 2, 3, 4});
        b.SetClipRect({5, 5, 9, 9}); // beside the bitmap: (0, 0, 0, 0)
        for (TBitmap32* m : {&b, &empty}) {
            m->SetOuterColor(0x01020304);
            m->SetWrapMode(mode);
            for (int v : {-1, 0, 1, 7}) {
                EXPECT_EQ(m->GetPixelW(v, v), 0x01020304u) << v;
                EXPECT_EQ(m->GetPixelXW(v << 16, v << 16), 0x01020304u) << v;
                EXPECT_EQ(m->GetPixelFW(float(v), 0.5f), 0x01020304u) << v;
                m->SetPixelW(v, v, 0xFFFFFFFF);
                m->SetPixelXW(v << 16, v << 16, 0xFFFFFFFF);
                m->SetPixelFW(float(v), 0.5f, 0xFFFFFFFF);
            }
        }
        EXPECT_EQ(empty.GetPixelB(0, 0), 0x01020304u);
        EXPECT_EQ(pixels::Pixels(b), (std::vector<TColor32>{1, 2, 3, 4}));
    }
}

} // namespace
