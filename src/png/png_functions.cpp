/*
 * Builds PNG images from bitmaps, icons, masks and image lists, gives them a faded or grey look,
 * and cuts them into tiles. Conversions from bitmaps and icons that need transparency gather one
 * alpha byte a pixel in a vector indexed by Offset, and WithAlpha joins it to the colours that
 * RgbImage takes over. MakeImageBlended and MakeImageGrayscale change the image they are given, so
 * DrawPNG runs them on a copy. Blending comes before greying there, because it may rebuild a
 * palette or grey image as RGB. The functions share no state; results travel through return values
 * or the image argument.
 */
#include "png/png_functions.h"

#include <cmath>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/blit.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/icon.h"
#include "platform/graphics/image_list.h"

#include "png/chunk_ihdr.h"
#include "png/png_image_list.h"
#include "png/png_object.h"

namespace {

// Under the default rounding mode a half goes to the even neighbour: 2.5 gives 2 and 127.5 gives
// 128. The value must round to 0 .. 255, since converting a double outside the target's range is
// undefined.
uint8_t Round(double value) { return uint8_t(std::nearbyint(value)); }

// The index of pixel (x, y) in rows of width pixels.
size_t Offset(int x, int y, int width) { return size_t(y) * size_t(width) + size_t(x); }

// An RGB image of the bitmap's colours (whatever its pixel format).
std::unique_ptr<TPNGObject> RgbImage(const TBitmap& bitmap) {
    auto png = std::make_unique<TPNGObject>();
    if (BitsOfPixelFormat(bitmap.PixelFormat()) >= 16) {
        png->AssignHandle(bitmap, false, clBlack);
    } else {
        // The source is const and keeps its format, so the conversion to 24 bits happens on a
        // copy.
        TBitmap wide;
        wide.Assign(&bitmap);
        wide.SetPixelFormat(TPixelFormat::pf24bit);
        png->AssignHandle(wide, false, clBlack);
    }
    return png;
}

// An RGB image with an alpha channel of the given values (one a pixel,
// top-down rows).
std::unique_ptr<TPNGObject> WithAlpha(const TBitmap& bitmap, const std::vector<uint8_t>& alpha) {
    auto png = RgbImage(bitmap);
    // Without a header or pixel data there are no rows to fill, so the image goes back without
    // alpha. Otherwise alpha must hold at least width x height values.
    if (!png->HeaderPresent() || !png->GetHeader()->ImageData()) return png;
    png->CreateAlpha();
    const size_t w = size_t(png->GetWidth());
    for (int y = 0; y < png->GetHeight(); ++y)
        std::copy_n(alpha.begin() + ptrdiff_t(w * size_t(y)), w, png->GetAlphaScanline(y));
    return png;
}

// Mixes a colour with its grey by weights keep and take, which add up to 256. With amount 255 they
// are 0 and 256: (200, 100, 0) has grey 60 + 59 + 0 = 119, and all three channels become 119.
void Grey(uint8_t* r, uint8_t* g, uint8_t* b, uint8_t amount) {
    // Computed before any channel is written, as the three channels are overwritten one after the
    // other.
    const uint8_t grey = Round(0.3 * *r + 0.59 * *g + 0.11 * *b);
    const double keep = 255 - amount, take = amount + 1;
    const uint8_t level = Round(grey / 256.0 * take);
    *r = uint8_t(Round(*r / 256.0 * keep) + level);
    *g = uint8_t(Round(*g / 256.0 * keep) + level);
    *b = uint8_t(Round(*b / 256.0 * keep) + level);
}

} // namespace

void DrawPNG(TPNGObject& image, TCanvas& canvas, const TRect& rect, TPngOptions options) {
    if (options == 0) {
        canvas.StretchDraw(rect, &image);
        return;
    }
    TPNGObject copy;
    copy.AssignPNG(image);
    // Without a header there is nothing to restyle, and nothing is drawn.
    if (!copy.HeaderPresent()) return;
    // With both options a palette image leaves this step as RGB with alpha, so the grey step then
    // works on its pixel rows instead of its palette.
    if (options & PngOption(pngBlendOnDisabled)) MakeImageBlended(copy, 127);
    if (options & PngOption(pngGrayscaleOnDisabled)) MakeImageGrayscale(copy, 255);
    canvas.StretchDraw(rect, &copy);
}

void MakeImageBlended(TPNGObject& image, uint8_t amount) {
    if (!image.HeaderPresent() || !image.GetHeader()->ImageData()) return;
    // The transparent colour is taken before the image is altered, and both paths below compare
    // pixels with it.
    const bool keyed = image.GetTransparencyMode() == ptmBit;
    const TColor key = keyed ? image.GetTransparentColor() : clBlack;
    const int width = image.GetWidth(), height = image.GetHeight();
    const uint8_t type = image.GetHeader()->ColorType;
    if (type == COLOR_GRAYSCALE || type == COLOR_PALETTE) {
        // This bitmap only supplies the size for an RGB image with an alpha plane; the loop
        // overwrites each of its pixels and alpha bytes.
        TBitmap empty;
        empty.SetPixelFormat(TPixelFormat::pf24bit);
        empty.SetSize(width, height);
        std::vector<uint8_t> alpha(size_t(width) * size_t(height));
        auto rgb = WithAlpha(empty, alpha);
        for (int y = 0; y < height; ++y) {
            uint8_t* row = rgb->GetScanline(y);
            uint8_t* a = rgb->GetAlphaScanline(y);
            for (int x = 0; x < width; ++x) {
                // A TColor holds red in its lowest byte while the row stores blue first, so pure
                // red, 0x0000FF, is written as 0, 0, 255.
                const TColor c = image.GetPixels(x, y);
                row[3 * x] = uint8_t(c >> 16);
                row[3 * x + 1] = uint8_t(c >> 8);
                row[3 * x + 2] = uint8_t(c);
                a[x] = keyed && c == key ? 0 : amount;
            }
        }
        image.Assign(rgb.get());
        return;
    }
    if (type == COLOR_RGB) image.CreateAlpha();
    // Read again because CreateAlpha has just worked on an RGB image. The loop below writes
    // through GetAlphaScanline, so types without an alpha plane must stop here.
    const uint8_t now = image.GetHeader()->ColorType;
    if (now != COLOR_RGBALPHA && now != COLOR_GRAYSCALEALPHA) return;
    for (int y = 0; y < height; ++y) {
        uint8_t* a = image.GetAlphaScanline(y);
        // With amount 127 an alpha of 255 becomes 255 / 256 x 128 = 127.5, rounded to 128, and an
        // alpha of 100 becomes 50.
        for (int x = 0; x < width; ++x)
            a[x] = keyed && image.GetPixels(x, y) == key ? 0 : Round(a[x] / 256.0 * (amount + 1));
    }
}

void MakeImageGrayscale(TPNGObject& image, uint8_t amount) {
    if (!image.HeaderPresent() || !image.GetHeader()->ImageData()) return;
    TChunkIHDR& header = *image.GetHeader();
    if (header.ColorType == COLOR_PALETTE) {
        // Only the colour table changes; the pixels keep their indices and so show the grey
        // entries.
        for (TRGBQuad& q : header.BitmapInfo().bmiColors)
            Grey(&q.rgbRed, &q.rgbGreen, &q.rgbBlue, amount);
        image.DeletePalette();
        return;
    }
    if (header.ColorType != COLOR_RGB && header.ColorType != COLOR_RGBALPHA) return;
    for (uint32_t y = 0; y < header.Height; ++y) {
        // Rows hold three bytes a pixel, blue first, for both types: alpha lies in rows of its own
        // and is left alone. Hence p + 2 is red.
        uint8_t* p = header.ImageRow(y);
        for (uint32_t x = 0; x < header.Width; ++x, p += 3)
            Grey(p + 2, p + 1, p, amount);
    }
}

void CopyImageFromImageList(TPNGObject& image, TImageList& list, int index) {
    // PNG lists are handled first so that their full alpha survives; the icon route below knows
    // only 0 and 255. An index without an item, or an item without PNG, leaves image as it was.
    if (auto* pngList = dynamic_cast<TPngImageList*>(&list)) {
        if (TPngImageCollectionItem* item = pngList->PngImages().GetItem(index))
            if (item->PngImage()) image.Assign(item->PngImage());
        return;
    }
    if (index < 0 || index >= list.Count()) return;
    TIcon icon;
    list.GetIcon(index, &icon);
    std::vector<uint8_t> alpha(size_t(icon.Width()) * size_t(icon.Height()));
    // The mask gives one decision a pixel, so soft edges in the icon's colours get no partial
    // alpha here.
    for (int y = 0; y < icon.Height(); ++y)
        for (int x = 0; x < icon.Width(); ++x)
            alpha[Offset(x, y, icon.Width())] = icon.IsTransparentAt(x, y) ? 0 : 255;
    image.Assign(WithAlpha(icon.ColorBitmap(), alpha).get());
}

std::unique_ptr<TPNGObject> ConvertToPNG(TGraphic& graphic) {
    if (auto* png = dynamic_cast<TPNGObject*>(&graphic)) {
        auto copy = std::make_unique<TPNGObject>();
        copy->AssignPNG(*png);
        return copy;
    }
    const int width = graphic.Width(), height = graphic.Height();
    std::vector<uint8_t> alpha(size_t(width) * size_t(height), 255);
    TBitmap colors;
    colors.SetPixelFormat(TPixelFormat::pf24bit);
    colors.SetSize(width, height);
    bool alphaSet = false;
    if (auto* bitmap = dynamic_cast<TBitmap*>(&graphic)) {
        BitBlt(&colors.Surface(), 0, 0, width, height, &bitmap->Surface(), 0, 0, SRCCOPY);
        if (bitmap->Transparent()) {
            alphaSet = true;
            // The top byte is masked off here and in the comparison, so a pixel matches on its
            // colour alone, whatever its fourth byte holds.
            const uint32_t key = ColorToPixel(bitmap->TransparentColor()) & 0xFFFFFF;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    if ((bitmap->Surface().Pixel(x, y) & 0xFFFFFF) == key)
                        alpha[Offset(x, y, width)] = 0;
        }
    } else if (auto* icon = dynamic_cast<TIcon*>(&graphic)) {
        alphaSet = true;
        const TSurface& source = icon->ColorBitmap().Surface();
        BitBlt(&colors.Surface(), 0, 0, width, height, const_cast<TSurface*>(&source), 0, 0,
               SRCCOPY);
        // One scan settles which transparency counts: own becomes true at the first non-zero alpha
        // byte, allOpaque false at the first byte other than 255. Alphas 0, 128, 255 give own and
        // not allOpaque, so the bytes replace the mask's values for all pixels. All 0 or all 255
        // leaves the mask's values standing.
        bool own = false, allOpaque = true;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const uint8_t a = uint8_t(source.Pixel(x, y) >> 24);
                own = own || a != 0;
                allOpaque = allOpaque && a == 255;
                if (icon->IsTransparentAt(x, y)) alpha[Offset(x, y, width)] = 0;
            }
        // Alpha bytes of their own (neither all 0 nor, as drawn pixels
        // are, all 255) stand instead of the mask.
        if (BitsOfPixelFormat(icon->ColorBitmap().PixelFormat()) == 32 && own && !allOpaque)
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    alpha[Offset(x, y, width)] = uint8_t(source.Pixel(x, y) >> 24);
    }
    // A bitmap that is not transparent gets a plain RGB image with no alpha plane, rather than one
    // filled with 255.
    if (!alphaSet) return RgbImage(colors);
    return WithAlpha(colors, alpha);
}

// The mask is read at the same coordinates as the colours, so it should cover the same area.
// Without invert a white mask pixel gives alpha 255 and a black one 0. The result has an alpha
// plane even when mask is null.
std::unique_ptr<TPNGObject> CreatePNG(const TBitmap& color, const TBitmap* mask, bool invert) {
    const int width = color.Width(), height = color.Height();
    std::vector<uint8_t> alpha(size_t(width) * size_t(height), 255);
    if (mask)
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const uint8_t red = uint8_t(mask->Surface().Pixel(x, y) >> 16);
                alpha[Offset(x, y, width)] = invert ? uint8_t(255 - red) : red;
            }
    return WithAlpha(color, alpha);
}

std::unique_ptr<TPNGObject> CreatePNGMasked(const TBitmap& bitmap, TColor maskColor) {
    // clDefault is a placeholder and not a colour, so it must be replaced before ColorToPixel
    // makes the key from it.
    if (maskColor == clDefault) maskColor = bitmap.TransparentColor();
    const uint32_t key = ColorToPixel(maskColor) & 0xFFFFFF;
    const int width = bitmap.Width(), height = bitmap.Height();
    std::vector<uint8_t> alpha(size_t(width) * size_t(height), 255);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if ((bitmap.Surface().Pixel(x, y) & 0xFFFFFF) == key) alpha[Offset(x, y, width)] = 0;
    return WithAlpha(bitmap, alpha);
}

std::vector<std::unique_ptr<TPNGObject>> SlicePNG(const TPNGObject& image, int columns, int rows) {
    std::vector<std::unique_ptr<TPNGObject>> tiles;
    if (columns < 1 || rows < 1 || !image.HeaderPresent()) return tiles;
    // Integer division drops the remainder: an image 100 wide in 3 columns gives tiles 33 wide,
    // and the pixel column at x = 99 lands in no tile.
    const int width = image.GetWidth() / columns, height = image.GetHeight() / rows;
    const uint8_t type = image.GetHeader()->ColorType;
    const bool alpha = type == COLOR_RGBALPHA || type == COLOR_GRAYSCALEALPHA;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            TBitmap tile;
            tile.SetPixelFormat(TPixelFormat::pf24bit);
            tile.SetSize(width, height);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    tile.Surface().SetPixel(
                        x, y, ColorToPixel(image.GetPixels(column * width + x, row * height + y)));
            // Colours were read through GetPixels, so palette and grey sources also end up as RGB
            // tiles. Only a source with an alpha plane gives its tiles alpha, copied from the
            // matching part of its rows.
            std::unique_ptr<TPNGObject> png = RgbImage(tile);
            if (alpha && png->HeaderPresent() && png->GetHeader()->ImageData()) {
                png->CreateAlpha();
                for (int y = 0; y < height; ++y)
                    std::copy_n(image.GetAlphaScanline(row * height + y) + column * width, width,
                                png->GetAlphaScanline(y));
            }
            // Tiles are added even when the division gave a size of 0, so tile (row, column) is at
            // index row * columns + column.
            tiles.push_back(std::move(png));
        }
    return tiles;
}
