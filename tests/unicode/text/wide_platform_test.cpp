/*
 * Checks case mapping, comparison, character classes and currency formatting behind calls with
 * Win32 signatures. The user's default locale is expected to behave as French in both sorting and
 * money. Case mapping works unit by unit and never changes the length, which is what lets the
 * in-place calls write into the caller's buffer. Elsewhere a length of -1 means that the text runs
 * to its terminator.
 */
#include "unicode/text/wide_platform.h"

#include <gtest/gtest.h>

namespace {

struct TCaseCase {
    const char* Name;
    WideString Text;
    WideString Upper;
    WideString Lower;
};

// Both directions start from the same text, so mixed rows show that letters already in the wanted
// case stay as they are. Surrogate units are left alone, although the character they form has an
// upper case.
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
    // The call on a string stops at the first terminator, so "def" keeps its case. The calls with
    // a count go past it and change exactly that many units.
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

// The result is one of the CSTR_ values, not a negative or positive number. Zero is none of them
// and means the call failed.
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
    // Accents weigh less than letters: "élan" comes before "erreur" because l precedes r, though é
    // has a higher code than e. An accent decides only when the letters are equal, as in "elan"
    // and "élan". Digits compare as characters, so "10" precedes "9".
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
    // A count of 2 ends both texts before the X and the Y, so they are equal.
    EXPECT_EQ(Uc_CompareStringW(LOCALE_USER_DEFAULT, 0, u"abX", 2, u"abY", 2), CSTR_EQUAL);
    EXPECT_EQ(Uc_CompareStringW(LOCALE_USER_DEFAULT, 0, nullptr, -1, u"a", -1), 0);
}

TEST(WidePlatformTest, StringTypeClasses) {
    const char16_t text[] = u"aZ5 \t.+é\u0416";
    // There is one slot for each of the nine characters and one for the terminator, which a length
    // of -1 includes.
    uint16_t types[10] = {};
    ASSERT_TRUE(Uc_GetStringTypeExW(LOCALE_USER_DEFAULT, CT_CTYPE1, text, -1, types));
    // Only the low nine bits are compared, so a flag above them does not disturb the test.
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
    // The result counts the terminator: eleven characters and one more. The value is rounded from
    // 1234.567 to two decimals.
    EXPECT_EQ(Uc_GetCurrencyFormatW(LOCALE_USER_DEFAULT, 0, u"-1234.567", nullptr, buffer, 64), 12);
    EXPECT_EQ(WideString(buffer), u"-1\u00A0234,57 €");
    // The zero after the digit count drops the zero before the decimal point, giving "$.50". The
    // first of the two orders, also zero, puts negative amounts in parentheses.
    TCurrencyFmtW english{2, 0, 3, u".", u",", 0, 0, u"$"};
    Uc_GetCurrencyFormatW(LOCALE_USER_DEFAULT, 0, u"0.5", &english, buffer, 64);
    EXPECT_EQ(WideString(buffer), u"$.50");
    Uc_GetCurrencyFormatW(LOCALE_USER_DEFAULT, 0, u"-1234567", &english, buffer, 64);
    EXPECT_EQ(WideString(buffer), u"($1,234,567.00)");
    // "12,00 €" has seven characters, so 8 are needed; a null buffer asks for that size, and a
    // buffer of 7 fails.
    EXPECT_EQ(Uc_GetCurrencyFormatW(LOCALE_USER_DEFAULT, 0, u"12", nullptr, nullptr, 0), 8);
    EXPECT_EQ(Uc_GetCurrencyFormatW(LOCALE_USER_DEFAULT, 0, u"12", nullptr, buffer, 7), 0);
    // The input is not in the user's notation: its decimal sign is a point even in French, and a
    // minus may stand only in front.
    EXPECT_EQ(Uc_GetCurrencyFormatW(LOCALE_USER_DEFAULT, 0, u"1,5", nullptr, buffer, 64), 0);
    EXPECT_EQ(Uc_GetCurrencyFormatW(LOCALE_USER_DEFAULT, 0, u"1-2", nullptr, buffer, 64), 0);
}

} // namespace
