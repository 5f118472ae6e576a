/*
 * Edits an integer scaled by ten to the power of Decimal, with the text as the only store of the
 * value. GetCurrentValue parses what is typed, and Change compares that with the bounds to pick
 * the colour; GetValue adds the clamping. KeyPress judges single characters, not the whole entry,
 * so with a negative Minimum "1-2" can be typed, and it parses as 0. Increment and leaving the
 * field both end in SetValue, which clamps and rewrites the text.
 */
#include "controls/kv_edit_num.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "platform/rtl/format_settings.h"
#include "platform/rtl/plain_numbers.h"
#include "platform/rtl/utf.h"

namespace {

constexpr double kInt32Min = std::numeric_limits<int32_t>::min();
constexpr double kInt32Max = std::numeric_limits<int32_t>::max();

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string Trimmed(const std::string& text) {
    size_t first = 0;
    size_t last = text.size();
    while (first < last && IsBlank(text[first]))
        ++first;
    while (last > first && IsBlank(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

// The whole text as an integer of 32 bits, 0 when it is not one.
int32_t IntOrZero(const std::string& text) {
    const std::string t = Trimmed(text);
    if (t.empty()) return 0;
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(t.c_str(), &end, 10);
    // The whole text must be used up, so "12a" gives 0. A number beyond 32 bits also gives 0 here,
    // not the nearest bound.
    if (errno != 0 || *end != '\0' || value < kInt32Min || value > kInt32Max) return 0;
    return static_cast<int32_t>(value);
}

// The whole text as a real number with a point, 0 when it is not one.
double RealOrZero(const std::string& text) {
    const std::string t = Trimmed(text);
    // Keeps exponents, "inf", "nan" and hexadecimal forms away from the parser.
    if (t.empty() || t.find_first_of("eEnNiIxX") != std::string::npos) return 0;
    return rtl::ParseReal(t).value_or(0);
}

std::string SeparatorText() {
    return rtl::Utf16ToUtf8(WideString(1, TKVEditNum::DecimalSeparator()));
}

} // namespace

TKVEditNum::TKVEditNum(TComponent* owner) : TKVCustomEdit(owner) {
    SetWidth(60);
    // Room for the default Maximum, 99999; UpdateMaxLength takes over once a bound or Decimal
    // changes.
    SetMaxLength(5);
    SetText(u"0");
}

char16_t TKVEditNum::DecimalSeparator() { return FormatSettings().DecimalSeparator; }

std::string TKVEditNum::Replace(const std::string& text, const std::string& oldText,
                                const std::string& newText) {
    // An empty oldText would be found at 0 and put newText in front.
    const size_t at = oldText.empty() ? std::string::npos : text.find(oldText);
    if (at == std::string::npos) return text;
    return text.substr(0, at) + newText + text.substr(at + oldText.size());
}

void TKVEditNum::SetDecimal(int32_t decimal) {
    if (decimal == FDecimal) return;
    FDecimal = decimal;
    // The text stays as it is, so its value changes: "5" reads as 5 with Decimal 0 but as 500 with
    // Decimal 2.
    UpdateMaxLength();
}

void TKVEditNum::SetMinimum(int32_t minimum) {
    if (minimum == FMinimum) return;
    FMinimum = minimum;
    UpdateMaxLength();
}

void TKVEditNum::SetMaximum(int32_t maximum) {
    if (maximum == FMaximum) return;
    FMaximum = maximum;
    UpdateMaxLength();
}

int32_t TKVEditNum::GetCurrentValue() const {
    const std::string text = rtl::Utf16ToUtf8(Text());
    if (FDecimal <= 0) return IntOrZero(text);
    double x = RealOrZero(Replace(text, SeparatorText(), "."));
    // Stops once past 32 bits, so a large Decimal cannot drive x to infinity.
    for (int32_t i = 0; i < FDecimal && std::abs(x) <= kInt32Max; ++i)
        x *= 10;
    // Beyond 32 bits the value stops at the nearest bound.
    x = std::clamp(x, kInt32Min, kInt32Max);
    const double a = std::trunc(x);
    double result = a;
    // Rounds to the nearest whole number, an exact half going towards zero: with Decimal 2,
    // "12.346" gives 1235 and "0.125" gives 12.
    if (x - a > 0.5) result = a + 1;
    if (x - a < -0.5) result = a - 1;
    return static_cast<int32_t>(std::clamp(result, kInt32Min, kInt32Max));
}

int32_t TKVEditNum::GetValue() const {
    // The upper bound is applied last, so Maximum wins if Minimum lies above it.
    return std::min(std::max(GetCurrentValue(), FMinimum), FMaximum);
}

void TKVEditNum::SetValue(int32_t value) {
    value = std::min(std::max(value, FMinimum), FMaximum);
    // An empty text parses as 0, so the value survives being hidden.
    if (value == 0 && !FDisplayZero) {
        SetText(u"");
        return;
    }
    SetText(rtl::Utf8ToUtf16(ValueText(value)));
}

std::string TKVEditNum::ValueText(int32_t value) const {
    if (FDecimal <= 0) return std::to_string(value);
    double shown = value;
    for (int32_t i = 0; i < FDecimal; ++i)
        shown /= 10;
    const int precision = std::min(FDecimal, 30);
    return Replace(rtl::FixedText(shown, precision), ".", SeparatorText());
}

void TKVEditNum::Increment(int32_t delta) {
    // Steps from the typed value, not the clamped one: with Maximum 50, an entry of 80 stepped by
    // -1 is 79 and ends at 50. The inner max is there because std::clamp needs its low bound not
    // above its high one.
    const int64_t sum = int64_t{GetCurrentValue()} + delta;
    SetValue(
        static_cast<int32_t>(std::clamp<int64_t>(sum, FMinimum, std::max(FMinimum, FMaximum))));
}

void TKVEditNum::UpdateMaxLength() {
    // Room for the longer bound as the edit shows it, so that every value in
    // range fits (with decimals, 0.05 is longer than the digits of 5).
    const size_t length = std::max(ValueText(FMinimum).size(), ValueText(FMaximum).size());
    // With Decimal 2, bounds of -5 and 99999 show as "-0.05" and "999.99", so the length is 6.
    SetMaxLength(static_cast<int>(length));
}

void TKVEditNum::KeyPress(char16_t& key) {
    const char16_t separator = DecimalSeparator();
    if (key == u'-') {
        if (FMinimum >= 0) key = 0;
    } else if (key == separator) {
        if (FDecimal <= 0) key = 0;
    } else if (key == u'.') {
        // A point stands for the locale's separator, so it can be typed even where that is a
        // comma.
        key = FDecimal > 0 ? separator : char16_t{0};
    } else if (!(key >= u'0' && key <= u'9') && key != 8) {
        key = 0;
    }
    if (key != 0) TKVCustomEdit::KeyPress(key);
}

void TKVEditNum::Change() {
    // Must be the unclamped value, since a clamped one would hide the entry being out of range.
    const int32_t value = GetCurrentValue();
    SetFontColor(value < FMinimum || value > FMaximum ? static_cast<TColor>(255) : clWindowText);
    TKVCustomEdit::Change();
}

void TKVEditNum::DoExit() {
    SetFontColor(clWindowText);
    // Rewritten before the inherited exit, so whatever that runs sees the clamped text.
    SetValue(GetValue());
    TKVCustomEdit::DoExit();
}
