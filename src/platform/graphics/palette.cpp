/*
 * Packs palette entries into 0x00RRGGBB words on the heap and unpacks them again. The handle is
 * the object's own pointer, so a handle passed to DeleteObject must not be used afterwards.
 */
#include "platform/graphics/palette.h"

#include <algorithm>

HPALETTE CreatePalette(const LOGPALETTE* palette) {
    if (!palette || palette->palNumEntries == 0 || palette->palNumEntries > 256) return nullptr;
    auto* object = new TPaletteObject;
    for (uint16_t i = 0; i < palette->palNumEntries; ++i) {
        const PALETTEENTRY& e = palette->palPalEntry[i];
        // Red 0x12, green 0x34 and blue 0x56 become 0x00123456; peFlags is not kept, so reading
        // back gives 0 there.
        object->Colors.push_back(uint32_t{e.peRed} << 16 | uint32_t{e.peGreen} << 8 | e.peBlue);
    }
    return object;
}

bool DeleteObject(HPALETTE palette) {
    if (!palette) return false;
    delete palette;
    return true;
}

uint32_t GetPaletteEntries(HPALETTE palette, uint32_t start, uint32_t count,
                           PALETTEENTRY* entries) {
    if (!palette) return 0;
    const auto size = static_cast<uint32_t>(palette->Colors.size());
    if (!entries) return size;
    if (start >= size) return 0;
    // As start is below size here, the subtraction cannot wrap: 16 colours, start 10 and count 20
    // copy 6.
    const uint32_t copied = std::min(count, size - start);
    for (uint32_t i = 0; i < copied; ++i) {
        const uint32_t c = palette->Colors[start + i];
        entries[i] = PALETTEENTRY{static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8),
                                  static_cast<uint8_t>(c), 0};
    }
    return copied;
}
