// The fourteen languages of the settings and the 8-bit code page each one
// gives the timing PC's files: the page of a Windows of that language, read
// from the locale data whatever page the process has (Greek here, which no
// language of the board has).
#include "dialogs/program_languages.h"

#include <gtest/gtest.h>

#include <iterator>

#include "support/system_code_page.h"

namespace {

TEST(ProgramLanguages, EachLanguageGivesTheCodePageOfItsWindows) {
    const testsupport::ScopedSystemCodePage greek(1253);
    const struct {
        int Code;
        const char16_t* File;
        unsigned CodePage;
    } cases[] = {
        {0, u"fr.kvlg", 1252},   {1, u"en.kvlg", 1252},   {20, u"de.kvlg", 1252},
        {21, u"at.kvlg", 1252},  {25, u"nl.kvlg", 1252},  {30, u"it.kvlg", 1252},
        {40, u"esp.kvlg", 1252}, {50, u"cat.kvlg", 1252}, {55, u"pt.kvlg", 1252},
        {60, u"ru.kvlg", 1251},  {70, u"pol.kvlg", 1250}, {80, u"si.kvlg", 1250},
        {90, u"cze.kvlg", 1250}, {110, u"cn.kvlg", 936},
    };
    ASSERT_EQ(ProgramLanguages().size(), std::size(cases));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Code);
        const TKVLanguage* language = FindLanguage(c.Code);
        ASSERT_NE(language, nullptr);
        EXPECT_EQ(std::u16string(language->File), c.File);
        EXPECT_EQ(LanguageCodePage(*language), c.CodePage);
    }
    EXPECT_EQ(FindLanguage(100), nullptr);
}

} // namespace
