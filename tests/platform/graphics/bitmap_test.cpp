/*
 * Drives TBitmap through streams, resizing, drawing, named resources and palettes, then compares
 * the pixels it leaves behind. Sample makes a picture, Save turns it into file bytes,
 * LoadBitmapBytes reads such bytes back, and BitmapPixels flattens a surface for comparison.
 * Pixels are 32-bit words with alpha on top, then red, green and blue; colour table entries keep
 * that order with a zero top byte.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/bitmap_bytes.h"
#include "platform/graphics/dib.h"
#include "platform/graphics/resources.h"
#include "platform/rtl/streams.h"

namespace {

using testsupport::LoadBitmapBytes;

AnsiString Save(const TBitmap& bitmap) {
    TMemoryStream stream;
    bitmap.SaveToStream(stream);
    stream.SetPosition(0);
    return ReadStreamRest(stream);
}

// Relies on the rows lying one after another without padding, so width times height words from
// Bits cover the surface.
std::vector<uint32_t> BitmapPixels(const TBitmap& b) {
    const TSurface& s = b.Surface();
    return std::vector<uint32_t>(s.Bits(), s.Bits() + s.Width() * s.Height());
}

// A 5 x 3 picture in colours its format holds exactly: those of the
// standard tables, and channels of 0 or 255 for 16 bits.
std::unique_ptr<TBitmap> Sample(TPixelFormat format) {
    static const uint32_t colours[] = {0xFF000000, 0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF};
    static const uint32_t rich[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00, 0xFF808080};
    auto bitmap = std::make_unique<TBitmap>();
    TBitmap& b = *bitmap;
    b.SetSize(5, 3);
    b.SetPixelFormat(format);
    // One-bit pictures alternate black and white like a chessboard; the others start each row two
    // colours further on, so row 1 begins at blue.
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 5; ++x)
            b.ScanLine(y)[x] =
                format == TPixelFormat::pf1bit ? colours[(x + y) % 4] : rich[(x + 2 * y) % 5];
    // Grey cannot pass through a 5-bit channel: 0x80 keeps 16 of 31, which scales back to about
    // 132 instead of 128. Cyan takes its place.
    if (format == TPixelFormat::pf15bit || format == TPixelFormat::pf16bit)
        for (int32_t y = 0; y < 3; ++y)
            for (int32_t x = 0; x < 5; ++x)
                if (b.ScanLine(y)[x] == 0xFF808080) b.ScanLine(y)[x] = 0xFF00FFFF;
    return bitmap;
}

TEST(Bitmap, BmpFilesRoundTripAtEachPixelFormat) {
    struct TCase {
        TPixelFormat Format;
        uint16_t Bits;
    };
    for (const TCase c : {TCase{TPixelFormat::pf1bit, 1}, TCase{TPixelFormat::pf4bit, 4},
                          TCase{TPixelFormat::pf8bit, 8}, TCase{TPixelFormat::pf15bit, 16},
                          TCase{TPixelFormat::pf16bit, 16}, TCase{TPixelFormat::pf24bit, 24},
                          TCase{TPixelFormat::pf32bit, 32}}) {
        const auto original = Sample(c.Format);
        const AnsiString file = Save(*original);
        uint16_t bits = 0;
        // The bit count sits 14 bytes into the info header, after the 14-byte file header. Both
        // the 15- and 16-bit formats store 16 there, so only the PixelFormat check below tells
        // them apart.
        std::memcpy(&bits, file.data() + 28, 2);
        EXPECT_EQ(bits, c.Bits);
        TBitmap loaded;
        LoadBitmapBytes(loaded, file);
        EXPECT_EQ(loaded.PixelFormat(), c.Format) << c.Bits;
        EXPECT_EQ(BitmapPixels(loaded), BitmapPixels(*original)) << c.Bits;
        EXPECT_EQ(Save(loaded), file) << "written again byte for byte, " << c.Bits;
    }
}

TEST(Bitmap, ASizeChangeKeepsThePixelsAndFillsWithTheBrush) {
    TBitmap b;
    b.Canvas().Brush().SetColor(clRed);
    b.SetSize(2, 1);
    b.ScanLine(0)[0] = 0xFF123456;
    b.Canvas().Brush().SetColor(clBlue);
    // Only the added row takes the new blue brush; pixel (1, 0) keeps the red it got at the first
    // sizing.
    b.SetHeight(2);
    EXPECT_EQ(b.Surface().Pixel(0, 0), 0xFF123456u);
    EXPECT_EQ(b.Surface().Pixel(1, 0), 0xFFFF0000u);
    EXPECT_EQ(b.Surface().Pixel(0, 1), 0xFF0000FFu);
    // Its canvas draws on the new memory.
    b.Canvas().FillRect(Rect(0, 0, 2, 2));
    EXPECT_EQ(b.Surface().Pixel(0, 0), 0xFF0000FFu);
}

TEST(Bitmap, DrawsStretchedAndLeavesTheTransparentColourOut) {
    TBitmap source;
    source.SetSize(2, 1);
    source.ScanLine(0)[0] = 0xFFFF0000;
    source.ScanLine(0)[1] = 0xFF00FF00;
    TBitmap dest;
    dest.Canvas().Brush().SetColor(clWhite);
    dest.SetSize(4, 1);
    dest.Canvas().StretchDraw(Rect(0, 0, 4, 1), &source);
    EXPECT_EQ(BitmapPixels(dest),
              (std::vector<uint32_t>{0xFFFF0000, 0xFFFF0000, 0xFF00FF00, 0xFF00FF00}));
    dest.Canvas().FillRect(Rect(0, 0, 4, 1));
    source.SetTransparent(true);
    source.SetTransparentColor(clRed);
    // Red lands on column 1 and is skipped, green on column 2; the rest keeps the white of the
    // refill.
    dest.Canvas().Draw(1, 0, &source);
    EXPECT_EQ(BitmapPixels(dest),
              (std::vector<uint32_t>{0xFFFFFFFF, 0xFFFFFFFF, 0xFF00FF00, 0xFFFFFFFF}));
}

TEST(Bitmap, LoadsANamedResource) {
    // Static so that the bytes outlive the test, since RegisterResource receives a bare pointer
    // and a length.
    static AnsiString file = Save(*Sample(TPixelFormat::pf24bit));
    RegisterResource("LOGO", reinterpret_cast<const uint8_t*>(file.data()), file.size());
    TBitmap b;
    b.LoadFromResourceName("logo");
    EXPECT_EQ(b.Width(), 5);
    EXPECT_THROW(b.LoadFromResourceName("nothing"), EResNotFound);
}

} // namespace

namespace {

TEST(Bitmap, PalettesCarryTheColourTable) {
    LOGPALETTE logical;
    logical.palNumEntries = 3;
    logical.palPalEntry[1] = PALETTEENTRY{0xFF, 0, 0, 0};
    logical.palPalEntry[2] = PALETTEENTRY{0, 0, 0xFF, 0};
    HPALETTE palette = CreatePalette(&logical);
    ASSERT_NE(palette, nullptr);
    TBitmap b;
    b.SetSize(2, 1);
    b.SetPalette(palette);
    // The bitmap has to go on working after the caller deletes the palette it was given.
    EXPECT_TRUE(DeleteObject(palette));
    EXPECT_EQ(b.PixelFormat(), TPixelFormat::pf4bit);
    b.ScanLine(0)[0] = 0xFF0000FF;
    b.ScanLine(0)[1] = 0xFFFF0000;
    TBitmap read;
    TMemoryStream stream;
    b.SaveToStream(stream);
    stream.SetPosition(0);
    read.LoadFromStream(stream);
    EXPECT_EQ(read.Surface().ColorTable(), (std::vector<uint32_t>{0, 0xFF0000, 0x0000FF}));
    PALETTEENTRY entries[4];
    // Four entries are asked for from index 1 of 3, so two are copied; below, a count of 0 without
    // a buffer asks for the number of entries.
    EXPECT_EQ(GetPaletteEntries(read.Palette(), 1, 4, entries), 2u);
    EXPECT_EQ(entries[0].peRed, 0xFF);
    EXPECT_EQ(entries[1].peBlue, 0xFF);
    EXPECT_EQ(GetPaletteEntries(read.Palette(), 0, 0, nullptr), 3u);
    read.SetPixelFormat(TPixelFormat::pf24bit);
    EXPECT_EQ(read.Palette(), nullptr);
    LOGPALETTE empty;
    empty.palNumEntries = 0;
    EXPECT_EQ(CreatePalette(&empty), nullptr);
}

} // namespace
