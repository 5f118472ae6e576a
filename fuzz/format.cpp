// The formatter with a format string from the input and arguments of every
// type: it gives a text or raises its own EConvertError, nothing else. Texts
// without specifiers come back as they are once their "%" are doubled, and
// integers, texts and fixed-point numbers read back from what was written.
//
// Input: an option byte, the arguments, then the format (UTF-16LE when the
// option's bit 0 is set, else 8-bit text for Format).
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz_input.h"
#include "fuzz_target.h"
#include "platform/rtl/exceptions.h"
#include "unicode/text/wide_conversions.h"
#include "unicode/text/wide_format.h"

namespace {

WideString Doubled(const WideString& text) {
    WideString doubled;
    for (const char16_t unit : text)
        doubled += unit == u'%' ? WideString(u"%%") : WideString(1, unit);
    return doubled;
}

WideString Ascii(const std::string& text) { return WideString(text.begin(), text.end()); }

WideString Padded(const WideString& text, int width, bool left) {
    if (static_cast<int>(text.size()) >= width) return text;
    const WideString blanks(static_cast<size_t>(width) - text.size(), u' ');
    return left ? text + blanks : blanks + text;
}

// Integers and texts with a width, precision or alignment from the input.
void CheckSpecifiers(fuzz::TFuzzInput& input, int32_t number, const WideString& text) {
    const int width = input.Byte() % 40;
    const int precision = input.Byte() % 40;
    const bool left = input.Bool();
    const WideString align = left ? u"-" : u"";
    const WideString w = Ascii(std::to_string(width));
    const WideString p = Ascii(std::to_string(precision));

    FUZZ_CHECK(WideFormat(u"%" + align + w + u"d", {number}) ==
               Padded(Ascii(std::to_string(number)), width, left));
    FUZZ_CHECK(WideFormat(u"%" + align + w + u"." + p + u"s", {text}) ==
               Padded(text.substr(0, static_cast<size_t>(precision)), width, left));
    FUZZ_CHECK(WideFormat(u"%*s|%s", {width, text, text}) ==
               Padded(text, width, false) + u"|" + text);
}

// The number a formatted float reads back as: the decimal comma made a
// point, the thousands separators dropped; NaN when anything else is left.
double ReadBack(const WideString& text) {
    std::string digits;
    for (const char16_t unit : text) {
        if (unit == u'\u00A0') continue;
        if (unit > 0x7F) return std::nan("");
        digits += unit == u',' ? '.' : static_cast<char>(unit);
    }
    char* end = nullptr;
    const double value = std::strtod(digits.c_str(), &end);
    return *end == '\0' && !digits.empty() ? value : std::nan("");
}

bool Near(double read, double value, double tolerance) {
    return std::fabs(read - value) <= tolerance;
}

// Fixed-point numbers read back within half their last decimal, with and
// without thousands separators; scientific and general forms within half
// their last significant digit.
void CheckFloat(double value, int decimals, int digits) {
    if (!std::isfinite(value) || std::fabs(value) >= 1e15) return;
    const WideString fixed = WideFormat(u"%.*f", {decimals, value});
    const size_t comma = fixed.find(u',');
    FUZZ_CHECK(decimals == 0 ? comma == WideString::npos
                             : fixed.size() - comma - 1 == static_cast<size_t>(decimals));
    const double ulp = std::fabs(value) * 1e-15;
    FUZZ_CHECK(Near(ReadBack(fixed), value, 0.51 * std::pow(10.0, -decimals) + ulp));
    WideString grouped = WideFormat(u"%.*n", {decimals, value});
    std::erase(grouped, u'\u00A0');
    FUZZ_CHECK(grouped == fixed);

    const double relative = 0.51 * std::pow(10.0, 1 - digits) * std::fabs(value) + ulp;
    FUZZ_CHECK(Near(ReadBack(WideFormat(u"%.*e", {digits, value})), value, relative));
    FUZZ_CHECK(Near(ReadBack(WideFormat(u"%.*g", {digits, value})), value, relative));
}

// Integers read back, with at least as many digits as the precision asks.
void CheckIntegers(int32_t number, int64_t big, int precision) {
    const WideString p = Ascii(std::to_string(precision));
    const WideString decimal = WideFormat(u"%." + p + u"d", {big});
    FUZZ_CHECK(std::stoll(WideStringToUTF8(decimal)) == big);
    FUZZ_CHECK(decimal.size() - (big < 0) ==
               std::max<size_t>(precision, std::to_string(big).size() - (big < 0)));
    FUZZ_CHECK(std::stoull(WideStringToUTF8(WideFormat(u"%x", {number})), nullptr, 16) ==
               static_cast<uint32_t>(number));
    FUZZ_CHECK(std::stoull(WideStringToUTF8(WideFormat(u"%u", {big}))) ==
               static_cast<uint64_t>(big));
    FUZZ_CHECK(WideFormat(u"%x", {big}) == Ascii([&] {
                   char hex[32];
                   std::snprintf(hex, sizeof hex, "%llX", static_cast<unsigned long long>(big));
                   return std::string(hex);
               }()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096) return 0;
    fuzz::TFuzzInput input(data, size);
    const uint8_t options = input.Byte();
    const int32_t number = input.Int32();
    const int64_t big = static_cast<int64_t>(input.Word64());
    uint64_t bits = input.Word64();
    double real = 0;
    std::memcpy(&real, &bits, sizeof real);
    const WideString wide = input.Wide(16);
    const std::string narrow = input.Bytes(16);
    const char16_t unit = static_cast<char16_t>(input.Word32());
    const std::initializer_list<TVarRec> args = {
        number, big, real, wide, narrow, unit, static_cast<char>(unit), options & 2 ? true : false};

    CheckSpecifiers(input, number, wide);
    CheckFloat(real, input.Byte() % 19, 1 + input.Byte() % 15);
    CheckIntegers(number, big, input.Byte() % 25);

    const std::string format = input.Rest();
    try {
        if (options & 1)
            WideFormat(fuzz::BytesToWide(format), VarRecs(args), FormatSettings());
        else
            Format(format, VarRecs(args), FormatSettings());
    } catch (const EConvertError&) {}
    const WideString text = fuzz::BytesToWide(format);
    FUZZ_CHECK(WideFormat(Doubled(text), args) == text);
    FUZZ_CHECK(WideFormat(Doubled(text), {}) == text);
    return 0;
}

std::vector<std::string> FuzzSeeds() {
    const std::string args = std::string("\x00\x00\x00\x2A", 4) +                 // 42
                             std::string("\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFE", 8) + // -2
                             std::string("\x3F\xF8\x00\x00\x00\x00\x00\x00", 8) + // 1.5
                             "\x03" + fuzz::WideToBytes(u"\u00E9t\u00E9") + "\x03" + "abc" +
                             std::string("\x00\x00\x00\xE9", 4) + "\x08\x03\x01\x04\x05\x03";
    auto seed = [&](char options, const std::string& format) {
        return std::string(1, options) + args + format;
    };
    return {
        seed(0, "%d %d %0:d %d"),
        seed(0, "%5.2f|%-8s|%x|%u|%e|%g|%n|%m|%p|%c"),
        seed(0, "%*.*f %s%%"),
        seed(1, fuzz::WideToBytes(u"%2:s %-10.3s %3:s %")),
        seed(0, "%.999999d %999999999d %:d %z"),
        seed(1, fuzz::WideToBytes(u"100 % plain \u2713")),
    };
}
