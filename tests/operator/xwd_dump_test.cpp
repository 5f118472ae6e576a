// The reader of xwd's dumps, on dumps laid out as xwd writes them: of the
// screen (3 bytes a pixel, least significant first, in lines padded to 4
// bytes a pixel, with a colour table), of one window (4 bytes a pixel), and
// of 16-bit pixels, most significant first; and dumps it refuses.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "operator/xwd_dump.h"

namespace operatortest {
namespace {

// A picture of 3 x 2 and the layout of its dump.
const std::vector<uint32_t> kPicture = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000, 0xFF00FF};
constexpr int kPictureWidth = 3, kPictureHeight = 2;

// What varies from one dump to the next. The defaults describe a dump the reader accepts, so a
// test of a refusal changes a single field.
struct TLayout {
    const char* Name;
    uint32_t BitsPerPixel;
    uint32_t BytesPerLine;
    bool LsbFirst;
    uint32_t Masks[3];
    uint32_t Colours;
    uint32_t Version = 7;
    uint32_t Format = 2;      // Z
    uint32_t VisualClass = 4; // true colour
};

// GoogleTest finds this by its name and signature, and shows the layout's name where it would
// otherwise print the bytes of the struct.
void PrintTo(const TLayout& layout, std::ostream* out) { *out << layout.Name; }

void PutBigEndian(std::string& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>(value >> shift & 0xFF);
}

// The reverse of the reader's scaling: 0xFF00FF under the 16-bit masks becomes 0xF81F. Rounding
// down loses values in between, as 128 goes to 15 of 31 and comes back as 123. The picture
// therefore uses only 0 and 255, which return exactly.
uint32_t PixelOf(uint32_t colour, const uint32_t (&masks)[3]) {
    uint32_t pixel = 0;
    for (int i = 0; i < 3; ++i) {
        const uint32_t value = colour >> (16 - 8 * i) & 0xFF;
        const uint32_t top = masks[i] >> std::countr_zero(masks[i]);
        pixel |= (value * top / 255) << std::countr_zero(masks[i]);
    }
    return pixel;
}

std::string DumpOf(const TLayout& layout) {
    const std::string name = "xwdump";
    // The 25 fields take 100 bytes, and the name with its closing zero 7 more, so the header's
    // size is 107. The reader has to skip the name by this number.
    const uint32_t header = 100 + static_cast<uint32_t>(name.size()) + 1;
    const uint32_t fields[25] = {header,
                                 layout.Version,
                                 layout.Format,
                                 24,
                                 kPictureWidth,
                                 kPictureHeight,
                                 0,
                                 layout.LsbFirst ? 0u : 1u,
                                 32,
                                 0,
                                 8,
                                 layout.BitsPerPixel,
                                 layout.BytesPerLine,
                                 layout.VisualClass,
                                 layout.Masks[0],
                                 layout.Masks[1],
                                 layout.Masks[2],
                                 8,
                                 layout.Colours,
                                 layout.Colours,
                                 kPictureWidth,
                                 kPictureHeight,
                                 0,
                                 0,
                                 0};
    std::string dump;
    for (uint32_t field : fields)
        PutBigEndian(dump, field);
    dump += name + '\0';
    // Filler that is no colour of the picture, so a reader that started inside the table would
    // return wrong pixels.
    dump.append(12 * layout.Colours, '\x7F');
    const uint32_t size = layout.BitsPerPixel / 8;
    for (int y = 0; y < kPictureHeight; ++y) {
        std::string line;
        for (int x = 0; x < kPictureWidth; ++x) {
            const uint32_t pixel =
                PixelOf(kPicture[static_cast<size_t>(y * kPictureWidth + x)], layout.Masks);
            // Byte i of the line takes the pixel's bits from 8 * i up when the least significant
            // comes first, and from the other end otherwise.
            for (uint32_t i = 0; i < size; ++i)
                line += static_cast<char>(pixel >> 8 * (layout.LsbFirst ? i : size - 1 - i) & 0xFF);
        }
        // Pads the line to its full length, again with bytes foreign to the picture: a reader that
        // took lines as packed would run into them in the second row.
        line.resize(layout.BytesPerLine, '\x55');
        dump += line;
    }
    return dump;
}

// Three pixels of 3 bytes fill 9 of the 12 bytes in a line.
const TLayout kScreen{"Screen", 24, 4 * kPictureWidth, true, {0xFF0000, 0xFF00, 0xFF}, 256};

class XwdDumpLayouts : public ::testing::TestWithParam<TLayout> {};

TEST_P(XwdDumpLayouts, ReadsTheRegionsPixels) {
    const std::string dump = DumpOf(GetParam());
    EXPECT_EQ(XwdDumpRegion(dump, {0, 0, kPictureWidth, kPictureHeight}),
              (TShot{kPictureWidth, kPictureHeight, kPicture}));
    // A region away from the corner: the last two pixels of the second row, which come out right
    // only if line length and pixel size are both applied.
    EXPECT_EQ(XwdDumpRegion(dump, {1, 1, 2, 1}), (TShot{2, 1, {0x000000, 0xFF00FF}}));
}

// The 16-bit lines hold 6 bytes of pixels and 2 of padding. The layout's name becomes part of the
// test's name, so it may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Dumps, XwdDumpLayouts,
    ::testing::Values(
        kScreen, TLayout{"Window", 32, 4 * kPictureWidth, true, {0xFF0000, 0xFF00, 0xFF}, 0},
        TLayout{
            "SixteenBitsMsbFirst", 16, 2 * kPictureWidth + 2, false, {0xF800, 0x07E0, 0x001F}, 0}),
    [](const auto& layout) { return std::string(layout.param.Name); });

TEST(XwdDump, RefusesWhatItCannotRead) {
    TLayout version6 = kScreen, xyFormat = kScreen, indexed = kScreen;
    version6.Version = 6;
    xyFormat.Format = 1;
    indexed.VisualClass = 3; // a colour table's indexes
    // Only a byte of the last line's padding is missing. The pixel asked for is there, yet the
    // dump is refused, as the reader wants the picture whole.
    std::string cut = DumpOf(kScreen);
    cut.pop_back();
    // The limits are missed narrowly: 99 bytes of a 100-byte header, a right edge at 1 + 3 = 4 in
    // a picture 3 wide, a bottom at 1 + 2 = 3 in one 2 high.
    const struct {
        const char* Name;
        std::string Dump;
        TScreenRect Region;
    } cases[] = {
        {"header cut short", DumpOf(kScreen).substr(0, 99), {0, 0, 1, 1}},
        {"pixels cut short", cut, {0, 0, 1, 1}},
        {"version 6", DumpOf(version6), {0, 0, 1, 1}},
        {"XY format", DumpOf(xyFormat), {0, 0, 1, 1}},
        {"indexed colours", DumpOf(indexed), {0, 0, 1, 1}},
        {"region past the right edge", DumpOf(kScreen), {1, 0, kPictureWidth, 1}},
        {"region past the bottom", DumpOf(kScreen), {0, 1, 1, kPictureHeight}},
    };
    for (const auto& c : cases)
        EXPECT_THROW(XwdDumpRegion(c.Dump, c.Region), std::runtime_error) << c.Name;
}

} // namespace
} // namespace operatortest
