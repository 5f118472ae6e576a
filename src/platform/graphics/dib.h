#pragma once
// Device-independent bitmaps: pixel rows of 1, 4, 8, 16 (5-5-5), 24 or 32
// bits, each row padded to 4 bytes, bottom-up when the height is positive and
// top-down when it is negative, with a colour table for 8 bits or fewer.
//
// StretchDIBits draws such rows onto a surface; GetDIBits reads a surface
// into them. Source coordinates count from the top-left of the picture as it
// shows, whichever way up its rows are stored.
#include <cstdint>

#include "platform/graphics/surface.h"

inline constexpr uint32_t BI_RGB = 0;
inline constexpr uint32_t BI_RLE8 = 1;
inline constexpr uint32_t BI_RLE4 = 2;
inline constexpr uint32_t BI_BITFIELDS = 3;
inline constexpr uint32_t DIB_RGB_COLORS = 0;

struct RGBQUAD {
    uint8_t rgbBlue = 0;
    uint8_t rgbGreen = 0;
    uint8_t rgbRed = 0;
    uint8_t rgbReserved = 0;
};

struct BITMAPINFOHEADER {
    uint32_t biSize = 40;
    int32_t biWidth = 0;
    int32_t biHeight = 0;
    uint16_t biPlanes = 1;
    uint16_t biBitCount = 0;
    uint32_t biCompression = BI_RGB;
    uint32_t biSizeImage = 0;
    int32_t biXPelsPerMeter = 0;
    int32_t biYPelsPerMeter = 0;
    uint32_t biClrUsed = 0;
    uint32_t biClrImportant = 0;
};

// The header with room for a full colour table (or, for BI_BITFIELDS, the
// red, green and blue masks in the first three entries).
struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[256];
};

// Bytes of one row of a DIB: width * bits rounded up to 32 bits.
int64_t DibRowBytes(int32_t width, int32_t bitCount);

// Draws the DIB's source rectangle stretched onto the destination rectangle
// (see blit.h for the stretch and the raster operations). Returns the rows
// drawn (the destination height), 0 when the DIB or the arguments are not
// usable. Only uncompressed DIBs and DIB_RGB_COLORS.
int32_t StretchDIBits(HDC dest, int32_t dx, int32_t dy, int32_t dw, int32_t dh, int32_t sx,
                      int32_t sy, int32_t sw, int32_t sh, const void* bits, const BITMAPINFO* info,
                      uint32_t usage, uint32_t rop);

// Reads rows of the surface into DIB rows at the header's bit count (1, 4,
// 8, 16, 24 or 32) and direction; the header's width and |height| must be the
// surface's. Rows are numbered as stored: DIB row startScan + i goes to the
// i-th row of bits. Formats of 8 bits or fewer get the surface's colour table
// when it fits, a standard table otherwise, and each pixel the nearest entry.
// With bits null only the header is completed (biSizeImage, biClrUsed, the
// colour table). Returns the rows read, 0 on failure.
int32_t GetDIBits(HDC source, int32_t startScan, int32_t lines, void* bits, BITMAPINFO* info,
                  uint32_t usage);
