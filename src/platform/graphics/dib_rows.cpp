/*
 * Converts single rows between packed DIB formats and 0xAARRGGBB pixels, driven by the bit count,
 * masks and colour table of a TDibLayout. Masked channels pass through Field when decoding and
 * ToField when encoding, while indexed formats look colours up with FromTable and find them again
 * with NearestIndex. Rows are independent of each other except for the last matched colour, which
 * the encoder remembers to avoid repeated table searches. StandardColorTable supplies a palette
 * for surfaces that have no fitting one.
 */
#include "platform/graphics/dib_rows.h"

#include "platform/graphics/dib.h"

#include <bit>
#include <cstring>
#include <limits>

namespace {

// The value of a masked field scaled to 0..255.
uint32_t Field(uint32_t value, uint32_t mask) {
    // For a zero mask countr_zero gives 32, and a shift by that much is undefined.
    if (mask == 0) return 0;
    const int shift = std::countr_zero(mask);
    const uint32_t bits = mask >> shift;
    const uint32_t v = (value & mask) >> shift;
    // Fields of 8 bits or more keep their top 8 bits; a 10-bit field drops 2. Narrower ones are
    // scaled with rounding so that the full value reaches 255: 16 under mask 0x7C00 gives (16 *
    // 255 + 15) / 31 = 132.
    if (bits >= 255) return v >> (std::bit_width(bits) - 8);
    return (v * 255 + bits / 2) / bits;
}

// A channel of 0..255 scaled into a mask.
uint32_t ToField(uint32_t value, uint32_t mask) {
    if (mask == 0) return 0;
    const int shift = std::countr_zero(mask);
    const uint32_t bits = mask >> shift;
    // Adding 127 rounds to the nearest step, so a 5-bit value survives decoding and encoding: 132
    // gives (132 * 31 + 127) / 255 = 16 again, then moves to the mask's place.
    return ((value * bits + 127) / 255) << shift;
}

// Used by the encoder when the layout carries no masks, as is the case for the 16-bit layouts that
// GetDIBits builds.
const uint32_t kMasks555[3] = {0x7C00, 0x03E0, 0x001F};

// Table entries have no alpha, so the top byte is set here.
uint32_t FromTable(const TDibLayout& layout, uint32_t index) {
    if (index >= layout.ColorTable.size()) return 0xFF000000u;
    return 0xFF000000u | layout.ColorTable[index];
}

// The squared distance is enough because only the order matters. Its largest value, 3 * 255 * 255
// = 195075, is far below the starting value in NearestIndex.
uint32_t ColourDistance(uint32_t a, uint32_t b) {
    const int dr = static_cast<int>((a >> 16) & 0xFF) - static_cast<int>((b >> 16) & 0xFF);
    const int dg = static_cast<int>((a >> 8) & 0xFF) - static_cast<int>((b >> 8) & 0xFF);
    const int db = static_cast<int>(a & 0xFF) - static_cast<int>(b & 0xFF);
    return static_cast<uint32_t>(dr * dr + dg * dg + db * db);
}

} // namespace

void DecodeDibRow(const TDibLayout& layout, const uint8_t* row, uint32_t* pixels) {
    const int32_t w = layout.Width;
    switch (layout.BitCount) {
    case 1:
        // The leftmost pixel sits in the highest bit: x = 10 is bit 5 of byte 1.
        for (int32_t x = 0; x < w; ++x)
            pixels[x] = FromTable(layout, (row[x >> 3] >> (7 - (x & 7))) & 1);
        return;
    case 4:
        // Even columns take the high half of the byte, odd columns the low half.
        for (int32_t x = 0; x < w; ++x)
            pixels[x] = FromTable(layout, (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF);
        return;
    case 8:
        for (int32_t x = 0; x < w; ++x)
            pixels[x] = FromTable(layout, row[x]);
        return;
    case 16:
    case 32: {
        const int step = layout.BitCount / 8;
        for (int32_t x = 0; x < w; ++x) {
            uint32_t v = 0;
            // Copying bytes avoids an unaligned read. For 16 bits only two bytes of v are filled,
            // and the zeroed rest keeps stray bits out.
            std::memcpy(&v, row + static_cast<size_t>(x) * step, static_cast<size_t>(step));
            // Without masks the word is passed on whole, its top byte becoming the alpha.
            if (layout.BitCount == 32 && !layout.HasMasks) {
                pixels[x] = v;
                continue;
            }
            const uint32_t alpha = layout.Masks[3] ? Field(v, layout.Masks[3]) : 0xFF;
            pixels[x] = (alpha << 24) | (Field(v, layout.Masks[0]) << 16) |
                        (Field(v, layout.Masks[1]) << 8) | Field(v, layout.Masks[2]);
        }
        return;
    }
    case 24:
        for (int32_t x = 0; x < w; ++x) {
            // The stored byte order is blue, green, red.
            const uint8_t* p = row + static_cast<size_t>(x) * 3;
            pixels[x] = 0xFF000000u | (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
        }
        return;
    default:
        return;
    }
}

uint32_t TDibRowEncoder::NearestIndex(uint32_t pixel) {
    // Alpha plays no part in matching, so pixels that differ only in alpha share the remembered
    // result.
    pixel &= 0xFFFFFF;
    if (FHasLast && pixel == FLastPixel) return FLastIndex;
    uint32_t best = 0;
    uint32_t bestDistance = std::numeric_limits<uint32_t>::max();
    const auto& table = FLayout.ColorTable;
    // The search stops at an exact match, and equal distances keep the lower index. An empty table
    // gives index 0.
    for (uint32_t i = 0; i < table.size() && bestDistance != 0; ++i) {
        const uint32_t d = ColourDistance(pixel, table[i]);
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    FHasLast = true;
    FLastPixel = pixel;
    FLastIndex = best;
    return best;
}

void TDibRowEncoder::Encode(const uint32_t* pixels, uint8_t* row) {
    const int32_t w = FLayout.Width;
    // Besides clearing the padding, this is needed by the 1-bit and 4-bit cases, which OR their
    // pixels into the bytes.
    std::memset(row, 0, static_cast<size_t>(DibRowBytes(w, FLayout.BitCount)));
    switch (FLayout.BitCount) {
    case 1:
        for (int32_t x = 0; x < w; ++x)
            row[x >> 3] =
                static_cast<uint8_t>(row[x >> 3] | (NearestIndex(pixels[x]) << (7 - (x & 7))));
        return;
    case 4:
        for (int32_t x = 0; x < w; ++x)
            row[x >> 1] =
                static_cast<uint8_t>(row[x >> 1] | (NearestIndex(pixels[x]) << ((x & 1) ? 0 : 4)));
        return;
    case 8:
        for (int32_t x = 0; x < w; ++x)
            row[x] = static_cast<uint8_t>(NearestIndex(pixels[x]));
        return;
    case 16: {
        const uint32_t* masks = FLayout.HasMasks ? FLayout.Masks : kMasks555;
        for (int32_t x = 0; x < w; ++x) {
            const uint32_t p = pixels[x];
            const auto v = static_cast<uint16_t>(ToField((p >> 16) & 0xFF, masks[0]) |
                                                 ToField((p >> 8) & 0xFF, masks[1]) |
                                                 ToField(p & 0xFF, masks[2]));
            std::memcpy(row + static_cast<size_t>(x) * 2, &v, 2);
        }
        return;
    }
    case 24:
        for (int32_t x = 0; x < w; ++x) {
            uint8_t* p = row + static_cast<size_t>(x) * 3;
            p[0] = static_cast<uint8_t>(pixels[x]);
            p[1] = static_cast<uint8_t>(pixels[x] >> 8);
            p[2] = static_cast<uint8_t>(pixels[x] >> 16);
        }
        return;
    case 32:
        // Alpha is stored along with the colour here, unlike in the other formats.
        std::memcpy(row, pixels, static_cast<size_t>(w) * 4);
        return;
    default:
        return;
    }
}

std::vector<uint32_t> StandardColorTable(int32_t bitCount) {
    static const uint32_t vga[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                     0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                                     0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    if (bitCount == 1) return {0x000000, 0xFFFFFF};
    std::vector<uint32_t> table(vga, vga + 16);
    if (bitCount == 4) return table;
    // The cube follows the 16 VGA colours at index 16 + 36r + 6g + b. Pure red is thus present
    // twice, at 9 and 196, and NearestIndex settles on 9.
    for (uint32_t r = 0; r < 6; ++r)
        for (uint32_t g = 0; g < 6; ++g)
            for (uint32_t b = 0; b < 6; ++b)
                table.push_back((r * 51) << 16 | (g * 51) << 8 | (b * 51));
    // 16 + 216 entries leave room for 24 greys, from 10 to 240 in steps of 10.
    for (uint32_t i = 1; table.size() < 256; ++i) {
        const uint32_t v = i * 10;
        table.push_back(v << 16 | v << 8 | v);
    }
    return table;
}
