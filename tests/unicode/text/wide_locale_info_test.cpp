// The locale information: each identifier from ICU's data of its language,
// the default locales from the process's settings.
#include <gtest/gtest.h>

#include "platform/rtl/format_settings.h"
#include "support/system_code_page.h"
#include "unicode/text/wide_platform.h"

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
TEST(WideLocaleInfoTest, LocaleInformationOfEachIdentifier) {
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
TEST(WideLocaleInfoTest, DefaultLocalesAnswerFromTheProcessSettings) {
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
