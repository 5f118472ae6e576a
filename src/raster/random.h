#pragma once
// The library's own random source: the jittered sample patterns and the
// disturbance transformation draw from it. A Mersenne twister whose draws are
// mapped without the standard distributions, so one seed gives the same
// numbers with every standard library. Tests seed it.
#include <cstdint>

void SetRasterRandSeed(uint32_t Seed);
// A uniform integer in 0 .. Range - 1 (0 when Range is 0 or less).
int32_t RasterRandom(int32_t Range);
// A uniform float in [0, 1).
float RasterRandomFloat();
