// Transparency of the PNG image: the mode, the tRNS colour, alpha channels;
// direct access to rows, pixels and the palette.
#include <algorithm>
#include <cstring>
#include <vector>

#include "png/chunk_ihdr.h"
#include "png/chunks_ancillary.h"
#include "png/png_exceptions.h"
#include "png/png_object.h"
#include "png/png_samples.h"

// ---- tRNS

bool TChunktRNS::LoadFromStream(TStream& stream, const char* type, uint32_t length) {
    TChunk::LoadFromStream(stream, type, length);
    // The copy below has no bound of its own; this limit keeps it within the 256 alpha values.
    if (length > 256) RaiseError<EPNGInvalidPalette>(EPNGInvalidPaletteText);
    // Palette entries past the end of the chunk count as opaque: with 3 bytes loaded, entries 3 to
    // 255 stay 255.
    std::memset(FAlphaValues, 255, sizeof(FAlphaValues));
    if (!FBytes.empty()) std::memcpy(FAlphaValues, FBytes.data(), FBytes.size());
    TChunkIHDR* header = GetHeader();
    if (header == nullptr) return true;
    switch (header->ColorType) {
    case COLOR_GRAYSCALE:
    case COLOR_RGB:
        // For these types the bytes are the samples of one colour key, not an alpha for each
        // palette entry.
        FSingleTransparent = true;
        break;
    case COLOR_PALETTE: {
        // One colour key only for one entry of 0: a single half-transparent
        // entry blends like any other partial transparency.
        const auto partial =
            std::count_if(FBytes.begin(), FBytes.end(), [](uint8_t a) { return a != 255; });
        const bool zero = std::find(FBytes.begin(), FBytes.end(), uint8_t(0)) != FBytes.end();
        // Bytes 255, 0, 255 give true; 0, 0 gives false for two entries below 255, and a lone 128
        // gives false for want of a 0.
        FSingleTransparent = partial == 1 && zero;
        break;
    }
    default:
        break;
    }
    return true;
}

void TChunktRNS::Assign(const TChunk& source) {
    TChunk::Assign(source);
    // A source of another chunk type leaves the alpha values and the flag as they were.
    if (const auto* t = dynamic_cast<const TChunktRNS*>(&source)) {
        std::memcpy(FAlphaValues, t->FAlphaValues, sizeof(FAlphaValues));
        FSingleTransparent = t->FSingleTransparent;
    }
}

TColor TChunktRNS::GetTransparentColor() const {
    const TChunkIHDR* header = GetHeader();
    if (header == nullptr) return clBlack;
    const TRGBQuad* table = header->BitmapInfo().bmiColors;
    const uint8_t* gamma = FImage.Gamma();
    // Samples are two bytes each, high byte first, also for images of 8 bits or fewer.
    auto sample = [&](int i) {
        return uint16_t(FAlphaValues[2 * i] << 8 | FAlphaValues[2 * i + 1]);
    };
    switch (header->ColorType) {
    case COLOR_GRAYSCALE:
        // Looked up in the colour table, so the key is the colour that pixels of this sample show.
        return QuadToColor(table[GreyIndex(header->BitDepth, sample(0))]);
    case COLOR_RGB: {
        auto level = [&](int i) {
            const uint16_t v = sample(i);
            // The same reduction the rows get, high byte and then gamma, so the key equals the
            // stored pixels it stands for.
            return gamma[header->BitDepth == 16 ? v >> 8 : v & 0xFF];
        };
        return TColor(level(0) | level(1) << 8 | level(2) << 16);
    }
    case COLOR_PALETTE:
        // The first entry of alpha 0 gives the colour; with partly transparent entries alone the
        // result is black.
        for (int i = 0; i < 256; ++i)
            if (FAlphaValues[i] == 0) return QuadToColor(table[i]);
        return clBlack;
    default:
        return clBlack;
    }
}

void TChunktRNS::SetTransparentColor(TColor color) {
    const TChunkIHDR* header = GetHeader();
    if (header == nullptr) return;
    // The colour given is one as displayed, after gamma; the chunk holds samples from before it,
    // hence the inverse table.
    const uint8_t* inverse = FImage.InverseGamma();
    const uint32_t rgb = uint32_t(ColorToRGB(color));
    const uint8_t channel[3] = {uint8_t(rgb), uint8_t(rgb >> 8), uint8_t(rgb >> 16)};
    std::memset(FAlphaValues, 0, sizeof(FAlphaValues));
    FSingleTransparent = true;
    auto put = [&](int i, uint16_t v) {
        FAlphaValues[2 * i] = uint8_t(v >> 8);
        FAlphaValues[2 * i + 1] = uint8_t(v);
    };
    uint32_t length = 0;
    switch (header->ColorType) {
    case COLOR_GRAYSCALE:
        // Grey takes its level from the red byte alone.
        put(0, GreySample(header->BitDepth, inverse[channel[0]]));
        length = 2;
        break;
    case COLOR_RGB:
        for (int i = 0; i < 3; ++i) {
            const uint8_t v = inverse[channel[i]];
            // At 16 bits the byte is repeated, so that GetTransparentColor, which reads the high
            // byte, finds the same level.
            put(i, header->BitDepth == 16 ? uint16_t(v * 257) : v);
        }
        length = 6;
        break;
    case COLOR_PALETTE: {
        const uint32_t entries = PaletteEntries(FImage);
        const TRGBQuad* table = header->BitmapInfo().bmiColors;
        uint32_t i = 0;
        while (i < entries && QuadToColor(table[i]) != TColor(rgb & 0xFFFFFF))
            ++i;
        // A colour that matches no palette entry makes entry 0 the transparent one.
        if (i == entries) i = 0;
        std::memset(FAlphaValues, 255, sizeof(FAlphaValues));
        FAlphaValues[i] = 0;
        // The entries after i are opaque by default, so the chunk can end there: i = 5 gives six
        // bytes, five of 255 and a 0.
        length = i + 1;
        break;
    }
    default:
        break;
    }
    FBytes.assign(FAlphaValues, FAlphaValues + length);
}

// Clearing the flag makes a palette image report ptmPartial, even while every entry is still
// opaque.
void TChunktRNS::SetOpaque(uint32_t count) {
    std::memset(FAlphaValues, 255, sizeof(FAlphaValues));
    FBytes.assign(FAlphaValues, FAlphaValues + std::min<uint32_t>(count, 256));
    FSingleTransparent = false;
}

// ---- the image

TPNGTransparencyMode TPNGObject::GetTransparencyMode() const {
    // The mode is worked out on each call from the colour type and the tRNS chunk, so adding or
    // removing that chunk changes it at once.
    const TChunkIHDR& header = *GetHeader();
    const auto* trns = static_cast<TChunktRNS*>(FChunks.ItemFromClass(&TChunktRNS::ClassInfo));
    switch (header.ColorType) {
    case COLOR_GRAYSCALE:
    case COLOR_RGB:
        return trns ? ptmBit : ptmNone;
    case COLOR_PALETTE:
        if (!trns) return ptmNone;
        return trns->SingleTransparent() ? ptmBit : ptmPartial;
    case COLOR_GRAYSCALEALPHA:
    case COLOR_RGBALPHA:
        return ptmPartial;
    default:
        return ptmNone;
    }
}

TColor TPNGObject::GetTransparentColor() const {
    const auto* trns = static_cast<TChunktRNS*>(FChunks.ItemFromClass(&TChunktRNS::ClassInfo));
    return trns ? trns->GetTransparentColor() : clBlack;
}

void TPNGObject::SetTransparentColor(TColor color) {
    if (!HeaderPresent()) return;
    const uint8_t type = GetHeader()->ColorType;
    // Images with an alpha channel refuse a colour key with an exception; unknown colour types are
    // ignored without one.
    if (type == COLOR_GRAYSCALEALPHA || type == COLOR_RGBALPHA)
        RaiseError<EPNGCannotChangeTransparent>(EPNGCannotChangeTransparentText);
    if (type != COLOR_GRAYSCALE && type != COLOR_RGB && type != COLOR_PALETTE) return;
    auto* trns = static_cast<TChunktRNS*>(FChunks.ItemFromClass(&TChunktRNS::ClassInfo));
    if (!trns) trns = static_cast<TChunktRNS*>(FChunks.Add(&TChunktRNS::ClassInfo));
    trns->SetTransparentColor(color);
}

// Gives the image an alpha that starts fully opaque. A palette image gets it as tRNS entries, and
// grey and RGB change to the colour type with an alpha plane; other types stay as they are.
void TPNGObject::CreateAlpha() {
    TChunkIHDR& header = *GetHeader();
    const uint8_t type = header.ColorType;
    if (type == COLOR_PALETTE) {
        auto* trns = static_cast<TChunktRNS*>(FChunks.ItemFromClass(&TChunktRNS::ClassInfo));
        if (!trns) trns = static_cast<TChunktRNS*>(FChunks.Add(&TChunktRNS::ClassInfo));
        // One entry for each index the bit depth allows, 16 at 4 bits, whatever the length of the
        // palette.
        trns->SetOpaque(1u << header.BitDepth);
        return;
    }
    if (type != COLOR_GRAYSCALE && type != COLOR_RGB) return;
    const uint32_t width = header.Width, height = header.Height;
    // Bits, pixels and stride are saved while the header still describes the old layout; the code
    // below changes the colour type and prepares the image data again.
    const unsigned oldBits = header.BitmapInfo().bmiHeader.biBitCount;
    std::vector<uint8_t> old(header.ImageData(),
                             header.ImageData() + header.BytesPerRow() * height);
    const size_t oldStride = header.BytesPerRow();
    // A tRNS chunk has no place beside an alpha channel.
    RemoveTransparency();
    if (type == COLOR_RGB) {
        header.ColorType = COLOR_RGBALPHA;
        header.PrepareImageData();
        // Alpha lies in a plane of its own, so the colour rows keep their layout and can be copied
        // as one block.
        std::memcpy(header.ImageData(), old.data(), old.size());
    } else {
        // Grey of fewer than 8 bits is widened to one 8-bit level a pixel, so
        // the rows have the layout of grey with alpha.
        header.ColorType = COLOR_GRAYSCALEALPHA;
        if (header.BitDepth < 8) header.BitDepth = 8;
        header.PrepareImageData();
        // Stretches the index range to 0 to 255: the step is 255 for 1 bit, 17 for 4 and 1 for 8.
        // Two-bit grey is already stored as 4-bit indices, so its sample 2 is index 10 and becomes
        // 170.
        const unsigned step = 255 / ((1u << oldBits) - 1);
        for (uint32_t y = 0; y < height; ++y) {
            // The saved rows are bottom-up: of 3 rows, row 0 starts at twice the stride.
            const uint8_t* from = old.data() + oldStride * (height - 1 - y);
            uint8_t* to = header.ImageRow(y);
            for (uint32_t x = 0; x < width; ++x)
                to[x] = uint8_t(ReadIndex(from, x, oldBits) * step);
        }
        TRGBQuad* table = header.BitmapInfo().bmiColors;
        // The rows now hold levels from before gamma, so the table has to apply it.
        for (int i = 0; i < 256; ++i)
            table[i] = TRGBQuad{FGamma[i], FGamma[i], FGamma[i], 0};
    }
    std::memset(header.ImageAlpha(), 255, size_t(width) * height);
}

uint8_t* TPNGObject::GetScanline(int row) const { return GetHeader()->ImageRow(uint32_t(row)); }

uint8_t* TPNGObject::GetAlphaScanline(int row) const {
    const TChunkIHDR& header = *GetHeader();
    if (!header.ImageAlpha()) return nullptr;
    // Alpha rows run from the top down, one byte a pixel and without padding, unlike the bitmap
    // rows.
    return header.ImageAlpha() + size_t(header.Width) * uint32_t(row);
}

TColor TPNGObject::GetPixels(int x, int y) const {
    const TChunkIHDR& header = *GetHeader();
    // The signs are tested first, because the casts would turn a negative coordinate into a large
    // unsigned one.
    if (x < 0 || y < 0 || uint32_t(x) >= header.Width || uint32_t(y) >= header.Height ||
        !header.ImageData())
        return clBlack;
    const uint8_t* row = header.ImageRow(uint32_t(y));
    if (header.Indexed()) {
        const unsigned bits = header.BitmapInfo().bmiHeader.biBitCount;
        return QuadToColor(header.BitmapInfo().bmiColors[ReadIndex(row, uint32_t(x), bits)]);
    }
    const uint8_t* p = row + 3 * size_t(x);
    return TColor(p[2] | p[1] << 8 | p[0] << 16);
}

void TPNGObject::SetPixels(int x, int y, TColor color) {
    TChunkIHDR& header = *GetHeader();
    if (x < 0 || y < 0 || uint32_t(x) >= header.Width || uint32_t(y) >= header.Height ||
        !header.ImageData())
        return;
    uint8_t* row = header.ImageRow(uint32_t(y));
    const uint32_t rgb = uint32_t(ColorToRGB(color));
    // Tested before Indexed, since these rows hold plain levels: the inverse gamma of the red byte
    // is the index, and no search is needed.
    if (header.ColorType == COLOR_GRAYSCALEALPHA) {
        row[x] = FInverseGamma[rgb & 0xFF];
    } else if (header.Indexed()) {
        const unsigned bits = header.BitmapInfo().bmiHeader.biBitCount;
        // The nearest colour is stored, so GetPixels may return another colour than the one set.
        WriteIndex(row, uint32_t(x), bits, NearestIndex(*this, rgb));
    } else {
        uint8_t* p = row + 3 * size_t(x);
        p[0] = uint8_t(rgb >> 16);
        p[1] = uint8_t(rgb >> 8);
        p[2] = uint8_t(rgb);
    }
    Changed();
}

HPALETTE TPNGObject::Palette() {
    const TChunkIHDR& header = *GetHeader();
    if (header.ColorType != COLOR_GRAYSCALE && header.ColorType != COLOR_PALETTE) return nullptr;
    // The handle is made on first use and kept by the image; later calls return the same one until
    // DeletePalette drops it.
    if (!FPalette) {
        LOGPALETTE log;
        log.palNumEntries = 256;
        for (int i = 0; i < 256; ++i) {
            const TRGBQuad& q = header.BitmapInfo().bmiColors[i];
            log.palPalEntry[i] = PALETTEENTRY{q.rgbRed, q.rgbGreen, q.rgbBlue, 0};
        }
        FPalette.reset(CreatePalette(&log));
    }
    return FPalette.get();
}

void TPNGObject::SetPalette(HPALETTE palette) {
    TChunkIHDR& header = *GetHeader();
    if (header.ColorType != COLOR_GRAYSCALE && header.ColorType != COLOR_PALETTE) return;
    if (palette) {
        PALETTEENTRY entries[256];
        const uint32_t n = GetPaletteEntries(palette, 0, 256, entries);
        // Only the n entries read are replaced; the colours after them stay. The caller's handle
        // is not kept.
        for (uint32_t i = 0; i < n; ++i)
            header.BitmapInfo().bmiColors[i] =
                TRGBQuad{entries[i].peBlue, entries[i].peGreen, entries[i].peRed, 0};
    }
    // The kept handle shows the old colours; once it is dropped, the next Palette call builds one
    // from the new table.
    DeletePalette();
    Changed();
}

void TPNGObject::DeletePalette() { FPalette.reset(); }
