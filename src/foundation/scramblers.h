#pragma once
// Keyed scramblers of stored data: scrambled competitor fields and display
// model files. Both transforms are driven by the library's random generator
// (system_utils.h) with fixed seeds and a fixed order of draws, so what was
// stored scrambled comes back exactly. Callers pass the key u"\x0E\x05\x0B".
//
// An empty key acts as the one-character key of code 0.
#include "platform/rtl/string_types.h"

// Each character plus (or minus) a key character chosen by the generator
// seeded with 584213, modulo 65536. The result has the text's length.
WideString ScrambleWideText(const WideString &text, const WideString &key);
WideString UnscrambleWideText(const WideString &text, const WideString &key);
