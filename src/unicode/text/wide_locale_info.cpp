// Locale information: the default locales answer from the process's regional
// settings and 8-bit code page; any other identifier from ICU's data of its
// language (separators, formats, currency, names), turned into the platform's
// forms.
#include <algorithm>
#include <memory>
#include <string>
#include <string_view>

#include <unicode/uchar.h>
#include <unicode/udat.h>
#include <unicode/uloc.h>
#include <unicode/unum.h>

#include "platform/rtl/format_settings.h"
#include "unicode/text/wide_conversions.h"
#include "unicode/text/wide_format.h"
#include "unicode/text/wide_platform.h"

namespace {

constexpr LCID kFrench = 0x040C;

// The neutral language stands for a default: the user's, the system's, the
// custom ones (0x0C00, 0x1000, 0x1400) and the neutral identifier 0 alike.
bool IsDefaultLocale(LCID locale) { return PRIMARYLANGID(LANGIDFROMLCID(locale)) == 0; }

WideString DecimalText(int value) { return WideFormat(u"%d", {value}); }

// What the process's regional settings hold; false for the other types.
bool ProcessInfo(uint32_t infoType, WideString& text) {
    const TFormatSettings& s = FormatSettings();
    const auto name = [&](uint32_t first, const auto& names, size_t shift) {
        if (infoType < first || infoType >= first + names.size()) return false;
        text = names[(infoType - first + shift) % names.size()];
        return true;
    };
    // The settings' day names start on Sunday, the platform's on Monday.
    if (name(LOCALE_SDAYNAME1, s.LongDayNames, 1) ||
        name(LOCALE_SABBREVDAYNAME1, s.ShortDayNames, 1) ||
        name(LOCALE_SMONTHNAME1, s.LongMonthNames, 0) ||
        name(LOCALE_SABBREVMONTHNAME1, s.ShortMonthNames, 0))
        return true;
    switch (infoType) {
    case LOCALE_SDECIMAL:
    case LOCALE_SMONDECIMALSEP:
        text = WideString(1, s.DecimalSeparator);
        return true;
    case LOCALE_STHOUSAND:
    case LOCALE_SMONTHOUSANDSEP:
        text = s.ThousandSeparator ? WideString(1, s.ThousandSeparator) : u"";
        return true;
    case LOCALE_SGROUPING:
    case LOCALE_SMONGROUPING:
        text = u"3;0";
        return true;
    case LOCALE_IDIGITS:
    case LOCALE_ICURRDIGITS:
        text = DecimalText(s.CurrencyDecimals);
        return true;
    case LOCALE_ILZERO:
        text = u"1";
        return true;
    case LOCALE_SCURRENCY:
        text = s.CurrencyString;
        return true;
    case LOCALE_ICURRENCY:
        text = DecimalText(s.CurrencyFormat);
        return true;
    case LOCALE_INEGCURR:
        text = DecimalText(s.NegCurrFormat);
        return true;
    case LOCALE_SDATE:
        text = WideString(1, s.DateSeparator);
        return true;
    case LOCALE_STIME:
        text = WideString(1, s.TimeSeparator);
        return true;
    case LOCALE_SSHORTDATE:
        text = s.ShortDateFormat;
        return true;
    case LOCALE_SLONGDATE:
        text = s.LongDateFormat;
        return true;
    case LOCALE_STIMEFORMAT:
        text = s.LongTimeFormat;
        return true;
    case LOCALE_IDEFAULTANSICODEPAGE:
        text = DecimalText(static_cast<int>(SystemAnsiCodePage()));
        return true;
    default:
        return false;
    }
}

// ---- Code pages ----

struct TLanguagePage {
    const char* Language;
    unsigned CodePage;
};

// The languages written in Latin letters whose Windows has a page other
// than 1252.
constexpr TLanguagePage kLatinPages[] = {
    {"cs", 1250}, {"hu", 1250}, {"pl", 1250}, {"ro", 1250}, {"hr", 1250}, {"sk", 1250},
    {"sl", 1250}, {"sq", 1250}, {"bs", 1250}, {"sr", 1250}, {"tr", 1254}, {"az", 1254},
    {"uz", 1254}, {"et", 1257}, {"lv", 1257}, {"lt", 1257}, {"vi", 1258}};

struct TScriptPage {
    const char* Script;
    unsigned CodePage;
};

constexpr TScriptPage kScriptPages[] = {{"Cyrl", 1251}, {"Grek", 1253}, {"Hebr", 1255},
                                        {"Arab", 1256}, {"Thai", 874},  {"Jpan", 932},
                                        {"Hans", 936},  {"Kore", 949},  {"Hant", 950}};

std::string Part(const std::string& name,
                 int32_t (*get)(const char*, char*, int32_t, UErrorCode*)) {
    char buffer[ULOC_FULLNAME_CAPACITY] = {};
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = get(name.c_str(), buffer, sizeof buffer, &status);
    return U_SUCCESS(status) && length > 0 ? std::string(buffer, static_cast<size_t>(length))
                                           : std::string();
}

// The script of the locale, as written or the likeliest one.
std::string ScriptOf(const std::string& name) {
    char full[ULOC_FULLNAME_CAPACITY] = {};
    UErrorCode status = U_ZERO_ERROR;
    uloc_addLikelySubtags(name.c_str(), full, sizeof full, &status);
    return Part(U_SUCCESS(status) ? std::string(full) : name, uloc_getScript);
}

unsigned AnsiCodePage(const std::string& name) {
    const std::string script = ScriptOf(name);
    for (const TScriptPage& entry : kScriptPages)
        if (script == entry.Script) return entry.CodePage;
    const std::string language = Part(name, uloc_getLanguage);
    for (const TLanguagePage& entry : kLatinPages)
        if (script == "Latn" && language == entry.Language) return entry.CodePage;
    return CP_WINDOWS_1252;
}

// ---- Numbers and currency ----

struct TNumberFormatClose {
    void operator()(UNumberFormat* format) const { unum_close(format); }
};
using TNumberFormat = std::unique_ptr<UNumberFormat, TNumberFormatClose>;

TNumberFormat OpenNumberFormat(const std::string& name, UNumberFormatStyle style) {
    UErrorCode status = U_ZERO_ERROR;
    TNumberFormat format(unum_open(style, nullptr, 0, name.c_str(), nullptr, &status));
    if (U_FAILURE(status)) format.reset();
    return format;
}

WideString Symbol(const UNumberFormat& format, UNumberFormatSymbol symbol) {
    char16_t buffer[32] = {};
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = unum_getSymbol(&format, symbol, buffer, 32, &status);
    return U_SUCCESS(status) && length > 0 && length <= 32
               ? WideString(buffer, static_cast<size_t>(length))
               : WideString();
}

// "3;0" for groups of three, "3;2;0" for a first group of three and then
// groups of two.
WideString Grouping(const UNumberFormat& format) {
    const int32_t first = unum_getAttribute(&format, UNUM_GROUPING_SIZE);
    const int32_t second = unum_getAttribute(&format, UNUM_SECONDARY_GROUPING_SIZE);
    if (first <= 0) return u"0";
    if (second <= 0 || second == first) return DecimalText(first) + u";0";
    return DecimalText(first) + u";" + DecimalText(second) + u";0";
}

// The platform's placements of the currency symbol ("$") around the amount
// ("1"), by their numbers.
constexpr const char16_t* kPositiveOrders[] = {u"$1", u"1$", u"$ 1", u"1 $"};
constexpr const char16_t* kNegativeOrders[] = {
    u"($1)", u"-$1",  u"$-1",  u"$1-",  u"(1$)", u"-1$",  u"1-$",   u"1$-",
    u"-1 $", u"-$ 1", u"1 $-", u"$ 1-", u"$ -1", u"1- $", u"($ 1)", u"(1 $)"};

// The shape of a formatted amount: the digits become one "1", spaces a
// plain space, direction marks go.
WideString Shape(const WideString& text) {
    WideString shape;
    for (const char16_t unit : text) {
        if (unit == 0x200E || unit == 0x200F || unit == 0x061C) continue;
        if (u_isdigit(unit)) {
            if (shape.empty() || shape.back() != u'1') shape += u'1';
        } else {
            shape += u_isUWhiteSpace(unit) ? u' ' : unit;
        }
    }
    return shape;
}

// The number of the placement of 1 or -1 in the locale's currency format
// (the first when ICU's has no match).
template <size_t N>
int Placement(UNumberFormat& format, double value, const char16_t* const (&orders)[N]) {
    char16_t buffer[64] = {};
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = unum_formatDouble(&format, value, buffer, 64, nullptr, &status);
    if (U_FAILURE(status) || length <= 0 || length > 64) return 0;
    const WideString shape = Shape(WideString(buffer, static_cast<size_t>(length)));
    for (size_t i = 0; i < N; ++i)
        if (shape == orders[i]) return static_cast<int>(i);
    return 0;
}

bool CurrencyInfo(const std::string& name, uint32_t infoType, WideString& text) {
    const TNumberFormat format = OpenNumberFormat(name, UNUM_CURRENCY);
    if (!format) return false;
    switch (infoType) {
    case LOCALE_SCURRENCY:
        text = Symbol(*format, UNUM_CURRENCY_SYMBOL);
        return true;
    case LOCALE_SINTLSYMBOL:
        text = Symbol(*format, UNUM_INTL_CURRENCY_SYMBOL);
        return true;
    case LOCALE_SMONDECIMALSEP:
        text = Symbol(*format, UNUM_MONETARY_SEPARATOR_SYMBOL);
        return true;
    case LOCALE_SMONTHOUSANDSEP:
        text = Symbol(*format, UNUM_MONETARY_GROUPING_SEPARATOR_SYMBOL);
        return true;
    case LOCALE_SMONGROUPING:
        text = Grouping(*format);
        return true;
    case LOCALE_ICURRDIGITS:
        text = DecimalText(unum_getAttribute(format.get(), UNUM_FRACTION_DIGITS));
        return true;
    default:
        break;
    }
    // The placements, with "$" standing for the symbol: a symbol, so ICU
    // puts no space of its own between it and the digits.
    UErrorCode status = U_ZERO_ERROR;
    unum_setSymbol(format.get(), UNUM_CURRENCY_SYMBOL, u"$", 1, &status);
    unum_setSymbol(format.get(), UNUM_MINUS_SIGN_SYMBOL, u"-", 1, &status);
    unum_setAttribute(format.get(), UNUM_MAX_FRACTION_DIGITS, 0);
    unum_setAttribute(format.get(), UNUM_MIN_FRACTION_DIGITS, 0);
    if (U_FAILURE(status)) return false;
    text = infoType == LOCALE_ICURRENCY ? DecimalText(Placement(*format, 1, kPositiveOrders))
                                        : DecimalText(Placement(*format, -1, kNegativeOrders));
    return true;
}

bool NumberInfo(const std::string& name, uint32_t infoType, WideString& text) {
    const TNumberFormat format = OpenNumberFormat(name, UNUM_DECIMAL);
    if (!format) return false;
    if (infoType == LOCALE_SGROUPING)
        text = Grouping(*format);
    else
        text = Symbol(*format, infoType == LOCALE_SDECIMAL ? UNUM_DECIMAL_SEPARATOR_SYMBOL
                                                           : UNUM_GROUPING_SEPARATOR_SYMBOL);
    return true;
}

// ---- Dates and times ----

struct TDateFormatClose {
    void operator()(UDateFormat* format) const { udat_close(format); }
};
using TDateFormat = std::unique_ptr<UDateFormat, TDateFormatClose>;

TDateFormat OpenDateFormat(const std::string& name, UDateFormatStyle time, UDateFormatStyle date) {
    UErrorCode status = U_ZERO_ERROR;
    TDateFormat format(udat_open(time, date, name.c_str(), u"UTC", -1, nullptr, 0, &status));
    if (U_FAILURE(status)) format.reset();
    return format;
}

WideString Pattern(const UDateFormat& format) {
    char16_t buffer[128] = {};
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = udat_toPattern(&format, false, buffer, 128, &status);
    return U_SUCCESS(status) && length > 0 && length <= 128
               ? WideString(buffer, static_cast<size_t>(length))
               : WideString();
}

// The platform's letters for a run of one of ICU's pattern letters; empty
// for a field the platform's formats do not have (time zones, fractions).
WideString PlatformField(char16_t letter, size_t count) {
    const auto upTo = [&](const char16_t* one, const char16_t* two) {
        return count == 1 ? one : two;
    };
    switch (letter) {
    case u'G':
        return u"gg";
    case u'y':
    case u'u':
    case u'U':
    case u'r':
        return count == 2 ? u"yy" : u"yyyy";
    case u'M':
    case u'L':
        return count >= 4 ? u"MMMM" : WideString(count, u'M');
    case u'd':
        return upTo(u"d", u"dd");
    case u'E':
    case u'c':
    case u'e':
        return count >= 4 ? u"dddd" : u"ddd";
    case u'H':
    case u'k':
        return upTo(u"H", u"HH");
    case u'h':
    case u'K':
        return upTo(u"h", u"hh");
    case u'm':
        return upTo(u"m", u"mm");
    case u's':
        return upTo(u"s", u"ss");
    case u'a':
    case u'b':
    case u'B':
        return u"tt";
    default:
        return {};
    }
}

bool IsPatternLetter(char16_t unit) {
    return (unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z');
}

// An ICU pattern ("dd/MM/y", "EEEE d MMMM y", "h:mm:ss a") in the
// platform's letters ("dd/MM/yyyy", "dddd d MMMM yyyy", "h:mm:ss tt");
// quoted text stays quoted.
WideString PlatformFormat(const WideString& pattern) {
    WideString format;
    for (size_t i = 0; i < pattern.size();) {
        const char16_t unit = pattern[i];
        if (unit == u'\'') {
            const size_t end = pattern.find(u'\'', i + 1);
            const size_t stop = end == WideString::npos ? pattern.size() : end + 1;
            format += pattern.substr(i, stop - i);
            i = stop;
            continue;
        }
        size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == unit)
            ++run;
        if (IsPatternLetter(unit))
            format += PlatformField(unit, run);
        else // the narrow space before "a" is a plain one in the platform's formats
            format.append(run, unit == 0x202F ? u' ' : unit);
        i += run;
    }
    return format;
}

bool IsDirectionMark(char16_t unit) { return unit == 0x200E || unit == 0x200F || unit == 0x061C; }

// The pattern's text from `at` up to its next field, quoted text as it
// reads ('' a quote), direction marks left out; `at` then stands at that
// field, or at the end.
WideString LiteralText(const WideString& pattern, size_t& at) {
    WideString text;
    bool quoted = false;
    for (; at < pattern.size() && (quoted || !IsPatternLetter(pattern[at])); ++at) {
        const char16_t unit = pattern[at];
        if (unit == u'\'') {
            if (at + 1 < pattern.size() && pattern[at + 1] == u'\'') {
                text += u'\'';
                ++at;
            } else {
                quoted = !quoted;
            }
        } else if (!IsDirectionMark(unit)) {
            text += unit;
        }
    }
    return text;
}

// The text between the pattern's first field of one of the letters and the
// field after it: ":" of "h:mm:ss a" and of "ah:mm:ss" for the hour's
// letters, "/" of "dd/MM/y" and of "GGGGG y/M/d" for the date's. The first
// field's when the pattern has none of those letters.
WideString Separator(const WideString& pattern, std::u16string_view letters) {
    size_t first = WideString::npos, field = WideString::npos;
    for (size_t at = 0; at < pattern.size() && field == WideString::npos;) {
        LiteralText(pattern, at);
        if (at >= pattern.size()) break;
        if (first == WideString::npos) first = at;
        if (letters.find(pattern[at]) != std::u16string_view::npos) field = at;
        at = pattern.find_first_not_of(pattern[at], at);
    }
    size_t at = field != WideString::npos ? field : first;
    if (at == WideString::npos) return {};
    at = pattern.find_first_not_of(pattern[at], at);
    return at == WideString::npos ? WideString() : LiteralText(pattern, at);
}

bool IsNameOfDate(uint32_t infoType) {
    return infoType >= LOCALE_SDAYNAME1 && infoType < LOCALE_SABBREVMONTHNAME1 + 12;
}

// A month name from January or a day name from Monday.
bool NameOfDate(const UDateFormat& format, uint32_t infoType, WideString& text) {
    struct TNames {
        uint32_t First;
        uint32_t Count;
        UDateFormatSymbolType Symbols;
    };
    static constexpr TNames kNames[] = {
        {LOCALE_SDAYNAME1, 7, UDAT_STANDALONE_WEEKDAYS},
        {LOCALE_SABBREVDAYNAME1, 7, UDAT_STANDALONE_SHORT_WEEKDAYS},
        {LOCALE_SMONTHNAME1, 12, UDAT_STANDALONE_MONTHS},
        {LOCALE_SABBREVMONTHNAME1, 12, UDAT_STANDALONE_SHORT_MONTHS}};
    for (const TNames& names : kNames) {
        if (infoType < names.First || infoType >= names.First + names.Count) continue;
        const uint32_t n = infoType - names.First;
        // ICU's weekdays run from Sunday (1) to Saturday (7).
        const auto index = static_cast<int32_t>(names.Count == 7 ? (n + 1) % 7 + 1 : n);
        char16_t buffer[64] = {};
        UErrorCode status = U_ZERO_ERROR;
        const int32_t length = udat_getSymbols(&format, names.Symbols, index, buffer, 64, &status);
        if (U_FAILURE(status) || length <= 0 || length > 64) return false;
        text.assign(buffer, static_cast<size_t>(length));
        return true;
    }
    return false;
}

// Names of months and days, separators and formats of dates and times.
bool DateInfo(const std::string& name, uint32_t infoType, WideString& text) {
    const bool time = infoType == LOCALE_STIME || infoType == LOCALE_STIMEFORMAT;
    const TDateFormat format =
        time ? OpenDateFormat(name, UDAT_MEDIUM, UDAT_NONE)
             : OpenDateFormat(name, UDAT_NONE,
                              infoType == LOCALE_SLONGDATE ? UDAT_FULL : UDAT_SHORT);
    if (!format) return false;
    if (IsNameOfDate(infoType)) return NameOfDate(*format, infoType, text);
    const WideString pattern = Pattern(*format);
    if (infoType == LOCALE_STIME)
        text = Separator(pattern, u"HhKk");
    else if (infoType == LOCALE_SDATE)
        text = Separator(pattern, u"dMLyu");
    else
        text = PlatformFormat(pattern);
    return true;
}

// ---- Identifiers and names ----

WideString Wide(const std::string& ascii) { return WideString(ascii.begin(), ascii.end()); }

// A display name of the locale's language, country or whole in a language.
WideString DisplayName(int32_t (*get)(const char*, const char*, UChar*, int32_t, UErrorCode*),
                       const std::string& name, const std::string& in) {
    char16_t buffer[160] = {};
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = get(name.c_str(), in.c_str(), buffer, 160, &status);
    return U_SUCCESS(status) && length > 0 && length <= 160
               ? WideString(buffer, static_cast<size_t>(length))
               : WideString();
}

// Four digits, in small letters ("040c").
WideString Hexadecimal(LANGID lang) {
    static constexpr char16_t kDigits[] = u"0123456789abcdef";
    WideString text(4, u'0');
    for (int i = 3; i >= 0; --i, lang >>= 4)
        text[static_cast<size_t>(i)] = kDigits[lang & 0xF];
    return text;
}

// "pl-PL", "sr-Latn-CS"; the Chinese names carry no script ("zh-TW").
WideString PlatformName(const std::string& name) {
    const std::string language = Part(name, uloc_getLanguage);
    const std::string script = Part(name, uloc_getScript);
    const std::string country = Part(name, uloc_getCountry);
    std::string tag = language;
    if (!script.empty() && language != "zh") tag += "-" + script;
    if (!country.empty()) tag += "-" + country;
    return Wide(tag);
}

bool NameInfo(LCID locale, const std::string& name, uint32_t infoType, WideString& text) {
    switch (infoType) {
    case LOCALE_ILANGUAGE:
        text = Hexadecimal(LANGIDFROMLCID(locale));
        return true;
    case LOCALE_SNAME:
        text = PlatformName(name);
        return true;
    case LOCALE_SISO639LANGNAME:
        text = Wide(Part(name, uloc_getLanguage));
        return true;
    case LOCALE_SISO3166CTRYNAME:
        text = Wide(Part(name, uloc_getCountry));
        return true;
    case LOCALE_SENGLISHLANGUAGENAME:
        text = DisplayName(uloc_getDisplayLanguage, name, "en");
        return true;
    case LOCALE_SNATIVELANGUAGENAME:
        text = DisplayName(uloc_getDisplayLanguage, name, name);
        return true;
    case LOCALE_SENGLISHCOUNTRYNAME:
        text = DisplayName(uloc_getDisplayCountry, name, "en");
        return true;
    case LOCALE_SNATIVECOUNTRYNAME:
        text = DisplayName(uloc_getDisplayCountry, name, name);
        return true;
    case LOCALE_SENGLISHDISPLAYNAME:
        text = DisplayName(uloc_getDisplayName, name, "en");
        return true;
    case LOCALE_SNATIVEDISPLAYNAME:
        text = DisplayName(uloc_getDisplayName, name, name);
        return true;
    case LOCALE_IDEFAULTANSICODEPAGE:
        text = DecimalText(static_cast<int>(AnsiCodePage(name)));
        return true;
    default:
        return false;
    }
}

bool LocaleDataInfo(LCID locale, uint32_t infoType, WideString& text) {
    std::string name;
    if (!IcuLocaleName(locale, name)) return false;
    switch (infoType) {
    case LOCALE_IDIGITS:
        text = u"2"; // the platform's for every language; ICU has no such figure
        return true;
    case LOCALE_ILZERO:
        text = u"1";
        return true;
    case LOCALE_SCURRENCY:
    case LOCALE_SINTLSYMBOL:
    case LOCALE_SMONDECIMALSEP:
    case LOCALE_SMONTHOUSANDSEP:
    case LOCALE_SMONGROUPING:
    case LOCALE_ICURRDIGITS:
    case LOCALE_ICURRENCY:
    case LOCALE_INEGCURR:
        return CurrencyInfo(name, infoType, text);
    case LOCALE_SDECIMAL:
    case LOCALE_STHOUSAND:
    case LOCALE_SGROUPING:
        return NumberInfo(name, infoType, text);
    case LOCALE_SDATE:
    case LOCALE_STIME:
    case LOCALE_SSHORTDATE:
    case LOCALE_SLONGDATE:
    case LOCALE_STIMEFORMAT:
        return DateInfo(name, infoType, text);
    default:
        return IsNameOfDate(infoType) ? DateInfo(name, infoType, text)
                                      : NameInfo(locale, name, infoType, text);
    }
}

} // namespace

bool Uc_GetLocaleInfoW(LCID locale, uint32_t infoType, WideString& text) {
    infoType &= ~LOCALE_NOUSEROVERRIDE;
    if (!IsDefaultLocale(locale)) return LocaleDataInfo(locale, infoType, text);
    return ProcessInfo(infoType, text) || LocaleDataInfo(kFrench, infoType, text);
}
