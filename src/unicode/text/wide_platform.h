#pragma once
// The layer's calls that hand wide text to the platform, named Uc_ and the
// platform's wide name. The wide path always runs here; calls without a
// counterpart on this system fail as the platform call would on failure.
//
// Case mapping works unit by unit from the Unicode character tables, so a
// text's length never changes: a unit whose mapping is not one unit (a
// surrogate, or a letter whose other case lies outside the basic plane)
// stays as it is.
#include <cstdint>

#include "platform/rtl/string_types.h"

// One unit in upper or lower case.
char16_t Uc_CharUpperW(char16_t unit);
char16_t Uc_CharLowerW(char16_t unit);
// A null-terminated text changed in place; returns the text.
char16_t* Uc_CharUpperW(char16_t* text);
char16_t* Uc_CharLowerW(char16_t* text);
// The first length units of a buffer changed in place; returns length.
uint32_t Uc_CharUpperBuffW(char16_t* buffer, uint32_t length);
uint32_t Uc_CharLowerBuffW(char16_t* buffer, uint32_t length);

// A copy of the text in upper or lower case, of the same length.
WideString Uc_WideUpperCase(const WideString& text);
WideString Uc_WideLowerCase(const WideString& text);

// ---- Locales, comparison and character types ----

using LCID = uint32_t;
using LANGID = uint16_t;

inline constexpr LCID LOCALE_SYSTEM_DEFAULT = 0x0800;
inline constexpr LCID LOCALE_USER_DEFAULT = 0x0400;

inline constexpr LANGID MAKELANGID(uint16_t primary, uint16_t sub) {
    return LANGID((sub << 10) | primary);
}
inline constexpr uint16_t PRIMARYLANGID(LANGID lang) { return lang & 0x3FF; }
inline constexpr uint16_t SUBLANGID(LANGID lang) { return lang >> 10; }
inline constexpr LCID MAKELCID(LANGID lang, uint16_t sort) { return (LCID(sort) << 16) | lang; }
inline constexpr LANGID LANGIDFROMLCID(LCID locale) { return LANGID(locale & 0xFFFF); }
inline constexpr uint16_t SORTIDFROMLCID(LCID locale) { return uint16_t(locale >> 16); }
// True for a resource given by number rather than by name.
inline constexpr bool Uc_Is_IntResource(uintptr_t value) { return (value >> 16) == 0; }

inline constexpr uint32_t NORM_IGNORECASE = 0x0001;
inline constexpr uint32_t NORM_IGNORENONSPACE = 0x0002;
inline constexpr uint32_t NORM_IGNORESYMBOLS = 0x0004;
inline constexpr uint32_t SORT_STRINGSORT = 0x1000;
inline constexpr int CSTR_LESS_THAN = 1;
inline constexpr int CSTR_EQUAL = 2;
inline constexpr int CSTR_GREATER_THAN = 3;

// Locale-aware comparison of two texts (count -1: up to the NUL) by the
// Unicode collation of the locale (the default locales are French).
// NORM_IGNORECASE ignores case, NORM_IGNORENONSPACE accents, and
// NORM_IGNORESYMBOLS blanks and punctuation. Returns a CSTR_ value, or 0
// when a text is missing.
int Uc_CompareStringW(LCID locale, uint32_t flags, const char16_t* text1, int count1,
                      const char16_t* text2, int count2);

inline constexpr uint32_t CT_CTYPE1 = 1;
inline constexpr uint16_t C1_UPPER = 0x0001;
inline constexpr uint16_t C1_LOWER = 0x0002;
inline constexpr uint16_t C1_DIGIT = 0x0004;
inline constexpr uint16_t C1_SPACE = 0x0008;
inline constexpr uint16_t C1_PUNCT = 0x0010;
inline constexpr uint16_t C1_CNTRL = 0x0020;
inline constexpr uint16_t C1_BLANK = 0x0040;
inline constexpr uint16_t C1_XDIGIT = 0x0080;
inline constexpr uint16_t C1_ALPHA = 0x0100;
inline constexpr uint16_t C1_DEFINED = 0x0200;

// The CT_CTYPE1 classes of every unit of the text (count -1: up to the NUL)
// into charTypes; false for another information type or a missing text.
// Punctuation covers symbols too ("+", "$"), as on the platform.
bool Uc_GetStringTypeExW(LCID locale, uint32_t infoType, const char16_t* text, int count,
                         uint16_t* charTypes);

// The platform's currency format record.
struct TCurrencyFmtW {
    uint32_t NumDigits = 2;
    uint32_t LeadingZero = 1;
    uint32_t Grouping = 3;
    const char16_t* lpDecimalSep = u",";
    const char16_t* lpThousandSep = u" ";
    uint32_t NegativeOrder = 8;
    uint32_t PositiveOrder = 3;
    const char16_t* lpCurrencySymbol = u"€";
};

// A number text ("-1234.5", "." as decimal point) as money in the format,
// or in the regional settings when format is null. Returns the units written
// with the NUL, the units needed when size is 0, and 0 when the value is not
// a number or the buffer is too small.
int Uc_GetCurrencyFormatW(LCID locale, uint32_t flags, const char16_t* value,
                          const TCurrencyFmtW* format, char16_t* buffer, int size);

// Locale information types. The default locales (LOCALE_USER_DEFAULT,
// LOCALE_SYSTEM_DEFAULT, 0 and the other identifiers of the neutral
// language) answer from the process's regional settings and
// its 8-bit code page, and as French for identifiers and names; any other
// identifier answers from ICU's data of its language.
inline constexpr uint32_t LOCALE_ILANGUAGE = 0x01;
inline constexpr uint32_t LOCALE_SNATIVELANGUAGENAME = 0x04;
inline constexpr uint32_t LOCALE_SNATIVECOUNTRYNAME = 0x08;
inline constexpr uint32_t LOCALE_SDECIMAL = 0x0E;
inline constexpr uint32_t LOCALE_STHOUSAND = 0x0F;
inline constexpr uint32_t LOCALE_SGROUPING = 0x10;
inline constexpr uint32_t LOCALE_IDIGITS = 0x11;
inline constexpr uint32_t LOCALE_ILZERO = 0x12;
inline constexpr uint32_t LOCALE_SCURRENCY = 0x14;
inline constexpr uint32_t LOCALE_SINTLSYMBOL = 0x15;
inline constexpr uint32_t LOCALE_SMONDECIMALSEP = 0x16;
inline constexpr uint32_t LOCALE_SMONTHOUSANDSEP = 0x17;
inline constexpr uint32_t LOCALE_SMONGROUPING = 0x18;
inline constexpr uint32_t LOCALE_ICURRDIGITS = 0x19;
inline constexpr uint32_t LOCALE_ICURRENCY = 0x1B;
inline constexpr uint32_t LOCALE_INEGCURR = 0x1C;
inline constexpr uint32_t LOCALE_SDATE = 0x1D;
inline constexpr uint32_t LOCALE_STIME = 0x1E;
inline constexpr uint32_t LOCALE_SSHORTDATE = 0x1F;
inline constexpr uint32_t LOCALE_SLONGDATE = 0x20;
// Day names from Monday (1) to Sunday (7), month names from January.
inline constexpr uint32_t LOCALE_SDAYNAME1 = 0x2A;
inline constexpr uint32_t LOCALE_SABBREVDAYNAME1 = 0x31;
inline constexpr uint32_t LOCALE_SMONTHNAME1 = 0x38;
inline constexpr uint32_t LOCALE_SABBREVMONTHNAME1 = 0x44;
inline constexpr uint32_t LOCALE_SISO639LANGNAME = 0x59;
inline constexpr uint32_t LOCALE_SISO3166CTRYNAME = 0x5A;
inline constexpr uint32_t LOCALE_SNAME = 0x5C;
inline constexpr uint32_t LOCALE_SENGLISHDISPLAYNAME = 0x72;
inline constexpr uint32_t LOCALE_SNATIVEDISPLAYNAME = 0x73;
inline constexpr uint32_t LOCALE_SENGLISHLANGUAGENAME = 0x1001;
inline constexpr uint32_t LOCALE_SENGLISHCOUNTRYNAME = 0x1002;
inline constexpr uint32_t LOCALE_STIMEFORMAT = 0x1003;
inline constexpr uint32_t LOCALE_IDEFAULTANSICODEPAGE = 0x1004;
// Ignored: the process's settings are the user's.
inline constexpr uint32_t LOCALE_NOUSEROVERRIDE = 0x80000000;

// The locale's information text; false for an identifier ICU does not know
// or a type not listed above. Formats are in the platform's letters
// ("dd/MM/yyyy", "HH:mm:ss", "tt" for the half of the day); the default ANSI
// code page is the one a Windows of the language has: 1250 for the Central
// European languages written in Latin letters, 1251 for those written in
// Cyrillic, 1253 Greek, 1254 Turkish (and Azeri and Uzbek in Latin letters),
// 1255 Hebrew, 1256 Arabic script, 1257 Baltic, 1258 Vietnamese, 874 Thai,
// 932 Japanese, 936 simplified and 950 traditional Chinese, 949 Korean,
// 1252 for every other language.
bool Uc_GetLocaleInfoW(LCID locale, uint32_t infoType, WideString& text);
// The ICU name of an identifier's language ("pl_PL"; the sort part is
// ignored); false for one ICU does not know.
bool IcuLocaleName(LCID locale, AnsiString& name);
