/*
 * Gives a surface its size, its pixel access and its fills, and converts colours to pixels and
 * back. Both sizing methods clamp negative sides to 0, leave at once when the size is unchanged,
 * check the limits, build the new memory apart and only then move it in, so a throw leaves the
 * surface as it was. Resizes and swaps take a fresh generation number; pixel writes and fills do
 * not.
 */
#include "platform/graphics/surface.h"

#include <algorithm>
#include <cstring>

#include "platform/graphics/graphics_errors.h"

uint32_t TSurface::Pixel(int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || x >= FWidth || y >= FHeight) return 0;
    return ScanLine(y)[x];
}

void TSurface::SetPixel(int32_t x, int32_t y, uint32_t value) {
    if (x < 0 || y < 0 || x >= FWidth || y >= FHeight) return;
    ScanLine(y)[x] = value;
}

namespace {

// One count for all surfaces, so no two states of memory share a number.
uint64_t NextGeneration() {
    static uint64_t generations = 0;
    return ++generations;
}

} // namespace

void TSurface::CheckSize(int32_t width, int32_t height) const {
    // The side test alone is not enough: 65535 x 65535 passes it but makes 4294836225 pixels, over
    // the 268435456 allowed. The product is taken in 64 bits because it would overflow int32_t.
    if (width > kMaxSurfaceSide || height > kMaxSurfaceSide ||
        int64_t{width} * height > kMaxSurfacePixels)
        throw EOutOfResources(u"Ressources insuffisantes pour une image de cette taille");
}

void TSurface::SetSize(int32_t width, int32_t height, uint32_t fill) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == FWidth && height == FHeight) return;
    CheckSize(width, height);
    decltype(FPixels) pixels(static_cast<size_t>(width) * height, fill);
    const int32_t keepWidth = std::min(width, FWidth);
    const int32_t keepHeight = std::min(height, FHeight);
    // A side of 0 keeps nothing (and has no memory to copy into).
    for (int32_t y = 0; keepWidth > 0 && y < keepHeight; ++y)
        std::memcpy(pixels.data() + static_cast<size_t>(y) * width, ScanLine(y),
                    static_cast<size_t>(keepWidth) * 4);
    // The old memory and FWidth must last until here: ScanLine in the loop above finds the old
    // rows with them.
    FPixels = std::move(pixels);
    FWidth = width;
    FHeight = height;
    FGeneration = NextGeneration();
}

bool TSurface::SwapPixels(TSurface& other) {
    if (other.FWidth != FWidth || other.FHeight != FHeight) return false;
    FPixels.swap(other.FPixels);
    FGeneration = NextGeneration();
    other.FGeneration = NextGeneration();
    return true;
}

void TSurface::SetSizeUnset(int32_t width, int32_t height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == FWidth && height == FHeight) return;
    CheckSize(width, height);
    decltype(FPixels) pixels;
    pixels.resize(static_cast<size_t>(width) * height);
    FPixels = std::move(pixels);
    FWidth = width;
    FHeight = height;
    FGeneration = NextGeneration();
}

void TSurface::Exchange(TSurface& other) {
    FPixels.swap(other.FPixels);
    std::swap(FWidth, other.FWidth);
    std::swap(FHeight, other.FHeight);
    FGeneration = NextGeneration();
    other.FGeneration = NextGeneration();
}

// The first row is filled pixel by pixel, the others copied from it: a row
// copy runs at memory speed, where a 32-bit fill loop does not.
void TSurface::FillRect(const TRect& rect, uint32_t value) {
    const TRect r = IntersectRect(rect, BoundsRect());
    // Also guards the casts below: a negative width turned into size_t would ask for a huge copy.
    if (r.Width() <= 0 || r.Height() <= 0) return;
    const uint32_t* first = ScanLine(r.Top) + r.Left;
    std::fill_n(ScanLine(r.Top) + r.Left, r.Width(), value);
    for (int32_t y = r.Top + 1; y < r.Bottom; ++y)
        std::memcpy(ScanLine(y) + r.Left, first, static_cast<size_t>(r.Width()) * 4);
}

uint32_t ColorToPixel(TColor color) {
    const auto rgb = static_cast<uint32_t>(ColorToRGB(color));
    // Swaps the outer bytes and sets the alpha: 0x00112233 from ColorToRGB gives 0xFF332211.
    return 0xFF000000u | ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

TColor PixelToColor(uint32_t pixel) {
    return static_cast<TColor>(((pixel & 0xFF) << 16) | (pixel & 0xFF00) | ((pixel >> 16) & 0xFF));
}
