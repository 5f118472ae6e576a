#include "png/png_rows.h"

#include <cstring>

#include "png/chunk_ihdr.h"

size_t PngRowBytes(uint8_t colorType, uint8_t bitDepth, uint32_t pixels) {
    const size_t bits = size_t(pixels) * bitDepth;
    switch (colorType) {
    case COLOR_GRAYSCALE:
    case COLOR_PALETTE:
        return (bits + 7) / 8;
    case COLOR_RGB:
        return bits * 3 / 8;
    case COLOR_GRAYSCALEALPHA:
        return bits * 2 / 8;
    case COLOR_RGBALPHA:
        return bits * 4 / 8;
    default:
        return 0;
    }
}

size_t PngPixelStep(uint8_t colorType, uint8_t bitDepth) {
    switch (colorType) {
    case COLOR_GRAYSCALE:
        return bitDepth == 16 ? 2 : 1;
    case COLOR_PALETTE:
        return 1;
    case COLOR_RGB:
        return size_t(bitDepth) * 3 / 8;
    case COLOR_GRAYSCALEALPHA:
        return bitDepth / 4;
    case COLOR_RGBALPHA:
        return bitDepth / 2;
    default:
        return 0;
    }
}

TRowFormat ChooseRowFormat(uint8_t colorType, uint8_t bitDepth) {
    const bool wide = bitDepth == 16;
    switch (colorType) {
    case COLOR_GRAYSCALE:
        if (bitDepth == 2) return TRowFormat::Gray2;
        return wide ? TRowFormat::Grayscale16 : TRowFormat::Palette148;
    case COLOR_PALETTE:
        return bitDepth == 2 ? TRowFormat::Palette2 : TRowFormat::Palette148;
    case COLOR_RGB:
        return wide ? TRowFormat::RGB16 : TRowFormat::RGB8;
    case COLOR_RGBALPHA:
        return wide ? TRowFormat::RGBAlpha16 : TRowFormat::RGBAlpha8;
    default:
        return wide ? TRowFormat::GrayscaleAlpha16 : TRowFormat::GrayscaleAlpha8;
    }
}

namespace {

// Packed samples of depth bits (1, 2 or 4), most significant bits first.
void CopyPacked(const uint8_t* source, uint32_t pixels, uint8_t depth, uint8_t dibDepth,
                uint8_t factor, uint8_t* bits, uint32_t start, uint32_t step) {
    const unsigned mask = (1u << depth) - 1;
    for (uint32_t k = 0; k < pixels; ++k) {
        const size_t sbit = size_t(k) * depth;
        const unsigned v = (source[sbit / 8] >> (8 - depth - sbit % 8)) & mask;
        const size_t dbit = size_t(start + k * step) * dibDepth;
        bits[dbit / 8] |= uint8_t((v * factor) << (8 - dibDepth - dbit % 8));
    }
}

// Colour samples of Bytes bytes each (1 or 2; the first is the high byte),
// Channels of them a pixel, Colours of which are colour (the last may be
// alpha).
template <int Bytes, int Channels, bool Gamma>
void CopyRGB(const uint8_t* gamma, const uint8_t* s, uint32_t pixels, TRowTarget t, uint32_t start,
             uint32_t step) {
    uint8_t* d = t.Bits + size_t(start) * 3;
    uint8_t* a = t.Alpha ? t.Alpha + start : nullptr;
    const size_t dstep = size_t(step) * 3;
    for (uint32_t k = 0; k < pixels; ++k, s += Bytes * Channels, d += dstep) {
        const uint8_t r = s[0], g = s[Bytes], b = s[2 * Bytes];
        d[0] = Gamma ? gamma[b] : b;
        d[1] = Gamma ? gamma[g] : g;
        d[2] = Gamma ? gamma[r] : r;
        if constexpr (Channels == 4) {
            *a = s[3 * Bytes];
            a += step;
        }
    }
}

template <int Bytes, int Channels, bool Gamma>
void CopyRGBFor(const uint8_t* gamma, const uint8_t* s, uint32_t pixels, TRowTarget t,
                uint32_t start, uint32_t step) {
    if (step == 1 && start == 0) return CopyRGB<Bytes, Channels, Gamma>(gamma, s, pixels, t, 0, 1);
    CopyRGB<Bytes, Channels, Gamma>(gamma, s, pixels, t, start, step);
}

template <int Bytes, int Channels>
void CopyRGBAny(const uint8_t* gamma, const uint8_t* s, uint32_t pixels, TRowTarget t,
                uint32_t start, uint32_t step) {
    if (gamma) return CopyRGBFor<Bytes, Channels, true>(gamma, s, pixels, t, start, step);
    CopyRGBFor<Bytes, Channels, false>(gamma, s, pixels, t, start, step);
}

// Grey samples (indices into the ramp) with or without alpha.
template <int Bytes, bool Alpha>
void CopyGray(const uint8_t* s, uint32_t pixels, TRowTarget t, uint32_t start, uint32_t step) {
    for (uint32_t k = 0; k < pixels; ++k, s += Bytes * (Alpha ? 2 : 1)) {
        const size_t x = start + size_t(k) * step;
        t.Bits[x] = s[0];
        if constexpr (Alpha) t.Alpha[x] = s[Bytes];
    }
}

} // namespace

void CopyRow(TRowFormat format, uint8_t bitDepth, const uint8_t* gamma, const uint8_t* source,
             uint32_t pixels, TRowTarget target, uint32_t start, uint32_t step) {
    switch (format) {
    case TRowFormat::Palette148:
        if (step == 1 && start == 0) {
            std::memcpy(target.Bits, source, (size_t(pixels) * bitDepth + 7) / 8);
            return;
        }
        if (bitDepth == 8) return CopyGray<1, false>(source, pixels, target, start, step);
        return CopyPacked(source, pixels, bitDepth, bitDepth, 1, target.Bits, start, step);
    case TRowFormat::Palette2:
        return CopyPacked(source, pixels, 2, 4, 1, target.Bits, start, step);
    case TRowFormat::Gray2:
        return CopyPacked(source, pixels, 2, 4, 5, target.Bits, start, step);
    case TRowFormat::Grayscale16:
        return CopyGray<2, false>(source, pixels, target, start, step);
    case TRowFormat::GrayscaleAlpha8:
        return CopyGray<1, true>(source, pixels, target, start, step);
    case TRowFormat::GrayscaleAlpha16:
        return CopyGray<2, true>(source, pixels, target, start, step);
    case TRowFormat::RGB8:
        return CopyRGBAny<1, 3>(gamma, source, pixels, target, start, step);
    case TRowFormat::RGB16:
        return CopyRGBAny<2, 3>(gamma, source, pixels, target, start, step);
    case TRowFormat::RGBAlpha8:
        return CopyRGBAny<1, 4>(gamma, source, pixels, target, start, step);
    case TRowFormat::RGBAlpha16:
        return CopyRGBAny<2, 4>(gamma, source, pixels, target, start, step);
    }
}
