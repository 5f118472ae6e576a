#pragma once
// The header chunk. It holds the header values and owns the decoded image:
// a device-independent bitmap (bottom-up rows padded to 32 bits, BGR order,
// at most 24 bits a pixel, indexed for greyscale and palette images) with a
// 256-entry colour table, and for images with alpha a top-down plane of one
// alpha byte a pixel.
#include <cstddef>
#include <cstdint>

#include "png/chunk.h"
#include "png/pixel_memory.h"

struct TRGBQuad {
    uint8_t rgbBlue, rgbGreen, rgbRed, rgbReserved;
};

struct TBitmapInfoHeader {
    uint32_t biSize = 40;
    int32_t biWidth = 0, biHeight = 0;
    uint16_t biPlanes = 1, biBitCount = 0;
    uint32_t biCompression = 0, biSizeImage = 0;
    int32_t biXPelsPerMeter = 0, biYPelsPerMeter = 0;
    uint32_t biClrUsed = 0, biClrImportant = 0;
};

struct TMAXBITMAPINFO {
    TBitmapInfoHeader bmiHeader;
    TRGBQuad bmiColors[256];
};

// PNG colour types.
enum : uint8_t {
    COLOR_GRAYSCALE = 0,
    COLOR_RGB = 2,
    COLOR_PALETTE = 3,
    COLOR_GRAYSCALEALPHA = 4,
    COLOR_RGBALPHA = 6
};

class TChunkIHDR : public TChunk {
    PNG_CHUNK_CLASS(TChunkIHDR)
public:
    explicit TChunkIHDR(TPNGObject& owner);
    // The memory of the last header freed is kept for the next one: a header
    // (with its colour table) is too large for the allocator's fast reuse,
    // and every load of a file makes one.
    static void* operator new(size_t size);
    static void operator delete(void* memory, size_t size) noexcept;
    TChunkIHDR(const TChunkIHDR&) = delete;
    TChunkIHDR& operator=(const TChunkIHDR&) = delete;
    ~TChunkIHDR() override;

    void Assign(const TChunk& source) override;
    TChunkIHDR* AsHeader() override { return this; }
    bool LoadFromStream(TStream& stream, const char* type, uint32_t length) override;
    // The header values, 2 bits written as 4 (as the bitmap holds them).
    bool SaveToStream(TStream& stream) override;

    // Frees the previous image memory and makes new zeroed memory for the
    // header values; raises EPngInvalidIHDR for a colour type and bit depth
    // that PNG does not define and EPNGOutMemory past the memory budget.
    void PrepareImageData();
    void FreeImageData();

    uint32_t Width = 0, Height = 0;
    uint8_t BitDepth = 0, ColorType = 0, CompressionMethod = 0, FilterMethod = 0,
            InterlaceMethod = 0;

    uint8_t* ImageData() const { return FImageData.get(); }
    uint8_t* ImageAlpha() const { return FImageAlpha.get(); }
    size_t BytesPerRow() const { return FBytesPerRow; }
    bool Indexed() const { return FHasPalette; }
    TMAXBITMAPINFO& BitmapInfo() { return FBitmapInfo; }
    const TMAXBITMAPINFO& BitmapInfo() const { return FBitmapInfo; }
    // The start of image row y (0 = top) in the bitmap.
    uint8_t* ImageRow(uint32_t y) const {
        return FImageData.get() + FBytesPerRow * (Height - 1 - y);
    }

private:
    TPixelMemory FImageData;
    TPixelMemory FImageAlpha;
    TMAXBITMAPINFO FBitmapInfo{};
    bool FHasPalette = false;
    size_t FBytesPerRow = 0;
};

// Pixel memory (bitmap and alpha plane together) above this many bytes is
// refused with EPNGOutMemory. 1 GiB unless set.
size_t GetPngMemoryBudget();
void SetPngMemoryBudget(size_t bytes);
