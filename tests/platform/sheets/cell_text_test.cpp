/*
 * Checks how stored cell values become the text of a line: plain numbers, format codes, day
 * numbers, and ISO dates and durations. Tables of cases pass a stored value, mostly with a
 * TNumberStyle that ClassifyFormatCode made or the test wrote out, to NumberTextOf, ValueText,
 * SerialText, IsoDateText or IsoDurationText. The tests share no state, but two of them run their
 * table a second time under a comma locale, as a C library may then read and write numbers with a
 * comma.
 */
#include <gtest/gtest.h>

#include "platform/sheets/cell_text.h"
#include "support/comma_locale.h"

namespace sheets {
namespace {

// Exponents are written out, zeros that end the decimals and the sign of a zero are dropped, and
// blanks around the number are passed over. Fifteen significant digits hide the noise of binary
// fractions: 0.30000000000000004 has seventeen and comes out as 0.3. Text that is no finite
// decimal number gives no value at all, so 1e999, too large for a double, is refused like 12x.
TEST(CellText, NumbersArePlainDecimalsWithFifteenDigitsAtMost) {
    struct Case {
        std::string Stored, Expected;
    } cases[] = {{"12", "12"},
                 {"12.0", "12"},
                 {"-0.5", "-0.5"},
                 {"1.2E-3", "0.0012"},
                 {"1E+20", "100000000000000000000"},
                 {"0.30000000000000004", "0.3"},
                 {"1234567.25", "1234567.25"},
                 {"-0", "0"},
                 {" 7 ", "7"}};
    const auto check = [&cases] {
        for (const Case& c : cases)
            EXPECT_EQ(NumberTextOf(c.Stored), c.Expected) << c.Stored;
        for (const char* bad : {"", "abc", "1e999", "nan", "12x", "0x10"})
            EXPECT_FALSE(NumberTextOf(bad).has_value()) << bad;
    };
    check();
    // The same under a locale whose C library writes a decimal comma.
    testsupport::CommaLocale comma;
    // The skip comes after the first run, so a machine without such a locale has still checked the
    // table once.
    if (!comma.Active()) GTEST_SKIP() << testsupport::CommaLocale::kMissing;
    check();
}

// Decimals counts the zeros after the seconds and stops at three: hh:mm:ss.0000 gives 3. Letters
// in quotes or in a bracketed colour or language are no date or time letters, so "hh:mm" in quotes
// before a 0 stays a number.
TEST(CellText, FormatCodesGiveTheKindAndTheDecimalsOfTheSecond) {
    struct Case {
        const char* Code;
        TValueKind Kind;
        int Decimals;
        bool Elapsed;
    } cases[] = {{"General", TValueKind::Number, 0, false},
                 {"0.00", TValueKind::Number, 0, false},
                 {"0.00E+00", TValueKind::Number, 0, false},
                 {"dd/mm/yyyy", TValueKind::Date, 0, false},
                 {"mmm-yy", TValueKind::Date, 0, false},
                 {"hh:mm:ss", TValueKind::Time, 0, false},
                 {"mm:ss.0", TValueKind::Time, 1, false},
                 {"hh:mm:ss.00", TValueKind::Time, 2, false},
                 {"hh:mm:ss.0000", TValueKind::Time, 3, false},
                 {"[h]:mm:ss", TValueKind::Time, 0, true},
                 {"h:mm AM/PM", TValueKind::Time, 0, false},
                 {"dd/mm/yyyy\\ hh:mm", TValueKind::DateTime, 0, false},
                 {"[$-40C]d mmmm yyyy", TValueKind::Date, 0, false},
                 {"[Red]0.00;\"days\" 0", TValueKind::Number, 0, false},
                 {"\"hh:mm\" 0", TValueKind::Number, 0, false}};
    for (const Case& c : cases) {
        TNumberStyle style = ClassifyFormatCode(c.Code);
        EXPECT_EQ(style.Kind, c.Kind) << c.Code;
        EXPECT_EQ(style.SecondDecimals, c.Decimals) << c.Code;
        EXPECT_EQ(style.ElapsedHours, c.Elapsed) << c.Code;
    }
    // Built-in formats are named by their number alone, with no code to classify, so these few
    // stand for a table that must agree with the kinds above.
    EXPECT_EQ(BuiltInFormatStyle(14).Kind, TValueKind::Date);
    EXPECT_EQ(BuiltInFormatStyle(21).Kind, TValueKind::Time);
    EXPECT_EQ(BuiltInFormatStyle(22).Kind, TValueKind::DateTime);
    EXPECT_EQ(BuiltInFormatStyle(47).SecondDecimals, 1);
    EXPECT_TRUE(BuiltInFormatStyle(46).ElapsedHours);
    EXPECT_EQ(BuiltInFormatStyle(2).Kind, TValueKind::Number);
}

// A format made only of text shows the text of the number's section, as
// every spreadsheet program shows it; text beside digits, a date, General,
// @ or no text at all leave the number a number.
TEST(CellText, FormatsMadeOnlyOfTextShowTheTextOfTheNumbersSection) {
    // Three sections serve numbers above zero, below zero and zero, in that order, so -1 reads
    // TRUE and 0 reads FALSE.
    const char* const trueFalse = "\"TRUE\";\"TRUE\";\"FALSE\"";
    // Conditions replace the usual split by sign: 1.25 is neither at least 1.5 nor below 0, so it
    // falls to the section without a condition.
    const char* const sized = "[>=1.5]\"big\";[<0]\"neg\";\"small\"";
    struct Case {
        const char* Code;
        double Value;
        std::u16string Expected;
    } cases[] = {// A free office suite's booleans in .xls and .xlsx, in English and French.
                 {trueFalse, 1, u"TRUE"},
                 {trueFalse, 0, u"FALSE"},
                 {trueFalse, -1, u"TRUE"},
                 {"\"VRAI\";\"VRAI\";\"FAUX\"", 0, u"FAUX"},
                 // Escaped characters; two sections: zero and above, then negatives.
                 {"\\O\\u\\i;\\N\\o\\n", 0, u"Oui"},
                 {"\\O\\u\\i;\\N\\o\\n", -0.5, u"Non"},
                 // One section: a negative number leads with "-".
                 {"\"présent\"", 3, u"présent"},
                 {"\"présent\"", -3, u"-présent"},
                 // Colours, layout (_ and *), characters shown as they stand, an
                 // empty section, and a fourth section that is for texts.
                 {"[Red]\"no\"_) ;[Blue]* (\"yes\");;@", -2, u"(yes)"},
                 {"[Red]\"no\"_) ;[Blue]* (\"yes\");;@", 0, u""},
                 // Conditions: the first that holds, else the section without one.
                 {sized, 1.5, u"big"},
                 {sized, -1, u"neg"},
                 {sized, 1.25, u"small"},
                 {"[<>0]\"set\";\"unset\"", 0, u"unset"},
                 {"[=1]\"TRUE\";[=0]\"FALSE\"", 2.5, u"2.5"},
                 // Numbers that stay numbers.
                 {"0\" km\"", 12, u"12"},
                 {"\"Nr. \"0", 7, u"7"},
                 {"0;-0;\"zero\"", 0, u"0"},
                 {"\"at \"hh:mm", 0.5, u"12:00:00"},
                 {"General;\"neg\"", -3, u"-3"},
                 {"@", 5, u"5"},
                 {";;;", 5, u"5"},
                 {"[$€-407]", 5, u"5"},
                 {"\"x\"[h]", 5, u"120:00:00"}};
    const auto check = [&cases] {
        for (const Case& c : cases)
            EXPECT_EQ(ValueText(c.Value, ClassifyFormatCode(c.Code), false), c.Expected)
                << c.Code << " " << c.Value;
    };
    check();
    // Conditions and numbers read and written with a point under a comma locale too.
    testsupport::CommaLocale comma;
    if (!comma.Active()) GTEST_SKIP() << testsupport::CommaLocale::kMissing;
    check();
}

// A time is its seconds over 86400: 36083 is 10 hours, 1 minute and 23 seconds. Rounding carries
// upwards: 86399.996 to the hundredth is a full day and shows as 00:00:00.00, and with a date
// beside it the carry moves the day on, from the 13th to the 14th. The 1904 system starts 1462
// days later, so 44907 there is 46369 here. Day 60 is the 29 February 1900 that never was, which
// the day numbers count all the same.
TEST(CellText, DayNumbersBecomeDatesAndTimesRoundedToTheShownDecimals) {
    TNumberStyle date{TValueKind::Date, 0, false}, time{TValueKind::Time, 0, false},
        hundredths{TValueKind::Time, 2, false}, stamp{TValueKind::DateTime, 0, false},
        elapsed{TValueKind::Time, 0, true}, number{};
    struct Case {
        double Serial;
        TNumberStyle Style;
        bool Date1904;
        std::string Expected;
    } cases[] = {{46369, date, false, "13/12/2026"},
                 {44907, date, true, "13/12/2026"},
                 {60, date, false, "29/02/1900"},
                 {59, date, false, "28/02/1900"},
                 {61, date, false, "01/03/1900"},
                 {36083.0 / 86400, time, false, "10:01:23"},
                 {36083.45 / 86400, hundredths, false, "10:01:23.45"},
                 {36083.45 / 86400, time, false, "10:01:23"},
                 {36083.5 / 86400, time, false, "10:01:24"},
                 {86399.996 / 86400, hundredths, false, "00:00:00.00"},
                 {46369 + 36083.0 / 86400, stamp, false, "13/12/2026 10:01:23"},
                 {46369.99999999, stamp, false, "14/12/2026 00:00:00"},
                 {1.5, elapsed, false, "36:00:00"},
                 {1.5, time, false, "12:00:00"},
                 {3.25, number, false, "3.25"}};
    for (const Case& c : cases)
        EXPECT_EQ(SerialText(c.Serial, c.Style, c.Date1904), c.Expected) << c.Serial;
    // A negative time and a day number past any calendar give no text rather than a wrong one.
    EXPECT_FALSE(SerialText(-1, time, false).has_value());
    EXPECT_FALSE(SerialText(1e12, date, false).has_value());
}

TEST(CellText, IsoDatesAndDurations) {
    // Decimals of -1 mean as many as the stored text has, less the zeros at its end: 23.4500 gives
    // 23.45.
    TNumberStyle asStored{}, time{TValueKind::Time, 0, false}, loose{TValueKind::Time, -1, true},
        hundredths{TValueKind::Time, 2, false};
    // A style of plain number shows the parts the stored date has, while a time style drops the
    // day and fills in seconds left out: T07:05 gives 07:05:00.
    EXPECT_EQ(IsoDateText("2026-12-13", asStored), "13/12/2026");
    EXPECT_EQ(IsoDateText("2026-12-13T10:01:23.456", asStored), "13/12/2026 10:01:23.456");
    EXPECT_EQ(IsoDateText("2026-12-13T10:01:23", time), "10:01:23");
    EXPECT_EQ(IsoDateText("1899-12-30T07:05", time), "07:05:00");
    for (const char* bad : {"", "2026-13-01", "2026/12/13", "20261-12-13", "2026-12-13T1x"})
        EXPECT_FALSE(IsoDateText(bad, asStored).has_value()) << bad;
    // Hours are not wrapped at a day under an elapsed style: one day and two hours give 26:00:00.
    EXPECT_EQ(IsoDurationText("PT10H01M23S", loose), "10:01:23");
    EXPECT_EQ(IsoDurationText("PT10H01M23.4500S", loose), "10:01:23.45");
    EXPECT_EQ(IsoDurationText("PT10H01M23.4500S", hundredths), "10:01:23.45");
    EXPECT_EQ(IsoDurationText("PT10H01M23.456S", time), "10:01:23");
    EXPECT_EQ(IsoDurationText("P1DT2H", loose), "26:00:00");
    EXPECT_EQ(IsoDurationText("-PT1H30M", loose), "-01:30:00");
    // A year is refused because it has no fixed number of hours. A number without its unit, as in
    // PT1H2, is refused too.
    for (const char* bad : {"", "P", "PT", "T10H", "PT10X", "PT1H2", "P1Y"})
        EXPECT_FALSE(IsoDurationText(bad, loose).has_value()) << bad;
}

} // namespace
} // namespace sheets
