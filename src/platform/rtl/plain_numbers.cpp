#include "platform/rtl/plain_numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace rtl {

namespace {

constexpr int kMaxDigits = 99;

bool IsDigitOrPoint(char c) { return (c >= '0' && c <= '9') || c == '.'; }

// The text as to_chars writes it, which is printf's in the C locale.
std::string Written(double value, std::chars_format format, int precision) {
    // Room for the longest text: the 309 digits of the largest double before
    // the point, 99 after it, the sign and the point.
    char text[512];
    const auto written = std::to_chars(std::begin(text), std::end(text), value, format, precision);
    return std::string(std::begin(text), written.ptr);
}

} // namespace

std::string FixedText(double value, int decimals) {
    return Written(value, std::chars_format::fixed, std::clamp(decimals, 0, kMaxDigits));
}

std::string GeneralText(double value, int significant) {
    return Written(value, std::chars_format::general, std::clamp(significant, 1, kMaxDigits));
}

std::optional<double> ParseReal(std::string_view text) {
    // from_chars takes a minus sign but no plus sign.
    if (text.size() > 1 && text.front() == '+' && IsDigitOrPoint(text[1])) text.remove_prefix(1);
    if (text.empty() || !(IsDigitOrPoint(text.front()) || text.front() == '-')) return std::nullopt;
    double value = 0;
    const char* last = text.data() + text.size();
    const auto read = std::from_chars(text.data(), last, value, std::chars_format::general);
    if (read.ec != std::errc() || read.ptr != last || !std::isfinite(value)) return std::nullopt;
    return value;
}

WideString IntToWide(int64_t value) {
    char text[24]; // the 19 digits of the largest 64-bit value and a sign
    const auto written = std::to_chars(std::begin(text), std::end(text), value);
    return WideString(std::begin(text), written.ptr);
}

} // namespace rtl
