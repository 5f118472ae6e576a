// The PNG writer on whatever the reader loaded: an image that loads saves
// without an error, and the saved file loads again into the same pixels: the
// same size and colour type, the same bitmap rows, colour table and alpha
// plane (saving what was loaded gives the same pixels, whatever the order of
// the file's chunks). Saved twice, the bytes are the same. Checksums are not
// compared in the fuzzing build; the pixel-memory budget is lowered to 4 MiB,
// as every image is encoded again.
//
// Seeds: those of the PNG reader's target (png_seeds.h).
#include <cstring>

#include "fuzz_stream.h"
#include "fuzz_target.h"
#include "png/chunk_ihdr.h"
#include "png/pixel_memory.h"
#include "png/png_object.h"
#include "png_seeds.h"

namespace {

AnsiString Saved(const TPNGObject& png) {
    TMemoryStream stream;
    png.SaveToStream(stream);
    stream.SetPosition(0);
    return ReadStreamRest(stream);
}

bool SameBytes(const uint8_t* a, const uint8_t* b, size_t count) {
    return (a == nullptr) == (b == nullptr) && (a == nullptr || std::memcmp(a, b, count) == 0);
}

// The bitmap's rows as far as the image's pixels go: the bits past the last
// pixel of a row (packed pixels of 1, 2 and 4 bits, and the row's padding)
// show nothing.
bool SameRows(const TChunkIHDR& a, const TChunkIHDR& b) {
    const size_t bits = size_t{a.Width} * a.BitmapInfo().bmiHeader.biBitCount;
    const auto tailMask = uint8_t(0xFF00 >> bits % 8);
    for (uint32_t y = 0; y < a.Height; ++y) {
        const uint8_t* rowA = a.ImageRow(y);
        const uint8_t* rowB = b.ImageRow(y);
        if (std::memcmp(rowA, rowB, bits / 8) != 0) return false;
        if (bits % 8 != 0 && ((rowA[bits / 8] ^ rowB[bits / 8]) & tailMask) != 0) return false;
    }
    return true;
}

// What the image shows: its size, colour type, pixels, colour table and alpha.
void CheckSamePixels(const TPNGObject& first, const TPNGObject& second) {
    const TChunkIHDR& a = *first.GetHeader();
    const TChunkIHDR& b = *second.GetHeader();
    FUZZ_CHECK(a.Width == b.Width && a.Height == b.Height && a.ColorType == b.ColorType);
    FUZZ_CHECK(a.BitmapInfo().bmiHeader.biBitCount == b.BitmapInfo().bmiHeader.biBitCount);
    FUZZ_CHECK(a.Indexed() == b.Indexed());
    FUZZ_CHECK(SameRows(a, b));
    FUZZ_CHECK(SameBytes(a.ImageAlpha(), b.ImageAlpha(), size_t{a.Width} * a.Height));
    if (a.Indexed())
        FUZZ_CHECK(std::memcmp(a.BitmapInfo().bmiColors, b.BitmapInfo().bmiColors,
                               sizeof a.BitmapInfo().bmiColors) == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool budget = (SetPngMemoryBudget(4u << 20), true);
    (void)budget;
    TPNGObject first;
    fuzz::TBytesStream stream(data, size);
    try {
        first.LoadFromStream(stream);
    } catch (const Exception&) {
        return 0; // the reader's own target checks what it raises
    }
    const AnsiString saved = Saved(first);
    TPNGObject second;
    fuzz::TBytesStream savedStream(saved.data(), saved.size());
    second.LoadFromStream(savedStream);
    CheckSamePixels(first, second);
    FUZZ_CHECK(Saved(second) == saved);
    return 0;
}

std::vector<std::string> FuzzSeeds() { return fuzz::PngSeeds(); }

std::vector<std::string> FuzzDictionary() { return fuzz::PngDictionary(); }
