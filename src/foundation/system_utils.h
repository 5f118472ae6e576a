#pragma once
// Colour arithmetic for cell and module colours, the library's random numbers
// and two questions about the platform.
//
// The random generator is bound bit for bit to the stored scrambled data: its
// state is one unsigned 32-bit number; a draw sets state = state * 22695477 + 1
// (mod 2^32) and gives (state >> 16) & 0x7FFF; seeding sets the state and
// discards one draw. Every user of the library shares the one state.
#include <cstdint>

#include "platform/graphics/colors.h"

// The colour resolved to RGB (system colours through the colour table), then
// its three bytes.
void ColorToRgb(TColor color, int32_t& red, int32_t& green, int32_t& blue);
// red + green * 256 + blue * 65536, each component first clamped to 0..255.
TColor MakeColor(int32_t red, int32_t green, int32_t blue);
// The two colours resolved and mixed component by component in proportion to
// their weights (integer division); weights adding up to 0 give color1 as it is.
TColor MixColors(TColor color1, int32_t weight1, TColor color2, int32_t weight2);
TColor MixColors(TColor color1, TColor color2);
TColor InvertColor(TColor color);

void SetRandomSeed(uint32_t seed);
// Seeds from two readings of the tick count.
void RandomizeFromTicks();
// From a to b inclusive with one draw; a, without drawing, when b <= a.
int32_t RandomInRange(int32_t a, int32_t b);

bool IsUnicodePlatform();
int32_t GetMaxInt();
// From the machine's own state, no packet sent: true when a default route
// leads out through an interface that is up and running beyond the loopback.
bool IsInternetConnected();
