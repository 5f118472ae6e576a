#pragma once
// Small helpers of the raster tests: fixed-point 1, filling a bitmap, reading
// its pixels, the per-channel mix the interpolations are written in.
#include <algorithm>
#include <initializer_list>
#include <random>
#include <vector>

#include "raster/bitmap32.h"

namespace pixels {

// 1 in the 16.16 fixed point of TFixed.
inline constexpr TFixed kOne = 65536;

// A w x h bitmap of random pixels from seed.
inline void Fill(TBitmap32& b, int w, int h, uint32_t seed) {
    b.SetSize(w, h);
    std::mt19937 random(seed);
    TColor32* bits = b.Bits();
    for (int i = 0; i < w * h; ++i)
        bits[i] = random();
}

inline void Fill(TBitmap32& b, int w, int h, std::initializer_list<TColor32> values) {
    b.SetSize(w, h);
    std::copy(values.begin(), values.end(), b.Bits());
}

inline std::vector<TColor32> Pixels(const TBitmap32& b) {
    return {b.Bits(), b.Bits() + size_t(b.Width()) * size_t(b.Height())};
}

// Per channel (a x w + b x (256 - w)) >> 8.
inline TColor32 Mix(TColor32 a, TColor32 b, uint32_t w) {
    TColor32 r = 0;
    for (int s = 0; s < 32; s += 8)
        r |= ((((a >> s) & 255) * w + ((b >> s) & 255) * (256 - w)) >> 8) << s;
    return r;
}

} // namespace pixels
