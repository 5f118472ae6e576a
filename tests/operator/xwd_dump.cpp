/*
 * Turns the bytes of an XWD dump into the pixels of one region. The header is read into an array
 * first, then checked field by field, and only then are positions in the pixel data worked out
 * from it. Each check guards the arithmetic after it, so their order matters. Every refusal goes
 * through Require as a std::runtime_error.
 */
#include "operator/xwd_dump.h"

#include <array>
#include <bit>
#include <stdexcept>
#include <string>

namespace operatortest {

namespace {

// The header's fields used here, by their place.
namespace field {
// Places count in 32-bit fields, not bytes: field n starts at byte 4 * n, and kCount makes the
// header at least 100 bytes.
enum : size_t {
    kHeaderSize = 0,
    kVersion = 1,
    kFormat = 2,
    kWidth = 4,
    kHeight = 5,
    kByteOrder = 7,
    kBitsPerPixel = 11,
    kBytesPerLine = 12,
    kVisualClass = 13,
    kRedMask = 14,
    kGreenMask = 15,
    kBlueMask = 16,
    kColours = 19,
    kCount = 25,
};
} // namespace field
constexpr uint32_t kVersion7 = 7, kZFormat = 2, kTrueColor = 4, kDirectColor = 5;
constexpr size_t kColourEntry = 12;

uint32_t BigEndianAt(std::string_view bytes, size_t at) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// The pixel of `size` bytes at the start of `bytes`, least significant byte
// first or most.
uint32_t PixelAt(std::string_view bytes, size_t size, bool lsbFirst) {
    // The most significant byte is taken first in either order: the bytes 34 12, least significant
    // first, are read from the end and give 0x1234.
    uint32_t value = 0;
    for (size_t i = 0; i < size; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[lsbFirst ? size - 1 - i : i]);
        value = value << 8 | byte;
    }
    return value;
}

// One colour of the pixel by its mask, on 0..255.
uint32_t Component(uint32_t pixel, uint32_t mask) {
    // A mask of 0 has 32 trailing zeros, and a shift by 32 is undefined.
    if (mask == 0) return 0;
    const uint64_t top = mask >> std::countr_zero(mask);
    // Scaled by the mask's own maximum: under 0x07E0 the top is 63, so 63 becomes 255 and 32
    // becomes 129, rounded down. The product is taken in 64 bits, as a wide mask times 255 would
    // not fit in 32.
    return static_cast<uint32_t>(((pixel & mask) >> std::countr_zero(mask)) * uint64_t{255} / top);
}

void Require(bool condition, const char* what) {
    if (!condition) throw std::runtime_error(std::string("XWD dump: ") + what);
}

} // namespace

TShot XwdDumpRegion(std::string_view dump, const TScreenRect& region) {
    Require(dump.size() >= 4 * field::kCount, "header cut short");
    std::array<uint32_t, field::kCount> header{};
    for (size_t i = 0; i < field::kCount; ++i)
        header[i] = BigEndianAt(dump, 4 * i);
    Require(header[field::kVersion] == kVersion7 && header[field::kHeaderSize] >= 4 * field::kCount,
            "not of version 7");
    Require(header[field::kFormat] == kZFormat, "pixels not in Z format");
    Require(header[field::kVisualClass] == kTrueColor ||
                header[field::kVisualClass] == kDirectColor,
            "pixels not true colour");
    const size_t pixelSize = header[field::kBitsPerPixel] / 8;
    Require(header[field::kBitsPerPixel] % 8 == 0 && pixelSize >= 1 && pixelSize <= 4,
            "pixels not of whole bytes");
    const size_t line = header[field::kBytesPerLine];
    Require(line >= pixelSize * header[field::kWidth], "lines shorter than their pixels");
    Require(region.Left >= 0 && region.Top >= 0 && region.Width >= 0 && region.Height >= 0 &&
                static_cast<size_t>(region.Left + region.Width) <= header[field::kWidth] &&
                static_cast<size_t>(region.Top + region.Height) <= header[field::kHeight],
            "region outside the picture");
    // The header's size already includes the window's name: with 107 bytes and 256 colours the
    // pixels start at 107 + 3072 = 3179.
    const size_t pixels = header[field::kHeaderSize] + kColourEntry * header[field::kColours];
    // The whole picture has to be there, even for a small region; together with the region check
    // this keeps every position in the loop inside the dump.
    Require(dump.size() >= pixels + line * header[field::kHeight], "pixels cut short");
    const bool lsbFirst = header[field::kByteOrder] == 0;
    TShot shot{region.Width, region.Height, {}};
    shot.Pixels.reserve(static_cast<size_t>(region.Width) * static_cast<size_t>(region.Height));
    for (int y = region.Top; y < region.Top + region.Height; ++y)
        for (int x = region.Left; x < region.Left + region.Width; ++x) {
            const size_t at =
                pixels + static_cast<size_t>(y) * line + static_cast<size_t>(x) * pixelSize;
            const uint32_t pixel = PixelAt(dump.substr(at, pixelSize), pixelSize, lsbFirst);
            shot.Pixels.push_back(Component(pixel, header[field::kRedMask]) << 16 |
                                  Component(pixel, header[field::kGreenMask]) << 8 |
                                  Component(pixel, header[field::kBlueMask]));
        }
    return shot;
}

} // namespace operatortest
