/*
 * Wraps ICU so that callers can map case, compare texts, classify units and format money through
 * the platform's wide calls. The string forms of case mapping all come down to the two single-unit
 * functions, so a change there reaches every form. Comparison takes its collator from a
 * process-wide cache keyed by locale name and flags. Currency formatting parses the number text to
 * a double, lays it out by a format record, and copies the result out when the buffer holds all of
 * it. Comparison, classification, formatting and locale lookup report failure by returning 0 or
 * false.
 */
#include "unicode/text/wide_platform.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <memory>
#include <string>

#include <unicode/uchar.h>
#include <unicode/ucol.h>
#include <unicode/uloc.h>

#include "platform/rtl/format_settings.h"
#include "unicode/text/float_text.h"

namespace {

bool IsSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }

// The mapping of one unit when it is one unit; else the unit unchanged.
char16_t KeepOneUnit(char16_t unit, UChar32 mapped) {
    // ICU can map a unit to a code point above 0xFFFF; cutting that down to 16 bits would give an
    // unrelated character.
    return mapped <= 0xFFFF ? static_cast<char16_t>(mapped) : unit;
}

} // namespace

char16_t Uc_CharUpperW(char16_t unit) {
    // ASCII is settled without a table lookup: its two cases lie 0x20 apart, so u'a' (0x61)
    // becomes u'A' (0x41).
    if (unit < 0x80) return (unit >= u'a' && unit <= u'z') ? char16_t(unit - 0x20) : unit;
    // Half of a surrogate pair says nothing about the whole character's case, so it is not looked
    // up. u_toupper gives a single code point, so "ß" stays as it is instead of growing to "SS".
    return IsSurrogate(unit) ? unit : KeepOneUnit(unit, u_toupper(unit));
}

char16_t Uc_CharLowerW(char16_t unit) {
    if (unit < 0x80) return (unit >= u'A' && unit <= u'Z') ? char16_t(unit + 0x20) : unit;
    return IsSurrogate(unit) ? unit : KeepOneUnit(unit, u_tolower(unit));
}

char16_t* Uc_CharUpperW(char16_t* text) {
    // A null text never enters the loop and comes back as null.
    for (char16_t* p = text; p && *p; ++p)
        *p = Uc_CharUpperW(*p);
    return text;
}

char16_t* Uc_CharLowerW(char16_t* text) {
    for (char16_t* p = text; p && *p; ++p)
        *p = Uc_CharLowerW(*p);
    return text;
}

uint32_t Uc_CharUpperBuffW(char16_t* buffer, uint32_t length) {
    // A NUL does not end this loop, so units after an embedded NUL are mapped too. A null buffer
    // is skipped, yet length is still returned.
    for (uint32_t i = 0; buffer && i < length; ++i)
        buffer[i] = Uc_CharUpperW(buffer[i]);
    return length;
}

uint32_t Uc_CharLowerBuffW(char16_t* buffer, uint32_t length) {
    for (uint32_t i = 0; buffer && i < length; ++i)
        buffer[i] = Uc_CharLowerW(buffer[i]);
    return length;
}

WideString Uc_WideUpperCase(const WideString& text) {
    WideString result = text;
    Uc_CharUpperBuffW(result.data(), static_cast<uint32_t>(result.size()));
    return result;
}

WideString Uc_WideLowerCase(const WideString& text) {
    WideString result = text;
    Uc_CharLowerBuffW(result.data(), static_cast<uint32_t>(result.size()));
    return result;
}

// ---- Locales, comparison and character types ----

namespace {

// The ICU locale of a locale identifier; the default locales are French.
std::string IcuLocaleOf(LCID locale) {
    const LANGID lang = LANGIDFROMLCID(locale);
    // The sort bits are already gone here, so 0x00010400 counts as a default locale just as 0x0400
    // does.
    if (lang == LOCALE_USER_DEFAULT || lang == LOCALE_SYSTEM_DEFAULT || lang == 0) return "fr";
    std::string name;
    return IcuLocaleName(lang, name) ? name : std::string("fr");
}

struct TCollatorClose {
    void operator()(UCollator* collator) const { ucol_close(collator); }
};

UCollator* OpenCollator(const std::string& locale, uint32_t flags) {
    UErrorCode status = U_ZERO_ERROR;
    UCollator* collator = ucol_open(locale.c_str(), &status);
    if (U_FAILURE(status)) return nullptr;
    // ICU compares in levels: base letters, then accents, then case. Ignoring accents needs
    // primary strength, which drops case as well, so the separate case level is switched on unless
    // case is to be ignored too. "e" then equals "é" but still differs from "E".
    if (flags & NORM_IGNORENONSPACE) {
        ucol_setStrength(collator, UCOL_PRIMARY);
        if (!(flags & NORM_IGNORECASE))
            ucol_setAttribute(collator, UCOL_CASE_LEVEL, UCOL_ON, &status);
    } else if (flags & NORM_IGNORECASE) {
        ucol_setStrength(collator, UCOL_SECONDARY);
    }
    // Shifted handling makes blanks and punctuation count for nothing on the first three levels,
    // so "co-op" equals "coop".
    if (flags & NORM_IGNORESYMBOLS)
        ucol_setAttribute(collator, UCOL_ALTERNATE_HANDLING, UCOL_SHIFTED, &status);
    return collator;
}

// One collator per locale and flags, made on first use.
UCollator* CollatorFor(LCID locale, uint32_t flags) {
    static std::map<std::pair<std::string, uint32_t>, std::unique_ptr<UCollator, TCollatorClose>>
        cache;
    // The mask keeps the three NORM_IGNORE bits that OpenCollator reads, so SORT_STRINGSORT does
    // not lead to a second, identical collator.
    const auto key = std::make_pair(IcuLocaleOf(locale), flags & 7);
    auto found = cache.find(key);
    // A failed open is stored as null, so the same key is not tried again. The cache owns the
    // collators; callers must not close them.
    if (found == cache.end()) found = cache.emplace(key, OpenCollator(key.first, key.second)).first;
    return found->second.get();
}

int32_t CountOf(const char16_t* text, int count) {
    return count < 0 ? static_cast<int32_t>(std::char_traits<char16_t>::length(text)) : count;
}

// u_ispunct leaves out the symbol categories, so CharType1 needs this second test for "+" (math)
// and "$" (currency).
bool IsSymbol(char16_t unit) {
    const auto category = u_charType(unit);
    return category == U_MATH_SYMBOL || category == U_CURRENCY_SYMBOL ||
           category == U_MODIFIER_SYMBOL || category == U_OTHER_SYMBOL;
}

// The classes add up: u'A' gets upper, hex digit, alpha and defined, 0x0001 + 0x0080 + 0x0100 +
// 0x0200 = 0x0381.
uint16_t CharType1(char16_t unit) {
    if (IsSurrogate(unit)) return 0;
    uint16_t type = 0;
    if (u_isupper(unit)) type |= C1_UPPER;
    if (u_islower(unit)) type |= C1_LOWER;
    if (u_isdigit(unit)) type |= C1_DIGIT;
    if (u_isspace(unit)) type |= C1_SPACE;
    if (u_ispunct(unit) || IsSymbol(unit)) type |= C1_PUNCT;
    if (u_charType(unit) == U_CONTROL_CHAR) type |= C1_CNTRL;
    if (u_isblank(unit)) type |= C1_BLANK;
    if (u_isxdigit(unit)) type |= C1_XDIGIT;
    if (u_isalpha(unit)) type |= C1_ALPHA;
    if (u_isdefined(unit)) type |= C1_DEFINED;
    return type;
}

// "1234567" grouped by threes (group 0: not grouped).
WideString Grouped(const WideString& digits, uint32_t group, const WideString& separator) {
    if (group == 0) return digits;
    WideString text;
    for (size_t i = 0; i < digits.size(); ++i) {
        // Counts the digits still to come, so groups form from the right: with seven digits and
        // group 3, separators go in at i = 1 (six left) and i = 4 (three left), giving "1 234
        // 567".
        if (i > 0 && (digits.size() - i) % group == 0) text += separator;
        text += digits[i];
    }
    return text;
}

// The record points into texts, so the caller's array must outlive it and stay unchanged.
// LeadingZero and Grouping keep the record's defaults, 1 and 3.
TCurrencyFmtW RegionalCurrencyFormat(const TFormatSettings& s, WideString texts[3]) {
    texts[0] = WideString(1, s.DecimalSeparator);
    texts[1] = s.ThousandSeparator ? WideString(1, s.ThousandSeparator) : WideString();
    texts[2] = s.CurrencyString;
    TCurrencyFmtW format;
    format.NumDigits = s.CurrencyDecimals;
    format.lpDecimalSep = texts[0].c_str();
    format.lpThousandSep = texts[1].c_str();
    format.lpCurrencySymbol = texts[2].c_str();
    format.NegativeOrder = s.NegCurrFormat;
    format.PositiveOrder = s.CurrencyFormat;
    return format;
}

WideString CurrencyText(double value, const TCurrencyFmtW& format) {
    TFormatSettings point;
    point.DecimalSeparator = u'.';
    const int digits = static_cast<int>(std::min<uint32_t>(format.NumDigits, 9));
    // Formatted without sign and with a fixed "." so that the split below does not depend on the
    // process's settings; PlaceCurrencySymbol receives the sign separately.
    WideString text = FloatToText(std::fabs(value), ffFixed, 18, digits, point);
    const size_t dot = text.find(u'.');
    WideString whole = text.substr(0, dot);
    if (whole == u"0" && !format.LeadingZero) whole.clear();
    WideString amount =
        Grouped(whole, format.Grouping, format.lpThousandSep ? format.lpThousandSep : u"");
    if (dot != WideString::npos)
        amount += (format.lpDecimalSep ? format.lpDecimalSep : u"") + text.substr(dot + 1);
    // An amount that rounds to zero loses its sign: -0.001 with two decimals reads "0.00", has no
    // digit from 1 to 9, and counts as positive.
    const bool negative = value < 0 && text.find_first_of(u"123456789") != WideString::npos;
    return PlaceCurrencySymbol(
        amount, negative, format.lpCurrencySymbol ? format.lpCurrencySymbol : u"",
        static_cast<int>(format.PositiveOrder), static_cast<int>(format.NegativeOrder));
}

// A number text: optional "-", digits, optional "." and digits.
bool ParsePlainNumber(const char16_t* value, double& number) {
    std::string ascii;
    for (const char16_t* p = value; *p; ++p) {
        // Checked before narrowing, since a cast alone would turn U+0131 into 0x31, the digit "1".
        if (*p > 0x7F) return false;
        ascii += static_cast<char>(*p);
    }
    // Keeps out what the character set or position rules forbid, such as exponents, blanks, "inf"
    // or a minus after the first place.
    if (ascii.empty() || ascii.find_first_not_of("-.0123456789") != std::string::npos ||
        ascii.find('-', 1) != std::string::npos)
        return false;
    const auto parsed = std::from_chars(ascii.data(), ascii.data() + ascii.size(), number,
                                        std::chars_format::fixed);
    // The whole text must be consumed: "1.2.3" stops at the second point and is refused, as is a
    // number out of double's range.
    return parsed.ec == std::errc() && parsed.ptr == ascii.data() + ascii.size();
}

} // namespace

// The result is also 0 when no collator could be opened; WideCompareText takes that as its cue to
// compare code units.
int Uc_CompareStringW(LCID locale, uint32_t flags, const char16_t* text1, int count1,
                      const char16_t* text2, int count2) {
    if (!text1 || !text2) return 0;
    UCollator* collator = CollatorFor(locale, flags);
    if (!collator) return 0;
    switch (ucol_strcoll(collator, text1, CountOf(text1, count1), text2, CountOf(text2, count2))) {
    case UCOL_LESS:
        return CSTR_LESS_THAN;
    case UCOL_EQUAL:
        return CSTR_EQUAL;
    case UCOL_GREATER:
        return CSTR_GREATER_THAN;
    }
    return 0;
}

bool Uc_GetStringTypeExW(LCID, uint32_t infoType, const char16_t* text, int count,
                         uint16_t* charTypes) {
    if (infoType != CT_CTYPE1 || !text || !charTypes) return false;
    // charTypes needs room for one entry per unit; with a negative count the closing NUL gets no
    // entry.
    const int32_t length = CountOf(text, count);
    for (int32_t i = 0; i < length; ++i)
        charTypes[i] = CharType1(text[i]);
    return true;
}

int Uc_GetCurrencyFormatW(LCID, uint32_t, const char16_t* value, const TCurrencyFmtW* format,
                          char16_t* buffer, int size) {
    double number = 0;
    if (!value || !ParsePlainNumber(value, number) || size < 0) return 0;
    // Declared here because regional holds pointers into these strings until CurrencyText has
    // built its result.
    WideString texts[3];
    const TCurrencyFmtW regional = RegionalCurrencyFormat(FormatSettings(), texts);
    const WideString text = CurrencyText(number, format ? *format : regional);
    const int needed = static_cast<int>(text.size()) + 1;
    // A size query succeeds even with a null buffer. Otherwise the buffer stays untouched unless
    // text and NUL both fit: "1,00 €" needs 7 units.
    if (size == 0) return needed;
    if (!buffer || size < needed) return 0;
    std::copy(text.begin(), text.end(), buffer);
    buffer[text.size()] = 0;
    return needed;
}

bool IcuLocaleName(LCID locale, AnsiString& name) {
    char buffer[ULOC_FULLNAME_CAPACITY] = {};
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length =
        uloc_getLocaleForLCID(LANGIDFROMLCID(locale), buffer, sizeof buffer, &status);
    // A name that fills the buffer without room for its NUL counts as a failure too, and name is
    // changed on success alone.
    if (U_FAILURE(status) || length <= 0 || status == U_STRING_NOT_TERMINATED_WARNING) return false;
    name.assign(buffer, static_cast<size_t>(length));
    return true;
}
