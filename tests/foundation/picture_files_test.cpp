// Picture files of the three formats into a bitmap, and the resize.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <random>
#include <zlib.h>

#include "foundation/file_utils.h"
#include "foundation/picture_files.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/jpeg_image.h"
#include "platform/graphics/surface.h"
#include "raster/bitmap32.h"
#include "raster/linear_resampler.h"
#include "support/temp_dir.h"

namespace {

using testsupport::TempDir;

// A colour no resampled test picture holds.
constexpr uint32_t kUnwritten = 0x12345678u;

std::vector<uint32_t> Pixels(TBitmap& bitmap) {
    std::vector<uint32_t> pixels;
    for (int32_t y = 0; y < bitmap.Height(); ++y)
        for (int32_t x = 0; x < bitmap.Width(); ++x)
            pixels.push_back(bitmap.Surface().Pixel(x, y));
    return pixels;
}

void AppendChunk(std::string& file, const char* type, const std::string& data) {
    const uint32_t n = uint32_t(data.size());
    const char length[4] = {char(n >> 24), char(n >> 16), char(n >> 8), char(n)};
    file.append(length, 4);
    const std::string body = std::string(type, 4) + data;
    file += body;
    const uint32_t crc =
        uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size())));
    const char sum[4] = {char(crc >> 24), char(crc >> 16), char(crc >> 8), char(crc)};
    file.append(sum, 4);
}

// A PNG of width x height pixels of one colour type and depth whose filtered
// rows are raw.
std::string PngFile(uint32_t width, uint32_t height, uint8_t colorType, uint8_t depth,
                    const std::string& raw) {
    std::string packed(compressBound(uLong(raw.size())), '\0');
    uLongf size = packed.size();
    compress(reinterpret_cast<Bytef*>(packed.data()), &size,
             reinterpret_cast<const Bytef*>(raw.data()), uLong(raw.size()));
    packed.resize(size);
    std::string header;
    for (const uint32_t side : {width, height})
        for (const int shift : {24, 16, 8, 0})
            header += char(side >> shift);
    header += std::string{char(depth), char(colorType), 0, 0, 0};
    std::string file("\x89PNG\r\n\x1a\n", 8);
    AppendChunk(file, "IHDR", header);
    AppendChunk(file, "IDAT", packed);
    AppendChunk(file, "IEND", "");
    return file;
}

// An 8-bit RGBA PNG of one row of (r, g, b, a) pixels; RGB without the alpha
// when opaque is set.
std::string RgbaPng(const std::vector<std::array<uint8_t, 4>>& pixels, bool opaque = false) {
    std::string raw(1, '\0');
    for (const auto& p : pixels)
        raw.append(reinterpret_cast<const char*>(p.data()), opaque ? 3 : 4);
    return PngFile(uint32_t(pixels.size()), 1, opaque ? 2 : 6, 8, raw);
}

// A black 1-bit grey PNG of width x height: little memory in the reader, one
// pixel per bit on a surface.
std::string BlackPng(uint32_t width, uint32_t height) {
    return PngFile(width, height, 0, 1, std::string((1 + (width + 7) / 8) * height, '\0'));
}

TEST(LoadPictureFile, PngShowsOverWhite) {
    const std::vector<std::array<uint8_t, 4>> pixels = {
        {200, 100, 0, 255}, {200, 100, 0, 0}, {200, 100, 0, 128}, {10, 250, 77, 33}};
    TempDir dir;
    testsupport::WriteBytes(dir.Path() / "logo.png", RgbaPng(pixels));
    TBitmap bitmap;
    bitmap.SetSize(7, 7);
    ASSERT_TRUE(LoadPictureFile(bitmap, dir.Wide("logo.png")));
    ASSERT_EQ(bitmap.Width(), 4);
    ASSERT_EQ(bitmap.Height(), 1);
    for (int x = 0; x < 4; ++x) {
        const auto& p = pixels[size_t(x)];
        const uint32_t pixel = bitmap.Surface().Pixel(x, 0);
        for (int c = 0; c < 3; ++c) {
            const uint32_t expected = (p[size_t(c)] * p[3] + 255 * (255 - p[3]) + 255) >> 8;
            EXPECT_EQ(pixel >> (16 - 8 * c) & 0xFF, expected) << x << " " << c;
        }
    }
}

// Drawn without a white fill beneath: every pixel is the stored one, over a
// bitmap that held other pixels, and the bitmap's observers hear of it.
TEST(LoadPictureFile, AnOpaquePngReplacesEveryPixel) {
    const std::vector<std::array<uint8_t, 4>> pixels = {
        {200, 100, 0, 0}, {1, 2, 3, 0}, {255, 255, 255, 0}, {0, 0, 0, 0}, {9, 8, 7, 0}};
    TempDir dir;
    testsupport::WriteBytes(dir.Path() / "photo.png", RgbaPng(pixels, true));
    TBitmap bitmap;
    bitmap.SetSize(7, 7);
    bitmap.Surface().FillRect(bitmap.Surface().BoundsRect(), 0x80FF0000u);
    int changes = 0;
    bitmap.OnChange = [&](TObject*) { ++changes; };
    ASSERT_TRUE(LoadPictureFile(bitmap, dir.Wide("photo.png")));
    EXPECT_GT(changes, 0);
    ASSERT_EQ(bitmap.Width(), 5);
    ASSERT_EQ(bitmap.Height(), 1);
    for (int x = 0; x < 5; ++x) {
        const auto& p = pixels[size_t(x)];
        EXPECT_EQ(bitmap.Surface().Pixel(x, 0),
                  0xFF000000u | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2])
            << x;
    }
}

// A picture the reader takes but no surface can hold: false, and the bitmap
// keeps its picture.
TEST(LoadPictureFile, APictureTooLargeForASurfaceKeepsTheBitmap) {
    TempDir dir;
    testsupport::WriteBytes(dir.Path() / "huge.png", BlackPng(16385, 16385));
    TBitmap bitmap;
    bitmap.SetSize(3, 2);
    bitmap.Surface().FillRect(bitmap.Surface().BoundsRect(), 0xFF123456u);
    EXPECT_FALSE(LoadPictureFile(bitmap, dir.Wide("huge.png")));
    ASSERT_EQ(bitmap.Width(), 3);
    ASSERT_EQ(bitmap.Height(), 2);
    EXPECT_EQ(Pixels(bitmap), std::vector<uint32_t>(6, 0xFF123456u));
}

TEST(LoadPictureFile, WideNamesLoadWithoutTemporaryFiles) {
    TempDir dir;
    TScopedStartDirectory start(IncludeTrailingSeparator(WideString(dir.Path().u16string())));
    const std::u16string name = u"图片 логотип.png"; // outside Windows-1252
    testsupport::WriteBytes(dir.Path() / name, RgbaPng({{1, 2, 3, 255}}));
    TBitmap bitmap;
    ASSERT_TRUE(LoadPictureFile(bitmap, (dir.Path() / name).u16string()));
    EXPECT_EQ(bitmap.Surface().Pixel(0, 0) & 0xFFFFFF, 0x010203u);
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 1);
}

TEST(LoadPictureFile, ExtensionChoosesTheReader) {
    TempDir dir;
    TBitmap source;
    source.SetSize(5, 3);
    source.Surface().FillRect(source.Surface().BoundsRect(), 0xFF808080u);
    TJPEGImage jpeg;
    jpeg.Assign(&source);
    jpeg.SaveToFile(dir.Wide("PHOTO.JPG"));
    source.SaveToFile(dir.Wide("plain.bmp"));
    const std::string png = RgbaPng({{1, 2, 3, 255}});
    for (const char* name : {"logo.abcde", "logo", "logo.gif", "damaged.png"})
        testsupport::WriteBytes(dir.Path() / name, std::string(name) == "damaged.png"
                                                       ? png.substr(0, png.size() - 20)
                                                       : png);

    TBitmap bitmap;
    EXPECT_TRUE(LoadPictureFile(bitmap, dir.Wide("PHOTO.JPG")));
    EXPECT_EQ(bitmap.Width(), 5);
    EXPECT_EQ(bitmap.Height(), 3);
    EXPECT_TRUE(LoadPictureFile(bitmap, dir.Wide("plain.bmp")));
    EXPECT_EQ(bitmap.Surface().Pixel(4, 2) & 0xFFFFFF, 0x808080u);
    for (const char* name : {"logo.abcde", "logo", "logo.gif", "damaged.png", "missing.png"})
        EXPECT_FALSE(LoadPictureFile(bitmap, dir.Wide(name))) << name;
}

TEST(ResizeBitmap, SameSizeOrZeroSideChangesNothing) {
    TBitmap bitmap;
    bitmap.SetSize(4, 2);
    bitmap.Surface().SetPixel(1, 1, 0xFF123456u);
    const std::vector<uint32_t> before(bitmap.Surface().Bits(), bitmap.Surface().Bits() + 8);
    const std::pair<int, int> sizes[] = {{4, 2}, {0, 5}, {5, 0}, {-3, 2}};
    for (const auto& [w, h] : sizes) {
        ResizeBitmap(bitmap, w, h);
        EXPECT_EQ(bitmap.Width(), 4);
        EXPECT_EQ(bitmap.Height(), 2);
        EXPECT_EQ(std::vector<uint32_t>(bitmap.Surface().Bits(), bitmap.Surface().Bits() + 8),
                  before);
    }
}

TEST(ResizeBitmap, ASizeTooLargeRaisesAndKeepsThePicture) {
    TBitmap bitmap;
    bitmap.SetSize(3, 2);
    bitmap.Surface().SetPixel(2, 1, 0xFF123456u);
    EXPECT_ANY_THROW(ResizeBitmap(bitmap, 1 << 20, 1 << 20));
    EXPECT_EQ(bitmap.Width(), 3);
    EXPECT_EQ(bitmap.Height(), 2);
    EXPECT_EQ(bitmap.Surface().Pixel(2, 1), 0xFF123456u);
}

TEST(ResizeBitmap, TwiceTheSizeDoublesBothSides) {
    TBitmap bitmap;
    bitmap.SetSize(3, 2);
    bitmap.Surface().FillRect(bitmap.Surface().BoundsRect(), 0xFF2040C0u);
    int changes = 0;
    bitmap.OnChange = [&](TObject*) { ++changes; };
    ResizeBitmap(bitmap, 6, 4);
    EXPECT_GT(changes, 0);
    EXPECT_EQ(bitmap.Width(), 6);
    EXPECT_EQ(bitmap.Height(), 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(bitmap.Surface().Pixel(x, y) & 0xFFFFFF, 0x2040C0u) << x << "," << y;
    ResizeBitmap(bitmap, 2, 1);
    EXPECT_EQ(bitmap.Surface().Pixel(1, 0) & 0xFFFFFF, 0x2040C0u);
}

// The last change notice sees the bitmap at its new size, whichever road the
// pixels took: an observer that lays out or repaints on it must not see an
// empty picture that then changes silently.
TEST(PictureRoad, TheLastChangeNoticeSeesTheNewSize) {
    const std::vector<std::array<uint8_t, 4>> pixels = {{200, 100, 0, 128}, {1, 2, 3, 255}};
    TempDir dir;
    testsupport::WriteBytes(dir.Path() / "opaque.png", RgbaPng(pixels, true));
    testsupport::WriteBytes(dir.Path() / "alpha.png", RgbaPng(pixels));
    struct TCase {
        const char* name;
        std::function<void(TBitmap&)> work;
        int width, height;
    };
    const TCase cases[] = {
        {"opaque png", [&](TBitmap& b) { LoadPictureFile(b, dir.Wide("opaque.png")); }, 2, 1},
        {"alpha png", [&](TBitmap& b) { LoadPictureFile(b, dir.Wide("alpha.png")); }, 2, 1},
        {"resize", [](TBitmap& b) { ResizeBitmap(b, 6, 4); }, 6, 4},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TBitmap bitmap;
        bitmap.SetSize(3, 2);
        int width = -1, height = -1;
        bitmap.OnChange = [&](TObject*) { width = bitmap.Width(), height = bitmap.Height(); };
        c.work(bitmap);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
    }
}

// A picture drawn after a resize takes the memory of the picture the resize
// let go when their sizes are the same, and draws every pixel of it.
TEST(PictureRoad, APictureOfTheSizeJustResizedTakesItsMemory) {
    TempDir dir;
    std::vector<std::array<uint8_t, 4>> first(40), second(40), other(41);
    for (size_t x = 0; x < 41; ++x) {
        if (x < 40) first[x] = {uint8_t(x), 1, 2, 255};
        if (x < 40) second[x] = {uint8_t(200 - x), uint8_t(x), 9, 255};
        other[x] = {7, uint8_t(x), 3, 255};
    }
    testsupport::WriteBytes(dir.Path() / "first.png", RgbaPng(first, true));
    testsupport::WriteBytes(dir.Path() / "second.png", RgbaPng(second, true));
    testsupport::WriteBytes(dir.Path() / "other.png", RgbaPng(other, true));
    struct TCase {
        const char* name;
        const std::vector<std::array<uint8_t, 4>>* pixels;
        bool reused;
    } cases[] = {{"second.png", &second, true}, {"other.png", &other, false}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TBitmap resized, next;
        ASSERT_TRUE(LoadPictureFile(resized, dir.Wide("first.png")));
        const uint32_t* memory = resized.Surface().Bits();
        ResizeBitmap(resized, 20, 1);
        ASSERT_TRUE(LoadPictureFile(next, dir.Wide(c.name)));
        EXPECT_EQ(next.Surface().Bits() == memory, c.reused);
        for (int x = 0; x < next.Width(); ++x) {
            const auto& p = (*c.pixels)[size_t(x)];
            EXPECT_EQ(next.Surface().Pixel(x, 0),
                      0xFF000000u | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2])
                << x;
        }
    }
}

// The road with copies and filled memory: the bitmap drawn into a raster
// bitmap, resampled into a new one, drawn back. Resizing must give the same
// bytes without the copies and the fill, an empty picture included.
std::vector<uint32_t> ResizedByCopies(TBitmap& bitmap, int32_t width, int32_t height) {
    TBitmap32 source;
    source.SetSize(bitmap.Width(), bitmap.Height());
    source.Draw(source.BoundsRect(), TRect{0, 0, bitmap.Width(), bitmap.Height()},
                bitmap.Canvas().Handle());
    new TLinearResampler(&source); // the bitmap owns it
    TBitmap32 target;
    target.SetSize(width, height);
    source.DrawTo(&target, target.BoundsRect(), source.BoundsRect());
    TBitmap copy;
    copy.SetSize(width, height);
    target.DrawTo(copy.Canvas().Handle(), TRect{0, 0, width, height}, target.BoundsRect());
    return Pixels(copy);
}

TEST(ResizeBitmap, GivesTheBytesOfTheRoadWithCopiesAndWritesEveryPixel) {
    struct TCase {
        int32_t fromWidth, fromHeight, width, height;
    };
    const TCase cases[] = {{3, 2, 6, 4},     {5, 3, 1, 1},     {1, 1, 7, 5}, {17, 9, 4, 13},
                           {200, 100, 3, 2}, {2, 200, 300, 1}, {0, 0, 5, 4}, {6, 0, 3, 3}};
    std::mt19937 random(7);
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fromWidth << " x " << c.fromHeight << " to " << c.width
                                        << " x " << c.height);
        TBitmap bitmap;
        bitmap.SetSize(c.fromWidth, c.fromHeight);
        for (int32_t y = 0; y < bitmap.Height(); ++y)
            for (int32_t x = 0; x < bitmap.Width(); ++x)
                bitmap.Surface().SetPixel(x, y, uint32_t(random()));
        const std::vector<uint32_t> expected = ResizedByCopies(bitmap, c.width, c.height);
        {
            // Memory the resize may be given next holds a mark, so that a
            // pixel left unwritten shows.
            TSurface marked;
            marked.SetSize(c.width, c.height, kUnwritten);
        }
        ResizeBitmap(bitmap, c.width, c.height);
        EXPECT_EQ(Pixels(bitmap), expected);
    }
}

} // namespace
