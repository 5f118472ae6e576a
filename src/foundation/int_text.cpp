/*
 * One template parses both 8-bit and wide texts; the public functions only choose the text type
 * and what a refusal yields.
 */
#include "foundation/int_text.h"

#include <limits>

namespace {

template <typename Text> bool TryReadInt(const Text& text, int32_t& value) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Refuses an empty text, blanks alone or a lone sign, which would otherwise skip the loop and
    // read as 0.
    if (i == text.size()) return false;
    // Accumulate the magnitude in 64 bits; 2^31 is allowed for a negative value.
    const int64_t limit = negative ? int64_t{1} << 31 : std::numeric_limits<int32_t>::max();
    int64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        const auto c = text[i];
        if (c < '0' || c > '9') return false;
        magnitude = magnitude * 10 + (c - '0');
        // Testing after each digit keeps the 64-bit magnitude from overflowing, however long the
        // text: "2147483648" is refused at its last digit, "-2147483648" passes.
        if (magnitude > limit) return false;
    }
    value = static_cast<int32_t>(negative ? -magnitude : magnitude);
    return true;
}

} // namespace

bool TryStrToInt(const AnsiString& text, int32_t& value) { return TryReadInt(text, value); }
bool TryStrToInt(const WideString& text, int32_t& value) { return TryReadInt(text, value); }

int32_t StrToIntDef(const AnsiString& text, int32_t fallback) {
    int32_t value = 0;
    return TryReadInt(text, value) ? value : fallback;
}

int32_t StrToIntDef(const WideString& text, int32_t fallback) {
    int32_t value = 0;
    return TryReadInt(text, value) ? value : fallback;
}
