#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <vector>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/bitmap_bytes.h"
#include "platform/rtl/streams.h"

namespace {

using testsupport::LoadBitmapBytes;

// A BMP file with a 40-byte header, built field by field.
struct TBmpFile {
    int32_t Width = 0;
    int32_t Height = 0;
    uint16_t Bits = 8;
    uint32_t Compression = 0;
    std::vector<uint32_t> Table;
    std::vector<uint8_t> Pixels;

    AnsiString Bytes() const {
        AnsiString out(54, '\0');
        auto put32 = [&](size_t at, uint32_t v) { std::memcpy(out.data() + at, &v, 4); };
        out[0] = 'B';
        out[1] = 'M';
        put32(10, static_cast<uint32_t>(54 + Table.size() * 4));
        put32(14, 40);
        put32(18, static_cast<uint32_t>(Width));
        put32(22, static_cast<uint32_t>(Height));
        out[26] = 1;
        out[28] = static_cast<char>(Bits);
        put32(30, Compression);
        put32(46, static_cast<uint32_t>(Table.size()));
        for (uint32_t c : Table)
            out.append(reinterpret_cast<const char*>(&c), 4);
        out.append(Pixels.begin(), Pixels.end());
        put32(2, static_cast<uint32_t>(out.size()));
        return out;
    }
};

constexpr uint32_t R = 0xFFFF0000, G = 0xFF00FF00, K = 0xFF000000;

std::vector<uint32_t> BitmapRow(const TBitmap& b, int32_t y) {
    return std::vector<uint32_t>(b.Surface().ScanLine(y), b.Surface().ScanLine(y) + b.Width());
}

TEST(BmpReader, DecodesRleRunsAbsoluteRunsAndDeltas) {
    TBmpFile f{5, 2, 8, 1, {0x000000, 0xFF0000, 0x00FF00}, {}};
    // Bottom row: two red, then an absolute run of green, red, red (padded
    // to a word); end of line; top row: a delta of 1 right, then one green;
    // end of picture.
    f.Pixels = {2, 1, 0, 3, 2, 1, 1, 0, 0, 0, 0, 2, 1, 0, 1, 2, 0, 1};
    TBitmap b;
    LoadBitmapBytes(b, f.Bytes());
    EXPECT_EQ(b.PixelFormat(), TPixelFormat::pf8bit);
    EXPECT_EQ(BitmapRow(b, 1), (std::vector<uint32_t>{R, R, G, R, R}));
    EXPECT_EQ(BitmapRow(b, 0), (std::vector<uint32_t>{K, G, K, K, K}));

    TBmpFile f4{5, 1, 4, 2, {0x000000, 0xFF0000, 0x00FF00}, {5, 0x12, 0, 1}};
    LoadBitmapBytes(b, f4.Bytes());
    EXPECT_EQ(BitmapRow(b, 0), (std::vector<uint32_t>{R, G, R, G, R}));
}

TEST(BmpReader, ReadsTopDownFiles) {
    // Stored rows red then green (blue, green, red bytes, padded to 4).
    TBmpFile f{1, -2, 24, 0, {}, {0, 0, 0xFF, 0, 0, 0xFF, 0, 0}};
    TBitmap b;
    LoadBitmapBytes(b, f.Bytes());
    EXPECT_EQ(BitmapRow(b, 0), (std::vector<uint32_t>{R}));
    EXPECT_EQ(BitmapRow(b, 1), (std::vector<uint32_t>{G}));
}

// An index past a short colour table reads black; written and read again,
// the bitmap keeps that black (the table gains it, as the writer takes the
// nearest entry). Without it, the black came back as the table's nearest
// colour. Plain and RLE rows alike.
TEST(BmpReader, IndexesPastAShortTableReadBlackAndWriteBackBlack) {
    const TBmpFile files[] = {{3, 1, 8, 0, {0xFF0000, 0x00FF00}, {0, 5, 1, 0}},
                              {3, 1, 8, 1, {0xFF0000, 0x00FF00}, {1, 0, 1, 7, 1, 1, 0, 1}}};
    for (const TBmpFile& f : files) {
        TBitmap b;
        LoadBitmapBytes(b, f.Bytes());
        ASSERT_EQ(BitmapRow(b, 0), (std::vector<uint32_t>{R, K, G})) << f.Compression;
        TMemoryStream written;
        b.SaveToStream(written);
        written.SetPosition(0);
        TBitmap again;
        again.LoadFromStream(written);
        EXPECT_EQ(BitmapRow(again, 0), (std::vector<uint32_t>{R, K, G})) << f.Compression;
    }
    // A table that holds black, or a file without such an index, is kept as it is.
    TBitmap b;
    LoadBitmapBytes(b, TBmpFile{2, 1, 8, 0, {0xFF0000, 0x00FF00}, {0, 1, 0, 0}}.Bytes());
    EXPECT_EQ(b.Surface().ColorTable().size(), 2u);
}

TEST(BmpReader, RefusesFilesThatDoNotAgreeWithTheirSizes) {
    const TBmpFile good{2, 2, 24, 0, {}, std::vector<uint8_t>(16, 0x40)};
    struct TCase {
        const char* Name;
        AnsiString Bytes;
    };
    TBmpFile huge = good;
    huge.Width = 100000;
    huge.Height = 100000;
    TBmpFile wide = good;
    wide.Width = 70000;
    wide.Height = 1;
    TBmpFile tallest = good;
    tallest.Height = INT32_MIN;
    TBmpFile zero = good;
    zero.Width = 0;
    TBmpFile bits = good;
    bits.Bits = 7;
    TBmpFile runPastRow{4, 1, 8, 1, {0, 0xFF0000}, {5, 1, 0, 1}};
    TBmpFile absolutePastRow{4, 1, 8, 1, {0, 0xFF0000}, {3, 1, 0, 3, 1, 1, 1, 0, 0, 1}};
    TBmpFile deltaOutside{4, 1, 8, 1, {0, 0xFF0000}, {0, 2, 1, 5, 1, 1, 0, 1}};
    TBmpFile rowsPastTop{4, 1, 8, 1, {0, 0xFF0000}, {0, 0, 1, 1, 0, 1}};
    TBmpFile noEnd{4, 1, 8, 1, {0, 0xFF0000}, {2, 1}};
    TBmpFile rleTopDown{4, -1, 8, 1, {0, 0xFF0000}, {4, 1, 0, 1}};
    TBmpFile tableOutside = good;
    tableOutside.Bits = 8;
    tableOutside.Pixels.clear();
    const AnsiString goodBytes = good.Bytes();
    for (const TCase& c : {
             TCase{"truncated pixels", goodBytes.substr(0, goodBytes.size() - 1)},
             TCase{"truncated header", goodBytes.substr(0, 20)},
             TCase{"no signature", "XM" + goodBytes.substr(2)},
             TCase{"empty", ""},
             TCase{"beyond the pixel budget", huge.Bytes()},
             TCase{"wider than any surface", wide.Bytes()},
             TCase{"the most negative height", tallest.Bytes()},
             TCase{"no width", zero.Bytes()},
             TCase{"unknown bit count", bits.Bytes()},
             TCase{"run past its row", runPastRow.Bytes()},
             TCase{"absolute run past its row", absolutePastRow.Bytes()},
             TCase{"delta outside", deltaOutside.Bytes()},
             TCase{"rows past the top", rowsPastTop.Bytes()},
             TCase{"RLE without its end", noEnd.Bytes()},
             TCase{"RLE top-down", rleTopDown.Bytes()},
             TCase{"colour table past the end", tableOutside.Bytes()},
         }) {
        TBitmap b;
        b.SetSize(3, 3);
        EXPECT_THROW(LoadBitmapBytes(b, c.Bytes), EInvalidGraphic) << c.Name;
        EXPECT_EQ(b.Width(), 3) << "a refused file leaves the bitmap as it was: " << c.Name;
    }
    TBitmap b;
    EXPECT_NO_THROW(LoadBitmapBytes(b, goodBytes));
    EXPECT_EQ(b.Surface().Pixel(1, 1), 0xFF404040u);
}

} // namespace
