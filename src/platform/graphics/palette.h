#pragma once
// Logical palettes: a list of up to 256 colours behind a handle. CreatePalette
// makes one from a LOGPALETTE; DeleteObject frees it. A graphic's Palette is
// owned by the graphic: the caller never deletes it.
#include <cstdint>
#include <vector>

struct PALETTEENTRY {
    uint8_t peRed = 0;
    uint8_t peGreen = 0;
    uint8_t peBlue = 0;
    uint8_t peFlags = 0;
};

struct LOGPALETTE {
    uint16_t palVersion = 0x300;
    uint16_t palNumEntries = 0;
    PALETTEENTRY palPalEntry[256];
};

struct TPaletteObject {
    std::vector<uint32_t> Colors; // 0x00RRGGBB
};

using HPALETTE = TPaletteObject*;

// Null for a missing LOGPALETTE or one of 0 or more than 256 entries.
HPALETTE CreatePalette(const LOGPALETTE* palette);
// False for a null handle.
bool DeleteObject(HPALETTE palette);
// Copies up to count entries from start; returns the number copied (with
// entries null: the palette's size).
uint32_t GetPaletteEntries(HPALETTE palette, uint32_t start, uint32_t count, PALETTEENTRY* entries);
