/*
 * Works out the size of PNG rows and copies decoded rows into a bitmap, with alpha going to a
 * separate plane. A row format is chosen once from colour type and bit depth, and the row copier
 * then picks the matching loop for it. Start and step place source pixel k at target pixel start +
 * k * step, so the same loops serve whole rows and the spread-out pixels of interlaced ones. Whole
 * 8-bit colour rows without gamma take a vector path where the processor allows, and a scalar loop
 * finishes what that leaves.
 */
#include "png/png_rows.h"

#include <cstring>
#include <tmmintrin.h>

#include "png/chunk_ihdr.h"
#include "png/png_cpu.h"

size_t PngRowBytes(uint8_t colorType, uint8_t bitDepth, uint32_t pixels) {
    // Widened before multiplying, so a large width times the depth does not overflow 32 bits.
    const size_t bits = size_t(pixels) * bitDepth;
    switch (colorType) {
    case COLOR_GRAYSCALE:
    case COLOR_PALETTE:
        // Packed pixels round up to a whole byte: 10 pixels of 1 bit give 17 / 8 = 2 bytes. The
        // other colour types have only 8 or 16 bits a sample in PNG, so their divisions are exact.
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
        // Pixels smaller than a byte count as one byte, so the step is never 0 for a known colour
        // type.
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
        // Two-bit samples get formats of their own because they are widened to four bits in the
        // bitmap; depths 1, 4 and 8 keep their width and share one format with palette images.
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
    // Bits are ORed in, so the target must be zero beforehand; pixels already placed in the same
    // byte then survive. Example with depth 2, dibDepth 4 and factor 5: source byte 0x1B holds 0,
    // 1, 2, 3. For k = 1 the shift is 8 - 2 - 2 = 4 and v is 1, stored as 5 in the low half of the
    // first byte. The four pixels become 0x05 0xAF.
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
    // With start 4 and step 8, pixels go to byte offsets 12, 36, 60 and so on, while alpha, one
    // byte a pixel, goes to 4, 12, 20.
    const size_t dstep = size_t(step) * 3;
    for (uint32_t k = 0; k < pixels; ++k, s += Bytes * Channels, d += dstep) {
        // Only the high byte of a 16-bit sample is used: 12 34 56 78 9A BC (hex) is stored as 9A
        // 56 12. Gamma applies to colour only; alpha is copied as it is.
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

// 8-bit samples without gamma into a whole row, sixteen bytes at a time with
// one byte shuffle: five RGB pixels become BGR (the sixteenth byte stored is
// overwritten by the next step), or four RGBA pixels BGR and their alphas.
// Returns the pixels done; the caller does the rest.
template <int Channels>
__attribute__((target("ssse3"))) uint32_t ShuffleRow(const uint8_t* s, uint32_t pixels,
                                                     TRowTarget t) {
    constexpr uint32_t kPerStep = Channels == 3 ? 5 : 4;
    const __m128i order = Channels == 3
                              ? _mm_setr_epi8(2, 1, 0, 5, 4, 3, 8, 7, 6, 11, 10, 9, 14, 13, 12, 15)
                              : _mm_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, 3, 7, 11, 15);
    uint8_t* d = t.Bits;
    // Five RGB pixels are 15 bytes but 16 are read and written, so the loop asks for a sixth
    // pixel; 12 pixels give steps at 0 and 5 and a return of 10. Four RGBA pixels are exactly 16
    // bytes and need no spare: 10 pixels return 8.
    uint32_t k = 0;
    // Sixteen bytes read and written stay inside both rows.
    for (; k + kPerStep + (Channels == 3 ? 1 : 0) <= pixels;
         k += kPerStep, s += kPerStep * Channels, d += kPerStep * 3) {
        const __m128i v =
            _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s)), order);
        if constexpr (Channels == 3) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d), v);
        } else {
            // After the shuffle bytes 0 to 11 are BGR and 12 to 15 the four alphas. Storing 8 and
            // then 4 bytes keeps the last step from writing past the end of the colour row.
            const uint64_t low = uint64_t(_mm_cvtsi128_si64(v));
            const uint64_t high = uint64_t(_mm_cvtsi128_si64(_mm_unpackhi_epi64(v, v)));
            const auto bgr = uint32_t(high), alpha = uint32_t(high >> 32);
            std::memcpy(d, &low, 8);
            std::memcpy(d + 8, &bgr, 4);
            std::memcpy(t.Alpha + k, &alpha, 4);
        }
    }
    return k;
}

// Takes the vector path only for a whole row of 8-bit samples without gamma, since the shuffle
// writes neighbouring pixels and cannot skip or look up values.
template <int Bytes, int Channels, bool Gamma>
void CopyRGBFor(const uint8_t* gamma, const uint8_t* s, uint32_t pixels, TRowTarget t,
                uint32_t start, uint32_t step) {
    if (step == 1 && start == 0) {
        if constexpr (Bytes == 1 && !Gamma) {
            // ShuffleRow is compiled for SSSE3 whatever the build's own target, so it may run only
            // after this check.
            if (PngUseShuffle()) {
                const uint32_t done = ShuffleRow<Channels>(s, pixels, t);
                // Source, target and count move on together, so the scalar loop starts at the
                // first pixel not yet done. The target was passed by value, so the caller's
                // pointers stay put.
                s += size_t(done) * Channels;
                t.Bits += size_t(done) * 3;
                if (t.Alpha) t.Alpha += done;
                pixels -= done;
            }
        }
        return CopyRGB<Bytes, Channels, Gamma>(gamma, s, pixels, t, 0, 1);
    }
    CopyRGB<Bytes, Channels, Gamma>(gamma, s, pixels, t, start, step);
}

// Turns the run-time test for a gamma table into a template argument, so it is made once a row and
// not for each sample.
template <int Bytes, int Channels>
void CopyRGBAny(const uint8_t* gamma, const uint8_t* s, uint32_t pixels, TRowTarget t,
                uint32_t start, uint32_t step) {
    if (gamma) return CopyRGBFor<Bytes, Channels, true>(gamma, s, pixels, t, start, step);
    CopyRGBFor<Bytes, Channels, false>(gamma, s, pixels, t, start, step);
}

// 8-bit colour rows without gamma: the byte shuffle, then the last pixels
// it leaves.
template <int Channels>
void ShuffleRows(const uint8_t* source, size_t sourceStride, uint32_t count, uint32_t pixels,
                 const TRowsTarget& target) {
    for (uint32_t k = 0; k < count; ++k) {
        const uint8_t* s = source + k * sourceStride;
        uint8_t* alpha = target.Alpha ? target.Alpha + size_t(k) * pixels : nullptr;
        // The cast keeps the product signed, so a negative BitsStride works for bottom-up bitmaps:
        // row 2 with a stride of -32 starts 64 bytes below Bits. The alpha plane has no padding,
        // and its rows lie pixels bytes apart.
        TRowTarget t{target.Bits + ptrdiff_t(k) * target.BitsStride, alpha};
        const uint32_t done = ShuffleRow<Channels>(s, pixels, t);
        t.Bits += size_t(done) * 3;
        if (t.Alpha) t.Alpha += done;
        CopyRGB<1, Channels, false>(nullptr, s + size_t(done) * Channels, pixels - done, t, 0, 1);
    }
}

// Grey samples (indices into the ramp) with or without alpha.
template <int Bytes, bool Alpha>
void CopyGray(const uint8_t* s, uint32_t pixels, TRowTarget t, uint32_t start, uint32_t step) {
    // With 16 bits and alpha a pixel takes four bytes, of which s[0] (grey) and s[2] (alpha) are
    // kept.
    for (uint32_t k = 0; k < pixels; ++k, s += Bytes * (Alpha ? 2 : 1)) {
        const size_t x = start + size_t(k) * step;
        t.Bits[x] = s[0];
        if constexpr (Alpha) t.Alpha[x] = s[Bytes];
    }
}

} // namespace

// Gamma reaches only the RGB formats; grey and palette samples are stored as indices and ignore
// it.
void CopyRow(TRowFormat format, uint8_t bitDepth, const uint8_t* gamma, const uint8_t* source,
             uint32_t pixels, TRowTarget target, uint32_t start, uint32_t step) {
    switch (format) {
    case TRowFormat::Palette148:
        if (step == 1 && start == 0) {
            // Source and bitmap share the same packing here, so the bytes are copied unchanged: 3
            // pixels of 4 bits are (12 + 7) / 8 = 2 bytes. This overwrites the target, unlike the
            // packed loop below.
            std::memcpy(target.Bits, source, (size_t(pixels) * bitDepth + 7) / 8);
            return;
        }
        if (bitDepth == 8) return CopyGray<1, false>(source, pixels, target, start, step);
        return CopyPacked(source, pixels, bitDepth, bitDepth, 1, target.Bits, start, step);
    case TRowFormat::Palette2:
        return CopyPacked(source, pixels, 2, 4, 1, target.Bits, start, step);
    case TRowFormat::Gray2:
        // Factor 5 spreads the grey levels 0 to 3 over the four-bit range as 0, 5, 10, 15; palette
        // indices above keep their value with factor 1.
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

void CopyRows(TRowFormat format, uint8_t bitDepth, const uint8_t* gamma, const uint8_t* source,
              size_t sourceStride, uint32_t count, uint32_t pixels, const TRowsTarget& target) {
    // Decided once for all the rows. The other formats, and colour with gamma, go through CopyRow
    // as whole rows; the two-bit formats still need zeroed target rows there.
    const bool shuffle = gamma == nullptr && PngUseShuffle();
    if (shuffle && format == TRowFormat::RGB8)
        return ShuffleRows<3>(source, sourceStride, count, pixels, target);
    if (shuffle && format == TRowFormat::RGBAlpha8)
        return ShuffleRows<4>(source, sourceStride, count, pixels, target);
    for (uint32_t k = 0; k < count; ++k) {
        uint8_t* alpha = target.Alpha ? target.Alpha + size_t(k) * pixels : nullptr;
        CopyRow(format, bitDepth, gamma, source + k * sourceStride, pixels,
                {target.Bits + ptrdiff_t(k) * target.BitsStride, alpha}, 0, 1);
    }
}
