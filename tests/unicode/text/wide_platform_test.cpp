#include "unicode/text/wide_platform.h"

#include <gtest/gtest.h>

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

TEST(WidePlatformTest, CaseMappingKeepsLength)
{
    for (const auto& c : kCaseCases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Uc_WideUpperCase(c.Text), c.Upper);
        EXPECT_EQ(Uc_WideLowerCase(c.Text), c.Lower);
    }
}

TEST(WidePlatformTest, CharCaseCallsInPlace)
{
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
