#pragma once
// Copies between surfaces, four bytes a pixel, with the raster operations
// the programs use: SRCCOPY (source), SRCAND (source AND destination),
// SRCPAINT (source OR destination) and NOTSRCCOPY (NOT source). The
// destination is clipped to its surface; destination pixels whose source
// pixel lies outside the source surface are left as they are.
//
// A stretch maps destination column dx (0 .. dw-1) to source column
// sx + ((2*dx + 1) * sw) div (2*dw), rows alike, in integers: the source
// pixel under the centre of each destination pixel.
#include <cstdint>

#include "platform/graphics/surface.h"

inline constexpr uint32_t SRCCOPY = 0x00CC0020;
inline constexpr uint32_t SRCPAINT = 0x00EE0086;
inline constexpr uint32_t SRCAND = 0x008800C6;
inline constexpr uint32_t NOTSRCCOPY = 0x00330008;

// False (nothing drawn) for a missing surface, a size that is not positive
// or a raster operation not listed above.
bool BitBlt(HDC dest, int32_t x, int32_t y, int32_t width, int32_t height, HDC source, int32_t sx,
            int32_t sy, uint32_t rop);
bool StretchBlt(HDC dest, int32_t dx, int32_t dy, int32_t dw, int32_t dh, HDC source, int32_t sx,
                int32_t sy, int32_t sw, int32_t sh, uint32_t rop);

// The source index of destination index d (0 .. destLength-1) in a stretch
// of sourceLength onto destLength pixels.
inline int32_t StretchSourceIndex(int32_t d, int32_t sourceLength, int32_t destLength) {
    return static_cast<int32_t>(((2 * int64_t{d} + 1) * sourceLength) / (2 * int64_t{destLength}));
}
