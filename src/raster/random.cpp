/*
 * Serves draws from one mutex-guarded engine, built on first use and running from its default seed
 * until reseeded.
 */
#include "raster/random.h"

#include <mutex>
#include <random>

namespace {

struct TGenerator {
    std::mutex Lock;
    std::mt19937 Engine;
};

TGenerator& Generator() {
    static TGenerator g;
    return g;
}

uint32_t Draw() {
    TGenerator& g = Generator();
    std::lock_guard<std::mutex> guard(g.Lock);
    return static_cast<uint32_t>(g.Engine());
}

} // namespace

void SetRasterRandomSeed(uint32_t Seed) {
    TGenerator& g = Generator();
    std::lock_guard<std::mutex> guard(g.Lock);
    g.Engine.seed(Seed);
}

// 24 bits fit a float exactly, so the largest result is 1 - 2^-24 and never rounds up to 1.
float RasterRandomFloat() { return static_cast<float>(Draw() >> 8) * (1.0f / 16777216.0f); }

int RasterRandomInt(int Range) {
    if (Range <= 1) return 0;
    // Scales the draw into the range: 2^31 with Range 10 gives 5.
    return static_cast<int>((uint64_t{Draw()} * static_cast<uint64_t>(Range)) >> 32);
}
