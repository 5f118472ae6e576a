/*
 * Turns texts into dates, times, money and floating-point values, and money and numbers back into
 * text, by the regional settings that FormatSettings() and the locale calls supply. Each date,
 * time or money reader rests on a Try function that answers with a bool; the Valid, Def and
 * raising forms differ only in what they do with a failure. Money is scaled by 10000 on its way
 * through a double, in both directions. The ENG_US functions work on a copy of the settings whose
 * decimal separator is a point.
 */
#include "unicode/text/wide_locale_utils.h"

#include <cmath>
#include <cstdlib>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_settings.h"
#include "unicode/text/float_text.h"

namespace {

// The platform's text for a value that does not convert to the type asked.
constexpr char16_t kTypeMismatchText[] = u"Le type ne correspond pas.";
// 2^63: ten-thousandths from here up do not fit a signed 64-bit count.
constexpr double kCurrencyCountLimit = 9223372036854775808.0;

// The quoted text comes first, so what has to be the rest of a French sentence, starting at its
// verb: "abc" read as a date ends in 'abc' n'est pas une date correcte.
[[noreturn]] void RaiseConvertError(const WideString& text, const char16_t* what) {
    throw EConvertError(WideString(kTypeMismatchText) + u"\r\n'" + text + u"' " + what);
}

bool TryParts(const WideString& text, TDateTimeParts parts, TDateTime& value) {
    return TryTextToDateTime(text, parts, value, FormatSettings());
}

// The conversion writes into a local, so whatever a failed attempt leaves there never reaches the
// caller, who gets the fallback instead.
TDateTime PartsOrDefault(const WideString& text, TDateTimeParts parts, TDateTime fallback) {
    TDateTime value = 0;
    return TryParts(text, parts, value) ? value : fallback;
}

TDateTime PartsOrRaise(const WideString& text, TDateTimeParts parts, const char16_t* what) {
    TDateTime value = 0;
    if (!TryParts(text, parts, value)) RaiseConvertError(text, what);
    return value;
}

// The text without the currency symbol at either end and without thousands
// separators.
WideString PlainAmount(const WideString& text, const TFormatSettings& s) {
    WideString amount;
    for (const char16_t c : text) {
        // Plain and no-break spaces go wherever they stand, also those between number and symbol.
        // With the symbol "€", "1 234,50 €" becomes "1234,50€" here and "1234,50" below.
        if (c != s.ThousandSeparator && c != u' ' && c != u'\u00A0') amount += c;
    }
    const WideString& symbol = s.CurrencyString;
    // The size must be strictly greater: a text that is the symbol alone stays as it is rather
    // than becoming empty. The symbol is taken off one end at most, the front being tried first.
    if (!symbol.empty() && amount.size() > symbol.size()) {
        if (amount.compare(0, symbol.size(), symbol) == 0)
            amount.erase(0, symbol.size());
        else if (amount.compare(amount.size() - symbol.size(), symbol.size(), symbol) == 0)
            amount.erase(amount.size() - symbol.size());
    }
    return amount;
}

// Sets value only on success; both failure exits come before the assignment.
bool TryStrToCurr(const WideString& text, Currency& value) {
    const TFormatSettings& s = FormatSettings();
    double number = 0;
    if (!TryStrToFloat(PlainAmount(text, s), number, s)) return false;
    // Rounds to the nearest ten-thousandth, halves away from zero: 12.34567 gives 123456.7 and so
    // 123457.
    const double count = std::round(number * 10000);
    // The two bounds differ because -2^63 fits a signed 64-bit integer and 2^63 does not. The test
    // must precede the cast, which is undefined for a value out of range.
    if (count >= kCurrencyCountLimit || count < -kCurrencyCountLimit) return false;
    value = static_cast<Currency>(count);
    return true;
}

// Reads the leading digits of a locale text as a number, so a grouping of "3;0" gives 3. The
// fallback is parsed without a check and must itself be made of digits.
uint32_t LocaleNumber(uint32_t infoType, const char16_t* fallback) {
    const WideString text = WideGetLocaleStr(LOCALE_USER_DEFAULT, infoType, fallback);
    const WideString digits = text.substr(0, text.find_first_not_of(u"0123456789"));
    // Nine digits reach 999999999 at most, which fits 32 bits. Longer runs, and texts that do not
    // start with a digit, give way to the fallback; std::stoul would throw on an empty text.
    if (digits.empty() || digits.size() > 9) {
        const WideString plain(fallback);
        return static_cast<uint32_t>(std::stoul(std::string(plain.begin(), plain.end())));
    }
    return static_cast<uint32_t>(std::stoul(std::string(digits.begin(), digits.end())));
}

TFormatSettings PointSettings() {
    TFormatSettings s = FormatSettings();
    // Only this copy changes; the thousands separator and the rest stay regional.
    s.DecimalSeparator = u'.';
    return s;
}

} // namespace

bool UcTryStrToDateTime(const WideString& text, TDateTime& value) {
    return TryParts(text, TDateTimeParts::DateAndTime, value);
}

bool UcTryStrToDate(const WideString& text, TDateTime& value) {
    return TryParts(text, TDateTimeParts::DateOnly, value);
}

bool UcTryStrToTime(const WideString& text, TDateTime& value) {
    return TryParts(text, TDateTimeParts::TimeOnly, value);
}

bool ValidDateTimeStr(const WideString& text) {
    TDateTime value = 0;
    return UcTryStrToDateTime(text, value);
}

bool ValidDateStr(const WideString& text) {
    TDateTime value = 0;
    return UcTryStrToDate(text, value);
}

bool ValidTimeStr(const WideString& text) {
    TDateTime value = 0;
    return UcTryStrToTime(text, value);
}

TDateTime UcStrToDateTimeDef(const WideString& text, TDateTime fallback) {
    return PartsOrDefault(text, TDateTimeParts::DateAndTime, fallback);
}

TDateTime UcStrToDateDef(const WideString& text, TDateTime fallback) {
    return PartsOrDefault(text, TDateTimeParts::DateOnly, fallback);
}

TDateTime UcStrToTimeDef(const WideString& text, TDateTime fallback) {
    return PartsOrDefault(text, TDateTimeParts::TimeOnly, fallback);
}

TDateTime UcStrToDateTime(const WideString& text) {
    return PartsOrRaise(text, TDateTimeParts::DateAndTime,
                        u"ne correspond pas à une date et une heure correctes");
}

TDateTime UcStrToDate(const WideString& text) {
    return PartsOrRaise(text, TDateTimeParts::DateOnly, u"n'est pas une date correcte");
}

TDateTime UcStrToTime(const WideString& text) {
    return PartsOrRaise(text, TDateTimeParts::TimeOnly, u"n'est pas une heure correcte");
}

WideString UcCurrToStr(Currency value, const TCurrencyFmtW* format) {
    // The currency formatter expects its input with "." whatever the region, hence the ENG_US
    // form: a value of 123456 goes in as 12.3456.
    const WideString number = ENG_US_FloatToStr(static_cast<double>(value) / 10000);
    char16_t buffer[64];
    // The last argument counts the units of buffer, terminator included. A result of zero means
    // failure and is raised with the fixed code 87.
    if (!Uc_GetCurrencyFormatW(LOCALE_USER_DEFAULT, 0, number.c_str(), format, buffer, 64))
        throw EOSError(u"Erreur système. Code : 87.\r\nParamètre incorrect.", 87);
    return buffer;
}

Currency UcStrToCurr(const WideString& text) {
    Currency value = 0;
    if (!TryStrToCurr(text, value))
        RaiseConvertError(text, u"n'est pas une valeur monétaire correcte");
    return value;
}

bool ValidCurrencyStr(const WideString& text) {
    Currency value = 0;
    return TryStrToCurr(text, value);
}

Currency UcStrToCurrDef(const WideString& text, Currency fallback) {
    Currency value = 0;
    return TryStrToCurr(text, value) ? value : fallback;
}

// The returned structure holds bare pointers, so the texts behind them must outlive the call;
// plain locals would leave them dangling. One set per thread keeps a call on one thread from
// changing the texts another is using.
TCurrencyFmtW GetDefaultCurrencyFmt() {
    thread_local WideString decimalSeparator;
    thread_local WideString thousandSeparator;
    thread_local WideString currencySymbol;
    TCurrencyFmtW format;
    format.NumDigits = LocaleNumber(LOCALE_ICURRDIGITS, u"2");
    format.LeadingZero = LocaleNumber(LOCALE_ILZERO, u"1");
    format.Grouping = LocaleNumber(LOCALE_SMONGROUPING, u"3");
    decimalSeparator = WideGetLocaleStr(LOCALE_USER_DEFAULT, LOCALE_SMONDECIMALSEP, u".");
    thousandSeparator = WideGetLocaleStr(LOCALE_USER_DEFAULT, LOCALE_SMONTHOUSANDSEP, u",");
    currencySymbol = WideGetLocaleStr(LOCALE_USER_DEFAULT, LOCALE_SCURRENCY, u"");
    // Pointers are taken after the assignments, since assigning to a string may move its storage.
    format.lpDecimalSep = decimalSeparator.c_str();
    format.lpThousandSep = thousandSeparator.c_str();
    format.NegativeOrder = LocaleNumber(LOCALE_INEGCURR, u"0");
    format.PositiveOrder = LocaleNumber(LOCALE_ICURRENCY, u"0");
    format.lpCurrencySymbol = currencySymbol.c_str();
    return format;
}

WideString WideGetLocaleStr(LCID locale, uint32_t infoType, const WideString& fallback) {
    WideString text;
    // The fallback serves a failed query only: a text that is found but empty is returned empty.
    if (!Uc_GetLocaleInfoW(locale, infoType, text)) return fallback;
    return text.substr(0, 255);
}

WideString ENG_US_FloatToStr(double value) { return FloatToStr(value, PointSettings()); }

// The point is tried first, so "1.5" is one and a half even where the region writes a comma; "1,5"
// is then left to the regional settings.
double ENG_US_StrToFloat(const WideString& text) {
    double value = 0;
    if (TryStrToFloat(text, value, PointSettings())) return value;
    // In a region that already uses the point, a regional attempt would bring no new separator, so
    // the same reading is repeated in the form that raises the error.
    if (FormatSettings().DecimalSeparator == u'.') return StrToFloat(text, PointSettings());
    return StrToFloat(text);
}
