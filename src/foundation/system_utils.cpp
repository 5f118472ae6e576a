/*
 * Splits colours into bytes, works on them and packs them again, and draws random numbers from one
 * shared state. MixColors and InvertColor take their components from ColorToRgb and rebuild the
 * result with MakeColor, which clamps. Seeding and drawing both step RandomState through
 * NextRandomValue, so a sequence repeats only if the same draws follow the same seed.
 */
#include "foundation/system_utils.h"

#include <algorithm>
#include <limits>

#include "platform/rtl/clock.h"
#include "platform/rtl/network_state.h"

namespace {

uint32_t RandomState = 0;

int32_t NextRandomValue() {
    RandomState = RandomState * 22695477u + 1u;
    return static_cast<int32_t>((RandomState >> 16) & 0x7FFF);
}

int32_t ClampComponent(int32_t value) { return std::clamp(value, 0, 255); }

} // namespace

void ColorToRgb(TColor color, int32_t& red, int32_t& green, int32_t& blue) {
    const auto rgb = static_cast<uint32_t>(ColorToRGB(color));
    red = static_cast<int32_t>(rgb & 0xFF);
    green = static_cast<int32_t>((rgb >> 8) & 0xFF);
    blue = static_cast<int32_t>((rgb >> 16) & 0xFF);
}

TColor MakeColor(int32_t red, int32_t green, int32_t blue) {
    return ClampComponent(red) + ClampComponent(green) * 256 + ClampComponent(blue) * 65536;
}

TColor MixColors(TColor color1, int32_t weight1, TColor color2, int32_t weight2) {
    const int64_t total = int64_t{weight1} + weight2;
    if (total == 0) return color1;
    int32_t r1 = 0, g1 = 0, b1 = 0, r2 = 0, g2 = 0, b2 = 0;
    ColorToRgb(color1, r1, g1, b1);
    ColorToRgb(color2, r2, g2, b2);
    // 64-bit products and quotients, clamped before they narrow.
    auto mix = [&](int32_t c1, int32_t c2) {
        const int64_t value = (int64_t{weight1} * c1 + int64_t{weight2} * c2) / total;
        // Weights 3 and -1 on 200 and 100 give 500 / 2 = 250, but on 255 and 0 they give 382, cut
        // to 256 here and to 255 in MakeColor.
        return static_cast<int32_t>(std::clamp<int64_t>(value, -1, 256));
    };
    return MakeColor(mix(r1, r2), mix(g1, g2), mix(b1, b2));
}

TColor MixColors(TColor color1, TColor color2) { return MixColors(color1, 1, color2, 1); }

TColor InvertColor(TColor color) {
    int32_t red = 0, green = 0, blue = 0;
    ColorToRgb(color, red, green, blue);
    return MakeColor(255 - red, 255 - green, 255 - blue);
}

void SetRandomSeed(uint32_t seed) {
    RandomState = seed;
    NextRandomValue();
}

void RandomizeFromTicks() {
    const uint32_t first = GetTickCount();
    const uint32_t second = GetTickCount();
    // The seed stays below 2,000,000: at most 19 * 100000 + 99999.
    SetRandomSeed((first % 20) * 100000u + second % 100000u);
}

int32_t RandomInRange(int32_t a, int32_t b) {
    if (b <= a) return a;
    // The full int32_t range spans 2^32 values, which needs 64 bits.
    const int64_t span = int64_t{b} - a + 1;
    // For 1 to 6 the span is 6: a draw of 32767 gives 196602 / 32768 = 5, hence 6.
    return static_cast<int32_t>(a + NextRandomValue() * span / 32768);
}

bool IsUnicodePlatform() { return true; }

int32_t GetMaxInt() { return std::numeric_limits<int32_t>::max(); }

bool IsInternetConnected() { return rtl::HasRouteOut(); }
