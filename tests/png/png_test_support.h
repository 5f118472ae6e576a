#pragma once
// What the PNG tests share: PNG files made with libpng (the reference
// encoder and decoder of these tests), chunk surgery on PNG bytes, loading
// bytes into a TPNGObject and reading its pixels back as colours.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "png/png_object.h"

namespace pngtest {

using Bytes = std::vector<uint8_t>;

struct TRgba {
    uint8_t r, g, b, a;
    bool operator==(const TRgba&) const = default;
};

// An image for libpng: rows of samples as PNG lays them out (packed, 16-bit
// big-endian), with a palette for colour type 3.
struct TRawImage {
    uint32_t width = 0, height = 0;
    int colorType = 0, bitDepth = 8;
    std::vector<Bytes> rows;
    std::vector<uint8_t> palette; // r, g, b triples
};

struct TEncodeOptions {
    bool interlace = false;
    int filter = -1;     // 0..4 forces that filter on every row; -1 lets libpng choose
    uint32_t gamma = 0;  // a gAMA chunk with this value when not 0
    size_t idatSize = 0; // re-split the image data into IDAT chunks of this size
    int level = 1;
};

// Random samples (a fixed seed per call).
TRawImage NoiseImage(int colorType, int bitDepth, uint32_t width, uint32_t height, uint32_t seed);
Bytes EncodeWithLibpng(const TRawImage& image, const TEncodeOptions& options);

// The image decoded by libpng (strip_16 and packing: one byte per sample,
// palette indices kept) as colours, through the gamma table of the file.
std::vector<TRgba> DecodeWithLibpng(const Bytes& file);

// The chunks of a file.
struct TChunkRef {
    std::string type;
    size_t offset; // of the length field
    uint32_t length;
};
std::vector<TChunkRef> ListChunks(const Bytes& file);
Bytes MakeChunk(const std::string& type, const Bytes& data);
// Every IDAT's data in one piece; the file with its IDATs replaced by the
// given data cut into chunks of at most split bytes.
Bytes JoinIdat(const Bytes& file);
Bytes ReplaceIdat(const Bytes& file, const Bytes& data, size_t split);
// Inserts a chunk before the chunk at index.
Bytes InsertChunk(const Bytes& file, size_t index, const Bytes& chunk);
// Recomputes the checksum of the chunk at index.
void FixCrc(Bytes& file, size_t index);

void Load(TPNGObject& png, const Bytes& file);
// A TPNGObject loaded from the image as libpng writes it, with a tRNS chunk
// of these bytes before the image data when not empty.
std::unique_ptr<TPNGObject> EncodedPng(const TRawImage& image, const Bytes& trns = {},
                                       const TEncodeOptions& options = {});
Bytes ReadFile(const std::string& path);

// The colour of pixel (x, y), from the bitmap and its colour table, and its
// alpha (255 without an alpha plane).
TRgba PixelAt(const TPNGObject& png, uint32_t x, uint32_t y);
std::vector<TRgba> Pixels(const TPNGObject& png);
// Index of the first pixel that differs, -1 when all are equal.
long FirstDifference(const std::vector<TRgba>& a, const std::vector<TRgba>& b);
// The TColor of (r, g, b).
TColor Rgb(int r, int g, int b);

// The decoder's gamma table for a gAMA value (identity for 0).
std::vector<uint8_t> GammaTable(uint32_t gamma);

struct TFormat {
    int colorType, bitDepth;
};
// Every colour type and bit depth pair of PNG.
std::vector<TFormat> AllFormats();
// "type2_depth16": a test name.
std::string FormatName(const TFormat& format);

} // namespace pngtest
