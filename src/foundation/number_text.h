#pragma once
// Numbers to text and back: rounding, fixed-point values (a decimal number
// times 10 to the power of a precision: 12.34 with 2 decimals is 1234),
// decimal texts as the feed and the stored values write them, and integer
// texts. The locale's decimal separator comes from the format settings.
#include <cstdint>

#include "platform/rtl/string_types.h"

// The locale's decimal separator as 8-bit text of the system code page.
AnsiString DecimalSeparatorText();

// Nearest integer, halves toward plus infinity (2.5 gives 3, -2.5 gives -2);
// values beyond 32 bits give the nearest 32-bit bound.
int32_t RoundToInt(double value);
// value / 10^precision with precision decimals and the locale's separator.
AnsiString FormatFixed(int32_t value, int32_t precision);
// Reads "12.25", "12,25", "-0.25" or "7": the separator is "." when the text
// has one, else ","; each part reads as an integer (0 when it is not one) and
// text after a second separator is ignored. A text without digits gives 0.
double ParseDecimal(const AnsiString& text);
// An integer text in its plain decimal form ("007" gives "7"); an empty text,
// a zero or a text that is not an integer comes back unchanged.
AnsiString NormalizeIntText(const AnsiString& text);
