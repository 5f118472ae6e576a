#pragma once
// TSurface: the one pixel store of every drawing surface (a bitmap, a
// control's back buffer, a 32-bit bitmap's memory). Pixels are 0xAARRGGBB,
// rows top-down of exactly Width * 4 bytes, so copies between surfaces are
// row copies and every canvas can read its destination back. New memory is
// zeroed. A surface of 8 bits or fewer a pixel keeps its colour table beside
// the pixels (the pixels still hold the colours themselves).
//
// HDC is a surface seen as a device context: the blits of blit.h and dib.h
// take it as destination and source.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/graphics/colors.h"
#include "platform/graphics/geometry.h"

// The largest surface any picture may ask for: 2^28 pixels (1 GiB), and
// 65535 pixels a side. Bigger requests raise EOutOfResources.
inline constexpr int64_t kMaxSurfacePixels = int64_t{1} << 28;
inline constexpr int32_t kMaxSurfaceSide = 65535;

class TSurface {
public:
    TSurface() = default;
    TSurface(int32_t width, int32_t height) { SetSize(width, height); }

    int32_t Width() const { return FWidth; }
    int32_t Height() const { return FHeight; }
    TRect BoundsRect() const { return TRect{0, 0, FWidth, FHeight}; }
    bool Empty() const { return FWidth == 0 || FHeight == 0; }

    uint32_t* Bits() { return FPixels.data(); }
    const uint32_t* Bits() const { return FPixels.data(); }
    uint32_t* ScanLine(int32_t y) { return FPixels.data() + static_cast<size_t>(y) * FWidth; }
    const uint32_t* ScanLine(int32_t y) const {
        return FPixels.data() + static_cast<size_t>(y) * FWidth;
    }
    // Reading outside the surface gives 0; writing there does nothing.
    uint32_t Pixel(int32_t x, int32_t y) const;
    void SetPixel(int32_t x, int32_t y, uint32_t value);

    // A new size (negative sizes count as 0): the old pixels stay top left,
    // the pixels that are new take the fill value. Raises EOutOfResources
    // beyond kMaxSurfacePixels or kMaxSurfaceSide.
    void SetSize(int32_t width, int32_t height, uint32_t fill = 0);
    // Exchanges the pixels with those of a surface of the same size, instead
    // of copying them (the colour tables stay); false, and nothing changes,
    // for another size.
    bool SwapPixels(TSurface& other);
    // A new size whose pixels are left unset (the old ones are dropped), for
    // a caller that writes every pixel next: no fill pass. Raises as SetSize.
    void SetSizeUnset(int32_t width, int32_t height);
    // Exchanges pixels and sizes with another surface, by moving memory, not
    // copying it (the colour tables stay).
    void Exchange(TSurface& other);
    // Fills the part of the rectangle that lies on the surface.
    void FillRect(const TRect& rect, uint32_t value);

    // Changes whenever the memory moves (a size change), so painters over
    // the memory know to start again.
    uint64_t Generation() const { return FGeneration; }

    // Colours 0x00RRGGBB of a format of 8 bits or fewer a pixel; empty otherwise.
    std::vector<uint32_t>& ColorTable() { return FColorTable; }
    const std::vector<uint32_t>& ColorTable() const { return FColorTable; }

private:
    int32_t FWidth = 0;
    int32_t FHeight = 0;
    // Pixels made without a value are left unset, so growing the vector
    // writes nothing; SetSize fills them itself.
    template <class T> struct TUnsetAllocator : std::allocator<T> {
        template <class U> struct rebind { using other = TUnsetAllocator<U>; };
        template <class U> void construct(U* p) noexcept { ::new (static_cast<void*>(p)) U; }
        template <class U, class... Args> void construct(U* p, Args&&... args) {
            ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
        }
    };
    void CheckSize(int32_t width, int32_t height) const;

    std::vector<uint32_t, TUnsetAllocator<uint32_t>> FPixels;
    std::vector<uint32_t> FColorTable;
    uint64_t FGeneration = 0;
};

using HDC = TSurface*;

// A colour resolved to an opaque pixel: system colours through the colour
// table, 0x00BBGGRR becoming 0xFFRRGGBB.
uint32_t ColorToPixel(TColor color);
// The colour 0x00BBGGRR of a pixel; its alpha is dropped.
TColor PixelToColor(uint32_t pixel);
