/*
 * Checks the conversions between calendar dates, day numbers counted from 30 December 1899, and
 * date texts in the locale's short form. Number 0 doubles as "no date": encoding and parsing
 * return it on failure, and it is written as an empty text. The clock and the format settings are
 * replaced through scoped objects, so each test fixes its own day and locale and puts the former
 * ones back when it ends.
 */
#include <gtest/gtest.h>

#include <array>

#include "foundation/day_numbers.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/format_settings.h"

namespace {

constexpr int32_t k19February2010 = 40228;

// Only the format and the separator are set; the other settings, such as the day and month names,
// keep their defaults.
TFormatSettings WithShortDate(const WideString& format, char16_t separator) {
    TFormatSettings settings;
    settings.ShortDateFormat = format;
    settings.DateSeparator = separator;
    return settings;
}

TEST(DayNumbers, EncodeAndDecodeFrom30December1899) {
    struct Row {
        uint16_t year, month, day;
        int32_t number;
    };
    // The numbers around 1900 fix the origin and the leap rule: 1 January 1900 is 2, and 31 days
    // of January plus 28 of February bring 1 March to 61, as 1900 has no 29 February. Dates before
    // the origin are negative.
    const Row valid[] = {
        {1899, 12, 31, 1},
        {1900, 1, 1, 2},
        {1900, 3, 1, 61},
        {2000, 2, 29, 36585},
        {2010, 2, 19, k19February2010},
        {1899, 12, 29, -1},
        {1, 1, 1, -693593},
        {9999, 12, 31, 2958465},
    };
    for (const Row& row : valid) {
        SCOPED_TRACE(::testing::Message() << row.year << "-" << row.month << "-" << row.day);
        EXPECT_EQ(EncodeDayNumber(row.year, row.month, row.day), row.number);
        uint16_t y = 0, m = 0, d = 0;
        DecodeDayNumber(row.number, y, m, d);
        EXPECT_EQ((std::array<uint16_t, 3>{y, m, d}),
                  (std::array<uint16_t, 3>{row.year, row.month, row.day}));
    }
    // The first row is a real date whose number happens to be 0, so a caller cannot tell it from a
    // failure. The others are out of range in the year, month or day.
    const Row invalid[] = {{1899, 12, 30, 0}, {0, 1, 1, 0},     {2010, 13, 1, 0},
                           {2010, 0, 1, 0},   {2010, 2, 29, 0}, {2010, 4, 31, 0},
                           {1900, 2, 29, 0},  {10000, 1, 1, 0}, {2010, 1, 0, 0}};
    for (const Row& row : invalid)
        EXPECT_EQ(EncodeDayNumber(row.year, row.month, row.day), 0)
            << row.year << "-" << row.month << "-" << row.day;

    // Starting from 1 shows that decoding overwrites its outputs. The number is one past 31
    // December 9999, and as the fields are unsigned, their sum is 0 only when all three are.
    uint16_t y = 1, m = 1, d = 1;
    DecodeDayNumber(2958466, y, m, d);
    EXPECT_EQ(y + m + d, 0);
}

TEST(DayNumbers, DecodingInvertsEncodingAcrossCenturyAndLeapBoundaries) {
    // Every day of three years around each boundary, and the first and last days.
    const int32_t firstYears[] = {1, 99, 399, 1599, 1699, 1899, 1999, 2099, 2399, 9997};
    for (const int32_t year : firstYears) {
        const int32_t from = EncodeDayNumber(static_cast<uint16_t>(year), 1, 1);
        const int32_t to = EncodeDayNumber(static_cast<uint16_t>(year + 2), 12, 31);
        // A failed encoding would give 0 and could leave the loop with nothing to check, so the
        // range itself is tested first.
        ASSERT_LT(from, to) << year;
        for (int32_t n = from; n <= to; ++n) {
            // The range starting in 1899 runs from -363 through 0, and 0 stands for no date, so no
            // round trip is asked of it.
            if (n == 0) continue;
            uint16_t y = 0, m = 0, d = 0;
            DecodeDayNumber(n, y, m, d);
            ASSERT_EQ(EncodeDayNumber(y, m, d), n) << y << "-" << m << "-" << d;
        }
    }
}

TEST(DayNumbers, TodayComesFromTheLocalClock) {
    rtl::TFakeClock clock;
    rtl::TScopedClock scoped(clock);
    clock.SetLocalTime({.Year = 2010, .Month = 2, .Day = 19, .Hour = 23, .Minute = 59});
    EXPECT_EQ(GetTodayNumber(), k19February2010);
    // 60000 milliseconds from 23:59 reach midnight exactly, so the day must change by one.
    clock.Advance(60000);
    EXPECT_EQ(GetTodayNumber(), k19February2010 + 1);
}

TEST(DayNumbers, TextInTheLocaleShortDateForm) {
    EXPECT_EQ(DayNumberToText(0), u"");
    EXPECT_EQ(DayNumberToText(k19February2010), u"19/02/2010"); // the French default
    EXPECT_EQ(DayNumberToText(-700000), u"");                   // before year 1
    struct Row {
        WideString format;
        char16_t separator;
        WideString expected;
    };
    // A "/" in the format is replaced by the locale's separator, as in "2-19-10", while "-" and
    // "." stand for themselves whatever the separator is. Quoted text such as 'de' is copied as it
    // is.
    const Row rows[] = {
        {u"M/d/yy", u'-', u"2-19-10"},
        {u"yyyy-MM-dd", u'/', u"2010-02-19"},
        {u"dd.MM.yyyy", u'/', u"19.02.2010"},
        {u"dddd d MMMM yyyy", u'/', u"vendredi 19 février 2010"},
        {u"ddd d MMM 'de' yyyy", u'/', u"ven. 19 févr. de 2010"},
    };
    for (const Row& row : rows) {
        rtl::TScopedFormatSettings scoped(WithShortDate(row.format, row.separator));
        EXPECT_EQ(DayNumberToText(k19February2010), row.expected);
    }
}

TEST(DayNumbers, ParseDateTextInTheLocaleFieldOrder) {
    struct Row {
        WideString format;
        WideString text;
        int32_t expected;
    };
    const int32_t first2010 = EncodeDayNumber(2010, 2, 1);
    // The format decides only the order of the fields: other separators and spaces around the
    // numbers are accepted. A two-digit year is taken literally, so "01/02/10" is in the year 10,
    // not 2010.
    const Row rows[] = {
        {u"dd/MM/yyyy", u"19/02/2010", k19February2010},
        {u"dd/MM/yyyy", u"1/2/2010", first2010},
        {u"dd/MM/yyyy", u"19-02-2010", k19February2010},
        {u"dd/MM/yyyy", u"19.02.2010", k19February2010},
        {u"dd/MM/yyyy", u" 19 / 02 / 2010 ", k19February2010},
        {u"dd/MM/yyyy", u"01/02/10", EncodeDayNumber(10, 2, 1)},
        {u"dd/MM/yyyy", u"31/02/2010", 0},
        {u"dd/MM/yyyy", u"19022010", 0},
        {u"dd/MM/yyyy", u"19/02", 0},
        {u"dd/MM/yyyy", u"aa/02/2010", 0},
        {u"dd/MM/yyyy", u"19/65538/2010", 0}, // would wrap to February in 16 bits
        {u"dd/MM/yyyy", u"", 0},
        {u"MM/dd/yyyy", u"02/19/2010", k19February2010},
        {u"yyyy-MM-dd", u"2010-02-19", k19February2010},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::PrintToString(row.text));
        rtl::TScopedFormatSettings scoped(WithShortDate(row.format, u'/'));
        EXPECT_EQ(ParseDateText(row.text), row.expected);
    }
}

} // namespace
