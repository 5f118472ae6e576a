/*
 * Maps PNG samples and colours to the indices an indexed bitmap stores, and back. GreyIndex turns
 * a grey sample into its colour-table index and GreySample turns a level into a sample.
 * NearestIndex searches the colour table, within the bound PaletteEntries gives, for an index that
 * WriteIndex can pack into a row.
 */
#include "png/png_samples.h"

#include "png/chunks_ancillary.h"
#include "png/png_object.h"

void WriteIndex(uint8_t* row, uint32_t x, unsigned bits, unsigned index) {
    switch (bits) {
    case 1: {
        // Column 10 is bit 0x20 of byte 1; the other seven pixels of the byte are kept.
        const uint8_t mask = uint8_t(0x80 >> (x & 7));
        row[x >> 3] = uint8_t((row[x >> 3] & ~mask) | ((index & 1) ? mask : 0));
        break;
    }
    case 4: {
        const unsigned shift = (x & 1) ? 0 : 4;
        row[x >> 1] = uint8_t((row[x >> 1] & ~(15u << shift)) | (index & 15) << shift);
        break;
    }
    default:
        row[x] = uint8_t(index);
    }
}

unsigned GreyIndex(uint8_t bitDepth, uint16_t sample) {
    switch (bitDepth) {
    case 16:
        return sample >> 8;
    case 8:
        return sample & 0xFF;
    case 2:
        // Samples 0 to 3 become 0, 5, 10 and 15, spread evenly over a 16-level ramp.
        return 5 * (sample & 3);
    default:
        return sample & ((1u << bitDepth) - 1);
    }
}

uint16_t GreySample(uint8_t bitDepth, uint8_t level) {
    // 257 repeats the byte, 0xAB to 0xABAB, so GreyIndex gets the same level back.
    if (bitDepth == 16) return uint16_t(level * 257);
    if (bitDepth >= 8) return level;
    const unsigned top = (1u << bitDepth) - 1;
    // Adding 127 rounds to the nearest: at 4 bits, level 128 gives 2047 / 255 = 8.
    return uint16_t((level * top + 127) / 255);
}

uint32_t PaletteEntries(const TPNGObject& image) {
    const auto* palette =
        static_cast<TChunkPLTE*>(image.Chunks().ItemFromClass(&TChunkPLTE::ClassInfo));
    return palette ? palette->Count() : 0;
}

unsigned NearestIndex(const TPNGObject& image, uint32_t rgb) {
    const TChunkIHDR& header = *image.GetHeader();
    const unsigned bits = header.BitmapInfo().bmiHeader.biBitCount;
    unsigned count = 1u << bits, step = 1;
    if (header.ColorType == COLOR_PALETTE) {
        const uint32_t entries = PaletteEntries(image);
        if (entries > 0 && entries < count) count = entries;
    } else if (header.ColorType == COLOR_GRAYSCALE && header.BitDepth == 2) {
        step = 5;
    }
    const int r = int(rgb & 0xFF), g = int(rgb >> 8 & 0xFF), b = int(rgb >> 16 & 0xFF);
    unsigned best = 0;
    long bestDistance = -1;
    for (unsigned i = 0; i < count; i += step) {
        const TRGBQuad& q = header.BitmapInfo().bmiColors[i];
        const long d = long(q.rgbRed - r) * (q.rgbRed - r) +
                       long(q.rgbGreen - g) * (q.rgbGreen - g) +
                       long(q.rgbBlue - b) * (q.rgbBlue - b);
        if (bestDistance < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}
