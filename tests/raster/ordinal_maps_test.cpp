/*
 * Checks cell maps down to their memory: where a cell lies, how boolean cells share bytes, and
 * what a resize, a clear or a refused size leaves behind. Several tests write through SetValue or
 * GetBits and read back the other way, so both must agree on the index column + row x width. The
 * later tests move byte maps to and from bitmaps by channel, palette and Assign. Change counters
 * are attached just before the call under test, so earlier writes do not count.
 */
#include <gtest/gtest.h>

#include "pixels.h"
#include "platform/rtl/exceptions.h"
#include "raster/ordinal_maps.h"

namespace {

using pixels::Pixels;

TEST(RasterOrdinalMaps, ABooleanMapPacksEightCellsAByte) {
    TBooleanMap m;
    m.SetSize(3, 3);
    ASSERT_NE(m.GetBits(), nullptr);
    m.SetValue(2, 2, true); // cell 8: bit 0 of byte 1
    EXPECT_EQ(m.GetBits()[0], 0);
    EXPECT_EQ(m.GetBits()[1], 1);
    // Cell 1 is bit 1 of byte 0, hence the value 2.
    m.ToggleBit(1, 0);
    EXPECT_EQ(m.GetBits()[0], 2);
    EXPECT_TRUE(m.GetValue(1, 0));
    m.SetValue(1, 0, false);
    EXPECT_FALSE(m.GetValue(1, 0));
    int changes = 0;
    m.OnChange = [&](TObject*) { ++changes; };
    m.Clear(1); // every eighth cell, silently
    EXPECT_EQ(changes, 0);
    // The argument fills whole bytes: 1 sets bit 0 of each, so cell 0 and cell 2 + 2 x 3 = 8 are
    // set.
    EXPECT_TRUE(m.GetValue(0, 0));
    EXPECT_FALSE(m.GetValue(1, 0));
    EXPECT_TRUE(m.GetValue(2, 2));
    m.SetSize(0, 0);
    EXPECT_EQ(m.GetBits(), nullptr);
    EXPECT_TRUE(m.Empty());
}

TEST(RasterOrdinalMaps, EmptinessAndTheFlatPrefixKeptOnResize) {
    TByteMap b;
    b.SetSize(0, 5);
    EXPECT_TRUE(b.Empty());
    TIntegerMap m;
    m.SetSize(2, 2);
    for (int i = 0; i < 4; ++i)
        m.GetBits()[i] = i + 1;
    m.SetSize(3, 2); // not rearranged by rows
    EXPECT_EQ(std::vector<int32_t>(m.GetBits(), m.GetBits() + 6),
              (std::vector<int32_t>{1, 2, 3, 4, 0, 0}));
    // At width 3 this cell is index 3 and holds 4; at width 2 it was index 2 and held 3.
    EXPECT_EQ(m.GetValue(0, 1), 4);
    *m.GetValPtr(2, 1) = -7;
    EXPECT_EQ(m.GetValue(2, 1), -7);
    int changes = 0;
    m.OnChange = [&](TObject*) { ++changes; };
    m.Clear(9);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(m.GetValue(2, 1), 9);
    TWordMap w;
    w.SetSize(3, 1);
    w.Clear(0xBEEF);
    EXPECT_EQ(w.GetValue(2, 0), 0xBEEF);
}

// The size asked is checked before anything is allocated: the map stays as
// it was.
TEST(RasterOrdinalMaps, ASizeBeyondTheLimitIsRefused) {
    TByteMap b;
    b.SetSize(2, 1);
    b.SetValue(1, 0, 42);
    TBooleanMap bits;
    TIntegerMap ints;
    // In 32 bits the first two products would wrap, to 0 and to 1. The last, 2^29 cells, does not
    // wrap and is refused even at one bit a cell.
    for (auto [w, h] : {std::pair{65536, 65536}, {INT32_MAX, INT32_MAX}, {1 << 20, 1 << 9}}) {
        EXPECT_THROW(b.SetSize(w, h), Exception);
        EXPECT_THROW(bits.SetSize(w, h), Exception);
        EXPECT_THROW(ints.SetSize(w, h), Exception);
    }
    EXPECT_EQ(b.Width(), 2);
    EXPECT_EQ(b.GetValue(1, 0), 42);
    EXPECT_TRUE(ints.Empty());
}

TEST(RasterOrdinalMaps, ByteMapsReadAndWriteBitmapChannels) {
    TBitmap32 src;
    pixels::Fill(src, 2, 1, {0x400A141F, 0x80FF0000});
    struct Case {
        TConversionType conversion;
        uint8_t first, second;
    } cases[] = {
        {ctRed, 10, 255},
        {ctGreen, 20, 0},
        {ctBlue, 31, 0},
        {ctAlpha, 0x40, 0x80},
        {ctUniformRGB, 20, 85}, // (10 + 20 + 31) div 3
        {ctWeightedRGB, uint8_t(Intensity(0x400A141F)), uint8_t(Intensity(0x80FF0000))},
    };
    TByteMap m;
    for (const Case& c : cases) {
        // ReadFrom also sizes the map, which is still empty on the first pass.
        m.ReadFrom(src, c.conversion);
        EXPECT_EQ(m.GetValue(0, 0), c.first) << c.conversion;
        EXPECT_EQ(m.GetValue(1, 0), c.second) << c.conversion;
    }
    TBitmap32 dst;
    pixels::Fill(dst, 2, 1, {0x11223344, 0x55667788});
    m.SetValue(0, 0, 0xAB);
    m.SetValue(1, 0, 0xCD);
    int changes = 0;
    dst.OnChange = [&](TObject*) { ++changes; };
    m.WriteTo(dst, ctAlpha); // only the alpha bytes
    EXPECT_EQ(Pixels(dst), (std::vector<TColor32>{0xAB223344, 0xCD667788}));
    EXPECT_EQ(changes, 1);
    // Grey replaces the whole pixel with opaque alpha, so the alpha bytes written above are lost.
    m.WriteTo(dst, ctWeightedRGB);
    EXPECT_EQ(Pixels(dst), (std::vector<TColor32>{0xFFABABAB, 0xFFCDCDCD}));
    TPalette32 palette{};
    palette[0xAB] = 7;
    // The cell is an index: 0xAB picks the entry 7, which becomes the whole pixel.
    m.WriteTo(dst, palette);
    EXPECT_EQ(dst.GetPixel(0, 0), 7u);
}

TEST(RasterOrdinalMaps, ByteMapsAssignWithBitmapsAndEachOther) {
    TBitmap32 bitmap;
    pixels::Fill(bitmap, 1, 2, {0xFF808080, 0xFF000000});
    TByteMap a, b;
    a.Assign(&bitmap); // the intensities
    EXPECT_EQ(a.Height(), 2);
    EXPECT_EQ(a.GetValue(0, 0), Intensity(0xFF808080));
    b.Assign(&a);
    EXPECT_EQ(b.GetValue(0, 0), a.GetValue(0, 0));
    EXPECT_EQ(b.Width(), 1);
    b.SetValue(0, 1, 30);
    bitmap.Assign(&b); // greys of the cells
    EXPECT_EQ(Pixels(bitmap),
              (std::vector<TColor32>{Gray32(uint8_t(a.GetValue(0, 0))), Gray32(30)}));
    TIntegerMap other;
    EXPECT_THROW(b.Assign(&other), EConvertError);
}

} // namespace
