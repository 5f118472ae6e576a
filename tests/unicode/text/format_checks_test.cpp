#include "unicode/text/format_checks.h"

#include <gtest/gtest.h>

#include "unicode/text/wide_conversions.h"

namespace {

TEST(FormatChecksTest, FloatsGoThroughTheEightBitFormatter) {
    const auto args = {TVarRec(2.5), TVarRec(u"Müller")};
    const WideString format = u"%.1f pour %s";
    EXPECT_EQ(
        Uc_WideFormat(format, VarRecs(args)),
        StringToWideStringEx(
            Format(WideStringToStringEx(format, CP_ACP), VarRecs(args), FormatSettings()), CP_ACP));
    // The Ł is not in Windows-1252, so its survival shows that text arguments stay wide and do not
    // follow the float through the eight-bit formatter.
    EXPECT_EQ(Uc_WideFormat(format, {2.5, u"Łukasz"}), u"2,5 pour Łukasz");
    // A "*" precision takes an argument, as a "*" width does.
    EXPECT_EQ(Uc_WideFormat(u"%.*f %d", {2, 3.14159, 5}), WideFormat(u"%.*f %d", {2, 3.14159, 5}));
    EXPECT_EQ(Uc_WideFormat(u"%*.*f|%s", {6, 1, 2.25, u"x"}), u"   2,3|x");
    // The float's text is put into the format, so the others get explicit indexes: %s must still
    // take argument 2 once %.2f is gone. %% stays doubled for the formatting that follows.
    EXPECT_EQ(ReplaceFloatingArgumentsInFormatString(u"%d: %.2f%% %s", VarRecs({1, 0.5, u"x"})),
              u"%0:d: 0,50%% %2:s");
    WideString result;
    Uc_WideFmtStr(result, u"%-4d|", VarRecs({7}));
    EXPECT_EQ(result, u"7   |");
    char16_t buffer[4];
    // The format's length of 4 stops it after %d, so XYZ is not read. The result n°123 is then cut
    // to the 4 units of the buffer, which leaves no room for a NUL.
    EXPECT_EQ(Uc_WideFormatBuf(buffer, 4, u"n°%dXYZ", 4, VarRecs({123})), 4u);
    EXPECT_EQ(WideString(buffer, 4), u"n°12");
}

TEST(FormatChecksTest, CanonicalForms) {
    struct TCanonicalCase {
        const char* Name;
        WideString Format;
        WideString Canonical;
    };
    // A "*" uses up an argument of its own. In "%.*f %d" the precision takes 0 and the value 1, so
    // %d becomes %2:d. An implicit specifier after an explicit one counts on from it: %1:s is
    // followed by 2. A single implicit specifier stays as written.
    const TCanonicalCase cases[] = {
        {"two_implicit", u"%s et %d", u"%0:s et %1:d"},
        {"one_implicit_unchanged", u"total %d", u"total %d"},
        {"all_explicit_unchanged", u"%1:s %0:s", u"%1:s %0:s"},
        {"mixed", u"%1:s %s", u"%1:s %2:s"},
        {"percent_and_width", u"%% %5d %-3.2f %*d", u"%% %0:5d %1:-3.2f %2:*d"},
        {"lone_percent", u"50 % %d %d", u"50 % %0:d %1:d"},
        {"star_precision_takes_an_argument", u"%.*f %d", u"%0:.*f %2:d"},
        {"no_specifier", u"abc", u"abc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(GetCanonicalFormatStr(c.Format), c.Canonical);
    }
}

TEST(FormatChecksTest, InvalidSpecifiers) {
    for (const WideString format : {u"%1234567d", u"%y", u"a %5", u"%.x", u"%-*.*"}) {
        try {
            GetCanonicalFormatStr(format);
            // ADD_FAILURE lets the loop go on to the remaining formats, where FAIL would leave the
            // test.
            ADD_FAILURE() << "no failure";
        } catch (const EFormatSpecError& e) {
            EXPECT_EQ(e.Message().rfind(u"Invalid Format Specifier: ", 0), 0u);
        }
    }
    try {
        GetCanonicalFormatStr(u"ab %d %1234567d");
        FAIL() << "no failure";
    } catch (const EFormatSpecError& e) {
        // The message shows the text as rewritten up to the failure: %d already has its index 0,
        // and the refused specifier carries index 1.
        EXPECT_EQ(e.Message(), u"Invalid Format Specifier: ab %0:d %1:1234567d");
    }
}

TEST(FormatChecksTest, Comparisons) {
    struct TCompareCase {
        const char* Name;
        WideString A;
        WideString B;
        WideString Error; // empty when compatible
    };
    // Specifiers are matched by argument index and by class, not by position, so a translation may
    // reorder them. A doubled percent sign takes no argument and is not counted.
    const TCompareCase cases[] = {
        {"same", u"%d %s", u"%d et %s", u""},
        {"reordered_same_class", u"%s %s", u"%1:s %0:s", u""},
        {"reordered_classes", u"%d %s", u"%1:s %0:d", u""},
        {"percent_takes_nothing", u"100%% %d", u"%d pour cent", u""},
        {"number_against_text", u"%d", u"%s",
         u"Argument types for index 0 do not match. (%0:d <> %0:s)"},
        {"count", u"%d %d", u"%d", u"Number of format specifiers do not match."},
        {"float_against_integer", u"%s %f", u"%s %d",
         u"Argument types for index 1 do not match. (%1:f <> %1:d)"},
        {"one_index_two_classes", u"%0:d %0:s", u"%d",
         u"Argument types for index 0 do not match. (%0:d <> %0:s)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(FormatStringsAreCompatible(c.A, c.B), c.Error.empty());
        try {
            CompareFormatStrings(c.A, c.B);
            // Reached when the comparison did not throw, which is right just for the rows without
            // an error text.
            EXPECT_TRUE(c.Error.empty());
        } catch (const EFormatSpecError& e) {
            EXPECT_EQ(e.Message(), c.Error);
        }
    }
    // A malformed string throws even from the function that otherwise answers true or false.
    EXPECT_THROW(FormatStringsAreCompatible(u"%q", u"%d"), EFormatSpecError);
}

} // namespace
