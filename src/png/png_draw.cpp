// Drawing the PNG image on a canvas's surface and converting it to and from
// platform bitmaps. The three drawing paths are pixel arithmetic on the
// surface: the opaque one a stretch of the stored rows, the colour-key one
// the same stretch leaving the key colour's pixels out, the alpha one a
// blend at the image's own size. Everything is clipped to the surface.
#include <algorithm>
#include <cstring>
#include <tmmintrin.h>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/blit.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/dib.h"

#include "png/chunk_idat.h"
#include "png/chunk_ihdr.h"
#include "png/chunks_ancillary.h"
#include "png/png_cpu.h"
#include "png/png_exceptions.h"
#include "png/png_object.h"
#include "png/png_samples.h"

namespace {

// The header stores its bitmap description as a TMAXBITMAPINFO, which DibInfo and AssignHandle
// reinterpret as a BITMAPINFO for the platform's DIB calls. Equal sizes are a condition for that
// cast, so a change to either type stops the build here.
static_assert(sizeof(TMAXBITMAPINFO) == sizeof(BITMAPINFO));

const BITMAPINFO& DibInfo(const TChunkIHDR& header) {
    return *reinterpret_cast<const BITMAPINFO*>(&header.BitmapInfo());
}

// Opaque pixels from BGR bytes, four at a time with one byte shuffle while a
// sixteen-byte read stays inside the row; returns the pixels done.
__attribute__((target("ssse3"))) uint32_t ShuffleOpaque(const uint8_t* row, uint32_t width,
                                                        uint32_t* out) {
    // Each group of three source bytes B, G, R moves into a 32-bit lane, and -1 puts a zero in the
    // fourth byte, which the OR with opaque then turns into 0xFF.
    const __m128i order = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    const __m128i opaque = _mm_set1_epi32(int(0xFF000000u));
    uint32_t x = 0;
    // Four pixels are used per step but sixteen bytes are read, which is five pixels and a byte,
    // so six pixels must remain. With width 8 the step runs once at x = 0, stops at x = 4 because
    // 10 > 8, and returns 4; the caller finishes the other four.
    for (; x + 6 <= width; x += 4, row += 12) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x),
                         _mm_or_si128(_mm_shuffle_epi8(v, order), opaque));
    }
    return x;
}

// Image row y as opaque pixels 0xFFRRGGBB.
void DecodeImageRow(const TChunkIHDR& header, uint32_t y, uint32_t* out) {
    const uint8_t* row = header.ImageRow(y);
    const uint32_t width = header.Width;
    if (!header.Indexed()) {
        // The caller's row pointer has not moved, so it is advanced by three bytes for each pixel
        // the shuffle finished. The two loops after it carry on from the same x, and do the whole
        // row when the shuffle is not allowed.
        uint32_t x = PngUseShuffle() ? ShuffleOpaque(row, width, out) : 0;
        row += size_t(x) * 3;
        // Four pixels from three 32-bit words (B G R B, G R B G, R B G R).
        for (; x + 4 <= width; x += 4, row += 12) {
            uint32_t w[3];
            std::memcpy(w, row, 12);
            // The words are read little-endian, so w[0] holds B0 G0 R0 B1 from its low byte up.
            // Its low 24 bits are pixel 0, and its top byte is the blue of pixel 1, whose green
            // and red are the low half of w[1].
            out[x] = 0xFF000000u | (w[0] & 0xFFFFFFu);
            out[x + 1] = 0xFF000000u | w[0] >> 24 | (w[1] & 0xFFFFu) << 8;
            out[x + 2] = 0xFF000000u | w[1] >> 16 | (w[2] & 0xFFu) << 16;
            out[x + 3] = 0xFF000000u | w[2] >> 8;
        }
        for (; x < width; ++x, row += 3)
            out[x] = 0xFF000000u | uint32_t(row[2]) << 16 | uint32_t(row[1]) << 8 | row[0];
        return;
    }
    uint32_t table[256];
    const TRGBQuad* colors = header.BitmapInfo().bmiColors;
    const unsigned bits = header.BitmapInfo().bmiHeader.biBitCount;
    // Only the entries that an index of this depth can reach are converted: 2, 16 or 256 for 1, 4
    // or 8 bits. The rest of the table stays uninitialised and is not read.
    const unsigned used = 1u << bits;
    for (unsigned i = 0; i < used; ++i)
        table[i] = 0xFF000000u | uint32_t(colors[i].rgbRed) << 16 |
                   uint32_t(colors[i].rgbGreen) << 8 | colors[i].rgbBlue;
    if (bits == 8) {
        for (uint32_t x = 0; x < width; ++x)
            out[x] = table[row[x]];
        return;
    }
    for (uint32_t x = 0; x < width; ++x)
        out[x] = table[ReadIndex(row, x, bits)];
}

// Mixes one channel without a division, for s, d and a from 0 to 255. Adding 255 before the shift
// makes the ends exact: a = 255 gives (255 s + 255) >> 8 = s, and a = 0 gives d. For s = 200, d =
// 100, a = 128 the sum is 25600 + 12700 + 255 = 38555, and the result is 150.
inline uint32_t Blend(uint32_t s, uint32_t d, uint32_t a) {
    return (s * a + d * (255 - a) + 255) >> 8;
}

// Blends one pixel of colour (r, g, b) and alpha a over the pixel p.
inline uint32_t BlendPixel(uint32_t p, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    // The formula's own results for the two common alphas, without it.
    if (a == 255) return (p & 0xFF000000u) | r << 16 | g << 8 | b;
    // The destination's top byte is kept in all three returns, so blending changes only the colour
    // of a surface pixel.
    if (a == 0) return p;
    return (p & 0xFF000000u) | Blend(r, p >> 16 & 0xFF, a) << 16 | Blend(g, p >> 8 & 0xFF, a) << 8 |
           Blend(b, p & 0xFF, a);
}

// Four RGBA pixels over the pixel below at a time while a sixteen-byte read
// of colours stays inside the row; returns the pixels done. Per byte, in
// 16 bits: (s - c) a + 255 c + 255 wraps to s a + c (255 - a) + 255, which
// is below 65536; the fourth byte has s = a = 0 and so keeps c.
__attribute__((target("ssse3"))) uint32_t ShuffleOverColor(const uint8_t* row, const uint8_t* alpha,
                                                           uint32_t width, uint32_t below,
                                                           uint32_t* out) {
    const __m128i order = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    // Copies the alpha of each of the four pixels over its three colour bytes and leaves zero in
    // the fourth, so that one multiplication serves a whole pixel.
    const __m128i spread = _mm_setr_epi8(0, 0, 0, -1, 1, 1, 1, -1, 2, 2, 2, -1, 3, 3, 3, -1);
    const __m128i zero = _mm_setzero_si128();
    // Two copies of the pixel below, widened to 16 bits a channel. The same c and k therefore
    // serve both the low and the high pair of pixels.
    const __m128i c = _mm_unpacklo_epi8(_mm_set1_epi32(int(below)), zero);
    const __m128i k = _mm_add_epi16(_mm_mullo_epi16(c, _mm_set1_epi16(255)), _mm_set1_epi16(255));
    uint32_t x = 0;
    for (; x + 6 <= width; x += 4, row += 12) {
        const __m128i s =
            _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row)), order);
        int32_t four = 0;
        // The copy through memcpy reads exactly four alpha bytes from an address that need not be
        // aligned. The loop condition leaves at least six, so it stays inside the alpha row.
        std::memcpy(&four, alpha + x, 4);
        const __m128i a = _mm_shuffle_epi8(_mm_cvtsi32_si128(four), spread);
        const __m128i low =
            _mm_add_epi16(_mm_mullo_epi16(_mm_sub_epi16(_mm_unpacklo_epi8(s, zero), c),
                                          _mm_unpacklo_epi8(a, zero)),
                          k);
        const __m128i high =
            _mm_add_epi16(_mm_mullo_epi16(_mm_sub_epi16(_mm_unpackhi_epi8(s, zero), c),
                                          _mm_unpackhi_epi8(a, zero)),
                          k);
        // The logical shift treats the sums as unsigned, which matters because they can reach
        // 65280. After it each lane is at most 255, so the saturating pack changes nothing.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x),
                         _mm_packus_epi16(_mm_srli_epi16(low, 8), _mm_srli_epi16(high, 8)));
    }
    return x;
}

} // namespace

void TPNGObject::Draw(TCanvas& canvas, const TRect& rect) {
    // Without a header or image data there is nothing to draw, and the later code dereferences
    // both without asking again.
    if (!HeaderPresent() || !GetHeader()->ImageData()) return;
    HDC surface = canvas.Handle();
    if (surface == nullptr || surface->Empty()) return;
    switch (GetTransparencyMode()) {
    case ptmPartial:
        // Only the corner of rect is passed on: an image with partial transparency is drawn at its
        // own size, whatever the width and height of rect.
        DrawPartialTrans(*surface, rect.Left, rect.Top);
        break;
    case ptmBit:
        DrawKeyed(*surface, rect, GetTransparentColor());
        break;
    default:
        DrawOpaque(*surface, rect);
    }
}

void TPNGObject::DrawOpaque(TSurface& surface, const TRect& rect) const {
    // The key is a placeholder here, since DrawStretched compares pixels with it only when keyed
    // is true.
    DrawStretched(surface, rect, false, clBlack);
}

void TPNGObject::DrawKeyed(TSurface& surface, const TRect& rect, TColor key) const {
    DrawStretched(surface, rect, true, key);
}

// The platform's stretch (source pixel StretchSourceIndex of each destination
// pixel), one source row decoded at a time straight from the stored rows.
void TPNGObject::DrawStretched(TSurface& surface, const TRect& rect, bool keyed, TColor key) const {
    if (rect.IsEmpty()) return;
    const TChunkIHDR& header = *GetHeader();
    const int32_t width = int32_t(header.Width), height = int32_t(header.Height);
    const TRect clip = IntersectRect(rect, surface.BoundsRect());
    if (clip.IsEmpty()) return;
    // Decoded pixels carry 0xFF in the top byte, so the key and the pixels are compared on their
    // low 24 bits only.
    const uint32_t keyPixel = ColorToPixel(key) & 0xFFFFFF;
    const bool identity = rect.Width() == width;
    // At the image's own size and width, unkeyed, each row is decoded straight
    // into the surface.
    if (identity && !keyed && rect.Height() == height && clip.Left == rect.Left &&
        clip.Width() == width) {
        // DecodeImageRow writes a full image row, with no way to start or stop inside it. The test
        // for an unclipped width above is what keeps it from writing past the clip rectangle.
        for (int32_t y = clip.Top; y < clip.Bottom; ++y)
            DecodeImageRow(header, uint32_t(y - rect.Top), surface.ScanLine(y) + clip.Left);
        return;
    }
    // The source column of each visible destination column is worked out once and reused for all
    // rows. Positions count from rect.Left, not clip.Left, so clipping hides part of the picture
    // without shifting or rescaling it.
    std::vector<int32_t> columns(size_t(clip.Width()));
    for (int32_t x = clip.Left; x < clip.Right; ++x)
        columns[size_t(x - clip.Left)] = StretchSourceIndex(x - rect.Left, width, rect.Width());
    std::vector<uint32_t> row(static_cast<size_t>(width));
    // No source row has this number, so the first pass through the loop decodes. Later passes
    // decode only when the source row changes, which saves work when the image is enlarged and
    // neighbouring rows share a source.
    int32_t decoded = -1;
    for (int32_t y = clip.Top; y < clip.Bottom; ++y) {
        const int32_t sy = StretchSourceIndex(y - rect.Top, height, rect.Height());
        if (sy != decoded) {
            DecodeImageRow(header, uint32_t(sy), row.data());
            decoded = sy;
        }
        uint32_t* to = surface.ScanLine(y) + clip.Left;
        if (identity && !keyed) {
            // With equal widths the source columns are consecutive, so one copy from the first
            // visible column replaces the lookup per pixel. This rests on StretchSourceIndex
            // giving back the position itself when both sizes are equal.
            std::memcpy(to, row.data() + columns[0], columns.size() * 4);
            continue;
        }
        for (size_t i = 0; i < columns.size(); ++i) {
            const uint32_t p = row[size_t(columns[i])];
            // A keyed pixel is skipped, not written, so what the surface already holds shows
            // through.
            if (!keyed || (p & 0xFFFFFF) != keyPixel) to[i] = p;
        }
    }
}

void TPNGObject::DrawPartialTrans(TSurface& surface, int32_t left, int32_t top) const {
    const TChunkIHDR& header = *GetHeader();
    const int32_t width = int32_t(header.Width), height = int32_t(header.Height);
    // The visible part in image coordinates. With left = -5, an image 20 wide and a surface 10
    // wide, x0 is 5 and x1 is min(20, 15) = 15, so image columns 5 to 14 land on surface columns 0
    // to 9. Rows are treated alike.
    const int32_t x0 = std::max(0, -left), x1 = std::min(width, surface.Width() - left);
    const int32_t y0 = std::max(0, -top), y1 = std::min(height, surface.Height() - top);
    if (x0 >= x1 || y0 >= y1) return;
    const TRGBQuad* table = header.BitmapInfo().bmiColors;
    const unsigned bits = header.BitmapInfo().bmiHeader.biBitCount;
    const auto* trns = static_cast<TChunktRNS*>(FChunks.ItemFromClass(&TChunktRNS::ClassInfo));
    for (int32_t y = y0; y < y1; ++y) {
        const uint8_t* row = header.ImageRow(uint32_t(y));
        // The alpha plane holds one byte a pixel and its rows follow each other without padding,
        // so its stride is the width. Palette images take their alpha from the tRNS chunk by index
        // instead.
        const uint8_t* alpha =
            header.ImageAlpha() ? header.ImageAlpha() + size_t(width) * uint32_t(y) : nullptr;
        // Shifted by left, so that one x serves the image row, the alpha row and the surface. The
        // limits x0 and x1 keep left + x within the surface.
        uint32_t* to = surface.ScanLine(top + y) + left;
        switch (header.ColorType) {
        case COLOR_RGBALPHA:
            for (int32_t x = x0; x < x1; ++x) {
                const uint8_t* s = row + 3 * x;
                to[x] = BlendPixel(to[x], s[2], s[1], s[0], alpha[x]);
            }
            break;
        case COLOR_GRAYSCALEALPHA:
            for (int32_t x = x0; x < x1; ++x) {
                const TRGBQuad& q = table[row[x]];
                to[x] = BlendPixel(to[x], q.rgbRed, q.rgbGreen, q.rgbBlue, alpha[x]);
            }
            break;
        case COLOR_PALETTE:
            for (int32_t x = x0; x < x1; ++x) {
                const unsigned i = ReadIndex(row, uint32_t(x), bits);
                const TRGBQuad& q = table[i];
                // An image without a tRNS chunk counts as fully opaque.
                const uint32_t a = trns ? trns->AlphaValues()[i] : 255;
                to[x] = BlendPixel(to[x], q.rgbRed, q.rgbGreen, q.rgbBlue, a);
            }
            break;
        // The remaining colour types have no blending here, and the surface keeps its pixels.
        default:
            break;
        }
    }
}

void TPNGObject::AssignTo(TPersistent* dest) const {
    // A PNG destination takes over the whole object through its own AssignPNG; only a platform
    // bitmap goes through the conversion below, and other destinations are left to the base class.
    if (auto* png = dynamic_cast<TPNGObject*>(dest)) {
        png->AssignPNG(*this);
        return;
    }
    auto* bitmap = dynamic_cast<TBitmap*>(dest);
    if (!bitmap || !HeaderPresent() || !GetHeader()->ImageData()) {
        TGraphic::AssignTo(dest);
        return;
    }
    const TChunkIHDR& header = *GetHeader();
    const unsigned bits = header.BitmapInfo().bmiHeader.biBitCount;
    bitmap->SetSize(0, 0);
    bitmap->SetSize(int32_t(header.Width), int32_t(header.Height));
    TSurface& surface = bitmap->Surface();
    // Source and destination sizes are the same, so this is a plain copy of the pixels and not a
    // scaling. The alpha plane is not part of it.
    StretchDIBits(&surface, 0, 0, surface.Width(), surface.Height(), 0, 0, surface.Width(),
                  surface.Height(), header.ImageData(), &DibInfo(header), DIB_RGB_COLORS, SRCCOPY);
    if (header.Indexed()) {
        std::vector<uint32_t>& colors = surface.ColorTable();
        // The table gets exactly as many colours as the depth can index, for example 16 for 4
        // bits, each as 0x00RRGGBB with a zero top byte.
        colors.resize(size_t(1) << bits);
        for (size_t i = 0; i < colors.size(); ++i) {
            const TRGBQuad& q = header.BitmapInfo().bmiColors[i];
            colors[i] = uint32_t(q.rgbRed) << 16 | uint32_t(q.rgbGreen) << 8 | q.rgbBlue;
        }
    }
    bitmap->SetPixelFormat(bits == 1   ? TPixelFormat::pf1bit
                           : bits == 4 ? TPixelFormat::pf4bit
                           : bits == 8 ? TPixelFormat::pf8bit
                                       : TPixelFormat::pf24bit);
    // A single transparent colour can be carried over to the bitmap. Partial transparency is not:
    // the bitmap then gets the plain colours.
    if (GetTransparencyMode() == ptmBit) {
        bitmap->SetTransparentColor(GetTransparentColor());
        bitmap->SetTransparent(true);
    }
}

void TPNGObject::AssignHandle(const TBitmap& bitmap, bool transparent, TColor transparentColor) {
    const int bitmapBits = BitsOfPixelFormat(bitmap.PixelFormat());
    // Bitmaps below 16 bits a pixel become palette images of the same depth; the others become RGB
    // with 8 bits a sample.
    const bool indexed = bitmapBits < 16;
    ClearChunks();
    // FChunks owns the new chunk. The plain pointer returned is for filling it in below and stays
    // usable as long as the list keeps the chunk.
    auto add = [this](TChunkClass chunkClass) {
        TChunk* chunk = TChunk::CreateOf(chunkClass, *this);
        FChunks.Add(std::unique_ptr<TChunk>(chunk));
        return chunk;
    };
    // The chunks are added in the order the PNG format asks for: the header first, the palette
    // before tRNS, both before the image data, and the end chunk last.
    auto* header = static_cast<TChunkIHDR*>(add(&TChunkIHDR::ClassInfo));
    auto* palette = indexed ? static_cast<TChunkPLTE*>(add(&TChunkPLTE::ClassInfo)) : nullptr;
    auto* trns = transparent ? static_cast<TChunktRNS*>(add(&TChunktRNS::ClassInfo)) : nullptr;
    add(&TChunkIDAT::ClassInfo);
    add(&TChunkIEND::ClassInfo);

    header->Width = uint32_t(bitmap.Width());
    header->Height = uint32_t(bitmap.Height());
    header->BitDepth = uint8_t(indexed ? bitmapBits : 8);
    header->ColorType = indexed ? COLOR_PALETTE : COLOR_RGB;
    header->CompressionMethod = header->FilterMethod = header->InterlaceMethod = 0;
    SetInterlaceMethod(imNone);
    // An empty bitmap leaves a valid set of chunks with zero dimensions, and no pixel storage is
    // prepared or filled.
    if (header->Width == 0 || header->Height == 0) return;
    // The size, depth and colour type have to be set by now, because the storage that GetDIBits
    // fills next is prepared from the header.
    header->PrepareImageData();
    BITMAPINFO& info = *reinterpret_cast<BITMAPINFO*>(&header->BitmapInfo());
    GetDIBits(const_cast<TSurface*>(&bitmap.Surface()), 0, int32_t(header->Height),
              header->ImageData(), &info, DIB_RGB_COLORS);
    if (palette) palette->SetCount(1u << bitmapBits);
    if (trns) trns->SetTransparentColor(transparentColor);
    Changed();
}

void TPNGObject::DrawOverColor(TSurface& surface, TColor color) const {
    const uint32_t below = ColorToPixel(color);
    if (surface.Empty()) return;
    if (!HeaderPresent() || !GetHeader()->ImageData()) {
        surface.FillRect(surface.BoundsRect(), below);
        return;
    }
    const int32_t width = std::min(GetWidth(), surface.Width());
    const int32_t height = std::min(GetHeight(), surface.Height());
    // What the image leaves: the columns to its right and the rows below it.
    surface.FillRect(TRect{width, 0, surface.Width(), height}, below);
    // This fill and the one above do not overlap. For a 60 by 50 image on a 100 by 80 surface, the
    // first covers columns 60 to 99 of rows 0 to 49, the second all columns of rows 50 to 79.
    surface.FillRect(TRect{0, height, surface.Width(), surface.Height()}, below);
    switch (GetTransparencyMode()) {
    case ptmPartial:
        BlendOverColor(surface, width, height, below);
        break;
    case ptmBit:
        // DrawKeyed leaves the key colour's pixels untouched, so the colour has to be there before
        // it runs. The opaque case needs no such fill, as it overwrites the whole area.
        surface.FillRect(TRect{0, 0, width, height}, below);
        DrawKeyed(surface, TRect{0, 0, GetWidth(), GetHeight()}, GetTransparentColor());
        break;
    default:
        DrawOpaque(surface, TRect{0, 0, GetWidth(), GetHeight()});
    }
}

// Rows 0 to height and columns 0 to width of the alpha image over the pixel
// below, as DrawPartialTrans gives over a surface filled with it.
void TPNGObject::BlendOverColor(TSurface& surface, int32_t width, int32_t height,
                                uint32_t below) const {
    const TChunkIHDR& header = *GetHeader();
    const uint32_t top = below & 0xFF000000u;
    const uint32_t r = below >> 16 & 0xFF, g = below >> 8 & 0xFF, b = below & 0xFF;
    // Uses the same Blend as BlendPixel but without the shortcuts for alpha 0 and 255, which give
    // equal results. The top byte comes from the pixel below.
    const auto over = [&](uint32_t sr, uint32_t sg, uint32_t sb, uint32_t a) {
        return top | Blend(sr, r, a) << 16 | Blend(sg, g, a) << 8 | Blend(sb, b, a);
    };
    // Palette images: each entry over the colour once.
    uint32_t entries[256];
    // Since the background is one colour, a palette entry has one result for the whole image. The
    // array is filled and read only for palette images.
    if (header.ColorType == COLOR_PALETTE) {
        const auto* trns = static_cast<TChunktRNS*>(FChunks.ItemFromClass(&TChunktRNS::ClassInfo));
        const TRGBQuad* table = header.BitmapInfo().bmiColors;
        for (unsigned i = 0; i < 256; ++i)
            entries[i] = over(table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue,
                              trns ? trns->AlphaValues()[i] : 255);
    }
    const unsigned bits = header.BitmapInfo().bmiHeader.biBitCount;
    // Steps through the alpha plane by the image's full width, since the width argument may have
    // been cut down to the surface.
    const size_t stride = size_t(header.Width);
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* row = header.ImageRow(uint32_t(y));
        const uint8_t* alpha =
            header.ImageAlpha() ? header.ImageAlpha() + stride * uint32_t(y) : nullptr;
        uint32_t* to = surface.ScanLine(y);
        switch (header.ColorType) {
        case COLOR_RGBALPHA: {
            // The clipped width is passed, so the shuffle neither reads nor writes beyond the
            // visible columns. The loop after it finishes the pixels that are left, or does all of
            // them when the shuffle is not allowed.
            int32_t x = PngUseShuffle()
                            ? int32_t(ShuffleOverColor(row, alpha, uint32_t(width), below, to))
                            : 0;
            for (; x < width; ++x)
                to[x] = over(row[3 * x + 2], row[3 * x + 1], row[3 * x], alpha[x]);
            break;
        }
        case COLOR_GRAYSCALEALPHA: {
            const TRGBQuad* table = header.BitmapInfo().bmiColors;
            for (int32_t x = 0; x < width; ++x) {
                const TRGBQuad& q = table[row[x]];
                to[x] = over(q.rgbRed, q.rgbGreen, q.rgbBlue, alpha[x]);
            }
            break;
        }
        case COLOR_PALETTE:
            for (int32_t x = 0; x < width; ++x)
                to[x] = entries[ReadIndex(row, uint32_t(x), bits)];
            break;
        default:
            // DrawPartialTrans leaves the surface alone for these types, so the matching result
            // here is the plain colour.
            std::fill(to, to + width, below);
        }
    }
}
