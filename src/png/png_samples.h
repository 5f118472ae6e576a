#pragma once
// Samples as the image stores them: packed indices in bitmap rows, grey
// levels as ramp indices, colour-table entries as colours.
#include <cstdint>

#include "platform/graphics/colors.h"
#include "png/chunk_ihdr.h"

class TPNGObject;

inline TColor QuadToColor(const TRGBQuad& q) {
    return TColor(q.rgbRed | q.rgbGreen << 8 | q.rgbBlue << 16);
}

// The index at column x of a row of 1, 4 or 8 bits a pixel (most
// significant bits first).
inline unsigned ReadIndex(const uint8_t* row, uint32_t x, unsigned bits) {
    switch (bits) {
    case 1:
        return (row[x >> 3] >> (7 - (x & 7))) & 1;
    case 4:
        return (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 15;
    default:
        return row[x];
    }
}

void WriteIndex(uint8_t* row, uint32_t x, unsigned bits, unsigned index);

// The ramp index the decoder stores for a grey sample of the bit depth.
unsigned GreyIndex(uint8_t bitDepth, uint16_t sample);
// The sample of the bit depth whose ramp level is nearest an 8-bit level.
uint16_t GreySample(uint8_t bitDepth, uint8_t level);
// The palette's entries (0 without PLTE).
uint32_t PaletteEntries(const TPNGObject& image);
// The index among those the indexed image can store whose colour is nearest
// (squared distance, the lowest index on ties) to 0x00BBGGRR.
unsigned NearestIndex(const TPNGObject& image, uint32_t rgb);
