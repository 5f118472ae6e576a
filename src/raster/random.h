#pragma once
// The library's random numbers: one generator (the standard Mersenne twister,
// the same sequence on every platform) shared by everything of the library
// that draws, such as the disturbance transformation and the jittered sample
// patterns. Draws are serialised, so samplers may draw from several threads.
// Tests seed it to get a known sequence.
#include <cstdint>

void SetRasterRandomSeed(uint32_t Seed);
// Uniform in [0, 1), a multiple of 2^-24.
float RasterRandomFloat();
// Uniform in 0 .. Range - 1; 0 when Range is 1 or less.
int RasterRandomInt(int Range);
