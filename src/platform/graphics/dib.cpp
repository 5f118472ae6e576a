/*
 * Moves pixels between DIB memory and surfaces in both directions. For drawing, the header is
 * checked and turned into a TDibLayout; plain 32-bit rows at unchanged size are then copied
 * straight in, while other accepted cases are decoded into a temporary surface that StretchBlt
 * draws. Reading builds a layout from the header and the surface, completes the header, then runs
 * one TDibRowEncoder over the requested rows. In both directions a bottom-up DIB is handled by
 * mirroring the row number, so the DIB memory itself is never reordered.
 */
#include "platform/graphics/dib.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/graphics/blit.h"
#include "platform/graphics/dib_rows.h"

namespace {

bool KnownBitCount(int32_t bits) {
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// The layout of a BITMAPINFO, or false when it is not one we draw.
bool LayoutOf(const BITMAPINFO& info, TDibLayout& layout) {
    const BITMAPINFOHEADER& h = info.bmiHeader;
    if (h.biWidth <= 0 || h.biHeight == 0 || !KnownBitCount(h.biBitCount)) return false;
    // The lowest int32 has no positive counterpart, so std::abs below would overflow on it.
    if (h.biHeight == std::numeric_limits<int32_t>::min()) return false;
    layout.Width = h.biWidth;
    layout.Height = std::abs(h.biHeight);
    layout.BottomUp = h.biHeight > 0;
    layout.BitCount = h.biBitCount;
    if (h.biCompression == BI_BITFIELDS && (h.biBitCount == 16 || h.biBitCount == 32)) {
        // The three masks stand where the colour table would start. Masks[3] stays 0, which makes
        // DecodeDibRow give opaque pixels.
        std::memcpy(layout.Masks, info.bmiColors, 12);
        layout.HasMasks = true;
    } else if (h.biCompression != BI_RGB) {
        return false;
    } else if (h.biBitCount == 16) {
        // Plain 16-bit pixels become a masked format here, so the decoder needs no case of its own
        // for them. Plain 32-bit leaves HasMasks false, and that is what opens the direct copy in
        // StretchDIBits.
        layout.Masks[0] = 0x7C00;
        layout.Masks[1] = 0x03E0;
        layout.Masks[2] = 0x001F;
        layout.HasMasks = true;
    }
    if (h.biBitCount <= 8) {
        const uint32_t maximum = 1u << h.biBitCount;
        // Zero stands for a full table, and a count beyond what the depth can index is cut: at 4
        // bits, 0 and 300 both give 16, while 10 stays 10. This also keeps the loop inside
        // bmiColors.
        const uint32_t count = h.biClrUsed == 0 || h.biClrUsed > maximum ? maximum : h.biClrUsed;
        for (uint32_t i = 0; i < count; ++i) {
            const RGBQUAD& q = info.bmiColors[i];
            layout.ColorTable.push_back(uint32_t{q.rgbRed} << 16 | uint32_t{q.rgbGreen} << 8 |
                                        q.rgbBlue);
        }
    }
    return true;
}

// An unscaled copy of 32-bit rows: each row straight into the surface.
void CopyRows(TSurface& dest, int32_t dx, int32_t dy, int32_t dw, int32_t dh, int32_t sx,
              int32_t sy, const uint8_t* data, const TDibLayout& layout) {
    const int64_t rowBytes = DibRowBytes(layout.Width, 32);
    const TRect clip = IntersectRect(Bounds(dx, dy, dw, dh), dest.BoundsRect());
    // Destination columns whose source column lies in the picture.
    const int32_t left = std::max(clip.Left, dx - sx);
    // With dx = 10, sx = 3 and a picture 5 wide, the picture spans columns 7 to 11; clipping at 10
    // leaves columns 10 and 11, read from source columns 3 and 4.
    const int32_t right = std::min(clip.Right, dx - sx + layout.Width);
    if (right <= left) return;
    for (int32_t y = clip.Top; y < clip.Bottom; ++y) {
        const int32_t row = sy + (y - dy);
        // Rows above or below the picture leave the surface as it was.
        if (row < 0 || row >= layout.Height) continue;
        const int32_t stored = layout.BottomUp ? layout.Height - 1 - row : row;
        std::memcpy(dest.ScanLine(y) + left, data + stored * rowBytes + int64_t{left - dx + sx} * 4,
                    static_cast<size_t>(right - left) * 4);
    }
}

} // namespace

// The product is taken in 64 bits so that a wide row cannot overflow. Five pixels of 24 bits are
// 120 bits, which round up to 128, so 16 bytes.
int64_t DibRowBytes(int32_t width, int32_t bitCount) {
    return ((int64_t{width} * bitCount + 31) / 32) * 4;
}

int32_t StretchDIBits(HDC dest, int32_t dx, int32_t dy, int32_t dw, int32_t dh, int32_t sx,
                      int32_t sy, int32_t sw, int32_t sh, const void* bits, const BITMAPINFO* info,
                      uint32_t usage, uint32_t rop) {
    TDibLayout layout;
    if (!dest || !bits || !info || usage != DIB_RGB_COLORS || !LayoutOf(*info, layout)) return 0;
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return 0;
    const int64_t rowBytes = DibRowBytes(layout.Width, layout.BitCount);
    // Both limits are tested before the temporary surface is created and before rows are
    // addressed.
    if (int64_t{layout.Width} * layout.Height > kMaxSurfacePixels) return 0;
    if (layout.Width > kMaxSurfaceSide) return 0;
    const auto* data = static_cast<const uint8_t*>(bits);
    // These rows already have the surface's pixel format, so without scaling or another raster
    // operation they need no decoding.
    if (layout.BitCount == 32 && !layout.HasMasks && sw == dw && sh == dh && rop == SRCCOPY) {
        CopyRows(*dest, dx, dy, dw, dh, sx, sy, data, layout);
        return dh;
    }
    // Decode the source rows the rectangle touches into a surface of the
    // picture's width, then copy from it.
    const int32_t top = std::max(sy, 0);
    const int32_t bottom = std::min(sy + sh, layout.Height);
    // A source rectangle that misses the picture's rows draws nothing, yet counts as success.
    if (bottom <= top) return dh;
    TSurface source(layout.Width, bottom - top);
    for (int32_t y = top; y < bottom; ++y) {
        const int32_t stored = layout.BottomUp ? layout.Height - 1 - y : y;
        DecodeDibRow(layout, data + stored * rowBytes, source.ScanLine(y - top));
    }
    // The temporary surface starts at picture row top, so sy is shifted by it. With sy = 4 it
    // becomes 0; with sy = -2, top is 0 and the overhang of two rows is passed on, which keeps the
    // scale right.
    if (!StretchBlt(dest, dx, dy, dw, dh, &source, sx, sy - top, sw, sh, rop)) return 0;
    return dh;
}

int32_t GetDIBits(HDC source, int32_t startScan, int32_t lines, void* bits, BITMAPINFO* info,
                  uint32_t usage) {
    if (!source || !info || usage != DIB_RGB_COLORS) return 0;
    BITMAPINFOHEADER& h = info->bmiHeader;
    if (h.biWidth != source->Width() || std::abs(h.biHeight) != source->Height()) return 0;
    if (!KnownBitCount(h.biBitCount) || h.biCompression != BI_RGB) return 0;
    TDibLayout layout;
    layout.Width = h.biWidth;
    layout.Height = source->Height();
    layout.BottomUp = h.biHeight > 0;
    layout.BitCount = h.biBitCount;
    if (h.biBitCount <= 8) {
        const auto maximum = size_t{1} << h.biBitCount;
        const auto& own = source->ColorTable();
        // The surface's own table is kept only if the depth can index it: 200 colours fit 8 bits
        // but not 4.
        layout.ColorTable =
            !own.empty() && own.size() <= maximum ? own : StandardColorTable(h.biBitCount);
        h.biClrUsed = static_cast<uint32_t>(layout.ColorTable.size());
        for (size_t i = 0; i < layout.ColorTable.size(); ++i) {
            const uint32_t c = layout.ColorTable[i];
            info->bmiColors[i] = RGBQUAD{static_cast<uint8_t>(c), static_cast<uint8_t>(c >> 8),
                                         static_cast<uint8_t>(c >> 16), 0};
        }
    } else {
        h.biClrUsed = 0;
    }
    const int64_t rowBytes = DibRowBytes(layout.Width, layout.BitCount);
    h.biSizeImage = static_cast<uint32_t>(rowBytes * layout.Height);
    // The header and colour table are complete by now, so a caller can ask for the sizes first and
    // pass a buffer in a second call.
    if (!bits) return layout.Height;
    if (startScan < 0 || lines <= 0 || startScan >= layout.Height) return 0;
    // With 10 rows, startScan 8 and 5 lines asked, 2 are read.
    lines = std::min(lines, layout.Height - startScan);
    // The encoder holds a reference to layout, which must outlive it and keep its table unchanged.
    // One encoder serves the whole call, so its remembered colour carries over between rows.
    TDibRowEncoder encoder(layout);
    auto* out = static_cast<uint8_t*>(bits);
    for (int32_t i = 0; i < lines; ++i) {
        const int32_t stored = startScan + i;
        const int32_t y = layout.BottomUp ? layout.Height - 1 - stored : stored;
        encoder.Encode(source->ScanLine(y), out + i * rowBytes);
    }
    return lines;
}
