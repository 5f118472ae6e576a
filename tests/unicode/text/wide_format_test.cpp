/*
 * Checks the Delphi-style formatter through tables of format text, arguments and expected result,
 * each row traced by name so that a failure shows which one broke. Successful rows expect French
 * output unless settings are passed in, and failing rows compare the full text of the
 * EConvertError. The last test covers the 8-bit variant, where characters outside the code page
 * are lost.
 */
#include "unicode/text/wide_format.h"

#include <gtest/gtest.h>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/utf.h"

namespace {

// Args owns no elements: the array behind each list lives as long as the local table because the
// rows are aggregates. A constructor taking the list would end that and leave Args dangling.
struct TFormatCase {
    const char* Name;
    WideString Format;
    std::initializer_list<TVarRec> Args;
    WideString Result;
};

const WideString kName = u"Müller";

TEST(WideFormatTest, Specifiers) {
    // Stars take their values from the arguments in order: {8, 1, 3.14159} gives width 8 and
    // precision 1, so 3,1 gets five blanks in front. An index also moves the position for what
    // follows, so after %0:d the next %d takes argument 1, which is 20. Zero padding goes after
    // the sign, and gives way to blanks for text and for left alignment.
    const TFormatCase cases[] = {
        {"plain", u"abc", {}, u"abc"},
        {"decimal", u"n°%d;", {42}, u"n°42;"},
        {"decimal_zero_padded", u"%.3d|%03d|%03d|%-03d", {7, 7, 1234, 7}, u"007|007|1234|7  "},
        {"zero_width_after_sign", u"%05d|%04x|%03s", {-7, 255, u"a"}, u"-0007|00FF|  a"},
        {"negative_padded", u"%.5d", {-12}, u"-00012"},
        {"int64", u"%d", {int64_t(-9000000000)}, u"-9000000000"},
        {"unsigned", u"%u %u", {-1, uint32_t(4000000000u)}, u"4294967295 4000000000"},
        {"hex", u"%x %.4X %x", {255, 10, -1}, u"FF 000A FFFFFFFF"},
        {"width_right", u"[%5d]", {42}, u"[   42]"},
        {"width_left", u"[%-5s]", {u"ab"}, u"[ab   ]"},
        {"width_smaller_than_text", u"[%2s]", {u"abcd"}, u"[abcd]"},
        {"star_width_and_precision", u"[%*.*f]", {8, 1, 3.14159}, u"[     3,1]"},
        {"string_precision", u"%.3s", {u"abcdef"}, u"abc"},
        {"wide_and_ansi_strings", u"%s/%s/%s", {kName, "caf\xE9", u"x"}, u"Müller/café/x"},
        {"chars", u"%s%s", {u'é', 'e'}, u"ée"},
        {"fixed_default", u"%f", {1.0 / 3}, u"0,33"},
        {"exponent_default", u"%e", {1.5}, u"1,50000000000000E+000"},
        {"general_default", u"%g", {0.1}, u"0,1"},
        {"number", u"%n", {1234.5}, u"1\u00A0234,50"},
        {"money", u"%m|%.0m", {12.5, 12.5}, u"12,50 €|13 €"},
        {"index", u"%d %d %0:d %d", {10, 20}, u"10 20 10 20"},
        {"index_then_width", u"%1:-4d|", {1, 2}, u"2   |"},
        {"percent", u"100%% sûr", {}, u"100% sûr"},
        {"lone_percent_before_blank", u"50 % de %s", {u"x"}, u"50 % de x"},
        {"lone_percent_at_end", u"50%", {}, u"50%"},
        {"upper_case_letters", u"%D %S", {3, u"s"}, u"3 s"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(WideFormat(c.Format, c.Args), c.Result);
    }
}

TEST(WideFormatTest, SettingsChooseSeparators) {
    // Only the decimal separator is changed, so 2.50 instead of 2,50 shows that the settings
    // passed in are the ones used.
    TFormatSettings english;
    english.DecimalSeparator = u'.';
    EXPECT_EQ(WideFormat(u"%.2f", VarRecs({2.5}), english), u"2.50");
}

TEST(WideFormatTest, ArgumentErrors) {
    struct TErrorCase {
        const char* Name;
        WideString Format;
        std::initializer_list<TVarRec> Args;
        WideString Message;
    };
    // Begins with the quote that closes the specifier, so each row adds only the opening part,
    // such as Format '%d.
    const WideString invalid = u"' incorrect ou incompatible avec l'argument";
    // A missing argument is reported with the whole format text: '%d %d' is quoted in full
    // although its first specifier had an argument. Numbers are not converted between kinds, so an
    // integer for %f fails just as a float for %x does.
    const TErrorCase cases[] = {
        {"missing", u"%d %d", {1}, u"Aucun argument pour le format '%d %d'"},
        {"missing_after_index", u"%1:s", {u"a"}, u"Aucun argument pour le format '%1:s'"},
        {"text_for_integer", u"%d", {u"a"}, u"Format '%d" + invalid},
        {"integer_for_text", u"%s", {1}, u"Format '%s" + invalid},
        {"integer_for_float", u"%f", {1}, u"Format '%f" + invalid},
        {"float_for_integer", u"%x", {1.5}, u"Format '%x" + invalid},
        {"boolean", u"%d", {true}, u"Format '%d" + invalid},
        {"unknown_type", u"%y", {1}, u"Format '%y" + invalid},
        {"cut_specifier", u"%5", {1}, u"Format '%5" + invalid},
        {"seven_digit_width", u"%1234567d", {1}, u"Format '%1234567d" + invalid},
        {"star_not_integer", u"%*d", {u"a", 1}, u"Format '%*d" + invalid},
        {"dot_without_precision", u"%.d", {1}, u"Format '%.d" + invalid},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // ADD_FAILURE does not leave the test, so the remaining rows still run after one that
        // fails to throw.
        try {
            WideFormat(c.Format, c.Args);
            ADD_FAILURE() << "no failure";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), c.Message);
        }
    }
}

TEST(WideFormatTest, AnsiFormatUsesTheSystemCodePage) {
    EXPECT_EQ(Format("Event%03d.kvdb", {7}), "Event007.kvdb");
    // Ł and ź have no place in the code page and become question marks, while ó becomes F3. The d
    // is written as \x64 because a plain d after \xF3 would be read as another hex digit.
    EXPECT_EQ(Format("%s \xE9 %s", {u"Łódź", "\xE0"}), "?\xF3\x64? \xE9 \xE0");
}

} // namespace
