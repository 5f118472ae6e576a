/*
 * Checks the two-way passage between device-independent bitmaps in memory and a TSurface:
 * StretchDIBits draws stored rows on a surface and GetDIBits writes a surface out as rows. Info
 * describes the layout for both, and a positive height means that the bottom row is stored first,
 * a negative one that the top row is. Stored rows are padded to a multiple of four bytes, while
 * the surface holds plain 32-bit pixels.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/graphics/dib.h"

namespace {

// The remaining fields stay zero, which for the compression means plain uncompressed rows.
BITMAPINFO Info(int32_t width, int32_t height, uint16_t bits) {
    BITMAPINFO info{};
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biBitCount = bits;
    return info;
}

TEST(Dib, BottomUpTwentyFourBitRowsShowTheLastStoredRowOnTop) {
    // 2 x 2, rows padded to 8 bytes; stored bottom row first.
    const uint8_t bits[] = {
        0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0, 0, // bottom: red, green
        0xFF, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0, 0, // top: blue, white
    };
    BITMAPINFO info = Info(2, 2, 24);
    TSurface s(2, 2);
    EXPECT_EQ(StretchDIBits(&s, 0, 0, 2, 2, 0, 0, 2, 2, bits, &info, DIB_RGB_COLORS, 0x00CC0020),
              2);
    EXPECT_EQ(s.Pixel(0, 0), 0xFF0000FFu);
    EXPECT_EQ(s.Pixel(1, 0), 0xFFFFFFFFu);
    EXPECT_EQ(s.Pixel(0, 1), 0xFFFF0000u);
    EXPECT_EQ(s.Pixel(1, 1), 0xFF00FF00u);

    // Read back the same way up, byte for byte.
    std::vector<uint8_t> back(sizeof bits);
    BITMAPINFO readInfo = Info(2, 2, 24);
    EXPECT_EQ(GetDIBits(&s, 0, 2, back.data(), &readInfo, DIB_RGB_COLORS), 2);
    // The comparison covers the padding too: two pixels take 6 bytes, rounded up to 8, and two
    // rows make the 16 bytes reported below.
    EXPECT_EQ(std::memcmp(back.data(), bits, sizeof bits), 0);
    EXPECT_EQ(readInfo.bmiHeader.biSizeImage, 16u);
}

TEST(Dib, BottomUpFourBitRowsGoThroughTheColourTableAndStretch) {
    BITMAPINFO info = Info(3, 2, 4);
    // RGBQUAD lists blue first, then green and red. In the rows the high half of a byte is the
    // left pixel, so 0x12 is index 1 followed by index 2.
    info.bmiHeader.biClrUsed = 3;
    info.bmiColors[0] = RGBQUAD{0, 0, 0, 0};
    info.bmiColors[1] = RGBQUAD{0, 0, 0xFF, 0}; // red
    info.bmiColors[2] = RGBQUAD{0xFF, 0, 0, 0}; // blue
    const uint8_t bits[] = {
        0x12, 0x00, 0, 0, // bottom: red, blue, black
        0x21, 0x10, 0, 0, // top: blue, red, red
    };
    TSurface s(6, 2);
    // The result counts the rows of the source. Three columns stretched to six show each pixel
    // twice.
    EXPECT_EQ(StretchDIBits(&s, 0, 0, 6, 2, 0, 0, 3, 2, bits, &info, DIB_RGB_COLORS, 0x00CC0020),
              2);
    const uint32_t red = 0xFFFF0000, blue = 0xFF0000FF, black = 0xFF000000;
    const std::vector<uint32_t> top = {blue, blue, red, red, red, red};
    const std::vector<uint32_t> bottom = {red, red, blue, blue, black, black};
    EXPECT_EQ(std::vector<uint32_t>(s.ScanLine(0), s.ScanLine(0) + 6), top);
    EXPECT_EQ(std::vector<uint32_t>(s.ScanLine(1), s.ScanLine(1) + 6), bottom);
}

TEST(Dib, GetDIBitsGivesTheSurfacesColourTableAndNearestIndexes) {
    TSurface s(2, 1);
    s.ColorTable() = {0x000000, 0xFF0000, 0x00FF00};
    s.SetPixel(0, 0, 0xFFF01010); // nearest red
    s.SetPixel(1, 0, 0xFF10E010); // nearest green
    BITMAPINFO info = Info(2, -1, 8);
    // The nines make it visible that the padding byte is really written.
    uint8_t row[4] = {9, 9, 9, 9};
    // Without a buffer the call fills in just the header and the colour table, here the three
    // colours of the surface.
    EXPECT_EQ(GetDIBits(&s, 0, 1, nullptr, &info, DIB_RGB_COLORS), 1) << "header only";
    EXPECT_EQ(info.bmiHeader.biClrUsed, 3u);
    EXPECT_EQ(info.bmiColors[1].rgbRed, 0xFF);
    EXPECT_EQ(GetDIBits(&s, 0, 1, row, &info, DIB_RGB_COLORS), 1);
    EXPECT_EQ(row[0], 1);
    EXPECT_EQ(row[1], 2);
    EXPECT_EQ(row[2], 0) << "padding is zeroed";
    // The width of 3 differs from the surface's 2, so nothing is converted and the result is 0.
    BITMAPINFO wrong = Info(3, 1, 8);
    EXPECT_EQ(GetDIBits(&s, 0, 1, row, &wrong, DIB_RGB_COLORS), 0) << "size differs";
}

} // namespace

namespace {

// Unscaled 32-bit copies put each stored row in place, either way up,
// clipped at both surfaces' edges.
TEST(Dib, UnscaledThirtyTwoBitCopiesClipAtEveryEdge) {
    uint32_t pixels[3 * 4];
    // Each value is distinct and none is 0, the value of an untouched surface pixel. The high
    // digit is the column, so index 4 gives 0x10000005.
    for (uint32_t i = 0; i < 12; ++i)
        pixels[i] = 0x10000000u * (i % 3) + i + 1;
    for (int32_t height : {4, -4}) {
        BITMAPINFO info = Info(3, height, 32);
        struct TCase {
            int32_t Dx, Dy, Sx, Sy;
        };
        // The cases push the copy over the left, right and bottom edges and start the source
        // inside or outside its picture. In the last one only surface column 4 is reached, which
        // would need source column -2, so nothing is drawn, yet the result is still 4.
        for (const TCase c : {TCase{0, 0, 0, 0}, TCase{-1, 2, 0, 0}, TCase{3, 3, 1, -1},
                              TCase{0, 0, 2, 3}, TCase{4, 0, -2, 1}}) {
            TSurface s(5, 5);
            EXPECT_EQ(StretchDIBits(&s, c.Dx, c.Dy, 3, 4, c.Sx, c.Sy, 3, 4, pixels, &info,
                                    DIB_RGB_COLORS, 0x00CC0020),
                      4);
            for (int32_t y = 0; y < 5; ++y)
                for (int32_t x = 0; x < 5; ++x) {
                    const int32_t column = c.Sx + x - c.Dx;
                    const int32_t row = c.Sy + y - c.Dy;
                    const bool inside = x >= c.Dx && x < c.Dx + 3 && y >= c.Dy && y < c.Dy + 4 &&
                                        column >= 0 && column < 3 && row >= 0 && row < 4;
                    // The picture's top row is the last one stored when the height is positive, so
                    // row 0 is found at stored row 3.
                    const int32_t stored = height > 0 ? 3 - row : row;
                    EXPECT_EQ(s.Pixel(x, y), inside ? pixels[stored * 3 + column] : 0u)
                        << height << " " << c.Dx << "," << c.Dy << " at " << x << "," << y;
                }
        }
    }
}

TEST(Dib, PicturesBeyondTheSurfaceBudgetDrawNothing) {
    // The row is really as long as the header says, and white, so any drawing would show on the
    // zeroed surface.
    std::vector<uint32_t> row(70000, 0xFFFFFFFF);
    BITMAPINFO info = Info(70000, 1, 32);
    TSurface s(2, 2);
    EXPECT_EQ(StretchDIBits(&s, 0, 0, 2, 1, 0, 0, 70000, 1, row.data(), &info, DIB_RGB_COLORS,
                            0x00CC0020),
              0);
    EXPECT_EQ(s.Pixel(0, 0), 0u);
}

} // namespace
