#pragma once
// Pictures for the display's picture and logo modules: BMP, JPEG and PNG
// files of any (wide) name read into a platform bitmap, and a bitmap scaled
// to a new size with linear resampling.
#include <cstdint>

#include "platform/rtl/string_types.h"

class TBitmap;

// True when the bitmap now holds the picture. The extension (lower-cased,
// "bmp", "jpg", "jpeg" or "png") chooses the reader; a PNG is drawn over
// white, so its transparent parts show white. A missing file, another
// extension and any read error give false (the bitmap may then hold a
// partial result); never raises. Files load directly under their wide names.
bool LoadPictureFile(TBitmap& bitmap, const WideString& path);

// Scales the bitmap in place through the linear resampler. The same size, a
// side of 0 and a negative side change nothing.
void ResizeBitmap(TBitmap& bitmap, int32_t width, int32_t height);
