#pragma once
// Internal to the graphics layer: decoding and encoding of DIB pixel rows,
// shared by the DIB calls and the BMP reader and writer.
#include <cstdint>
#include <vector>

#include "platform/graphics/surface.h"

struct TDibLayout {
    int32_t Width = 0;
    int32_t Height = 0; // always positive
    bool BottomUp = true;
    int32_t BitCount = 0;
    // Masks of BI_BITFIELDS (red, green, blue, alpha), or the fixed ones.
    uint32_t Masks[4] = {0, 0, 0, 0};
    bool HasMasks = false;
    std::vector<uint32_t> ColorTable; // 0x00RRGGBB
};

// Decodes one stored row into pixels 0xAARRGGBB. Indexes beyond the colour
// table give black. Formats without alpha give opaque pixels.
void DecodeDibRow(const TDibLayout& layout, const uint8_t* row, uint32_t* pixels);
// Encodes pixels into one stored row (padding bytes zeroed); formats of 8
// bits or fewer take the nearest entry of the layout's colour table.
class TDibRowEncoder {
public:
    explicit TDibRowEncoder(const TDibLayout& layout) : FLayout(layout) {}
    void Encode(const uint32_t* pixels, uint8_t* row);

private:
    uint32_t NearestIndex(uint32_t pixel);
    const TDibLayout& FLayout;
    uint32_t FLastPixel = 0;
    uint32_t FLastIndex = 0;
    bool FHasLast = false;
};

// The standard colour table of a format: black and white, the 16 VGA
// colours, or those with a 6x6x6 cube and greys for 8 bits.
std::vector<uint32_t> StandardColorTable(int32_t bitCount);
