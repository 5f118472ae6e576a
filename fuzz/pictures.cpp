// The picture readers of the graphics layer on any bytes: BMP files into a
// bitmap, ICO files into an icon, JPEG files into a JPEG picture (the first
// byte of the input chooses, the rest is the file). Each loads the bytes or
// raises EInvalidGraphic with a message, leaving the picture it held as it
// was; a loaded picture has a size within the pixel budget. What was loaded
// survives its own writer: a bitmap written and read again has the same
// pixels and writes the same bytes, an icon the same colours and mask, and a
// JPEG writes back the very bytes it read. (A bitmap of 16 bits a pixel is
// written with five or six bits a colour: there, what was written reads back
// and writes the same bytes.)
//
// Seeds: small pictures of every pixel format, RLE and bit-field BMPs, DIB
// and PNG icons and a JPEG, made here.
#include <cstring>
#include <vector>

#include "fuzz_stream.h"
#include "fuzz_target.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/icon.h"
#include "platform/graphics/jpeg_image.h"
#include "png/png_object.h"

namespace {

enum TReader : uint8_t { kBmp, kIcon, kJpeg, kReaderCount };

std::vector<uint32_t> Pixels(const TSurface& surface) {
    return std::vector<uint32_t>(surface.Bits(),
                                 surface.Bits() + int64_t{surface.Width()} * surface.Height());
}

AnsiString Saved(const TGraphic& graphic) {
    TMemoryStream stream;
    graphic.SaveToStream(stream);
    stream.SetPosition(0);
    return ReadStreamRest(stream);
}

// Loads the bytes into the graphic; false when it refused them, which must
// be with a message and without touching what it held (its saved bytes).
bool Load(TGraphic& graphic, const std::string& file) {
    const AnsiString before = Saved(graphic);
    fuzz::TBytesStream stream(file.data(), file.size());
    try {
        graphic.LoadFromStream(stream);
    } catch (const EInvalidGraphic& e) {
        FUZZ_CHECK(!e.Message().empty());
        FUZZ_CHECK(Saved(graphic) == before);
        return false;
    }
    FUZZ_CHECK(graphic.Width() >= 1 && graphic.Height() >= 1);
    FUZZ_CHECK(int64_t{graphic.Width()} * graphic.Height() <= kMaxPicturePixels);
    return true;
}

void CheckBitmap(const std::string& file) {
    TBitmap bitmap;
    bitmap.SetSize(3, 2); // held before: a refused load leaves it
    if (!Load(bitmap, file)) return;
    const AnsiString written = Saved(bitmap);
    TBitmap again;
    FUZZ_CHECK(Load(again, written));
    FUZZ_CHECK(again.Width() == bitmap.Width() && again.Height() == bitmap.Height());
    FUZZ_CHECK(again.PixelFormat() == bitmap.PixelFormat());
    FUZZ_CHECK(Saved(again) == written);
    // 16 bits a pixel are written with five or six bits a colour whatever
    // masks the file had: the first writing may round, the next ones keep.
    const bool rounds = bitmap.PixelFormat() == TPixelFormat::pf15bit ||
                        bitmap.PixelFormat() == TPixelFormat::pf16bit;
    if (!rounds) FUZZ_CHECK(Pixels(again.Surface()) == Pixels(bitmap.Surface()));
}

void CheckIcon(const std::string& file) {
    TIcon icon;
    icon.SetSize(3, 2); // held before: a refused load leaves it
    if (!Load(icon, file)) return;
    TIcon again;
    FUZZ_CHECK(Load(again, Saved(icon)));
    FUZZ_CHECK(Pixels(again.ColorBitmap().Surface()) == Pixels(icon.ColorBitmap().Surface()));
    FUZZ_CHECK(Pixels(again.MaskBitmap().Surface()) == Pixels(icon.MaskBitmap().Surface()));
}

void CheckJpeg(const std::string& file) {
    TBitmap held;
    held.SetSize(3, 2);
    TJPEGImage jpeg;
    jpeg.Assign(&held);
    if (!Load(jpeg, file)) return;
    FUZZ_CHECK(Saved(jpeg) == file);
    FUZZ_CHECK(jpeg.Surface().Width() == jpeg.Width());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string file(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % kReaderCount) {
    case kBmp:
        CheckBitmap(file);
        break;
    case kIcon:
        CheckIcon(file);
        break;
    case kJpeg:
        CheckJpeg(file);
        break;
    }
    return 0;
}

namespace {

// A picture of a few colours with a gradient, so that every format has
// something to keep.
TBitmap& Painted(TBitmap& bitmap, int32_t width, int32_t height) {
    bitmap.SetSize(width, height);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            bitmap.ScanLine(y)[x] = 0xFF000000u | uint32_t(x * 40) << 16 | uint32_t(y * 60) << 8 |
                                    uint32_t((x + y) % 2 ? 0xFF : 0);
    return bitmap;
}

std::string Seed(TReader reader, const AnsiString& file) { return char(reader) + file; }

// A BMP of 8 bits a pixel with a 40-byte header and a colour table of three
// entries, in RLE8 (compression 1) or RLE4 (2) or plain.
AnsiString IndexedBmp(uint16_t bits, uint32_t compression, int32_t width, int32_t height,
                      const std::vector<uint8_t>& pixels) {
    const std::vector<uint32_t> table = {0x000000, 0xFF0000, 0x00FF00};
    AnsiString out(54, '\0');
    auto put32 = [&](size_t at, uint32_t v) { std::memcpy(out.data() + at, &v, 4); };
    out[0] = 'B';
    out[1] = 'M';
    put32(10, uint32_t(54 + table.size() * 4));
    put32(14, 40);
    put32(18, uint32_t(width));
    put32(22, uint32_t(height));
    out[26] = 1;
    out[28] = char(bits);
    put32(30, compression);
    put32(46, uint32_t(table.size()));
    for (uint32_t c : table)
        out.append(reinterpret_cast<const char*>(&c), 4);
    out.append(pixels.begin(), pixels.end());
    put32(2, uint32_t(out.size()));
    return out;
}

AnsiString IconOfPng(const TBitmap& picture) {
    TPNGObject png;
    png.AssignHandle(picture, false, clBlack);
    const AnsiString image = Saved(png);
    AnsiString out(22, '\0');
    auto put32 = [&](size_t at, uint32_t v) { std::memcpy(out.data() + at, &v, 4); };
    out[2] = 1;
    out[4] = 1;
    out[6] = char(picture.Width());
    out[7] = char(picture.Height());
    put32(14, uint32_t(image.size()));
    put32(18, 22);
    return out + image;
}

} // namespace

std::vector<std::string> FuzzSeeds() {
    std::vector<std::string> seeds;
    TBitmap picture;
    Painted(picture, 5, 3);
    for (const TPixelFormat format :
         {TPixelFormat::pf1bit, TPixelFormat::pf4bit, TPixelFormat::pf8bit, TPixelFormat::pf15bit,
          TPixelFormat::pf16bit, TPixelFormat::pf24bit, TPixelFormat::pf32bit}) {
        TBitmap bitmap;
        bitmap.Assign(&picture);
        bitmap.SetPixelFormat(format);
        seeds.push_back(Seed(kBmp, Saved(bitmap)));
    }
    // RLE8 with a run, an absolute run, an end of line, a delta and the end;
    // RLE4 with a run of two alternating indices.
    seeds.push_back(
        Seed(kBmp, IndexedBmp(8, 1, 5, 2, {2, 1, 0, 3, 2, 1, 1, 0, 0, 0, 0, 2, 1, 0, 1, 2, 0, 1})));
    seeds.push_back(Seed(kBmp, IndexedBmp(4, 2, 5, 1, {5, 0x12, 0, 1})));
    // Top-down, plain 8 bits.
    seeds.push_back(Seed(kBmp, IndexedBmp(8, 0, 3, -2, {0, 1, 2, 0, 2, 1, 0, 0})));

    TIcon icon;
    icon.SetSize(picture.Width(), picture.Height());
    icon.ColorBitmap().Assign(&picture);
    icon.MaskBitmap().ScanLine(1)[2] = TIcon::kMaskTransparent;
    seeds.push_back(Seed(kIcon, Saved(icon)));
    seeds.push_back(Seed(kIcon, IconOfPng(picture)));

    TJPEGImage jpeg;
    jpeg.Assign(&picture);
    seeds.push_back(Seed(kJpeg, Saved(jpeg)));
    return seeds;
}

std::vector<std::string> FuzzDictionary() {
    return {"BM",           std::string("\0\0\1\0\1\0", 6),
            "\xFF\xD8\xFF", "\xFF\xD9",
            "\xFF\xC0",     "\xFF\xC2",
            "\xFF\xC4",     "\xFF\xDA",
            "\xFF\xDB",     "\x89PNG\r\n\x1A\n",
            "IHDR",         "IDAT",
            "IEND"};
}
