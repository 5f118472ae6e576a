#include "foundation/scramblers.h"

#include <cstdint>

#include "foundation/system_utils.h"

namespace {

constexpr uint32_t kTextSeed = 584213;

// The key character for the next position: one draw of 1..length, none for a
// key of one character.
char16_t NextKeyChar(const WideString &key) {
    if (key.empty())
        return 0;
    const int32_t k = RandomInRange(1, static_cast<int32_t>(key.size()));
    return key[static_cast<std::size_t>(k - 1)];
}

WideString TransformText(const WideString &text, const WideString &key, int sign) {
    SetRandomSeed(kTextSeed);
    WideString result = text;
    for (auto &c : result)
        c = static_cast<char16_t>(c + sign * NextKeyChar(key));
    return result;
}

} // namespace

WideString ScrambleWideText(const WideString &text, const WideString &key) {
    return TransformText(text, key, +1);
}

WideString UnscrambleWideText(const WideString &text, const WideString &key) {
    return TransformText(text, key, -1);
}
