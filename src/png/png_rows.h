#pragma once
// Conversion of one unfiltered PNG row into the image's bitmap row and alpha
// row. Pixel k of the source goes to column start + k x step (0 and 1 for a
// plain row, the pass's columns for Adam7): BGR order with the gamma table
// applied to colours, 16-bit samples by their high byte, alpha to its plane,
// packed indices OR-ed into a destination that started at zero.
#include <cstddef>
#include <cstdint>

enum class TRowFormat {
    Palette148, // grey or palette, 1, 4 or 8 bits: indices unchanged
    Palette2,   // palette, 2 bits: index of the same value in 4 bits
    Gray2,      // grey, 2 bits: index 5 x s of the 16-level ramp
    Grayscale16,
    RGB8,
    RGB16,
    RGBAlpha8,
    RGBAlpha16,
    GrayscaleAlpha8,
    GrayscaleAlpha16
};

// Bytes of a filtered row of pixels, without its filter byte; 0 for an
// unknown colour type.
size_t PngRowBytes(uint8_t colorType, uint8_t bitDepth, uint32_t pixels);
// The filter distance: bytes of one whole pixel, 0 for an unknown type.
size_t PngPixelStep(uint8_t colorType, uint8_t bitDepth);

TRowFormat ChooseRowFormat(uint8_t colorType, uint8_t bitDepth);

struct TRowTarget {
    uint8_t* Bits;  // the bitmap row
    uint8_t* Alpha; // the alpha row, or nullptr
};

// gamma is nullptr for the identity table.
void CopyRow(TRowFormat format, uint8_t bitDepth, const uint8_t* gamma, const uint8_t* source,
             uint32_t pixels, TRowTarget target, uint32_t start, uint32_t step);

// The rows of an image without interlace: count source rows sourceStride
// apart into the bitmap rows from Bits on (BitsStride apart, negative for a
// bottom-up bitmap) and, where Alpha is set, the alpha rows of pixels bytes
// from there on. The same as CopyRow row by row, with the choice of the
// conversion made once.
struct TRowsTarget {
    uint8_t* Bits;
    ptrdiff_t BitsStride;
    uint8_t* Alpha;
};
void CopyRows(TRowFormat format, uint8_t bitDepth, const uint8_t* gamma, const uint8_t* source,
              size_t sourceStride, uint32_t count, uint32_t pixels, const TRowsTarget& target);
