/*
 * Checks the pixel memory of a surface: what a change of size keeps, drops or fills, which sizes
 * are refused, and how colours and pixels convert.
 */
#include <gtest/gtest.h>

#include "platform/graphics/graphics_errors.h"
#include "platform/graphics/surface.h"

namespace {

TEST(Surface, NewMemoryIsZeroedAndASizeChangeKeepsThePixelsTopLeft) {
    TSurface s(2, 2);
    EXPECT_EQ(s.Pixel(1, 1), 0u);
    s.SetPixel(0, 0, 1);
    s.SetPixel(1, 1, 2);
    // The third argument fills only the pixels gained.
    s.SetSize(3, 3, 7);
    EXPECT_EQ(s.Pixel(0, 0), 1u);
    EXPECT_EQ(s.Pixel(1, 1), 2u);
    EXPECT_EQ(s.Pixel(2, 0), 7u);
    EXPECT_EQ(s.Pixel(0, 2), 7u);
    s.SetSize(1, 1);
    EXPECT_EQ(s.Pixel(0, 0), 1u);
    EXPECT_EQ(s.Pixel(5, 5), 0u) << "outside";
}

TEST(Surface, ASideOfZeroKeepsNothingAndGrowsAgain) {
    TSurface s(3, 2);
    s.SetPixel(0, 0, 5);
    s.SetSize(0, 2);
    EXPECT_TRUE(s.Empty());
    s.SetSize(3, 2, 9);
    EXPECT_EQ(s.Pixel(0, 0), 9u);
    s.SetSize(3, 0);
    s.SetSize(0, 0);
    EXPECT_TRUE(s.Empty());
}

TEST(Surface, RefusesSizesBeyondTheBudget) {
    TSurface s;
    // A side can be too long by itself, however few pixels it makes: 70000 x 1 is refused as well.
    EXPECT_THROW(s.SetSize(70000, 1), EOutOfResources);
    EXPECT_THROW(s.SetSize(65535, 65535), EOutOfResources);
    EXPECT_TRUE(s.Empty());
    s.SetSize(-3, 4);
    EXPECT_EQ(s.Width(), 0);
}

TEST(Surface, ColoursBecomeOpaquePixelsAndBack) {
    EXPECT_EQ(ColorToPixel(clRed), 0xFFFF0000u);
    EXPECT_EQ(ColorToPixel(clBlue), 0xFF0000FFu);
    EXPECT_EQ(ColorToPixel(clBtnFace), 0xFFD4D0C8u);
    // The alpha 0x12 is dropped, and red and blue change places, as a colour keeps red in its
    // lowest byte.
    EXPECT_EQ(PixelToColor(0x12345678u), 0x785634);
}

} // namespace
