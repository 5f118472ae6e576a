// Icons behind handles: made, drawn, freed, refused once freed, bounded; and
// the pictures an icon reads: the one of an ICO file nearest a size, a PNG file.
#include "platform/graphics/icon_handles.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/icon.h"
#include "platform/rtl/streams.h"
#include "support/png_bytes.h"

namespace {

// Gives an icon of side x side pixels, all of colour argb and all opaque in the mask. SetSize
// comes first, as the loops write straight into the rows of both bitmaps.
std::unique_ptr<TIcon> Square(int32_t side, uint32_t argb) {
    auto icon = std::make_unique<TIcon>();
    icon->SetSize(side, side);
    for (int32_t y = 0; y < side; ++y)
        for (int32_t x = 0; x < side; ++x) {
            icon->ColorBitmap().ScanLine(y)[x] = argb;
            icon->MaskBitmap().ScanLine(y)[x] = TIcon::kMaskOpaque;
        }
    return icon;
}

TEST(IconHandles, MadeDrawnAndFreedOnceNeverFollowedAfter) {
    // Handles live in one table that outlasts this test, so the counts are compared with the count
    // at the start and not with zero.
    const size_t before = IconHandleCount();
    std::unique_ptr<TIcon> square = Square(4, 0xFF00FF00);
    square->MaskBitmap().ScanLine(0)[0] = TIcon::kMaskTransparent;
    // Taken before the move below leaves square empty. The handle must lead to this very object,
    // which shows that the icon is taken over and not copied.
    const TIcon* kept = square.get();
    HICON icon = CreateIconHandle(std::move(square));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(IconOfHandle(icon), kept);
    EXPECT_EQ(IconHandleCount(), before + 1);

    TBitmap target;
    target.SetSize(8, 8);
    target.Canvas().Brush().SetColor(clWhite);
    target.Canvas().FillRect(TRect{0, 0, 8, 8});
    // Icon pixel (x, y) lands on canvas pixel (2 + x, 3 + y). So ScanLine(4)[3] is icon pixel (1,
    // 1), green and opaque, and ScanLine(3)[2] is icon pixel (0, 0), the one masked out above.
    EXPECT_TRUE(DrawIcon(target.Canvas(), 2, 3, icon));
    EXPECT_EQ(target.ScanLine(4)[3] & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(target.ScanLine(3)[2] & 0xFFFFFF, 0xFFFFFFu) << "masked: the canvas shows";

    EXPECT_TRUE(DestroyIcon(icon));
    // A freed handle is answered with false or null by each call below; none of them may reach the
    // icon that was behind it.
    EXPECT_FALSE(DestroyIcon(icon));
    EXPECT_EQ(IconOfHandle(icon), nullptr);
    EXPECT_FALSE(DrawIcon(target.Canvas(), 0, 0, icon));
    // A null icon and one without a size are both refused with a null handle and take no place in
    // the table, which the last count of this test relies on.
    EXPECT_EQ(CreateIconHandle(nullptr), nullptr);
    EXPECT_EQ(CreateIconHandle(std::make_unique<TIcon>()), nullptr) << "empty";
    HICON next = CreateIconHandle(Square(1, 0xFF000000));
    EXPECT_NE(next, icon) << "a freed number is not given again";
    EXPECT_TRUE(DestroyIcon(next));
    // Two icons were made and two freed, so the count is back where it began.
    EXPECT_EQ(IconHandleCount(), before);
}

TEST(IconHandles, ATableThatIsFullRefusesNewIcons) {
    std::vector<HICON> made;
    // The expected way out is the break, when the full table gives a null handle. The condition
    // only ends the loop after kMaxIconHandles + 1 icons, so a table without a bound fails the
    // count below instead of looping for ever.
    while (made.size() <= kMaxIconHandles) {
        HICON icon = CreateIconHandle(Square(1, 0xFF000000));
        if (!icon) break;
        made.push_back(icon);
    }
    // The table's own count is checked, not made.size(), as handles that were live before this
    // test also take up room.
    EXPECT_EQ(IconHandleCount(), kMaxIconHandles);
    EXPECT_TRUE(DestroyIcon(made.back()));
    made.back() = CreateIconHandle(Square(1, 0xFF000000));
    EXPECT_NE(made.back(), nullptr) << "room again once one is freed";
    // The table has to be emptied again: left full, it would refuse the icons of any test that
    // runs later in the same process.
    for (HICON icon : made)
        DestroyIcon(icon);
}

// The picture of an ICO file nearest a size, or of a PNG file (its bytes
// say which) as it is read for that size.
std::unique_ptr<TIcon> Read(const std::string& bytes, int32_t size) {
    TMemoryStream stream;
    WriteStreamBytes(stream, bytes);
    // Reading starts at the stream's position, so it goes back to the first byte after the write.
    stream.SetPosition(0);
    auto icon = std::make_unique<TIcon>();
    // Bytes without the PNG signature go to the ICO reader, also when there are fewer than four of
    // them, as compare then finds them unequal. That is how "not a picture" reaches a reader that
    // must throw.
    if (bytes.compare(0, 4, "\x89PNG") == 0)
        icon->LoadFromPngStream(stream, size);
    else
        icon->LoadFromStreamNearest(stream, size);
    return icon;
}

TEST(IconPictures, TheOneNearestASizeOrAPngFile) {
    using testsupport::IcoOfPngs;
    // The sizes are out of order, so a reader that takes the first or the last picture fails some
    // case below.
    const std::string ico = IcoOfPngs({{16, 0xFF0000FF}, {48, 0xFFFF0000}, {24, 0xFF00FF00}});
    const struct {
        int32_t Size;
        int32_t Side;
    } cases[] = {{16, 16}, {20, 24}, {24, 24}, {32, 48}, {64, 48}, {8, 16}};
    // The expected sides follow one rule: the smallest picture at least as large as the size, or
    // the largest when none is. So 32 gives 48, although 24 is closer by plain distance, and 64
    // gives 48 too.
    for (const auto& c : cases)
        EXPECT_EQ(Read(ico, c.Size)->Width(), c.Side) << c.Size;
    // A PNG file that fits an icon keeps its own 3 x 2 pixels although size 2 is asked. Its alpha
    // of 0x80 counts as showing, while alpha 0 in the next file counts as transparent.
    std::unique_ptr<TIcon> png = Read(testsupport::PngBytes(3, 2, 0x80123456), 2);
    EXPECT_EQ(png->Width(), 3);
    EXPECT_EQ(png->Height(), 2);
    EXPECT_EQ(png->ColorBitmap().ScanLine(1)[2] & 0xFFFFFF, 0x123456u);
    EXPECT_FALSE(png->IsTransparentAt(2, 1));
    EXPECT_TRUE(Read(testsupport::PngBytes(2, 2, 0x00FFFFFF), 2)->IsTransparentAt(1, 1));
    EXPECT_THROW(Read("not a picture", 16), EInvalidGraphic);
    // The directory is a header of 6 bytes and three entries of 16, 54 bytes in all, so a cut at
    // 30 falls inside the second entry.
    EXPECT_THROW(Read(ico.substr(0, 30), 16), EInvalidGraphic) << "cut inside the directory";

    // Width and height are stretched separately, 16 x 16 to 32 x 8. The icon read is a temporary
    // that is gone after this statement, so the stretched one must own its pixels.
    std::unique_ptr<TIcon> stretched = Read(ico, 16)->Stretched(32, 8);
    EXPECT_EQ(stretched->Width(), 32);
    EXPECT_EQ(stretched->Height(), 8);
    EXPECT_EQ(stretched->ColorBitmap().ScanLine(7)[31] & 0xFFFFFF, 0x0000FFu);
}

// An ICO file of one black and white picture (1 bit a pixel, its AND mask).
std::string IcoOfOneBitPicture(int32_t side) {
    // Appends the lowest count bytes of value, least significant first: 40 in four bytes becomes
    // 28 00 00 00.
    auto little = [](std::string& bytes, uint32_t value, int count) {
        for (int i = 0; i < count; ++i)
            bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    const auto side32 = static_cast<uint32_t>(side);
    // Each row of 1-bit pixels is padded to a multiple of 32 bits. A side of 256 gives 32 bytes a
    // row and 8192 in all; a side of 257 gives 36 bytes a row and 9252 in all.
    const uint32_t rows = (side32 + 31) / 32 * 4 * side32;
    std::string picture;
    // The bitmap header states twice the height, because the rows of the AND mask follow those of
    // the picture.
    little(picture, 40, 4), little(picture, side32, 4), little(picture, 2 * side32, 4);
    little(picture, 1, 2), little(picture, 1, 2), little(picture, 0, 4);
    // The fields so far take 24 bytes; the 16 zero bytes fill the header up to the 40 it declares.
    little(picture, 2 * rows, 4), picture += std::string(16, '\0');
    little(picture, 0x000000, 4), little(picture, 0xFFFFFF, 4);
    // Zero bits pick palette entry 0, black, and leave the mask opaque, hence the 0xFF000000
    // expected of this picture.
    picture += std::string(2 * size_t{rows}, '\0');
    std::string ico;
    little(ico, 0, 2), little(ico, 1, 2), little(ico, 1, 2);
    // A side is one byte here, with 0 standing for 256. A side of 257 is listed as 1, so only the
    // picture's own header shows that it is too large.
    little(ico, side32 % 256, 1), little(ico, side32 % 256, 1), little(ico, 2, 1);
    little(ico, 0, 1), little(ico, 1, 2), little(ico, 1, 2);
    // The picture starts at byte 22, after the 6-byte header and the single 16-byte entry.
    little(ico, static_cast<uint32_t>(picture.size()), 4), little(ico, 22, 4);
    return ico + picture;
}

// The platform's icons are at most 256 x 256: a larger picture is passed
// over for the nearest one among the others; when there is none, a PNG is
// brought down to the size asked up to kMaxScaledIconSide a side, and
// anything larger is refused before it is decoded.
TEST(IconPictures, PicturesLargerThanTheIconSize) {
    using testsupport::IcoOfPngs;
    using testsupport::PngBytes;
    const uint32_t red = 0xFFFF0000, blue = 0xFF0000FF;
    // The cases sit on both sides of each bound. A lone PNG of side 257 comes out at the size
    // asked, 32, while a 1-bit picture of that side is refused, as only PNGs are scaled. The 512 x
    // 256 PNG file becomes 32 x 16: the longer side takes the size and the proportions stay.
    const struct {
        const char* Name;
        std::string Bytes;
        int32_t Size;
        int32_t Width, Height; // 0: refused
        uint32_t Colour;
    } cases[] = {
        {"a PNG of the largest side", IcoOfPngs({{kMaxIconSide, red}}), 32, 256, 256, red},
        {"a PNG past it, listed as 256, beside one that fits",
         IcoOfPngs({{2 * kMaxIconSide, red}, {16, blue}}), 32, 16, 16, blue},
        {"a PNG past it alone", IcoOfPngs({{kMaxIconSide + 1, red}}), 32, 32, 32, red},
        {"the smallest of PNGs past it", IcoOfPngs({{4 * kMaxIconSide, blue}, {512, red}}), 16, 16,
         16, red},
        {"a PNG at the bound of a reading", IcoOfPngs({{kMaxScaledIconSide, red}}), 16, 16, 16,
         red},
        {"a PNG past that bound", IcoOfPngs({{kMaxScaledIconSide + 1, red}}), 16, 0, 0, 0},
        {"a 1-bit picture of the largest side", IcoOfOneBitPicture(kMaxIconSide), 32, 256, 256,
         0xFF000000},
        {"a 1-bit picture past it", IcoOfOneBitPicture(kMaxIconSide + 1), 32, 0, 0, 0},
        {"a PNG file wider than an icon", PngBytes(2 * kMaxIconSide, kMaxIconSide, blue), 32, 32,
         16, blue},
        {"a PNG file past the bound", PngBytes(kMaxScaledIconSide + 1, 1, blue), 32, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        if (c.Width == 0) {
            EXPECT_THROW(Read(c.Bytes, c.Size), EInvalidGraphic);
            continue;
        }
        const std::unique_ptr<TIcon> icon = Read(c.Bytes, c.Size);
        EXPECT_EQ(icon->Width(), c.Width);
        EXPECT_EQ(icon->Height(), c.Height);
        // The last pixel is compared with its alpha, so a picture that was cut short or blended at
        // its border while scaled would fail.
        EXPECT_EQ(icon->ColorBitmap().ScanLine(c.Height - 1)[c.Width - 1], c.Colour);
        EXPECT_FALSE(icon->IsTransparentAt(c.Width - 1, c.Height - 1));
    }
}

// A red disc on transparent black, its edge antialiased: alpha is the share
// of each pixel the disc covers.
std::string RedDisc(int side) {
    const double centre = side / 2.0, radius = side * 0.4;
    return testsupport::PngOfPixels(side, side, [=](int x, int y) {
        // Coverage is estimated from the distance of the pixel's centre to the rim: one half on
        // the rim, 1 from half a pixel inside, 0 from half a pixel outside. For side 512 the
        // radius is 204.8, and pixel (460, 256) lies about 204.5 from the centre, so it is covered
        // by 0.8 and gets alpha 204.
        const double covered = radius + 0.5 - std::hypot(x + 0.5 - centre, y + 0.5 - centre);
        const auto alpha = static_cast<uint32_t>(std::lround(std::clamp(covered, 0.0, 1.0) * 255));
        // The red is not multiplied by alpha: it stays 0xFF on the rim. Only pixels the disc does
        // not touch are black.
        return alpha == 0 ? 0u : alpha << 24 | 0xFF0000;
    });
}

// A picture larger than an icon read down keeps its colour to its edge: the
// half-covered pixels there are not blended with the transparent black
// around it into a dark ring.
TEST(IconPictures, AnEdgeReadDownKeepsItsColour) {
    const std::string disc = RedDisc(512);
    for (const int32_t side : {32, 16}) {
        SCOPED_TRACE(side);
        const std::unique_ptr<TIcon> icon = Read(disc, side);
        ASSERT_EQ(icon->Width(), side);
        int shown = 0, edge = 0;
        uint32_t leastRed = 0xFF, mostOther = 0;
        for (int32_t y = 0; y < side; ++y)
            for (int32_t x = 0; x < side; ++x) {
                // Transparent pixels may hold any colour, so only those that show are judged.
                if (icon->IsTransparentAt(x, y)) continue;
                const uint32_t pixel = icon->ColorBitmap().ScanLine(y)[x];
                ++shown;
                edge += (pixel >> 24) < 0xFF;
                leastRed = std::min(leastRed, (pixel >> 16) & 0xFF);
                mostOther = std::max({mostOther, (pixel >> 8) & 0xFF, pixel & 0xFF});
            }
        // The slack of 7 leaves room for rounding. A rim pixel blended evenly with black would
        // have a red of about 0x80 and fail clearly.
        EXPECT_GE(leastRed, 0xF8u) << "no pixel that shows is darker than the disc";
        EXPECT_LE(mostOther, 0x08u);
        // About 515 pixels for side 32 and 129 for side 16. The tolerance grows with the side, as
        // the number of rim pixels does, since a pixel covered in part counts as a whole one.
        const double area = 3.14159 * (side * 0.4) * (side * 0.4);
        EXPECT_NEAR(shown, area, side * 3) << "the disc shows whole";
        EXPECT_GT(edge, 0) << "its edge keeps its alpha";
    }
}

} // namespace
