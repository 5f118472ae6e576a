#include "unicode/text/wide_platform.h"

#include <gtest/gtest.h>

#include "platform/rtl/format_settings.h"
#include "support/system_code_page.h"

namespace {

struct TCaseCase {
    const char* Name;
    WideString Text;
    WideString Upper;
    WideString Lower;
};

const TCaseCase kCaseCases[] = {
    {"empty", u"", u"", u""},
    {"ascii", u"Jean-Pierre 12", u"JEAN-PIERRE 12", u"jean-pierre 12"},
    {"accented", u"éàçÿœ ÉÀÇŸŒ", u"ÉÀÇŸŒ ÉÀÇŸŒ", u"éàçÿœ éàçÿœ"},
    {"cyrillic", u"Москва", u"МОСКВА", u"москва"},
    {"greek", u"Σοφία", u"ΣΟΦΊΑ", u"σοφία"},
    // Letters whose full mapping is longer keep their length.
    {"sharp_s_and_ligature", u"ßﬁ", u"ßﬁ", u"ßﬁ"},
    {"surrogates_untouched", u"a\U00010428b", u"A\U00010428B", u"a\U00010428b"},
};

TEST(WidePlatformTest, CaseMappingKeepsLength) {
    for (const auto& c : kCaseCases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Uc_WideUpperCase(c.Text), c.Upper);
        EXPECT_EQ(Uc_WideLowerCase(c.Text), c.Lower);
    }
}

TEST(WidePlatformTest, CharCaseCallsInPlace) {
    EXPECT_EQ(Uc_CharUpperW(u'é'), u'É');
    EXPECT_EQ(Uc_CharLowerW(u'Ж'), u'ж');
    char16_t text[] = u"abc\0def";
    Uc_CharUpperW(text);
    EXPECT_EQ(WideString(text, 7), WideString(u"ABC\0def", 7));
    char16_t buffer[] = u"abc\0def";
    EXPECT_EQ(Uc_CharUpperBuffW(buffer, 7), 7u);
    EXPECT_EQ(WideString(buffer, 7), WideString(u"ABC\0DEF", 7));
    EXPECT_EQ(Uc_CharLowerBuffW(buffer, 2), 2u);
    EXPECT_EQ(WideString(buffer, 7), WideString(u"abC\0DEF", 7));
}

} // namespace

namespace {

int Compare(uint32_t flags, const char16_t* a, const char16_t* b) {
    return Uc_CompareStringW(LOCALE_USER_DEFAULT, flags, a, -1, b, -1);
}

TEST(WidePlatformTest, CompareStringFollowsFrenchCollation) {
    struct TCompareCase {
        const char* Name;
        uint32_t Flags;
        const char16_t* A;
        const char16_t* B;
        int Result;
    };
    const TCompareCase cases[] = {
        {"accent_sorts_with_its_letter", 0, u"élan", u"erreur", CSTR_LESS_THAN},
        {"case_matters", 0, u"abc", u"ABC", CSTR_LESS_THAN},
        {"case_ignored", NORM_IGNORECASE, u"Élan", u"élan", CSTR_EQUAL},
        {"accent_not_ignored_with_case", NORM_IGNORECASE, u"elan", u"élan", CSTR_LESS_THAN},
        {"accent_ignored", NORM_IGNORENONSPACE | NORM_IGNORECASE, u"Elan", u"élan", CSTR_EQUAL},
        {"symbols_ignored", NORM_IGNORESYMBOLS, u"jean-pierre", u"jeanpierre", CSTR_EQUAL},
        {"prefix_first", 0, u"Dupon", u"Dupont", CSTR_LESS_THAN},
        {"digits", 0, u"10", u"9", CSTR_LESS_THAN},
        {"equal", 0, u"Zoé", u"Zoé", CSTR_EQUAL},
        {"greater", 0, u"b", u"a", CSTR_GREATER_THAN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Compare(c.Flags, c.A, c.B), c.Result);
    }
    EXPECT_EQ(Uc_CompareStringW(LOCALE_USER_DEFAULT, 0, u"abX", 2, u"abY", 2), CSTR_EQUAL);
    EXPECT_EQ(Uc_CompareStringW(LOCALE_USER_DEFAULT, 0, nullptr, -1, u"a", -1), 0);
}

TEST(WidePlatformTest, StringTypeClasses) {
    const char16_t text[] = u"aZ5 \t.+é\u0416";
    uint16_t types[10] = {};
    ASSERT_TRUE(Uc_GetStringTypeExW(LOCALE_USER_DEFAULT, CT_CTYPE1, text, -1, types));
    const uint16_t mask = 0x1FF;
    EXPECT_EQ(types[0] & mask, C1_LOWER | C1_ALPHA | C1_XDIGIT);
    EXPECT_EQ(types[1] & mask, C1_UPPER | C1_ALPHA);
    EXPECT_EQ(types[2] & mask, C1_DIGIT | C1_XDIGIT);
    EXPECT_EQ(types[3] & mask, C1_SPACE | C1_BLANK);
    EXPECT_EQ(types[4] & mask, C1_SPACE | C1_BLANK | C1_CNTRL);
    EXPECT_EQ(types[5] & mask, C1_PUNCT);
    EXPECT_EQ(types[6] & mask, C1_PUNCT);
    EXPECT_EQ(types[7] & mask, C1_LOWER | C1_ALPHA);
    EXPECT_EQ(types[8] & mask, C1_UPPER | C1_ALPHA);
    EXPECT_FALSE(Uc_GetStringTypeExW(LOCALE_USER_DEFAULT, 2, text, -1, types));
}

TEST(WidePlatformTest, CurrencyFormat) {
    char16_t buffer[64];
    EXPECT_EQ(Uc_GetCurrencyFormatW(LOCALE_USER_DEFAULT, 0, u"-1234.567", nullptr, buffer, 64), 12);
    EXPECT_EQ(WideString(buffer), u"-1\u00A0234,57 €");
    TCurrencyFmtW english{2, 0, 3, u".", u",", 0, 0, u"$"};
    Uc_GetCurrencyFormatW(LOCALE_USER_DEFAULT, 0, u"0.5", &english, buffer, 64);
    EXPECT_EQ(WideString(buffer), u"$.50");
    Uc_GetCurrencyFormatW(LOCALE_USER_DEFAULT, 0, u"-1234567", &english, buffer, 64);
    EXPECT_EQ(WideString(buffer), u"($1,234,567.00)");
    EXPECT_EQ(Uc_GetCurrencyFormatW(LOCALE_USER_DEFAULT, 0, u"12", nullptr, nullptr, 0), 8);
    EXPECT_EQ(Uc_GetCurrencyFormatW(LOCALE_USER_DEFAULT, 0, u"12", nullptr, buffer, 7), 0);
    EXPECT_EQ(Uc_GetCurrencyFormatW(LOCALE_USER_DEFAULT, 0, u"1,5", nullptr, buffer, 64), 0);
    EXPECT_EQ(Uc_GetCurrencyFormatW(LOCALE_USER_DEFAULT, 0, u"1-2", nullptr, buffer, 64), 0);
}

} // namespace

namespace {

// Regional settings unlike those of any language, so that an answer that
// came from them instead of the identifier shows.
TFormatSettings UnlikeAnyLanguage() {
    TFormatSettings settings;
    settings.DecimalSeparator = u'#';
    settings.DateSeparator = u'-';
    settings.ShortDateFormat = u"yyyy-MM-dd";
    settings.CurrencyString = u"¤";
    settings.LongMonthNames[0] = u"premier";
    return settings;
}

// Each identifier answers for its own language, whatever the process's
// settings: separators, formats in the platform's letters, currency, names
// and the default ANSI code page.
TEST(WidePlatformTest, LocaleInformationOfEachIdentifier) {
    const rtl::TScopedFormatSettings process(UnlikeAnyLanguage());
    const testsupport::ScopedSystemCodePage baltic(1257);
    const struct {
        const char* Name;
        LCID Locale;
        uint32_t Type;
        const char16_t* Text;
    } cases[] = {
        {"french decimal", 0x040C, LOCALE_SDECIMAL, u","},
        {"french date separator", 0x040C, LOCALE_SDATE, u"/"},
        {"french short date", 0x040C, LOCALE_SSHORTDATE, u"dd/MM/yyyy"},
        {"french long date", 0x040C, LOCALE_SLONGDATE, u"dddd d MMMM yyyy"},
        {"french time", 0x040C, LOCALE_STIMEFORMAT, u"HH:mm:ss"},
        {"french currency", 0x040C, LOCALE_SCURRENCY, u"€"},
        {"french currency after", 0x040C, LOCALE_ICURRENCY, u"3"},
        {"french negative currency", 0x040C, LOCALE_INEGCURR, u"8"},
        {"french first month", 0x040C, LOCALE_SMONTHNAME1, u"janvier"},
        {"french monday", 0x040C, LOCALE_SDAYNAME1, u"lundi"},
        {"french identifier", 0x040C, LOCALE_ILANGUAGE, u"040c"},
        {"french name", 0x040C, LOCALE_SNAME, u"fr-FR"},
        {"french language", 0x040C, LOCALE_SNATIVELANGUAGENAME, u"français"},
        {"french code page", 0x040C, LOCALE_IDEFAULTANSICODEPAGE, u"1252"},
        {"polish decimal", 0x0415, LOCALE_SDECIMAL, u","},
        {"polish date separator", 0x0415, LOCALE_SDATE, u"."},
        {"polish currency", 0x0415, LOCALE_SCURRENCY, u"zł"},
        {"polish international symbol", 0x0415, LOCALE_SINTLSYMBOL, u"PLN"},
        {"polish language in english", 0x0415, LOCALE_SENGLISHLANGUAGENAME, u"Polish"},
        {"polish language", 0x0415, LOCALE_SNATIVELANGUAGENAME, u"polski"},
        {"polish country", 0x0415, LOCALE_SISO3166CTRYNAME, u"PL"},
        {"polish code page", 0x0415, LOCALE_IDEFAULTANSICODEPAGE, u"1250"},
        {"polish with a sort", MAKELCID(0x0415, 1), LOCALE_IDEFAULTANSICODEPAGE, u"1250"},
        {"russian short date", 0x0419, LOCALE_SSHORTDATE, u"dd.MM.yyyy"},
        {"russian sunday", 0x0419, LOCALE_SDAYNAME1 + 6, u"воскресенье"},
        {"russian language", 0x0419, LOCALE_SNATIVELANGUAGENAME, u"русский"},
        {"russian code page", 0x0419, LOCALE_IDEFAULTANSICODEPAGE, u"1251"},
        {"japanese decimal", 0x0411, LOCALE_SDECIMAL, u"."},
        {"japanese thousands", 0x0411, LOCALE_STHOUSAND, u","},
        {"japanese grouping", 0x0411, LOCALE_SGROUPING, u"3;0"},
        {"japanese short date", 0x0411, LOCALE_SSHORTDATE, u"yyyy/MM/dd"},
        {"japanese currency digits", 0x0411, LOCALE_ICURRDIGITS, u"0"},
        {"japanese currency before", 0x0411, LOCALE_ICURRENCY, u"0"},
        {"japanese negative currency", 0x0411, LOCALE_INEGCURR, u"1"},
        {"japanese code page", 0x0411, LOCALE_IDEFAULTANSICODEPAGE, u"932"},
        {"english time", 0x0409, LOCALE_STIMEFORMAT | LOCALE_NOUSEROVERRIDE, u"h:mm:ss tt"},
        {"indian grouping", 0x0439, LOCALE_SGROUPING, u"3;2;0"},
        // The time separator is the one after the hour, wherever the hour
        // stands ("Bh:mm:ss", "ah:mm:ss", "a h:mm:ss"); the date separator the
        // one after a day, month or year, after an era too ("GGGGG y/M/d").
        {"chinese time separator", 0x0804, LOCALE_STIME, u":"},
        {"taiwanese time separator", 0x0404, LOCALE_STIME, u":"},
        {"hong kong time separator", 0x0C04, LOCALE_STIME, u":"},
        {"singaporean time separator", 0x1004, LOCALE_STIME, u":"},
        {"macanese time separator", 0x1404, LOCALE_STIME, u":"},
        {"traditional chinese time separator", 0x7C04, LOCALE_STIME, u":"},
        {"korean time separator", 0x0412, LOCALE_STIME, u":"},
        {"pashto date separator", 0x0463, LOCALE_SDATE, u"/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        WideString text;
        EXPECT_TRUE(Uc_GetLocaleInfoW(c.Locale, c.Type, text));
        EXPECT_EQ(text, c.Text);
    }
    WideString text = u"kept";
    EXPECT_FALSE(Uc_GetLocaleInfoW(0x1234, LOCALE_SDECIMAL, text)) << "an unknown identifier";
    EXPECT_FALSE(Uc_GetLocaleInfoW(0x0415, 0x9999, text)) << "an unknown type";
    EXPECT_EQ(text, u"kept");
}

// The default locales answer from the process's settings and 8-bit code
// page, and as French for what the settings do not hold.
TEST(WidePlatformTest, DefaultLocalesAnswerFromTheProcessSettings) {
    const rtl::TScopedFormatSettings process(UnlikeAnyLanguage());
    const testsupport::ScopedSystemCodePage baltic(1257);
    const struct {
        uint32_t Type;
        const char16_t* Text;
    } cases[] = {{LOCALE_SDECIMAL, u"#"},
                 {LOCALE_SDATE, u"-"},
                 {LOCALE_SSHORTDATE, u"yyyy-MM-dd"},
                 {LOCALE_SCURRENCY, u"¤"},
                 {LOCALE_SMONTHNAME1, u"premier"},
                 {LOCALE_SDAYNAME1, u"lundi"},
                 {LOCALE_IDEFAULTANSICODEPAGE, u"1257"},
                 {LOCALE_SNAME, u"fr-FR"}};
    for (const LCID locale : {LOCALE_USER_DEFAULT, LOCALE_SYSTEM_DEFAULT, LCID{0}}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << locale << " " << c.Type);
            WideString text;
            EXPECT_TRUE(Uc_GetLocaleInfoW(locale, c.Type, text));
            EXPECT_EQ(text, c.Text);
        }
    }
}

} // namespace
