/*
 * Checks the picture classes by round trips: an image built in code is saved to a memory stream or
 * a temporary file, loaded into another object and compared by size or pixels. JPEG loses detail,
 * so its pixels are compared by the largest channel error, those of icons exactly. A stream has
 * one position for writing and reading, so it is rewound before each load. Further tests feed in
 * damaged bytes, register a format by extension and break a save halfway.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/icon.h"
#include "platform/graphics/jpeg_image.h"
#include "platform/graphics/picture.h"
#include "platform/rtl/file_io.h"
#include "platform/rtl/streams.h"
#include "support/temp_dir.h"

namespace {

// A smooth 64 x 48 picture: red across, green down, blue constant.
std::unique_ptr<TBitmap> Gradient() {
    auto b = std::make_unique<TBitmap>();
    b->SetSize(64, 48);
    // The factors keep each channel within its byte: 63 * 4 = 252 and 47 * 5 = 235, so none
    // carries into the next.
    for (int32_t y = 0; y < 48; ++y)
        for (int32_t x = 0; x < 64; ++x)
            b->ScanLine(y)[x] = 0xFF000000u | uint32_t(x * 4) << 16 | uint32_t(y * 5) << 8 | 0x60;
    return b;
}

// The largest difference in blue, green or red at one pixel; alpha is left out. Blue 0x60 against
// 0x64 counts as 4. The bounds come from a alone, so a different size of b has to be checked
// apart.
int MaxChannelError(const TSurface& a, const TSurface& b) {
    int worst = 0;
    for (int32_t y = 0; y < a.Height(); ++y)
        for (int32_t x = 0; x < a.Width(); ++x)
            for (int shift : {0, 8, 16})
                worst = std::max(worst, std::abs(int((a.Pixel(x, y) >> shift) & 0xFF) -
                                                 int((b.Pixel(x, y) >> shift) & 0xFF)));
    return worst;
}

TEST(Picture, AJpegWrittenByQtLoadsBackWithinATolerance) {
    const auto original = Gradient();
    TJPEGImage written;
    written.Assign(original.get());
    written.CompressionQuality = 95;
    TMemoryStream stream;
    written.SaveToStream(stream);
    stream.SetPosition(0);
    TJPEGImage read;
    read.LoadFromStream(stream);
    ASSERT_EQ(read.Width(), 64);
    ASSERT_EQ(read.Height(), 48);
    EXPECT_LE(MaxChannelError(read.Surface(), original->Surface()), 12);
    TBitmap decoded;
    decoded.Assign(&read);
    EXPECT_EQ(decoded.PixelFormat(), TPixelFormat::pf24bit);
    EXPECT_EQ(decoded.Surface().Pixel(10, 10), read.Surface().Pixel(10, 10));

    TMemoryStream garbage;
    // FF D8 is the marker a JPEG opens with, so the refusal has to come from what follows it, not
    // from a wrong start.
    WriteStreamBytes(garbage, "\xFF\xD8\xFF\xE0 not really");
    garbage.SetPosition(0);
    EXPECT_THROW(read.LoadFromStream(garbage), EInvalidGraphic);
    EXPECT_EQ(read.Width(), 64) << "a refused file leaves the picture as it was";
}

TEST(Picture, AJpegWithinThePixelBudgetLoadsHoweverLarge) {
    // 5800 x 5800 is 34 million pixels, 135 MB decoded: within the budget of
    // 2^26 pixels, though beyond what Qt's reader allows itself by default.
    TMemoryStream stream;
    {
        // The inner block frees the bitmap and the written picture before the load, so their
        // pixels and the newly decoded ones are not held together.
        TBitmap large;
        large.Canvas().Brush().SetColor(clGray);
        large.SetSize(5800, 5800);
        TJPEGImage written;
        written.Assign(&large);
        written.CompressionQuality = 10;
        written.SaveToStream(stream);
    }
    stream.SetPosition(0);
    TJPEGImage read;
    read.LoadFromStream(stream);
    EXPECT_EQ(read.Width(), 5800);
    EXPECT_EQ(read.Height(), 5800);
}

// The bytes of a JPEG with an Exif orientation tag saying "turn 90 degrees".
AnsiString WithOrientationTag(const AnsiString& jpeg) {
    // The length 34 counts itself and all after it: 2 + 6 for the name + 8 for the TIFF header + 2
    // for the entry count + 12 for the entry + 4 for the next directory. "II" makes the TIFF
    // numbers little-endian; the segment length is big-endian.
    const unsigned char app1[] = {
        0xFF, 0xE1, 0,    34,   'E', 'x', 'i', 'f', 0, 0, // segment, length, name
        'I',  'I',  42,   0,    8,   0,   0,   0,         // TIFF header, first directory at 8
        1,    0,    0x12, 0x01, 3,   0,   1,   0,   0, 0, 6, 0, 0, 0, // one entry: orientation = 6
        0,    0,    0,    0};                                         // no next directory
    return jpeg.substr(0, 2) + AnsiString(reinterpret_cast<const char*>(app1), sizeof app1) +
           jpeg.substr(2);
}

TEST(Picture, AJpegShowsAsStoredWhateverItsOrientationTag) {
    const auto original = Gradient();
    TJPEGImage written;
    written.Assign(original.get());
    TMemoryStream plain;
    written.SaveToStream(plain);
    plain.SetPosition(0);
    TMemoryStream tagged;
    WriteStreamBytes(tagged, WithOrientationTag(ReadStreamRest(plain)));
    tagged.SetPosition(0);
    TJPEGImage read;
    read.LoadFromStream(tagged);
    // Obeying the tag would swap the sides to 48 x 64.
    EXPECT_EQ(read.Width(), 64);
    EXPECT_EQ(read.Height(), 48);
    EXPECT_LE(MaxChannelError(read.Surface(), original->Surface()), 16);
}

TEST(Picture, IconsKeepTheirMaskThroughAFile) {
    TIcon icon;
    // Mask pixels left untouched count as transparent, so one black mask pixel shows one pixel of
    // the six.
    icon.SetSize(3, 2);
    icon.ColorBitmap().ScanLine(0)[0] = 0xFFFF0000;
    icon.MaskBitmap().ScanLine(0)[0] = 0xFF000000; // only (0, 0) shows
    TMemoryStream stream;
    icon.SaveToStream(stream);
    stream.SetPosition(0);
    TIcon read;
    read.LoadFromStream(stream);
    ASSERT_EQ(read.Width(), 3);
    EXPECT_FALSE(read.IsTransparentAt(0, 0));
    EXPECT_TRUE(read.IsTransparentAt(1, 0));
    EXPECT_TRUE(read.IsTransparentAt(2, 1));
    EXPECT_EQ(read.ColorBitmap().Surface().Pixel(0, 0), 0xFFFF0000u);

    TBitmap dest;
    // Pixels gained by SetSize take the brush colour, so the brush is set first; on white, a
    // masked pixel that was drawn after all would stand out.
    dest.Canvas().Brush().SetColor(clWhite);
    dest.SetSize(3, 2);
    dest.Canvas().Draw(0, 0, &read);
    EXPECT_EQ(dest.Surface().Pixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(dest.Surface().Pixel(1, 0), 0xFFFFFFFFu) << "masked pixels leave the canvas";
}

TEST(Picture, RefusesDamagedIcons) {
    TIcon icon;
    icon.SetSize(4, 4);
    TMemoryStream stream;
    icon.SaveToStream(stream);
    stream.SetPosition(0);
    const AnsiString good = ReadStreamRest(stream);
    // Bytes 18 to 21 hold the image's offset, low byte first. It moves from 22, behind the 6-byte
    // header and one 16-byte entry, to 127, so the image's length runs past the end.
    AnsiString offsetOutside = good;
    offsetOutside[18] = '\x7F';
    AnsiString noImages = good;
    noImages[4] = 0;
    // The bitmap header starts at 22 and its width 4 bytes further; 0x7F in the width's third byte
    // turns 4 into 0x7F0004, which is 8323076.
    AnsiString hugeWidth = good;
    hugeWidth[22 + 4 + 2] = '\x7F';
    for (const AnsiString& bytes : {good.substr(0, good.size() - 1), good.substr(0, 10),
                                    offsetOutside, noImages, hugeWidth, AnsiString("BM")}) {
        TMemoryStream in;
        WriteStreamBytes(in, bytes);
        in.SetPosition(0);
        TIcon read;
        EXPECT_THROW(read.LoadFromStream(in), EInvalidGraphic) << bytes.size();
    }
}

TEST(Picture, LoadsAndSavesByTheFilesExtension) {
    testsupport::TempDir dir;
    const WideString bmp = dir.Wide("logo.BMP");
    Gradient()->SaveToFile(bmp);
    TPicture picture;
    int changes = 0;
    picture.OnChange = [&](TObject*) { ++changes; };
    picture.LoadFromFile(bmp);
    EXPECT_EQ(picture.Graphic()->ClassName(), u"TBitmap");
    EXPECT_EQ(picture.Width(), 64);
    EXPECT_GT(changes, 0);

    const WideString jpg = dir.Wide("photo.jpeg");
    TJPEGImage jpeg;
    jpeg.Assign(picture.Graphic());
    jpeg.SaveToFile(jpg);
    picture.LoadFromFile(jpg);
    EXPECT_EQ(picture.Graphic()->ClassName(), u"TJPEGImage");
    EXPECT_EQ(picture.Bitmap()->Width(), 0) << "asking a JPEG picture for its bitmap starts anew";

    // No such file was made, yet the error is about the format: the extension is judged before the
    // file is opened.
    EXPECT_THROW(picture.LoadFromFile(dir.Wide("notes.txt")), EInvalidGraphic);
    EXPECT_THROW(picture.LoadFromFile(dir.Wide("missing.bmp")), EFOpenError);
}

TEST(Picture, OtherLayersRegisterTheirFormats) {
    EXPECT_FALSE(TPicture::FileFormat(u"xyz"));
    // The registry is static and ignores case: what is registered as XYZ is found and removed as
    // xyz. FileFormat returns the factory itself, which tests as false for an unknown extension.
    TPicture::RegisterFileFormat(u"XYZ", u"Test", [] { return std::make_unique<TIcon>(); });
    ASSERT_TRUE(TPicture::FileFormat(u"xyz"));
    EXPECT_EQ(TPicture::FileFormat(u"xyz")()->ClassName(), u"TIcon");
    TPicture::UnregisterFileFormat(u"xyz");
    EXPECT_FALSE(TPicture::FileFormat(u"xyz"));
    EXPECT_TRUE(TPicture::FileFormat(u"JPG"));
    EXPECT_TRUE(TPicture::FileFormat(u"ico"));
}

TEST(Picture, ASaveThatFailsLeavesTheOldFileWhole) {
    testsupport::TempDir dir;
    const WideString file = dir.Wide("logo.bmp");
    TBitmap small;
    small.SetSize(1, 1);
    small.SaveToFile(file);
    const auto large = Gradient();
    // The hook runs just before the new file takes the old one's name, so throwing here makes the
    // save fail at its last step.
    rtl::SetBeforeRenameHook([](const AnsiString&) { throw EWriteError(u"disk full"); });
    EXPECT_THROW(large->SaveToFile(file), EWriteError);
    // The hook outlives this test unless cleared, and later saves would throw too.
    rtl::SetBeforeRenameHook(nullptr);
    TBitmap read;
    read.LoadFromFile(file);
    EXPECT_EQ(read.Width(), 1);
}

} // namespace
