#pragma once
// Dates, times, money and floating-point values read and written through the
// regional settings, and the locale's information texts.
//
// Failed conversions raise EConvertError with the platform's text for a value
// of the wrong type, CR LF, and the French text naming the value.
#include <cstdint>

#include "platform/rtl/string_types.h"
#include "unicode/text/date_text.h"
#include "unicode/text/wide_platform.h"

bool UcTryStrToDateTime(const WideString& text, TDateTime& value);
bool UcTryStrToDate(const WideString& text, TDateTime& value);
bool UcTryStrToTime(const WideString& text, TDateTime& value);
bool ValidDateTimeStr(const WideString& text);
bool ValidDateStr(const WideString& text);
bool ValidTimeStr(const WideString& text);
TDateTime UcStrToDateTimeDef(const WideString& text, TDateTime fallback);
TDateTime UcStrToDateDef(const WideString& text, TDateTime fallback);
TDateTime UcStrToTimeDef(const WideString& text, TDateTime fallback);
TDateTime UcStrToDateTime(const WideString& text);
TDateTime UcStrToDate(const WideString& text);
TDateTime UcStrToTime(const WideString& text);

// Money: a signed 64-bit count of ten-thousandths.
using Currency = int64_t;

// The value as money in the format, or in the regional settings.
WideString UcCurrToStr(Currency value, const TCurrencyFmtW* format = nullptr);
// A number in the regional settings, with or without thousands separators
// and the currency symbol.
Currency UcStrToCurr(const WideString& text);
bool ValidCurrencyStr(const WideString& text);
Currency UcStrToCurrDef(const WideString& text, Currency fallback);
// The money format of the regional settings. Its texts stay valid until the
// next call on the same thread.
TCurrencyFmtW GetDefaultCurrencyFmt();

// The locale's information text (at most 255 units), or fallback.
WideString WideGetLocaleStr(LCID locale, uint32_t infoType, const WideString& fallback);

// The general floating-point text with "." as decimal separator.
WideString ENG_US_FloatToStr(double value);
// Reads a value written with "."; failing that, with the locale's separator.
double ENG_US_StrToFloat(const WideString& text);
