/*
 * Rounds numbers and converts them to and from text. Writing uses the locale's decimal separator,
 * while reading accepts a point or a comma whatever the locale is. Unreadable integer parts count
 * as 0 instead of raising an error.
 */
#include "foundation/number_text.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/int_text.h"
#include "foundation/text_utils.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/plain_numbers.h"
#include "unicode/text/wide_conversions.h"

namespace {

constexpr int32_t kMaxPrecision = 15;
// Beyond this a double can no longer hold every integer.
constexpr double kExactLimit = 9007199254740992.0; // 2^53

// 10^digits as a double; exact up to 10^22.
double PowerOfTen(std::size_t digits) { return std::pow(10.0, static_cast<double>(digits)); }

} // namespace

AnsiString DecimalSeparatorText() {
    return WideStringToStringEx(WideString(1, FormatSettings().DecimalSeparator), CP_ACP);
}

int32_t RoundToInt(double value) {
    constexpr double kMin = std::numeric_limits<int32_t>::min();
    constexpr double kMax = std::numeric_limits<int32_t>::max();
    // A NaN would pass through the clamp, and casting it to an integer is undefined.
    if (std::isnan(value)) return 0;
    const double t = std::trunc(value);
    double rounded = t;
    if (value - t >= 0.5)
        rounded = t + 1;
    else if (value - t < -0.5)
        rounded = t - 1;
    // Clamped before the cast, which is undefined for values outside 32 bits.
    return static_cast<int32_t>(std::clamp(rounded, kMin, kMax));
}

AnsiString FormatFixed(int32_t value, int32_t precision) {
    precision = std::clamp(precision, 0, kMaxPrecision);
    const double number = value / PowerOfTen(static_cast<std::size_t>(precision));
    return KVreplace(AnsiString(rtl::FixedText(number, precision)), AnsiString("."),
                     DecimalSeparatorText());
}

double ParseDecimal(const AnsiString& text) {
    AnsiString separator;
    if (text.find('.') != AnsiString::npos)
        separator = ".";
    else if (text.find(',') != AnsiString::npos)
        separator = ",";
    if (separator.empty()) return StrToIntDef(text, 0);

    const AnsiString whole = GetField(text, 1, separator, "");
    const AnsiString fraction = GetField(text, 2, separator, "");
    const double integer = StrToIntDef(whole, 0);
    const double digits = StrToIntDef(fraction, 0);
    // Taken from the text, because the whole part of "-0.25" reads as 0 and loses its sign.
    const bool negative = TrimLeftText(whole).starts_with('-');
    const double signedDigits = negative ? -digits : digits;
    // Counts the characters, so leading zeros keep their weight: "2.04" gives (200 + 4) / 100.
    const double scale = PowerOfTen(fraction.size());
    const double scaled = integer * scale;
    // One division of the whole scaled value gives the double nearest to the
    // decimal number, so 2.04 * 100 is 204 and 31.952 * 1000 is 31952; it is
    // exact while the scaled value stays below 2^53.
    if (std::fabs(scaled) < kExactLimit) return (scaled + signedDigits) / scale;
    return integer + signedDigits / scale;
}

AnsiString NormalizeIntText(const AnsiString& text) {
    const int32_t value = StrToIntDef(text, 0);
    // 0 also stands for unreadable text, so "000" comes back as it is.
    return value == 0 ? text : std::to_string(value);
}
