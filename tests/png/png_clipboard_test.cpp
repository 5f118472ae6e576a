// The PNG image through the platform's clipboard, both ways, and from the
// program's resources.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include <memory>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/clipboard_pictures.h"
#include "platform/graphics/graphics_errors.h"
#include "platform/graphics/resources.h"
#include "png/chunk_ihdr.h"
#include "png/png_exceptions.h"
#include "png_test_support.h"

namespace pngtest {
namespace {

// The image drawn over a striped background: what a person sees of it.
std::vector<uint32_t> Drawing(TPNGObject& png) {
    TBitmap bitmap;
    bitmap.SetSize(png.Width(), png.Height());
    TSurface& surface = bitmap.Surface();
    // Neighbouring pixels get a light and a dark colour, so an alpha lost on the way changes the
    // drawing even where the image's colour is close to one of them.
    for (int32_t y = 0; y < surface.Height(); ++y)
        for (int32_t x = 0; x < surface.Width(); ++x)
            surface.SetPixel(x, y, (x + y) % 2 ? 0xFF204080u : 0xFFF0E0D0u);
    png.Draw(bitmap.Canvas(), TRect{0, 0, png.Width(), png.Height()});
    // Copies the pixels out before the local bitmap goes, reading them as rows that follow one
    // another without gaps.
    return {surface.Bits(), surface.Bits() + size_t(surface.Width()) * surface.Height()};
}

QClipboard& QtClipboard() {
    // Called for its side effect: Qt's clipboard can be had only once a QGuiApplication exists.
    PictureClipboard().HasPicture(); // makes the application
    return *QGuiApplication::clipboard();
}

TEST(PngClipboard, AnImageWithAlphaComesBackAsItDraws) {
    for (int colorType : {6, 4, 2, 3}) {
        // The palette image gets alphas for entries 0 to 3; PNG treats the entries after those as
        // opaque.
        auto png = EncodedPng(NoiseImage(colorType, 8, 13, 7, 42),
                              colorType == 3 ? Bytes{0, 128, 255, 7} : Bytes{});
        png->SaveToClipboardFormat();
        EXPECT_TRUE(PictureClipboard().HasPicture());
        TPNGObject pasted;
        pasted.LoadFromClipboardFormat();
        EXPECT_EQ(Drawing(pasted), Drawing(*png)) << colorType;
        // Stricter than the drawing, which cannot tell colours apart under an alpha of 0.
        EXPECT_EQ(Pixels(pasted), Pixels(*png)) << colorType;
    }
}

TEST(PngClipboard, ReadsImagePngThatAnotherProgramPut) {
    QImage image(3, 2, QImage::Format_ARGB32);
    // Written as 0xAARRGGBB and laid out three to a row: index 4 is the pixel at (1, 1). The
    // alphas include 0, 255 and values between.
    const QRgb colors[6] = {0xFF102030, 0x80FF0000, 0x00000000, 0x40506070, 0xFFFFFFFF, 0xC0010203};
    for (int i = 0; i < 6; ++i)
        image.setPixel(i % 3, i / 3, colors[i]);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(image.save(&buffer, "PNG"));
    auto* data = new QMimeData;
    data->setData("image/png", bytes);
    // The clipboard takes ownership of data, which must not be deleted here.
    QtClipboard().setMimeData(data);

    TPNGObject png;
    png.LoadFromClipboardFormat();
    ASSERT_EQ(png.Width(), 3);
    ASSERT_EQ(png.Height(), 2);
    for (int i = 0; i < 6; ++i) {
        const TRgba p = PixelAt(png, uint32_t(i % 3), uint32_t(i / 3));
        const QRgb c = colors[i];
        EXPECT_EQ(p.a, qAlpha(c)) << i;
        if (qAlpha(c) == 0) continue; // no colour to speak of
        EXPECT_EQ((TRgba{uint8_t(qRed(c)), uint8_t(qGreen(c)), uint8_t(qBlue(c)), p.a}), p) << i;
    }
}

TEST(PngClipboard, AnImageOfAnotherFormatKeepsItsAlpha) {
    QImage image(2, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, 0x80FF8040);
    image.setPixel(1, 0, 0xFF000000);
    auto* data = new QMimeData;
    // Offers a QImage and no image/png bytes, so the load has to go through the picture and still
    // end with colour type 6.
    data->setImageData(image);
    QtClipboard().setMimeData(data);

    TPNGObject png;
    png.LoadFromClipboardFormat();
    EXPECT_EQ(png.GetHeader()->ColorType, 6);
    // 0x80FF8040 has its alpha first: 0x80, then red 0xFF, green 0x80 and blue 0x40.
    EXPECT_EQ(PixelAt(png, 0, 0), (TRgba{0xFF, 0x80, 0x40, 0x80}));
    EXPECT_EQ(PixelAt(png, 1, 0), (TRgba{0, 0, 0, 0xFF}));
}

TEST(PngClipboard, TextOnlyOnTheClipboardIsNoPicture) {
    QtClipboard().setText(QStringLiteral("pas une image"));
    EXPECT_FALSE(PictureClipboard().HasPicture());
    TPNGObject png;
    EXPECT_THROW(png.LoadFromClipboardFormat(), EInvalidGraphic);
    // A new object has no header yet, which is what saving refuses.
    TPNGObject empty;
    EXPECT_THROW(empty.SaveToClipboardFormat(), EPNGHeaderNotPresent);
}

TEST(PngResources, LoadsByNameAndNumber) {
    // Static, so that the pointers given to RegisterResource stay valid after this test has
    // returned.
    static const Bytes file = EncodeWithLibpng(NoiseImage(6, 8, 5, 4, 7), {});
    RegisterResource("LOGO_PNG", file.data(), file.size());
    RegisterResource("#101", file.data(), file.size());
    TPNGObject byName, byNumber, reference;
    // Registered in capitals and asked for in small letters: the lookup must ignore case.
    byName.LoadFromResourceName("logo_png");
    // Number 101 is looked up under the name "#101".
    byNumber.LoadFromResourceID(101);
    Load(reference, file);
    EXPECT_EQ(Pixels(byName), Pixels(reference));
    EXPECT_EQ(Pixels(byNumber), Pixels(reference));
}

TEST(PngResources, AMissingResourceRaisesItsError) {
    TPNGObject png;
    try {
        png.LoadFromResourceName("NO_SUCH_PNG");
        FAIL() << "no exception";
    } catch (const EPNGCouldNotLoadResource& e) {
        EXPECT_EQ(e.Message(), WideString(EPNGCouldNotLoadResourceText));
    }
    EXPECT_THROW(png.LoadFromResourceID(9999), EPNGCouldNotLoadResource);
    // Two failed loads must leave the object as empty as it began.
    EXPECT_TRUE(png.Empty());
}

} // namespace
} // namespace pngtest
