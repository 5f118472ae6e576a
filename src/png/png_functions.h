#pragma once
// Helpers over PNG images: drawing with a disabled look, making that look
// (half transparent, grey), PNG images with alpha from bitmaps, icons and
// masks, an image copied out of an image list, and an image cut into tiles.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/graphics/colors.h"
#include "platform/graphics/geometry.h"

class TBitmap;
class TCanvas;
class TGraphic;
class TImageList;
class TPNGObject;

enum TPngOption { pngBlendOnDisabled, pngGrayscaleOnDisabled };
// A set of TPngOption: bit 0 and bit 1.
using TPngOptions = uint8_t;
inline constexpr TPngOptions PngOption(TPngOption option) { return TPngOptions(1u << option); }

// Empty options draw the image itself; otherwise a copy made blended (127)
// and then grey (255) as the options say.
void DrawPNG(TPNGObject& image, TCanvas& canvas, const TRect& rect, TPngOptions options);

// Alpha becomes Round(alpha / 256 x (amount + 1)), 0 for the pixels of a
// transparent colour; grey and palette images first become RGB with alpha
// `amount` everywhere.
void MakeImageBlended(TPNGObject& image, uint8_t amount);
// Each colour moves towards its grey Round(0.3 R + 0.59 G + 0.11 B) by
// amount (255: all grey); grey images stay as they are.
void MakeImageGrayscale(TPNGObject& image, uint8_t amount);

// A PNG image list's item: a copy of its PNG (nothing outside the list);
// another list's image: its colours with alpha 255 where its mask shows them.
void CopyImageFromImageList(TPNGObject& image, TImageList& list, int index);

// A PNG of a picture: a copy of a PNG, a bitmap (its transparent colour at
// alpha 0 when it is transparent) or an icon (alpha 0 where its mask is
// transparent, or its own alpha bytes).
std::unique_ptr<TPNGObject> ConvertToPNG(TGraphic& graphic);
// The colours with the mask's red as alpha (255 minus it when invert); no
// mask: opaque.
std::unique_ptr<TPNGObject> CreatePNG(const TBitmap& color, const TBitmap* mask, bool invert);
// Alpha 0 where the pixel has the mask colour (clDefault: the bitmap's
// transparent colour), 255 elsewhere.
std::unique_ptr<TPNGObject> CreatePNGMasked(const TBitmap& bitmap, TColor maskColor);

// Tiles of (width / columns) x (height / rows), row by row from the top;
// none for fewer than one column or row.
std::vector<std::unique_ptr<TPNGObject>> SlicePNG(const TPNGObject& image, int columns, int rows);
