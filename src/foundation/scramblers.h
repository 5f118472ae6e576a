#pragma once
// Keyed scramblers of stored data: scrambled competitor fields and display
// model files. Both transforms are driven by the library's random generator
// (system_utils.h) with fixed seeds and a fixed order of draws, so what was
// stored scrambled comes back exactly. Callers pass the key u"\x0E\x05\x0B".
//
// An empty key acts as the one-character key of code 0.
#include <cstdint>
#include <functional>

#include "platform/rtl/string_types.h"

// Told the percentage of the source read so far.
using TScrambleProgress = std::function<void(int32_t percent)>;

// Each character plus (or minus) a key character chosen by the generator
// seeded with 584213, modulo 65536. The result has the text's length.
WideString ScrambleWideText(const WideString& text, const WideString& key);
WideString UnscrambleWideText(const WideString& text, const WideString& key);

// Copies the source to the destination, each byte plus (or minus) the low byte
// of a key character and a number from 1 to 255, the generator seeded with the
// source's length minus 27. The destination is replaced only by a complete
// copy (temporary file beside it, then rename); on any failure it stays as it
// was and the result is false. The same path for both is refused. Progress is
// told after each read of a 63-byte block.
bool ScrambleFileCopy(const WideString& source, const WideString& destination,
                      const WideString& key, const TScrambleProgress& progress = nullptr);
bool UnscrambleFileCopy(const WideString& source, const WideString& destination,
                        const WideString& key, const TScrambleProgress& progress = nullptr);
