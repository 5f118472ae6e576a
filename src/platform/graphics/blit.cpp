/*
 * Combines source pixels with destination pixels row by row after clipping. Copies of equal size
 * clip both rectangles at once and then need no check per pixel; real stretches clip the
 * destination only and test each source index. Both routes allow source and destination to be the
 * same surface by reading from a copy, of one row or of the whole source.
 */
#include "platform/graphics/blit.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

bool KnownRop(uint32_t rop) {
    return rop == SRCCOPY || rop == SRCPAINT || rop == SRCAND || rop == NOTSRCCOPY;
}

// The operation covers all 32 bits, alpha included: NOTSRCCOPY turns 0xFF000000 into 0x00FFFFFF.
// SRCCOPY takes the default branch, as the callers have already refused unknown codes.
uint32_t Apply(uint32_t rop, uint32_t s, uint32_t d) {
    switch (rop) {
    case SRCAND:
        return s & d;
    case SRCPAINT:
        return s | d;
    case NOTSRCCOPY:
        return ~s;
    default:
        return s;
    }
}

} // namespace

bool BitBlt(HDC dest, int32_t x, int32_t y, int32_t width, int32_t height, HDC source, int32_t sx,
            int32_t sy, uint32_t rop) {
    if (!dest || !source || width <= 0 || height <= 0 || !KnownRop(rop)) return false;
    // Clip both rectangles together: the part that lies on both surfaces.
    int32_t left = std::max({0, x, x - sx});
    // y - sy is the destination row that source row 0 falls on. With y = 5 and sy = -3 it is 8, so
    // rows 5 to 7 have no source and are skipped.
    int32_t top = std::max({0, y, y - sy});
    const int32_t right = std::min({dest->Width(), x + width, x + (source->Width() - sx)});
    const int32_t bottom = std::min({dest->Height(), y + height, y + (source->Height() - sy)});
    // Nothing left to draw counts as success; false is kept for bad arguments.
    if (right <= left || bottom <= top) return true;
    const bool overlap = dest == source;
    std::vector<uint32_t> row;
    for (int32_t i = 0; i < bottom - top; ++i) {
        // Rows of the same surface copy in the order that reads each row
        // before it is overwritten.
        const int32_t r = overlap && y > sy ? bottom - 1 - i : top + i;
        const uint32_t* s = source->ScanLine(r - y + sy) + (left - x + sx);
        uint32_t* d = dest->ScanLine(r) + left;
        const auto count = static_cast<size_t>(right - left);
        // Row order alone does not protect a sideways shift within one row, where memcpy may not
        // overlap and the loop could read pixels it has just written.
        if (overlap) {
            row.assign(s, s + count);
            s = row.data();
        }
        if (rop == SRCCOPY) {
            std::memcpy(d, s, count * 4);
            continue;
        }
        for (size_t k = 0; k < count; ++k)
            d[k] = Apply(rop, s[k], d[k]);
    }
    return true;
}

bool StretchBlt(HDC dest, int32_t dx, int32_t dy, int32_t dw, int32_t dh, HDC source, int32_t sx,
                int32_t sy, int32_t sw, int32_t sh, uint32_t rop) {
    if (!dest || !source || dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0 || !KnownRop(rop))
        return false;
    // With equal sizes the stretch formula gives back d itself, so the plain copy yields the same
    // pixels.
    if (dw == sw && dh == sh) return BitBlt(dest, dx, dy, dw, dh, source, sx, sy, rop);
    // A stretch within one surface reads from a copy of the source.
    TSurface copy;
    if (dest == source) {
        copy.SetSize(source->Width(), source->Height());
        std::memcpy(copy.Bits(), source->Bits(),
                    static_cast<size_t>(copy.Width()) * copy.Height() * 4);
        source = &copy;
    }
    const TRect clip = IntersectRect(Bounds(dx, dy, dw, dh), dest->BoundsRect());
    if (clip.IsEmpty()) return true;
    // The column mapping is the same for every row, so its divisions are done once.
    std::vector<int32_t> columns(static_cast<size_t>(clip.Width()));
    for (int32_t x = clip.Left; x < clip.Right; ++x)
        columns[static_cast<size_t>(x - clip.Left)] = sx + StretchSourceIndex(x - dx, sw, dw);
    for (int32_t y = clip.Top; y < clip.Bottom; ++y) {
        const int32_t row = sy + StretchSourceIndex(y - dy, sh, dh);
        if (row < 0 || row >= source->Height()) continue;
        const uint32_t* s = source->ScanLine(row);
        uint32_t* d = dest->ScanLine(y);
        for (int32_t x = clip.Left; x < clip.Right; ++x) {
            const int32_t column = columns[static_cast<size_t>(x - clip.Left)];
            if (column < 0 || column >= source->Width()) continue;
            d[x] = Apply(rop, s[column], d[x]);
        }
    }
    return true;
}
