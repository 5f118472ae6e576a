#pragma once
// Numbers to text and back, the same under every C locale of the process:
// real numbers with a point for the decimal separator. Qt takes the environment's locale
// at start, and on a German or French desktop printf's "%f" and strtod would
// then write and read a comma. Texts that a person sees put the separator of
// the format settings in place of the point themselves.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/rtl/string_types.h"

namespace rtl {

// value with decimals digits after the point (0 to 99), as "%.*f" writes it in
// the C locale: FixedText(12.5, 2) is "12.50".
std::string FixedText(double value, int decimals);
// value with at most significant digits (1 to 99), as "%.*g" writes it in the
// C locale: GeneralText(0.25, 6) is "0.25", GeneralText(1e20, 6) is "1e+20".
std::string GeneralText(double value, int significant);
// The whole text as a finite real number: a sign, digits with at most one
// point, an exponent; nothing else (no blank, no "inf", "nan" or hexadecimal).
// Out of the range of a double, or anything else, gives nothing.
std::optional<double> ParseReal(std::string_view text);
// An integer in decimal digits, "-" first when negative, as wide text: the
// counts, numbers and codes that captions, names and messages show.
WideString IntToWide(int64_t value);

} // namespace rtl
