/*
 * Checks how surfaces trade and resize their pixel memory, and how BitBlt and StretchBlt choose,
 * combine and clip pixels. Most tests start from CountingRow, whose pixels equal their columns, so
 * the values in a result tell which source column each one came from. Generation is compared
 * before and after a call to see that it changes when the memory or size does, and stays when
 * nothing happened.
 */
#include <gtest/gtest.h>

#include "platform/graphics/blit.h"
#include "platform/graphics/graphics_errors.h"

namespace {

// A surface of one row whose pixels are their own column numbers.
TSurface CountingRow(int32_t width) {
    TSurface s(width, 1);
    for (int32_t x = 0; x < width; ++x)
        s.ScanLine(0)[x] = static_cast<uint32_t>(x);
    return s;
}

std::vector<uint32_t> SurfacePixels(const TSurface& s) {
    return std::vector<uint32_t>(s.Bits(), s.Bits() + s.Width() * s.Height());
}

TEST(Blit, SwappingPixelsExchangesThemOnlyAtTheSameSize) {
    TSurface a = CountingRow(4), b(4, 1);
    // Only b has a colour table, which shows that the table stays with its surface while the
    // pixels change sides.
    b.ColorTable() = {7};
    const uint64_t before = a.Generation();
    ASSERT_TRUE(a.SwapPixels(b));
    EXPECT_EQ(SurfacePixels(a), (std::vector<uint32_t>{0, 0, 0, 0}));
    EXPECT_EQ(SurfacePixels(b), (std::vector<uint32_t>{0, 1, 2, 3}));
    EXPECT_EQ(b.ColorTable(), std::vector<uint32_t>{7});
    EXPECT_NE(a.Generation(), before); // the memory moved
    EXPECT_NE(a.Generation(), b.Generation());
    TSurface other = CountingRow(3);
    EXPECT_FALSE(other.SwapPixels(a));
    EXPECT_EQ(SurfacePixels(other), (std::vector<uint32_t>{0, 1, 2}));
    EXPECT_EQ(SurfacePixels(a), (std::vector<uint32_t>{0, 0, 0, 0}));
}

TEST(Blit, ExchangingMovesPixelsAndSizesWhateverTheSizes) {
    TSurface a = CountingRow(4), b = CountingRow(2);
    b.ColorTable() = {7};
    b.SetPixel(1, 0, 9);
    // The address is kept to prove that b ends up with the very memory a had.
    const uint32_t* memory = a.Bits();
    const uint64_t before = a.Generation();
    a.Exchange(b);
    EXPECT_EQ(a.Width(), 2);
    EXPECT_EQ(SurfacePixels(a), (std::vector<uint32_t>{0, 9}));
    EXPECT_EQ(b.Width(), 4);
    EXPECT_EQ(b.Bits(), memory); // moved, not copied
    EXPECT_EQ(SurfacePixels(b), (std::vector<uint32_t>{0, 1, 2, 3}));
    EXPECT_EQ(b.ColorTable(), std::vector<uint32_t>{7});
    EXPECT_NE(a.Generation(), before);
    EXPECT_NE(a.Generation(), b.Generation());
    TSurface empty;
    a.Exchange(empty);
    EXPECT_TRUE(a.Empty());
    EXPECT_EQ(SurfacePixels(empty), (std::vector<uint32_t>{0, 9}));
}

TEST(Blit, AnUnsetSizeKeepsTheSameSizeAndRaisesBeyondTheLimits) {
    TSurface s = CountingRow(3);
    const uint64_t before = s.Generation();
    s.SetSizeUnset(3, 1); // the same size: the pixels stay
    EXPECT_EQ(SurfacePixels(s), (std::vector<uint32_t>{0, 1, 2}));
    EXPECT_EQ(s.Generation(), before);
    s.SetSizeUnset(5, 2);
    EXPECT_EQ(s.Width(), 5);
    EXPECT_EQ(s.Height(), 2);
    EXPECT_NE(s.Generation(), before);
    // A negative side empties the surface without an exception, unlike a size that is too large.
    s.SetSizeUnset(-1, 4);
    EXPECT_TRUE(s.Empty());
    EXPECT_THROW(s.SetSizeUnset(kMaxSurfaceSide + 1, 1), EOutOfResources);
    // These sides multiply to 2^29 pixels, 2 GiB at four bytes each. The surface was empty before
    // both refused calls and must still be.
    EXPECT_THROW(s.SetSizeUnset(1 << 15, 1 << 14), EOutOfResources);
    EXPECT_TRUE(s.Empty());
}

TEST(Blit, StretchTakesTheSourcePixelUnderEachDestinationCentre) {
    struct TCase {
        int32_t From;
        int32_t To;
        std::vector<uint32_t> Expected;
    };
    // The source column is the whole part of (x + 0.5) * From / To. From 6 to 3 the centres fall
    // on 1, 3 and 5; from 5 to 1 the centre is 2.5, so column 2 is taken.
    for (const TCase& c : {TCase{3, 6, {0, 0, 1, 1, 2, 2}}, TCase{6, 3, {1, 3, 5}},
                           TCase{5, 1, {2}}, TCase{4, 4, {0, 1, 2, 3}}}) {
        TSurface source = CountingRow(c.From);
        TSurface dest(c.To, 1);
        ASSERT_TRUE(StretchBlt(&dest, 0, 0, c.To, 1, &source, 0, 0, c.From, 1, SRCCOPY));
        EXPECT_EQ(SurfacePixels(dest), c.Expected) << c.From << " -> " << c.To;
    }
}

TEST(Blit, RasterOperationsWorkOnAllFourBytes) {
    struct TCase {
        uint32_t Rop;
        uint32_t Expected;
    };
    // The top byte takes part like the others: for SRCAND, F0 & FF gives F0, F0 & 00 gives 00, FF
    // & FF gives FF and 00 & 0F gives 00.
    for (const TCase& c : {TCase{SRCCOPY, 0xF0F0FF00}, TCase{SRCAND, 0xF000FF00},
                           TCase{SRCPAINT, 0xFFF0FF0F}, TCase{NOTSRCCOPY, 0x0F0F00FF}}) {
        TSurface source(1, 1);
        TSurface dest(1, 1);
        source.SetPixel(0, 0, 0xF0F0FF00);
        dest.SetPixel(0, 0, 0xFF00FF0F);
        ASSERT_TRUE(BitBlt(&dest, 0, 0, 1, 1, &source, 0, 0, c.Rop));
        EXPECT_EQ(dest.Pixel(0, 0), c.Expected) << std::hex << c.Rop;
    }
    TSurface s(1, 1);
    EXPECT_FALSE(BitBlt(&s, 0, 0, 1, 1, &s, 0, 0, 0x00BB0226)) << "unknown operation";
    EXPECT_FALSE(BitBlt(nullptr, 0, 0, 1, 1, &s, 0, 0, SRCCOPY));
}

TEST(Blit, CopiesAreClippedToBothSurfaces) {
    TSurface source = CountingRow(4);
    TSurface dest(4, 2);
    dest.FillRect(dest.BoundsRect(), 9);
    // Starts left of the destination and reads past the source's end.
    ASSERT_TRUE(BitBlt(&dest, -1, 0, 6, 1, &source, 0, 0, SRCCOPY));
    // Column 0 gets source pixel 1, as pixel 0 falls outside on the left. The source ends at pixel
    // 3, so column 3 keeps its 9 although six pixels were asked for.
    EXPECT_EQ(SurfacePixels(dest), (std::vector<uint32_t>{1, 2, 3, 9, 9, 9, 9, 9}));
    // Destination and source both run from column 2 to 5 and both end at 3, so just two pixels are
    // copied, at an unchanged scale.
    ASSERT_TRUE(StretchBlt(&dest, 2, 1, 4, 1, &source, 2, 0, 4, 1, SRCCOPY));
    EXPECT_EQ(SurfacePixels(dest), (std::vector<uint32_t>{1, 2, 3, 9, 9, 9, 2, 3}));
}

TEST(Blit, OverlappingCopyWithinOneSurfaceReadsBeforeItWrites) {
    TSurface s(1, 4);
    for (int32_t y = 0; y < 4; ++y)
        s.SetPixel(0, y, static_cast<uint32_t>(y));
    // Rows 0 to 2 move down by one. Copying in place from the top would read rows already
    // overwritten and leave 0 everywhere.
    ASSERT_TRUE(BitBlt(&s, 0, 1, 1, 3, &s, 0, 0, SRCCOPY));
    EXPECT_EQ(SurfacePixels(s), (std::vector<uint32_t>{0, 0, 1, 2}));
}

} // namespace
