/*
 * Checks the filters that work on whole bitmaps: inverting, chroma keying, grey conversion, lookup
 * tables, component copies and bit masks. Small bitmaps are filled with known pixels, filtered,
 * and compared pixel by pixel. Change handlers on some bitmaps record what the filters report,
 * which shows that clipped work reports the clipped rectangle and that empty work reports nothing.
 * The last test fixes which missing bitmap is named in the error.
 */
#include <gtest/gtest.h>

#include "pixels.h"
#include "platform/rtl/exceptions.h"
#include "raised.h"
#include "raster/filters.h"

namespace {

using pixels::Pixels;

// A component set has one bit per channel, at the position given by its cc constant. CreateBitmask
// widens each bit to a full byte of the pixel.
constexpr TColor32Components kAlpha = 1u << ccAlpha;
constexpr TColor32Components kRed = 1u << ccRed;

TEST(RasterFilters, Bitmasks) {
    EXPECT_EQ(CreateBitmask(0), 0u);
    EXPECT_EQ(CreateBitmask(kAlpha), 0xFF000000u);
    EXPECT_EQ(CreateBitmask(Color32Components(true, false, true, false)), 0x00FF00FFu);
    EXPECT_EQ(CreateBitmask(Color32Components(true, true, true, true)), 0xFFFFFFFFu);
}

TEST(RasterFilters, InvertAndChromaKey) {
    TBitmap32 a, b;
    pixels::Fill(a, 2, 1, {0xFFFFFFFF, 0x80123456});
    // Only the colour bytes flip: 0x80123456 keeps alpha 0x80 and its colour becomes 0xEDCBA9.
    InvertRGB(&b, &a); // into another bitmap: it takes the size
    EXPECT_EQ(Pixels(b), (std::vector<TColor32>{0xFF000000, 0x80EDCBA9}));
    int changes = 0;
    a.OnChange = [&](TObject*) { ++changes; };
    Invert(&a, &a, kAlpha); // in place
    EXPECT_EQ(Pixels(a), (std::vector<TColor32>{0x00FFFFFF, 0x7F123456}));
    EXPECT_EQ(changes, 1);
    Invert(&a, &a, 0); // nothing, not even a report
    EXPECT_EQ(changes, 1);
    pixels::Fill(a, 3, 1, {0xFF102030, 0x40102030, 0xFF102031});
    // A matching pixel loses its alpha but keeps its colour. The third pixel differs by one in
    // blue and stays opaque.
    ChromaKey(&a, 0x00102030); // alpha is not compared
    EXPECT_EQ(Pixels(a), (std::vector<TColor32>{0x00102030, 0x00102030, 0xFF102031}));
}

TEST(RasterFilters, GreysAlphasAndTables) {
    TBitmap32 src, dst;
    pixels::Fill(src, 2, 1, {0x80FF0000, 0x20000000});
    AlphaToGrayscale(&dst, &src);
    EXPECT_EQ(Pixels(dst), (std::vector<TColor32>{0xFF808080, 0xFF202020}));
    uint8_t red = uint8_t(Intensity(0x80FF0000));
    // The flag carries the source alpha over; the call below without it gives opaque grey.
    ColorToGrayscale(&dst, &src, true);
    EXPECT_EQ(Pixels(dst), (std::vector<TColor32>{Gray32(red, 0x80), Gray32(0, 0x20)}));
    ColorToGrayscale(&dst, &src);
    EXPECT_EQ(dst.GetPixel(0, 0), Gray32(red));
    // IntensityToAlpha reads colour from the source and writes only alpha in the destination: the
    // intensity of red for the first pixel, 0 for black.
    pixels::Fill(dst, 2, 1, {0x00ABCDEF, 0x11ABCDEF});
    IntensityToAlpha(&dst, &src); // the colour stays
    EXPECT_EQ(Pixels(dst), (std::vector<TColor32>{TColor32(red) << 24 | 0xABCDEF, 0x00ABCDEF}));
    uint8_t identity[256], inverse[256];
    for (int i = 0; i < 256; ++i) {
        identity[i] = uint8_t(i);
        inverse[i] = uint8_t(255 - i);
    }
    // Without the flag the result is opaque even with an identity table, so alpha 0x80 becomes
    // 0xFF.
    ApplyLUT(&dst, &src, identity);
    EXPECT_EQ(Pixels(dst), (std::vector<TColor32>{0xFFFF0000, 0xFF000000}));
    // Gives the first pixel an alpha found nowhere in the source. The second still has 0xFF from
    // the call above, so both expected alphas come from the destination.
    dst.SetPixel(0, 0, 0x42000000);
    ApplyLUT(&dst, &src, inverse, true); // the destination's own alpha
    EXPECT_EQ(Pixels(dst), (std::vector<TColor32>{0x4200FFFF, 0xFFFFFFFF}));
}

TEST(RasterFilters, CopyComponentsMovesOnlyTheMaskedBytes) {
    TBitmap32 src, dst;
    pixels::Fill(src, 2, 2, {0x11223344, 0x55667788, 0x99AABBCC, 0xDDEEFF00});
    pixels::Fill(dst, 2, 2, {0, 0, 0, 0});
    CopyComponents(&dst, &src, kAlpha);
    EXPECT_EQ(Pixels(dst), (std::vector<TColor32>{0x11000000, 0x55000000, 0x99000000, 0xDD000000}));
    CopyComponents(&dst, &src, Color32Components(true, true, true, true));
    EXPECT_EQ(Pixels(dst), Pixels(src));
    // Placed at (1, 1) with a clip: only what lands inside; the source is
    // read from its rectangle's top left.
    pixels::Fill(dst, 3, 3, {0, 0, 0, 0, 0, 0, 0, 0, 0});
    std::vector<TRect> reports;
    dst.OnAreaChanged = [&](TObject*, const TRect& R, uint32_t) { reports.push_back(R); };
    dst.SetClipRect({0, 0, 2, 3});
    CopyComponents(&dst, 1, 1, &src, src.BoundsRect(), kRed);
    // The 2 x 2 source would cover columns 1 and 2, but the clip ends at column 2, so only its
    // left column lands: red 0x22 and 0xAA at (1, 1) and (1, 2).
    EXPECT_EQ(Pixels(dst), (std::vector<TColor32>{0, 0, 0, 0, 0x00220000, 0, 0, 0x00AA0000, 0}));
    EXPECT_EQ(reports, (std::vector<TRect>{{1, 1, 2, 3}}));
    CopyComponents(&dst, 9, 0, &src, src.BoundsRect(), kRed); // x clamped to the width
    EXPECT_EQ(reports.size(), 1u);
    EXPECT_EQ(dst.GetPixel(2, 0), 0u);
}

TEST(RasterFilters, ApplyBitmaskInPlaceAndFromASource) {
    TBitmap32 b, src;
    pixels::Fill(b, 3, 2, {0xFF010203, 0xFF010203, 0xFF010203, 0x80010203, 0x80010203, 0x80010203});
    std::vector<TRect> reports;
    b.OnAreaChanged = [&](TObject*, const TRect& R, uint32_t) { reports.push_back(R); };
    // The rectangle reaches past the 3 x 2 bitmap and is cut to {1, 0, 3, 2}, which is also what
    // is reported.
    ApplyBitmask(&b, {1, 0, 9, 9}, 0x00FFFFFF, loAND); // clears alpha over the rectangle
    EXPECT_EQ(Pixels(b), (std::vector<TColor32>{0xFF010203, 0x00010203, 0x00010203, 0x80010203,
                                                0x00010203, 0x00010203}));
    ApplyBitmask(&b, b.BoundsRect(), 0xFF000000, loOR); // full width: one run
    EXPECT_EQ(Pixels(b), std::vector<TColor32>(6, 0xFF010203));
    EXPECT_EQ(reports, (std::vector<TRect>{{1, 0, 3, 2}, {0, 0, 3, 2}}));
    pixels::Fill(src, 1, 1, {0x0000FFFF});
    // This form combines source and mask and stores the result over the old pixel, alpha included:
    // 0x0000FFFF xor 0x00FF00FF is 0x00FFFF00.
    ApplyBitmask(&b, 2, 1, &src, src.BoundsRect(), 0x00FF00FF, loXOR);
    EXPECT_EQ(b.GetPixel(2, 1), 0x00FFFF00u); // the source pixel xor the mask
    ApplyBitmask(&b, {5, 5, 9, 9}, 0, loAND); // outside: nothing reported
    EXPECT_EQ(reports.size(), 3u);
}

TEST(RasterFilters, MissingBitmapsRaise) {
    TBitmap32 b;
    EXPECT_EQ(RaisedMessage([&] { InvertRGB(&b, nullptr); }), u"The source is nil");
    // With both missing, the source is the one named, so it is tested before the destination.
    EXPECT_EQ(RaisedMessage([&] { InvertRGB(nullptr, nullptr); }), u"The source is nil");
    EXPECT_EQ(RaisedMessage([&] { AlphaToGrayscale(nullptr, &b); }), u"Destination is nil");
    EXPECT_EQ(RaisedMessage([&] { ApplyBitmask(nullptr, TRect{}, 0, loXOR); }),
              u"The bitmap is nil");
    // The empty set returns before the null source is looked at. An empty message stands for no
    // exception.
    EXPECT_EQ(RaisedMessage([&] { CopyComponents(&b, nullptr, 0); }), u""); // empty set: nothing
}

} // namespace
