#include "raster/random.h"

#include <random>

namespace {

std::mt19937& Generator() {
    static std::mt19937 generator(5489u);
    return generator;
}

} // namespace

void SetRasterRandSeed(uint32_t Seed) { Generator().seed(Seed); }

int32_t RasterRandom(int32_t Range) {
    if (Range <= 0) return 0;
    return static_cast<int32_t>((uint64_t{Generator()()} * uint64_t(Range)) >> 32);
}

float RasterRandomFloat() { return float(Generator()() >> 8) * (1.0f / 16777216.0f); }
