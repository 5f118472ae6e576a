// Drawing on a bitmap's canvas, the transparency modes and colours, pixels
// and alpha channels, on images made with libpng.
#include <gtest/gtest.h>

#include <memory>

#include "platform/graphics/bitmap.h"

#include "png/chunk_ihdr.h"
#include "png/png_cpu.h"
#include "png/png_exceptions.h"
#include "png_test_support.h"

namespace pngtest {
namespace {

// An aggregate, so that the tests can list its members in order and leave off the tail; a change
// of the order changes the meaning of those lists. The defaults describe one 8-bit RGB pixel.
struct TSpec {
    int colorType = 2, bitDepth = 8;
    uint32_t width = 1, height = 1;
    // One entry a row, samples packed as PNG stores them and without the filter byte: a row of 400
    // RGB pixels has 1200 bytes.
    std::vector<Bytes> rows = {};
    Bytes palette = {};
    Bytes trns = {}; // a tRNS chunk with these bytes when not empty
    // The value of the gAMA chunk; 0 leaves the chunk out.
    uint32_t gamma = 0;
};

// Goes through an encoded file and a load, so the tests see images as the reader builds them.
std::unique_ptr<TPNGObject> PngOf(const TSpec& spec) {
    TEncodeOptions options;
    options.gamma = spec.gamma;
    return EncodedPng(
        TRawImage{spec.width, spec.height, spec.colorType, spec.bitDepth, spec.rows, spec.palette},
        spec.trns, options);
}

// A bitmap of the size filled with one colour (0xRRGGBB).
std::unique_ptr<TBitmap> Canvas(int w, int h, uint32_t rgb) {
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetSize(w, h);
    // The top byte is set to opaque, as tests that compare whole 32-bit pixels expect it.
    bitmap->Surface().FillRect(bitmap->Surface().BoundsRect(), 0xFF000000u | rgb);
    return bitmap;
}

// Drops the top byte, so these checks say nothing about the alpha left on the canvas.
uint32_t At(const TBitmap& b, int x, int y) { return b.Surface().Pixel(x, y) & 0xFFFFFF; }

TEST(PngDraw, AlphaBlendsWithTheFormulaOfIntegers) {
    struct TCase {
        uint8_t s, a;
        uint32_t below;
        uint32_t expected;
    };
    // The rule is (s x a + below x (255 - a) + 255) >> 8. Adding 255 makes both ends exact: 200 at
    // alpha 255 gives 200 x 256 >> 8 = 200, and the canvas's 0x33 at alpha 0 comes back the same
    // way.
    const TCase cases[] = {
        {200, 255, 0x000000, 0xC8C8C8}, // the source exactly
        {200, 0, 0x336699, 0x336699},   // the canvas exactly
        {255, 128, 0x000000, 0x808080}, // white over black at 128
        {10, 77, 0xF0F0F0, 0xAAAAAA},   // (10 x 77 + 240 x 178 + 255) >> 8 = 170
    };
    for (const TCase& c : cases) {
        auto png = PngOf({6, 8, 1, 1, {{c.s, c.s, c.s, c.a}}});
        auto canvas = Canvas(1, 1, c.below);
        png->Draw(canvas->Canvas(), TRect{0, 0, 1, 1});
        EXPECT_EQ(At(*canvas, 0, 0), c.expected) << int(c.s) << " " << int(c.a);
    }
}

TEST(PngDraw, OpaqueAndKeyStretchWhileAlphaKeepsItsSize) {
    // 2 x 1: red, blue; as RGB, as RGB keyed on blue, as RGBA.
    auto opaque = PngOf({2, 8, 2, 1, {{255, 0, 0, 0, 0, 255}}});
    // The key is three 16-bit samples, high byte first, even in an 8-bit image: 0, 0 and 255 name
    // blue.
    auto keyed = PngOf({2, 8, 2, 1, {{255, 0, 0, 0, 0, 255}}, {}, {0, 0, 0, 0, 0, 255}});
    auto alpha = PngOf({6, 8, 2, 1, {{255, 0, 0, 255, 0, 0, 255, 255}}});
    EXPECT_EQ(opaque->GetTransparencyMode(), ptmNone);
    EXPECT_EQ(keyed->GetTransparencyMode(), ptmBit);
    EXPECT_EQ(alpha->GetTransparencyMode(), ptmPartial);
    // The right and bottom edges are exclusive, so this is 4 x 2 pixels: twice the image in both
    // directions.
    const TRect rect{1, 1, 5, 3};

    auto a = Canvas(6, 4, 0x00FF00);
    opaque->Draw(a->Canvas(), rect);
    // Stretched, red covers columns 1 and 2 and blue columns 3 and 4. Column 5 and row 0 lie
    // outside and stay green.
    EXPECT_EQ(At(*a, 1, 1), 0xFF0000u);
    EXPECT_EQ(At(*a, 2, 2), 0xFF0000u);
    EXPECT_EQ(At(*a, 4, 2), 0x0000FFu);
    EXPECT_EQ(At(*a, 5, 2), 0x00FF00u);
    EXPECT_EQ(At(*a, 0, 0), 0x00FF00u);

    auto b = Canvas(6, 4, 0x00FF00);
    keyed->Draw(b->Canvas(), rect);
    EXPECT_EQ(At(*b, 2, 2), 0xFF0000u);
    EXPECT_EQ(At(*b, 3, 1), 0x00FF00u); // blue is the key
    EXPECT_EQ(At(*b, 4, 2), 0x00FF00u);

    auto c = Canvas(6, 4, 0x00FF00);
    alpha->Draw(c->Canvas(), rect);
    // The alpha image fills just (1, 1) and (2, 1), its own 2 x 1 size from the top left corner;
    // the rest of the rectangle stays green.
    EXPECT_EQ(At(*c, 1, 1), 0xFF0000u);
    EXPECT_EQ(At(*c, 2, 1), 0x0000FFu);
    EXPECT_EQ(At(*c, 3, 1), 0x00FF00u);
    EXPECT_EQ(At(*c, 1, 2), 0x00FF00u);
}

// Rows of every width up to 17 and a wide one, drawn at their own size with
// the processor's byte shuffle and without: every pixel as stored, whatever
// the tail after the groups of four.
TEST(PngDraw, AnOpaqueImageDrawsEachStoredPixel) {
    std::vector<uint32_t> widths{1001};
    for (uint32_t w = 1; w <= 17; ++w)
        widths.push_back(w);
    for (const bool shuffle : {true, false})
        for (const uint32_t width : widths) {
            SCOPED_TRACE(testing::Message() << "shuffle " << shuffle << " width " << width);
            // Made before the image is loaded and drawn, since both steps can depend on the
            // choice.
            const TPngShuffleSwitch use(shuffle);
            const TRawImage raw = NoiseImage(2, 8, width, 2, 5);
            auto png = PngOf({2, 8, width, 2, raw.rows});
            auto bitmap = Canvas(int(width), 2, 0x00FF00);
            png->Draw(bitmap->Canvas(), TRect{0, 0, int(width), 2});
            for (uint32_t y = 0; y < 2; ++y)
                for (uint32_t x = 0; x < width; ++x) {
                    const TRgba p = PixelAt(*png, x, y);
                    // Compares all 32 bits, so the top byte must be 0xFF as well, which At would
                    // not show.
                    ASSERT_EQ(bitmap->Surface().Pixel(int(x), int(y)),
                              0xFF000000u | uint32_t(p.r) << 16 | uint32_t(p.g) << 8 | p.b)
                        << x << ", " << y;
                }
        }
}

// Every opaque format, plain and interlaced, drawn at its own size over a
// mark: each pixel becomes the stored colour, none keeps what lay beneath
// (a picture loaded without a fill beneath relies on it).
TEST(PngDraw, AnOpaqueImageOfEveryFormatWritesEveryPixel) {
    constexpr uint32_t kMark = 0x123456;
    // The colour types 4 and 6 are left out because they carry an alpha channel.
    const TFormat formats[] = {{0, 1},  {0, 2}, {0, 4}, {0, 8}, {0, 16}, {2, 8},
                               {2, 16}, {3, 1}, {3, 2}, {3, 4}, {3, 8}};
    for (const TFormat f : formats)
        for (const bool interlace : {false, true})
            for (const uint32_t width : {1u, 5u, 13u}) {
                SCOPED_TRACE(testing::Message()
                             << "type " << f.colorType << " depth " << f.bitDepth << " interlace "
                             << interlace << " width " << width);
                TEncodeOptions options;
                options.interlace = interlace;
                TPNGObject png;
                Load(png, EncodeWithLibpng(NoiseImage(f.colorType, f.bitDepth, width, 3, width),
                                           options));
                // A format taken for transparent would be drawn by another rule, and the loop
                // below would not test what it is meant to.
                ASSERT_EQ(png.GetTransparencyMode(), ptmNone);
                auto bitmap = Canvas(int(width), 3, kMark);
                png.Draw(bitmap->Canvas(), TRect{0, 0, int(width), 3});
                for (uint32_t y = 0; y < 3; ++y)
                    for (uint32_t x = 0; x < width; ++x) {
                        const TRgba p = PixelAt(png, x, y);
                        ASSERT_EQ(bitmap->Surface().Pixel(int(x), int(y)),
                                  0xFF000000u | uint32_t(p.r) << 16 | uint32_t(p.g) << 8 | p.b)
                            << x << ", " << y;
                    }
            }
}

TEST(PngDraw, ClipsToTheSurface) {
    auto alpha =
        PngOf({6, 8, 2, 2, {{255, 0, 0, 255, 255, 0, 0, 255}, {255, 0, 0, 255, 255, 0, 0, 255}}});
    auto opaque = PngOf({2, 8, 2, 2, {{255, 0, 0, 255, 0, 0}, {255, 0, 0, 255, 0, 0}}});
    for (TPNGObject* png : {alpha.get(), opaque.get()}) {
        auto canvas = Canvas(2, 2, 0);
        // The image is moved one pixel left and one down on a 2 x 2 canvas, so just its top right
        // pixel lands, at (0, 1). Both kinds are drawn, as they follow different rules for the
        // size.
        png->Draw(canvas->Canvas(), TRect{-1, 1, 1, 3});
        EXPECT_EQ(At(*canvas, 0, 1), 0xFF0000u);
        EXPECT_EQ(At(*canvas, 0, 0), 0u);
        EXPECT_EQ(At(*canvas, 1, 1), 0u);
    }
}

TEST(PngDraw, PaletteKeysOnOneZeroEntryAndBlendsOtherwise) {
    const Bytes palette = {0, 0, 0, 255, 0, 0, 0, 0, 255};
    const std::vector<Bytes> rows = {{0, 1, 2}};
    // The entries are black, red and blue. The tRNS data stops after red, so blue is opaque and
    // red, at 0, is the one entry below 255: a colour key will do.
    auto one = PngOf({3, 8, 3, 1, rows, palette, {255, 0}});
    // Blue at 128 is neither shown nor hidden, which a key cannot express, so the image has to
    // blend.
    auto two = PngOf({3, 8, 3, 1, rows, palette, {255, 0, 128}});
    EXPECT_EQ(one->GetTransparencyMode(), ptmBit);
    EXPECT_EQ(one->GetTransparentColor(), Rgb(255, 0, 0));
    EXPECT_EQ(two->GetTransparencyMode(), ptmPartial);

    auto a = Canvas(3, 1, 0xFFFFFF);
    one->Draw(a->Canvas(), TRect{0, 0, 3, 1});
    EXPECT_EQ(At(*a, 0, 0), 0x000000u);
    EXPECT_EQ(At(*a, 1, 0), 0xFFFFFFu);
    EXPECT_EQ(At(*a, 2, 0), 0x0000FFu);

    auto b = Canvas(3, 1, 0xFFFFFF);
    two->Draw(b->Canvas(), TRect{0, 0, 3, 1});
    EXPECT_EQ(At(*b, 0, 0), 0x000000u);
    EXPECT_EQ(At(*b, 1, 0), 0xFFFFFFu);
    EXPECT_EQ(At(*b, 2, 0), 0x7F7FFFu); // (255 x 128 + 255 x 127 + 255) >> 8 = 255, 0 -> 127
}

TEST(PngDraw, OneHalfTransparentEntryBlendsInsteadOfKeyingBlack) {
    // Entry 1 at 128 is the only entry below 255: no entry is 0, so there is
    // no colour key, and the black pixels of entry 0 stay black.
    auto png = PngOf({3, 8, 2, 1, {{0, 1}}, {0, 0, 0, 255, 255, 255}, {255, 128}});
    EXPECT_EQ(png->GetTransparencyMode(), ptmPartial);
    auto canvas = Canvas(2, 1, 0x0000FF);
    png->Draw(canvas->Canvas(), TRect{0, 0, 2, 1});
    EXPECT_EQ(At(*canvas, 0, 0), 0x000000u);
    // Red and green: (255 x 128 + 0 x 127 + 255) >> 8 = 128. Blue is 255 both above and below and
    // stays 255.
    EXPECT_EQ(At(*canvas, 1, 0), 0x8080FFu); // white at 128 over blue
}

TEST(PngDraw, OneBitPaletteDrawsOnlyItsPixels) {
    // 10 pixels of entry 1 (1 bit, two bytes a row, the rest of the row's
    // bits set as well) over a wider canvas.
    auto png = PngOf({3, 1, 10, 1, {{0xFF, 0xFF}}, {0, 0, 0, 255, 0, 0}, {255, 200}});
    auto canvas = Canvas(16, 1, 0x000000);
    // The rectangle is 16 wide, but an image that blends keeps its width of 10. The six spare bits
    // of the second byte are set, so reading on past the width would paint red there.
    png->Draw(canvas->Canvas(), TRect{0, 0, 16, 1});
    // Entry 1 has alpha 200, and over black its red becomes (255 x 200 + 255) >> 8 = 200 = 0xC8.
    for (int x = 0; x < 16; ++x)
        EXPECT_EQ(At(*canvas, x, 0), x < 10 ? 0xC80000u : 0u) << x;
}

TEST(PngDraw, KeysNameTheSamplesAsStored) {
    struct TCase {
        const char* name;
        TSpec spec;
        TColor key;
    };
    // In each case the first pixel holds the key and the second does not. For grey 2 the byte 0x90
    // starts with the bits 10 and 01, levels 2 and 1, and the key is level 2: 2 x 255 / 3 = 170.
    const TCase cases[] = {
        // 16-bit grey: the key 0x80FF names the samples whose high byte is 0x80.
        {"grey 16", {0, 16, 2, 1, {{0x80, 0xFF, 0x40, 0}}, {}, {0x80, 0xFF}}, Rgb(128, 128, 128)},
        // 2-bit grey: level 2 of 3 is 170.
        {"grey 2", {0, 2, 2, 1, {{0x90}}, {}, {0, 2}}, Rgb(170, 170, 170)},
        // 16-bit RGB: high bytes.
        {"rgb 16",
         {2, 16, 2, 1, {{1, 9, 2, 9, 3, 9, 0, 0, 0, 0, 0, 0}}, {}, {1, 9, 2, 9, 3, 9}},
         Rgb(1, 2, 3)},
        // 8-bit RGB under a gamma: the key passes the gamma as the pixels do.
        {"rgb gamma",
         {2, 8, 2, 1, {{100, 100, 100, 0, 0, 0}}, {}, {0, 100, 0, 100, 0, 100}, 100000},
         Rgb(GammaTable(100000)[100], GammaTable(100000)[100], GammaTable(100000)[100])},
    };
    for (const TCase& c : cases) {
        auto png = PngOf(c.spec);
        EXPECT_EQ(png->GetTransparentColor(), c.key) << c.name;
        auto canvas = Canvas(2, 1, 0x00FF00);
        png->Draw(canvas->Canvas(), TRect{0, 0, 2, 1});
        // The keyed pixel leaves the canvas green. The second must cover it, or an image that drew
        // nothing would pass.
        EXPECT_EQ(At(*canvas, 0, 0), 0x00FF00u) << c.name;
        EXPECT_NE(At(*canvas, 1, 0), 0x00FF00u) << c.name;
    }
}

TEST(PngDraw, SetTransparentColorReadsBackInTheImagesScale) {
    // The colour handed in is one as shown, after the gamma. It must be found again among the
    // stored values and read back unchanged.
    const uint8_t g100 = GammaTable(100000)[100];
    struct TCase {
        TSpec spec;
        TColor set, read;
    };
    // Two bits have the levels 0, 85, 170 and 255. A request for 85 is met exactly; 160 lies 10
    // from 170 and 75 from 85, so it reads back as 170.
    const TCase cases[] = {
        {{0, 16, 1, 1, {{0, 0}}}, Rgb(200, 200, 200), Rgb(200, 200, 200)},
        {{0, 2, 1, 1, {{0}}}, Rgb(85, 85, 85), Rgb(85, 85, 85)},
        {{0, 2, 1, 1, {{0}}}, Rgb(160, 160, 160), Rgb(170, 170, 170)}, // the nearest level
        {{0, 8, 1, 1, {{0}}, {}, {}, 100000}, Rgb(g100, g100, g100), Rgb(g100, g100, g100)},
        {{2, 16, 1, 1, {{0, 0, 0, 0, 0, 0}}}, Rgb(10, 20, 30), Rgb(10, 20, 30)},
    };
    for (const TCase& c : cases) {
        auto png = PngOf(c.spec);
        png->SetTransparentColor(c.set);
        EXPECT_EQ(png->GetTransparencyMode(), ptmBit);
        EXPECT_EQ(png->GetTransparentColor(), c.read) << c.spec.colorType << "/" << c.spec.bitDepth;
    }
}

TEST(PngDraw, SetTransparentColorOnAPalette) {
    const Bytes palette = {0, 0, 0, 255, 0, 0, 0, 255, 0};
    // Made without tRNS, so the transparency seen below comes from SetTransparentColor alone.
    auto png = PngOf({3, 8, 3, 1, {{0, 1, 2}}, palette});
    png->SetTransparentColor(Rgb(0, 255, 0));
    EXPECT_EQ(png->GetTransparencyMode(), ptmBit);
    EXPECT_EQ(png->GetTransparentColor(), Rgb(0, 255, 0));
    // A colour the palette lacks makes entry 0 transparent.
    png->SetTransparentColor(Rgb(1, 2, 3));
    // Entry 0 is black, which is what the getter reports in place of the colour asked for. The
    // earlier choice, green, must no longer be the key.
    EXPECT_EQ(png->GetTransparentColor(), Rgb(0, 0, 0));
    auto rgba = PngOf({6, 8, 1, 1, {{0, 0, 0, 0}}});
    // An image with an alpha channel cannot take a colour key as well, so the call throws.
    EXPECT_THROW(rgba->SetTransparentColor(clWhite), EPNGCannotChangeTransparent);
}

TEST(PngPixels, ReadTheStoredColour) {
    auto big = PngOf([] {
        TSpec s{2, 8, 400, 400};
        s.rows.assign(400, Bytes(1200, 0));
        // Pixel 300 starts at byte 300 x 3 = 900. The position is past 255, so a coordinate cut to
        // eight bits would read another pixel.
        s.rows[10][900] = 7, s.rows[10][901] = 8, s.rows[10][902] = 9;
        return s;
    }());
    EXPECT_EQ(big->GetPixels(300, 10), Rgb(7, 8, 9));
    // Column 400 is the first past the right edge. Reading outside the image, there or at a
    // negative x, gives black and no exception.
    EXPECT_EQ(big->GetPixels(400, 0), clBlack);
    EXPECT_EQ(big->GetPixels(-1, 0), clBlack);

    // Palette under a gamma: the colour table's colour, gamma applied once.
    const auto gamma = GammaTable(100000);
    auto palette = PngOf({3, 8, 1, 1, {{0}}, {100, 50, 10}, {}, 100000});
    // A gamma applied both at loading and at reading would give gamma[gamma[100]] instead.
    EXPECT_EQ(palette->GetPixels(0, 0), Rgb(gamma[100], gamma[50], gamma[10]));
    // Grey of 1, 2, 4, 8 and 16 bits.
    struct TGrey {
        int depth;
        Bytes row;
        uint8_t level;
    };
    // Samples start at the top bits and are scaled to 255: at 4 bits 0x50 holds 5, and 5 x 17 =
    // 85. At 16 bits the high byte is the level and the 9 is dropped.
    const TGrey greys[] = {
        {1, {0x80}, 255}, {2, {0x80}, 170}, {4, {0x50}, 85}, {8, {77}, 77}, {16, {200, 9}, 200}};
    for (const TGrey& g : greys) {
        auto png = PngOf({0, g.depth, 1, 1, {g.row}});
        EXPECT_EQ(png->GetPixels(0, 0), Rgb(g.level, g.level, g.level)) << g.depth;
    }
}

TEST(PngPixels, WriteTheNearestStoredValue) {
    auto grey2 = PngOf({0, 2, 2, 1, {{0}}});
    // Both pixels share one byte, so the write must replace two bits and keep the others, which
    // the read of pixel 0 below checks. 160 is stored as level 2, that is 170.
    grey2->SetPixels(1, 0, Rgb(160, 160, 160));
    EXPECT_EQ(grey2->GetPixels(1, 0), Rgb(170, 170, 170));
    EXPECT_EQ(grey2->GetPixels(0, 0), Rgb(0, 0, 0));
    auto rgb = PngOf({2, 8, 1, 1, {{0, 0, 0}}});
    rgb->SetPixels(0, 0, Rgb(1, 2, 3));
    EXPECT_EQ(rgb->GetPixels(0, 0), Rgb(1, 2, 3));
    rgb->SetPixels(1, 0, Rgb(9, 9, 9)); // outside: nothing
}

TEST(PngAlpha, CreateAlphaWidensPackedGrey) {
    for (int depth : {1, 2, 4}) {
        // Nine pixels take 2, 3 or 5 bytes at 1, 2 and 4 bits. The rows are long enough for the
        // largest depth, and an odd width leaves the last byte partly used.
        auto png = PngOf({0, depth, 9, 2, {{0xA5, 0x5A, 0xFF, 0, 0}, {0x3C, 0xC3, 0, 0, 0}}});
        // Read before the call, since CreateAlpha replaces the packed samples by 8-bit ones.
        std::vector<TColor> before;
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 9; ++x)
                before.push_back(png->GetPixels(x, y));
        png->CreateAlpha();
        EXPECT_EQ(png->GetHeader()->ColorType, 4);
        EXPECT_EQ(png->GetHeader()->BitDepth, 8);
        for (int y = 0; y < 2; ++y) {
            ASSERT_NE(png->GetAlphaScanline(y), nullptr);
            for (int x = 0; x < 9; ++x) {
                EXPECT_EQ(png->GetPixels(x, y), before[size_t(y * 9 + x)]) << depth;
                EXPECT_EQ(png->GetAlphaScanline(y)[x], 255);
            }
        }
        auto canvas = Canvas(9, 2, 0x123456);
        png->Draw(canvas->Canvas(), TRect{0, 0, 9, 2});
        // Pixel (8, 1) is number 1 x 9 + 8 = 17, the last one. Its alpha is 255, so nothing of the
        // canvas's mark may show through.
        EXPECT_EQ(TColor(PixelToColor(canvas->Surface().Pixel(8, 1))), before[17]);
    }
}

TEST(PngAlpha, CreateAlphaOnRgbAndPalette) {
    auto rgb = PngOf({2, 8, 1, 1, {{1, 2, 3}}});
    rgb->CreateAlpha();
    EXPECT_EQ(rgb->GetHeader()->ColorType, 6);
    EXPECT_EQ(rgb->GetPixels(0, 0), Rgb(1, 2, 3));
    EXPECT_EQ(rgb->GetAlphaScanline(0)[0], 255);
    // At 4 bits the byte 0x10 holds index 1, followed by padding.
    auto palette = PngOf({3, 4, 1, 1, {{0x10}}, {1, 1, 1, 2, 2, 2}});
    palette->CreateAlpha();
    EXPECT_EQ(palette->GetTransparencyMode(), ptmPartial);
    // Rows of a palette image must still be served from the header's own storage after the call.
    EXPECT_EQ(palette->GetScanline(0), palette->GetHeader()->ImageRow(0));
}

// Pixel k of a width x height image whose alphas run through 0..255 in
// turn: samples as PNG lays them out (16-bit: the byte twice), the palette
// of 256 entries with alpha i for entry i.
TSpec EveryAlpha(int colorType, int bitDepth, uint32_t width) {
    // The division rounds 256 / width up, and one row is added: width 37 gives 7 + 1 = 8 rows. The
    // full width thus still shows every alpha when the last row is missing.
    const uint32_t height = (255 + width) / width + 1;
    const int samples = colorType == 6 ? 4 : colorType == 4 ? 2 : colorType == 2 ? 3 : 1;
    TSpec spec{colorType, bitDepth, width, height};
    for (uint32_t y = 0; y < height; ++y) {
        Bytes row;
        // Collects the indexes of the byte being filled; it is pushed when full or at the row's
        // end, then cleared.
        uint8_t packed = 0;
        for (uint32_t x = 0; x < width; ++x) {
            const uint32_t k = y * width + x;
            if (colorType == 3) {
                const unsigned index = k % (1u << bitDepth);
                // Shifts the earlier indexes up, so the leftmost pixel ends in the highest bits,
                // as PNG wants it.
                packed = uint8_t(packed << bitDepth | index);
                if ((x + 1) % (8u / unsigned(bitDepth)) == 0 || x + 1 == width) {
                    // The bits in use. At 4 bits and width 5 the last pixel, x = 4, starts a new
                    // byte: (4 % 2 + 1) x 4 = 4, so its index is shifted up by 4 and the low half
                    // is padding.
                    const unsigned filled =
                        (x % (8u / unsigned(bitDepth)) + 1) * unsigned(bitDepth);
                    row.push_back(uint8_t(packed << (8 - filled)));
                    packed = 0;
                }
                continue;
            }
            for (int c = 0; c < samples; ++c) {
                const bool alpha = (colorType == 6 && c == 3) || (colorType == 4 && c == 1);
                // The alpha counts up with k, while the colours step by 37 and differ by 101
                // between channels: pixel 0 of an RGB image is 11, 112, 213. Mixed-up channels or
                // neighbours therefore give other values.
                const auto v = uint8_t(alpha ? k % 256 : (k * 37 + unsigned(c) * 101 + 11) % 256);
                row.push_back(v);
                // The low byte differs from the high one, so taking the wrong byte of a sample
                // shows in the result.
                if (bitDepth == 16) row.push_back(uint8_t(v ^ 0x5A));
            }
        }
        spec.rows.push_back(row);
    }
    if (colorType == 3) {
        for (unsigned i = 0; i < (1u << bitDepth); ++i) {
            spec.palette.insert(spec.palette.end(),
                                {uint8_t(i * 7), uint8_t(255 - i), uint8_t(i * 13)});
            // At 4 bits i x 17 spreads the entries from 0 to 255; at 1 bit it gives the alphas 0
            // and 17.
            spec.trns.push_back(uint8_t(bitDepth == 8 ? i : i * 17));
        }
    }
    // Keys the image on its own first pixel, so at least that one has to show the colour beneath.
    if (colorType == 2) spec.trns = {0, spec.rows[0][0], 0, spec.rows[0][1], 0, spec.rows[0][2]};
    return spec;
}

// Over a solid colour the image gives, byte for byte, what filling with the
// colour and drawing at (0, 0) gives, on memory holding other bytes: every
// alpha, odd widths, each kind of transparency, surfaces larger and smaller.
TEST(PngDraw, OverAColourEqualsFillingThenDrawing) {
    struct TFormat {
        int colorType, bitDepth;
    };
    const TFormat formats[] = {{6, 8}, {6, 16}, {4, 8}, {4, 16}, {3, 8},
                               {3, 4}, {3, 1},  {2, 8}, {0, 8}};
    for (const TFormat& f : formats)
        for (const uint32_t width : {1u, 5u, 7u, 13u, 37u}) {
            const TSpec spec = EveryAlpha(f.colorType, f.bitDepth, width);
            auto png = PngOf(spec);
            const int w = int(width), h = int(spec.height);
            // The second colour has three different channels, so an exchange of red and blue would
            // be noticed; white would hide it.
            for (const TColor color : {clWhite, Rgb(0x33, 0x66, 0x99)})
                for (const TSize size :
                     {TSize{w, h}, TSize{w + 3, h + 2}, TSize{(w + 1) / 2, h - 1}}) {
                    SCOPED_TRACE(testing::Message() << f.colorType << "/" << f.bitDepth << " width "
                                                    << width << " surface " << size.cx << "x"
                                                    << size.cy << " colour " << color);
                    TBitmap filled;
                    // No fill follows, so the brush must have its colour before SetSize makes the
                    // area that is to take it.
                    filled.Canvas().Brush().SetColor(color);
                    filled.SetSize(size.cx, size.cy);
                    // The rectangle keeps the image's size on smaller surfaces too, so the drawing
                    // is clipped there and not shrunk.
                    png->Draw(filled.Canvas(), TRect{0, 0, w, h});
                    TSurface over;
                    // The surface starts with a pattern unlike either colour, so a pixel that
                    // DrawOverColor leaves unwritten differs from the filled bitmap, also beyond
                    // the image's edges.
                    over.SetSize(size.cx, size.cy, 0x5AA55AA5u);
                    png->DrawOverColor(over, color);
                    ASSERT_EQ(over.Width(), size.cx);
                    for (int y = 0; y < size.cy; ++y)
                        for (int x = 0; x < size.cx; ++x)
                            ASSERT_EQ(over.Pixel(x, y), filled.Surface().Pixel(x, y))
                                << x << "," << y;
                }
        }
}

TEST(PngConvert, ToAndFromABitmap) {
    auto keyed = PngOf({2, 8, 2, 1, {{255, 0, 0, 0, 0, 255}}, {}, {0, 0, 0, 0, 0, 255}});
    TBitmap bitmap;
    bitmap.Assign(keyed.get());
    EXPECT_EQ(bitmap.Width(), 2);
    EXPECT_EQ(At(bitmap, 0, 0), 0xFF0000u);
    // The keyed pixel is copied with its stored blue; its transparency travels apart from it, as
    // the bitmap's transparent colour.
    EXPECT_EQ(At(bitmap, 1, 0), 0x0000FFu);
    EXPECT_TRUE(bitmap.Transparent());
    EXPECT_EQ(bitmap.TransparentColor(), Rgb(0, 0, 255));

    TPNGObject back;
    back.Assign(&bitmap);
    EXPECT_EQ(back.GetHeader()->ColorType, 2);
    EXPECT_EQ(back.GetPixels(0, 0), Rgb(255, 0, 0));
    // The key must survive the way back as well, so Assign has to read the bitmap's transparency
    // besides its pixels.
    EXPECT_EQ(back.GetTransparencyMode(), ptmBit);
    EXPECT_EQ(back.GetTransparentColor(), Rgb(0, 0, 255));

    TBitmap small;
    small.SetSize(3, 1);
    // The bitmap's pixel format decides the PNG's: 4 bits a pixel become a palette image of depth
    // 4, where the bitmap above became RGB.
    small.SetPixelFormat(TPixelFormat::pf4bit);
    TPNGObject indexed;
    indexed.Assign(&small);
    EXPECT_EQ(indexed.GetHeader()->ColorType, 3);
    EXPECT_EQ(indexed.GetHeader()->BitDepth, 4);
}

} // namespace
} // namespace pngtest
