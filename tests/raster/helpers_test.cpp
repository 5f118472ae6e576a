/*
 * Checks the small arithmetic, colour and rectangle helpers at the edges of their ranges. Most
 * tests walk a table of inputs with worked results: halves, negative values, overflow, division by
 * zero, empty ranges and floats that no integer can hold. The expected values fix conventions that
 * callers depend on, such as which way a half is rounded and which value reports a failure.
 */
#include <climits>
#include <cmath>
#include <gtest/gtest.h>

#include "raster/color32.h"
#include "raster/lowlevel.h"

namespace {

// 7 * 3 / 2 = 10.5 becomes 11 and -10.5 becomes -11. A quotient too large for an int, or a zero
// divisor, gives -1, which an ordinary division can also give. In the last case the product
// exceeds 32 bits but the quotient fits, so it must be formed in a wider type.
TEST(RasterHelpers, MulDivRoundsHalvesAwayAndReportsOverflow) {
    struct Case {
        int a, b, d, expected;
    } cases[] = {{7, 3, 2, 11},           {-7, 3, 2, -11},           {7, -3, -2, 11},
                 {10, 10, 3, 33},         {1 << 20, 1 << 20, 2, -1}, {5, 5, 0, -1},
                 {INT_MAX, 2, 2, INT_MAX}};
    for (const Case& c : cases)
        EXPECT_EQ(MulDiv(c.a, c.b, c.d), c.expected) << c.a << " " << c.b << " " << c.d;
}

TEST(RasterHelpers, FixedRoundingHalvesRoundDown) {
    struct Case {
        TFixed value;
        int round, floor, ceil;
    } cases[] = {{98304, 1, 1, 2}, {163840, 2, 2, 3}, {-32768, -1, -1, 0}, {65536, 1, 1, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(FixedRound(c.value), c.round) << c.value;
        EXPECT_EQ(FixedFloor(c.value), c.floor) << c.value;
        EXPECT_EQ(FixedCeil(c.value), c.ceil) << c.value;
    }
}

// The two Mirror forms turn differently. With a low and a high end the edge is repeated, so 10 in
// 0..9 gives 9 and -1 gives 0. With only a maximum it is not, so 11 in 0..10 gives 9. For the
// empty range 3..2, Wrap and Mirror return the low end but Clamp the high end.
TEST(RasterHelpers, FoldsIncludingEmptyRanges) {
    struct Case {
        const char* name;
        int got, expected;
    } cases[] = {
        {"Wrap(-1,0,9)", Wrap(-1, 0, 9), 9},
        {"Wrap(10,0,9)", Wrap(10, 0, 9), 0},
        {"Mirror(10,0,9)", Mirror(10, 0, 9), 9},
        {"Mirror(-1,0,9)", Mirror(-1, 0, 9), 0},
        {"Wrap(-1,9)", Wrap(-1, 9), 9},
        {"Mirror(11,10)", Mirror(11, 10), 9},
        {"Clamp(300)", Clamp(300), 255},
        {"Clamp(-4,10)", Clamp(-4, 10), 0},
        // A one-pixel range, and empty ranges: the low end, never a division by 0.
        {"Mirror(7,0)", Mirror(7, 0), 0},
        {"Mirror(-3,0)", Mirror(-3, 0), 0},
        {"Wrap(7,0)", Wrap(7, 0), 0},
        {"Wrap(7,-1)", Wrap(7, -1), 0},
        {"Mirror(5,3,3)", Mirror(5, 3, 3), 3},
        {"Wrap(5,3,3)", Wrap(5, 3, 3), 3},
        {"Mirror(5,3,2)", Mirror(5, 3, 2), 3},
        {"Wrap(5,3,2)", Wrap(5, 3, 2), 3},
        {"Clamp(5,3,2)", Clamp(5, 3, 2), 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.expected) << c.name;
}

TEST(RasterHelpers, FixedDivisionByZeroSaturates) {
    EXPECT_EQ(FixedDiv(Fixed(3), Fixed(2)), 98304);
    EXPECT_EQ(FixedDiv(Fixed(5), 0), INT32_MAX);
    EXPECT_EQ(FixedDiv(-Fixed(5), 0), INT32_MIN);
    EXPECT_EQ(FixedDiv(0, 0), 0);
    // The divisor is the raw value 1, that is 1/65536, so the quotient is far too large and
    // saturates.
    EXPECT_EQ(FixedDiv(Fixed(30000), 1), INT32_MAX);
    EXPECT_EQ(OneOver(Fixed(2)), 32768);
    EXPECT_EQ(OneOver(0), INT32_MAX);
}

TEST(RasterHelpers, PowersOfTwo) {
    EXPECT_EQ(NextPowerOf2(5), 8);
    EXPECT_EQ(NextPowerOf2(8), 8);
    EXPECT_EQ(NextPowerOf2(1), 1);
    EXPECT_EQ(PrevPowerOf2(5), 4);
    // Zero passes as a power of two, so a caller for whom zero matters has to test for it
    // separately.
    EXPECT_TRUE(IsPowerOf2(0));
    EXPECT_FALSE(IsPowerOf2(6));
}

TEST(RasterHelpers, FillLongwordWritesNothingForCountsBelowOne) {
    uint32_t buffer[4] = {1, 2, 3, 4};
    FillLongword(buffer, 0, 9);
    FillLongword(buffer, -3, 9);
    EXPECT_EQ(buffer[0], 1u);
    FillLongword(buffer, 3, 9);
    EXPECT_EQ(buffer[2], 9u);
    EXPECT_EQ(buffer[3], 4u);
}

TEST(RasterColours, GammaTable) {
    EXPECT_EQ(GAMMA_TABLE[0], 0);
    EXPECT_EQ(GAMMA_TABLE[128], 157);
    EXPECT_EQ(GAMMA_TABLE[255], 255);
}

TEST(RasterColours, PlatformColourConversions) {
    // TColor holds red in its lowest byte and blue in its third, so 0x0080FF is red 255, green
    // 128, and comes out opaque as 0xFFFF8000. The way back swaps the bytes again and drops the
    // alpha.
    EXPECT_EQ(Color32(TColor(0x0080FF)), 0xFFFF8000u);
    EXPECT_EQ(WinColor(Color32(52, 86, 120, 18)), TColor(0x785634));
    // The alpha is limited to 0..255 first, so 300 gives 0xFF and -5 gives 0.
    EXPECT_EQ(SetAlpha(0x12345678, 300), 0xFF345678u);
    EXPECT_EQ(SetAlpha(0x12345678, -5), 0x00345678u);
    EXPECT_EQ(Intensity(0xFFFFFFFF), 255);
    EXPECT_EQ(Intensity(0xFFFF0000), 60);
}

TEST(RasterColours, HslForms) {
    uint8_t h, s, l;
    // The byte form maps the whole hue circle to 0..255: blue at 240 degrees gives 170. It loses
    // precision on the way back, where pure blue returns as 0x0105FD, while the float form returns
    // pure green exactly and opaque.
    RGBtoHSL(0xFF0000FF, h, s, l);
    EXPECT_EQ(h, 170);
    EXPECT_EQ(s, 255);
    EXPECT_EQ(l, 127);
    EXPECT_EQ(HSLtoRGB(170, 255, 127), 0x000105FDu); // sextant 3: (M, M2, V), alpha 0
    float fh, fs, fl;
    RGBtoHSL(0xFF00FF00, fh, fs, fl);
    EXPECT_FLOAT_EQ(fh, 1.0f / 3);
    EXPECT_FLOAT_EQ(fs, 1.0f);
    EXPECT_FLOAT_EQ(fl, 0.5f);
    EXPECT_EQ(HSLtoRGB(fh, fs, fl), 0xFF00FF00u);
    EXPECT_EQ(HSLtoRGB(0.0f, 0.0f, 0.5f), 0xFF808080u); // 127.5 rounds to even
}

TEST(RasterGeometry, MakeRectRoundings) {
    TFloatRect r{0.2f, 0.2f, 3.7f, 3.2f};
    // Inside rounds left and top up and right and bottom down; outside does the reverse.
    EXPECT_EQ(MakeRect(r, rrInside), (TRect{1, 1, 3, 3}));
    EXPECT_EQ(MakeRect(r, rrOutside), (TRect{0, 0, 4, 4}));
    EXPECT_EQ(MakeRect(r, rrClosest), (TRect{0, 0, 4, 3}));
    // Rounding inwards gives left 3 and right 2; the right edge is raised to the left one, so the
    // rectangle is empty rather than inverted.
    EXPECT_EQ(MakeRect(TFloatRect{2.5f, 0, 2.2f, 0}, rrInside), (TRect{3, 0, 3, 0}));
}

// Floats beyond the integer range saturate and NaN gives 0, so the float
// forms of lines and rectangles take any float.
TEST(RasterGeometry, FloatConversionsSaturate) {
    struct Case {
        float v;
        TFixed fixed;
        int whole; // rounded, floored and ceiled alike
    } cases[] = {
        {1.0f, 65536, 1},
        {-2.0f, -131072, -2},
        {1e9f, INT_MAX, 1000000000},
        {-1e9f, INT_MIN, -1000000000},
        {1e30f, INT_MAX, INT_MAX},
        {-INFINITY, INT_MIN, INT_MIN},
        {NAN, 0, 0},
    };
    // Each value is whole, out of range or NaN, so the three roundings must agree. 1e9 fits an int
    // but not a fixed-point number, where the largest whole part is 32767.
    for (const Case& c : cases) {
        EXPECT_EQ(Fixed(c.v), c.fixed) << c.v;
        EXPECT_EQ(Point(TFloatPoint{c.v, c.v}), (TPoint{c.whole, c.whole})) << c.v;
        for (TRectRounding rounding : {rrClosest, rrOutside, rrInside})
            EXPECT_EQ(MakeRect(TFloatRect{c.v, c.v, c.v, c.v}, rounding),
                      (TRect{c.whole, c.whole, c.whole, c.whole}))
                << c.v;
    }
    EXPECT_EQ(Fixed(1.5f), 98304);
}

TEST(RasterGeometry, IntersectRectCountsZeroWidthAsMeeting) {
    TRect dst;
    // The rectangles share only the edge x = 5, yet the call returns true with a width of 0, so a
    // caller that needs pixels must check the size as well. A real gap returns false and zeroes
    // the result.
    EXPECT_TRUE(IntersectRect(dst, {0, 0, 5, 5}, {5, 0, 9, 5}));
    EXPECT_EQ(dst, (TRect{5, 0, 5, 5}));
    EXPECT_FALSE(IntersectRect(dst, {0, 0, 5, 5}, {6, 0, 9, 5}));
    EXPECT_EQ(dst, (TRect{0, 0, 0, 0}));
}

} // namespace
