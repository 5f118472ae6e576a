// The PNG reader on any bytes: it loads them or raises one of its own
// exceptions; a loaded image has its header, a bitmap of stride x height
// bytes and an alpha plane exactly when the colour type has alpha, every byte
// of which can be read. Checksums are not checked in the fuzzing build, so
// that mutations reach the decoder; the pixel-memory budget is lowered to
// 64 MiB so that large headers are refused quickly.
//
// Seeds: small images of every colour type and bit depth, plain and Adam7,
// with the ancillary chunks (png_seeds.h). FuzzDictionary gives the chunk names
// for libFuzzer's -dict.
#include "fuzz_stream.h"
#include "fuzz_target.h"
#include "png/chunk_ihdr.h"
#include "png/png_exceptions.h"
#include "png/png_object.h"
#include "png_seeds.h"

namespace {

void CheckImage(const TPNGObject& png) {
    FUZZ_CHECK(png.HeaderPresent());
    const TChunkIHDR& h = *png.GetHeader();
    FUZZ_CHECK(h.Width >= 1 && h.Width <= 65535 && h.Height >= 1 && h.Height <= 65535);
    FUZZ_CHECK(h.ImageData() != nullptr);
    const bool alpha = h.ColorType == COLOR_RGBALPHA || h.ColorType == COLOR_GRAYSCALEALPHA;
    FUZZ_CHECK((h.ImageAlpha() != nullptr) == alpha);
    unsigned sum = 0;
    const size_t bytes = h.BytesPerRow() * h.Height;
    for (size_t i = 0; i < bytes; i += 61)
        sum += h.ImageData()[i];
    sum += h.ImageData()[bytes - 1];
    if (alpha) sum += h.ImageAlpha()[size_t(h.Width) * h.Height - 1];
    volatile unsigned sink = sum;
    (void)sink;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool budget = (SetPngMemoryBudget(64u << 20), true);
    (void)budget;
    fuzz::TBytesStream stream(data, size);
    TPNGObject png;
    try {
        png.LoadFromStream(stream);
    } catch (const Exception& e) {
        FUZZ_CHECK(!e.Message().empty());
        return 0;
    }
    CheckImage(png);
    return 0;
}

std::vector<std::string> FuzzSeeds() { return fuzz::PngSeeds(); }

std::vector<std::string> FuzzDictionary() { return fuzz::PngDictionary(); }
