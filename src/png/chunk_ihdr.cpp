/*
 * Reads and checks the header and makes the memory that the image is decoded into. LoadFromStream
 * takes the values from the data bytes, refuses unsupported ones and calls PrepareImageData, which
 * derives the bitmap's layout from size, colour type and depth. Assign goes through the same step
 * before it copies pixels and colours. The memory of a freed header waits in a static slot, which
 * operator new and operator delete swap atomically.
 */
#include "png/chunk_ihdr.h"

#include <atomic>
#include <cstring>

#include "png/png_crc.h"
#include "png/png_exceptions.h"
#include "png/png_object.h"

namespace {

size_t gMemoryBudget = size_t(1) << 30;

// DIB bits a pixel for a colour type and bit depth, 0 for pairs PNG does not
// define.
unsigned DibBits(uint8_t colorType, uint8_t bitDepth) {
    switch (colorType) {
    case COLOR_GRAYSCALE:
        if (bitDepth == 1 || bitDepth == 4 || bitDepth == 8) return bitDepth;
        // 2-bit samples are widened to 4 bits, and 16-bit samples below are held as 8.
        if (bitDepth == 2) return 4;
        return bitDepth == 16 ? 8 : 0;
    case COLOR_PALETTE:
        if (bitDepth == 1 || bitDepth == 4 || bitDepth == 8) return bitDepth;
        return bitDepth == 2 ? 4 : 0;
    // Alpha does not count here, as it has its own plane: grey with alpha takes 8 bits, RGB with
    // alpha 24.
    case COLOR_GRAYSCALEALPHA:
        return bitDepth == 8 || bitDepth == 16 ? 8 : 0;
    case COLOR_RGB:
    case COLOR_RGBALPHA:
        return bitDepth == 8 || bitDepth == 16 ? 24 : 0;
    default:
        return 0;
    }
}

struct TSpareHeader {
    std::atomic<void*> Memory{nullptr};
    TSpareHeader() = default;
    TSpareHeader(const TSpareHeader&) = delete;
    TSpareHeader& operator=(const TSpareHeader&) = delete;
    // The slot holds raw memory whose object is already destroyed, so only the memory is released.
    ~TSpareHeader() { ::operator delete(Memory.load()); }
};

std::atomic<void*>& SpareHeader() {
    static TSpareHeader spare;
    return spare.Memory;
}

} // namespace

void* TChunkIHDR::operator new(size_t size) {
    // A derived class of another size must not get this memory, so the slot serves the exact size
    // only.
    if (size == sizeof(TChunkIHDR))
        if (void* memory = SpareHeader().exchange(nullptr)) return memory;
    return ::operator new(size);
}

void TChunkIHDR::operator delete(void* memory, size_t size) noexcept {
    // The freed header goes into the slot and the one kept before comes out to be released, so one
    // at most is kept. The first time null comes out, which is fine to delete.
    if (size == sizeof(TChunkIHDR)) memory = SpareHeader().exchange(memory);
    ::operator delete(memory);
}

size_t GetPngMemoryBudget() { return gMemoryBudget; }
void SetPngMemoryBudget(size_t bytes) { gMemoryBudget = bytes; }

const TChunkClassInfo TChunkIHDR::ClassInfo = {
    "IHDR", &TChunk::ClassInfo, [](TPNGObject& owner) -> TChunk* { return new TChunkIHDR(owner); }};

TChunkIHDR::TChunkIHDR(TPNGObject& owner) : TChunk(owner) {}

TChunkIHDR::~TChunkIHDR() = default;

void TChunkIHDR::FreeImageData() {
    FImageData.Free();
    FImageAlpha.Free();
}

void TChunkIHDR::PrepareImageData() {
    // The old pixels go first, so that old and new memory are not held together. If a later step
    // raises, the header has no image.
    FreeImageData();
    FImage.DeletePalette();
    const unsigned bits = DibBits(ColorType, BitDepth);
    if (bits == 0) RaiseError<EPngInvalidIHDR>(EPNGInvalidIHDRText);
    FHasPalette = ColorType == COLOR_GRAYSCALE || ColorType == COLOR_PALETTE ||
                  ColorType == COLOR_GRAYSCALEALPHA;
    // This clears the colour table too, so colours have to be filled in after this call.
    FBitmapInfo = TMAXBITMAPINFO{};
    FBitmapInfo.bmiHeader.biWidth = int32_t(Width);
    FBitmapInfo.bmiHeader.biHeight = int32_t(Height);
    FBitmapInfo.bmiHeader.biBitCount = uint16_t(bits);
    // Rounds a row up to whole 32-bit words: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4
    // words, thus 16 bytes.
    FBytesPerRow = ((size_t(bits) * Width + 31) / 32) * 4;

    const bool alpha = ColorType == COLOR_RGBALPHA || ColorType == COLOR_GRAYSCALEALPHA;
    const size_t imageBytes = FBytesPerRow * Height;
    const size_t alphaBytes = alpha ? size_t(Width) * Height : 0;
    // The budget applies to bitmap and alpha plane together and is checked before either is
    // allocated.
    if (imageBytes + alphaBytes > gMemoryBudget) RaiseError<EPNGOutMemory>(EPNGOutMemoryText);
    if (!FImageData.Allocate(imageBytes) || (alpha && !FImageAlpha.Allocate(alphaBytes))) {
        // The bitmap may exist when the alpha plane fails. Freeing both leaves ImageData() null,
        // which the IDAT chunk takes as no header present.
        FreeImageData();
        RaiseError<EPNGOutMemory>(EPNGOutMemoryText);
    }
}

bool TChunkIHDR::LoadFromStream(TStream& stream, const char* type, uint32_t length) {
    // The base class reads the data and compares the checksum before a value is used.
    TChunk::LoadFromStream(stream, type, length);
    // Longer data is accepted, and the bytes after the first 13 are not interpreted.
    if (FBytes.size() < 13) RaiseError<EPngInvalidIHDR>(EPNGInvalidIHDRText);
    Width = ReadBigEndian32(&FBytes[0]);
    Height = ReadBigEndian32(&FBytes[4]);
    BitDepth = FBytes[8];
    ColorType = FBytes[9];
    CompressionMethod = FBytes[10];
    FilterMethod = FBytes[11];
    InterlaceMethod = FBytes[12];
    if (Width > 65535 || Height > 65535) RaiseError<EPNGSizeExceeds>(EPNGSizeExceedsText);
    if (Width == 0 || Height == 0) RaiseError<EPngInvalidIHDR>(EPNGInvalidIHDRText);
    if (CompressionMethod != 0) RaiseError<EPNGUnknownCompression>(EPNGUnknownCompressionText);
    if (InterlaceMethod > 1) RaiseError<EPNGUnknownInterlace>(EPNGUnknownInterlaceText);
    FImage.SetInterlaceMethod(InterlaceMethod == 1 ? imAdam7 : imNone);
    PrepareImageData();
    return true;
}

void TChunkIHDR::Assign(const TChunk& source) {
    const auto* header = dynamic_cast<const TChunkIHDR*>(&source);
    // Raised before anything is changed, so this header keeps its values and image.
    if (header == nullptr) RaiseError<EPngError>(EPNGCannotAssignChunkText);
    TChunk::Assign(source);
    Width = header->Width;
    Height = header->Height;
    BitDepth = header->BitDepth;
    ColorType = header->ColorType;
    CompressionMethod = header->CompressionMethod;
    FilterMethod = header->FilterMethod;
    InterlaceMethod = header->InterlaceMethod;
    if (!header->FImageData) {
        FreeImageData();
        return;
    }
    // Must follow the values, from which it computes the sizes, and precede the copies, as it
    // makes the memory and clears the colours. It frees this header's pixels, so source has to be
    // another object.
    PrepareImageData();
    std::memcpy(FImageData.get(), header->FImageData.get(), FBytesPerRow * Height);
    if (FImageAlpha && header->FImageAlpha)
        std::memcpy(FImageAlpha.get(), header->FImageAlpha.get(), size_t(Width) * Height);
    std::memcpy(FBitmapInfo.bmiColors, header->FBitmapInfo.bmiColors,
                sizeof(FBitmapInfo.bmiColors));
}
