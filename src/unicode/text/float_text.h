#pragma once
// Floating-point values as text, written and read the way the platform's
// runtime does, with the separators of a TFormatSettings and never those of
// the process locale.
//
// Values are rounded on their first 18 significant decimal digits, half away
// from zero, so 0.125 with two decimals gives 0.13.
#include "platform/rtl/format_settings.h"
#include "platform/rtl/string_types.h"

enum TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };

// precision: significant digits (1..18). digits: for ffGeneral and
// ffExponent the least number of exponent digits (0..4), for ffFixed,
// ffNumber and ffCurrency the number of decimals (0..18).
// NaN gives "NAN", infinities "INF" and "-INF".
WideString FloatToText(double value, TFloatFormat format, int precision, int digits,
                       const TFormatSettings& settings);

// An amount text with the currency symbol placed by the platform's currency
// orders: positiveOrder 0 "$1", 1 "1$", 2 "$ 1", 3 "1 $"; negativeOrder 0..15
// from "($1)" to "(1 $)" (8 is "-1 $").
WideString PlaceCurrencySymbol(const WideString& amount, bool negative, const WideString& symbol,
                               int positiveOrder, int negativeOrder);

// ffGeneral with 15 significant digits: 1.5 gives "1,5" in French.
WideString FloatToStr(double value);
WideString FloatToStr(double value, const TFormatSettings& settings);

// Blanks around, an optional sign, digits with the decimal separator, an
// optional exponent ("E", optional sign, digits). False for anything else.
bool TryStrToFloat(const WideString& text, double& value);
bool TryStrToFloat(const WideString& text, double& value, const TFormatSettings& settings);
// The same, raising EConvertError "'%s' n'est pas une valeur en virgule
// flottante correcte".
double StrToFloat(const WideString& text);
double StrToFloat(const WideString& text, const TFormatSettings& settings);
