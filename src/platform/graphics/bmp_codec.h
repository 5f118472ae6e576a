#pragma once
// Internal to the graphics layer: the BMP file format (Windows bitmap files)
// read into a surface and written from one.
//
// Read: file header "BM"; info headers of 12 (OS/2 core), 40, 52, 56, 108 or
// 124 bytes; 1, 4, 8, 16, 24 or 32 bits a pixel; uncompressed, 8- and 4-bit
// RLE and bit fields; either way up. Every size is checked against the data
// before it is used: a file whose sizes do not agree with its bytes, whose
// picture is beyond the pixel budget, or whose RLE runs leave their row or
// the picture, raises EInvalidGraphic.
#include <cstdint>
#include <vector>

#include "platform/graphics/pixel_format.h"
#include "platform/graphics/surface.h"
#include "platform/rtl/string_types.h"

// The surface's colour table is set for formats of 8 bits or fewer.
void ReadBmp(const uint8_t* data, size_t size, TSurface& surface, TPixelFormat& format);
// A bottom-up file with a 40-byte header at the format's bit count (pfDevice
// and pfCustom write 32 bits); formats of 8 bits or fewer use the surface's
// colour table when it fits, a standard one otherwise.
AnsiString WriteBmp(const TSurface& surface, TPixelFormat format);
