// The drawing helpers: disabled looks, PNG images from bitmaps, icons and
// image lists, and tiles.
#include <gtest/gtest.h>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/icon.h"
#include "platform/graphics/image_list.h"

#include "png/chunk_ihdr.h"
#include "png/png_functions.h"
#include "png/png_image_list.h"
#include "png_test_support.h"

namespace pngtest {
namespace {

// Reads row by row from the top, left to right, with no mark between rows, so the expected lists
// for the one-row images below are simply in pixel order.
std::vector<uint8_t> Alphas(const TPNGObject& png) {
    std::vector<uint8_t> alphas;
    for (int y = 0; y < png.GetHeight(); ++y)
        for (int x = 0; x < png.GetWidth(); ++x)
            alphas.push_back(png.GetAlphaScanline(y)[x]);
    return alphas;
}

// The target rectangle is 5 by 4 like the image and sits one pixel inside a 7 by 6 bitmap, so the
// comparison also covers the untouched background border around it.
TEST(PngFunctions, DrawWithoutOptionsIsTheImagesOwnDrawing) {
    auto png = EncodedPng(NoiseImage(6, 8, 5, 4, 3));
    TBitmap a, b;
    for (TBitmap* bitmap : {&a, &b}) {
        bitmap->SetSize(7, 6);
        bitmap->Surface().FillRect(bitmap->Surface().BoundsRect(), 0xFF336699u);
    }
    png->Draw(a.Canvas(), TRect{1, 1, 6, 5});
    // Option 0 asks for no special look, so every pixel has to match the image's own Draw on the
    // same background.
    DrawPNG(*png, b.Canvas(), TRect{1, 1, 6, 5}, 0);
    // 42 is 7 x 6, the whole bitmap read as consecutive rows.
    EXPECT_EQ(std::vector<uint32_t>(a.Surface().Bits(), a.Surface().Bits() + 42),
              std::vector<uint32_t>(b.Surface().Bits(), b.Surface().Bits() + 42));
}

TEST(PngFunctions, BlendedHalvesTheAlpha) {
    auto rgb = EncodedPng(TRawImage{2, 1, 2, 8, {{1, 2, 3, 4, 5, 6}}, {}});
    // An RGB image has no alpha to scale, so the call also changes its colour type to 6. The
    // amount 127 leaves 255 - 127 = 128 parts of 256.
    MakeImageBlended(*rgb, 127);
    EXPECT_EQ(rgb->GetHeader()->ColorType, 6);
    // Opaque pixels give 255 / 256 x 128 = 127.5, and the tie goes to the even 128. The colours
    // themselves stay as they were.
    EXPECT_EQ(Alphas(*rgb), (std::vector<uint8_t>{128, 128}));
    EXPECT_EQ(rgb->GetPixels(1, 0), Rgb(4, 5, 6));

    // A palette image with entry 1 as its transparent colour.
    auto palette = EncodedPng(TRawImage{3, 1, 3, 8, {{0, 1, 0}}, {9, 9, 9, 200, 0, 0}}, {255, 0});
    MakeImageBlended(*palette, 127);
    EXPECT_EQ(palette->GetHeader()->ColorType, 6);
    // Pixels 0 and 2 use entry 0 and pixel 1 uses the transparent entry 1, hence the 0 in the
    // middle. Opaque palette pixels come out as 127, not 128 as in the RGB case, so the two
    // expectations must not be merged.
    EXPECT_EQ(Alphas(*palette), (std::vector<uint8_t>{127, 0, 127}));
    EXPECT_EQ(palette->GetPixels(0, 0), Rgb(9, 9, 9));

    // RGBA: Round(alpha / 256 x 128).
    auto rgba = EncodedPng(TRawImage{3, 1, 6, 8, {{0, 0, 0, 255, 0, 0, 0, 1, 0, 0, 0, 3}}, {}});
    MakeImageBlended(*rgba, 127);
    EXPECT_EQ(Alphas(*rgba), (std::vector<uint8_t>{128, 0, 2})); // 0.5 to 0, 1.5 to 2
}

TEST(PngFunctions, GrayscaleRoundsHalvesToEven) {
    auto rgb = EncodedPng(TRawImage{2, 1, 2, 8, {{255, 0, 0, 10, 200, 30}}, {}});
    MakeImageGrayscale(*rgb, 255);
    // With the weights 0.30, 0.59 and 0.11, pure red is 0.30 x 255 = 76.5, which goes to the even
    // 76. Rounding halves up would give 77.
    EXPECT_EQ(rgb->GetPixels(0, 0), Rgb(76, 76, 76));
    EXPECT_EQ(rgb->GetPixels(1, 0), Rgb(124, 124, 124)); // 3 + 118 + 3.3 = 124.3
    auto palette = EncodedPng(TRawImage{1, 1, 3, 8, {{0}}, {255, 0, 0}});
    MakeImageGrayscale(*palette, 255);
    EXPECT_EQ(palette->GetPixels(0, 0), Rgb(76, 76, 76));
    // Amount 0 keeps Round(c / 256 x 255) + Round(grey / 256).
    auto half = EncodedPng(TRawImage{1, 1, 2, 8, {{255, 0, 0}}, {}});
    MakeImageGrayscale(*half, 0);
    // Red is 255 / 256 x 255 = 254.004, so 254, and the grey share of 76.5 / 256 = 0.3 rounds to 0
    // in all three channels.
    EXPECT_EQ(half->GetPixels(0, 0), Rgb(254, 0, 0));
}

TEST(PngFunctions, SliceCutsTilesRowByRow) {
    TRawImage raw = NoiseImage(6, 8, 100, 50, 8);
    auto png = EncodedPng(raw);
    // Tile sizes are whole divisions: 100 / 3 = 33 wide and 50 / 2 = 25 high, so the last pixel
    // column of the source belongs to no tile.
    const auto tiles = SlicePNG(*png, 3, 2);
    ASSERT_EQ(tiles.size(), 6u);
    for (size_t i = 0; i < tiles.size(); ++i) {
        // Tiles run along a row before going down. Tile 4, for example, is column 1 of row 1 and
        // starts at source pixel (33, 25).
        const int column = int(i % 3), row = int(i / 3);
        ASSERT_EQ(tiles[i]->GetWidth(), 33);
        ASSERT_EQ(tiles[i]->GetHeight(), 25);
        // The four corners of a tile are enough to show a wrong offset or size.
        for (int y : {0, 24})
            for (int x : {0, 32}) {
                EXPECT_EQ(tiles[i]->GetPixels(x, y), png->GetPixels(column * 33 + x, row * 25 + y));
                EXPECT_EQ(tiles[i]->GetAlphaScanline(y)[x],
                          png->GetAlphaScanline(row * 25 + y)[column * 33 + x]);
            }
    }
    // Zero columns give an empty result rather than a division by zero.
    EXPECT_TRUE(SlicePNG(*png, 0, 2).empty());
}

TEST(PngFunctions, CopyFromImageLists) {
    TPngImageList pngs;
    // The encoded image is destroyed at the end of this statement, so the item needs its own copy
    // for the comparison further down.
    pngs.PngImages().Add()->SetPngImage(EncodedPng(NoiseImage(6, 8, 16, 16, 1)).get());
    auto image = EncodedPng(NoiseImage(2, 8, 3, 3, 2));
    const auto before = Pixels(*image);
    // The list holds one image, so -1 and 1 lie just outside on either side, and both must leave
    // the target as it was.
    for (int index : {-1, 1}) {
        CopyImageFromImageList(*image, pngs, index);
        EXPECT_EQ(Pixels(*image), before);
    }
    // A valid index replaces the whole target, which goes from 3 by 3 RGB to the 16 by 16 RGBA
    // image of the list.
    CopyImageFromImageList(*image, pngs, 0);
    EXPECT_EQ(Pixels(*image), Pixels(*pngs.PngImages().GetItem(0)->PngImage()));

    // A plain list: alpha 255 where the mask shows the colours.
    TImageList plain;
    // The list's image size is set to that of the bitmap before the bitmap is added.
    plain.SetWidth(2);
    plain.SetHeight(1);
    TBitmap colors, mask;
    colors.SetSize(2, 1);
    colors.Surface().SetPixel(0, 0, 0xFF112233u);
    mask.SetSize(2, 1);
    // A black mask pixel shows the colour and a white one hides it. Colour pixel 1 is never set,
    // so only its alpha is checked.
    mask.Surface().SetPixel(0, 0, 0xFF000000u);
    mask.Surface().SetPixel(1, 0, 0xFFFFFFFFu);
    plain.Add(&colors, &mask);
    CopyImageFromImageList(*image, plain, 0);
    EXPECT_EQ(image->GetPixels(0, 0), Rgb(0x11, 0x22, 0x33));
    EXPECT_EQ(Alphas(*image), (std::vector<uint8_t>{255, 0}));
}

TEST(PngFunctions, PngsFromBitmapsMasksAndIcons) {
    TBitmap colors, mask;
    colors.SetSize(3, 1);
    colors.Surface().FillRect(TRect{0, 0, 3, 1}, 0xFF0000FFu);
    colors.Surface().SetPixel(1, 0, 0xFF00FF00u);
    mask.SetSize(3, 1);
    mask.Surface().SetPixel(0, 0, 0xFF000000u);
    mask.Surface().SetPixel(1, 0, 0xFF800000u);
    mask.Surface().SetPixel(2, 0, 0xFFFFFFFFu);
    // Alpha comes from the mask's red channel: 0x80 gives 128. Inverted, as in the next check, it
    // is 255 - 128 = 127.
    EXPECT_EQ(Alphas(*CreatePNG(colors, &mask, false)), (std::vector<uint8_t>{0, 128, 255}));
    EXPECT_EQ(Alphas(*CreatePNG(colors, &mask, true)), (std::vector<uint8_t>{255, 127, 0}));
    // Pixels equal to the given green get alpha 0 and the others stay opaque.
    auto masked = CreatePNGMasked(colors, Rgb(0, 255, 0));
    EXPECT_EQ(Alphas(*masked), (std::vector<uint8_t>{255, 0, 255}));
    EXPECT_EQ(masked->GetPixels(0, 0), Rgb(0, 0, 255));

    TIcon icon;
    icon.SetSize(2, 1);
    icon.ColorBitmap().Surface().FillRect(TRect{0, 0, 2, 1}, 0xFFABCDEFu);
    icon.MaskBitmap().Surface().SetPixel(0, 0, 0xFF000000u);
    icon.MaskBitmap().Surface().SetPixel(1, 0, 0xFFFFFFFFu);
    // Icon masks work the inverted way: black is opaque, white is clear.
    auto fromIcon = ConvertToPNG(icon);
    EXPECT_EQ(Alphas(*fromIcon), (std::vector<uint8_t>{255, 0}));
    EXPECT_EQ(fromIcon->GetPixels(0, 0), Rgb(0xAB, 0xCD, 0xEF));

    // Without a mask, the bitmap's own transparent colour decides the alpha, here of the green
    // middle pixel.
    colors.SetTransparentColor(Rgb(0, 255, 0));
    colors.SetTransparent(true);
    EXPECT_EQ(Alphas(*ConvertToPNG(colors)), (std::vector<uint8_t>{255, 0, 255}));
}

} // namespace
} // namespace pngtest
