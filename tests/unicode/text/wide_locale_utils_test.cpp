/*
 * Checks the conversions between text and dates, times, money and floats, mostly under the default
 * French settings. Every test runs with a fake clock set to 1 June 2025, which fixes the year for
 * dates that leave it out. Tests that need other conventions install English settings for their
 * own scope. Dates are compared as day numbers with the time as a fraction of a day, and money as
 * whole ten-thousandths.
 */
#include "unicode/text/wide_locale_utils.h"

#include <gtest/gtest.h>

#include "platform/rtl/clock.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_settings.h"

namespace {

// Day numbers of a few dates, from 30 December 1899.
constexpr double k2024_03_15 = 45366;
constexpr double k2025_06_01 = 45809;
// Half past ten is 10.5 / 24 = 0.4375 of a day.
constexpr double kHalfPastTen = 10.5 / 24;

class WideLocaleUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        TSystemTime now;
        now.Year = 2025;
        now.Month = 6;
        now.Day = 1;
        FClock.SetLocalTime(now);
    }

    rtl::TFakeClock FClock;
    // Declared after the clock it refers to, so it is built after the clock and destroyed before
    // it.
    rtl::TScopedClock FScope{FClock};
};

TEST_F(WideLocaleUtilsTest, ReadsDatesAndTimes) {
    struct TDateCase {
        const char* Name;
        WideString Text;
        bool Date;
        bool Time;
        bool DateTime;
        double Value;
    };
    // The date and time readers each refuse text that holds both parts, while the combined reader
    // also accepts either part alone. With the clock in 2025, 1/6 is 1 June 2025, and 1/1/80 is
    // read as 1980, day 29221. PM adds half a day: 0.4375 + 0.5 = 0.9375, or 22:30.
    const TDateCase cases[] = {
        {"short_date", u"15/03/2024", true, false, true, k2024_03_15},
        {"other_separators", u" 15-3-2024 ", true, false, true, k2024_03_15},
        {"two_digit_year", u"15.03.24", true, false, true, k2024_03_15},
        {"two_digit_year_of_last_century", u"1/1/80", true, false, true, 29221},
        {"day_and_month_this_year", u"1/6", true, false, true, k2025_06_01},
        {"month_name", u"vendredi 15 mars 2024", true, false, true, k2024_03_15},
        {"short_month_name", u"15 MARS 2024", true, false, true, k2024_03_15},
        {"iso_order", u"2024-03-15", true, false, true, k2024_03_15},
        {"time", u"10:30", false, true, true, kHalfPastTen},
        {"time_with_seconds_and_ms", u"10:30:00.5", false, true, true, kHalfPastTen + 0.5 / 86400},
        {"time_pm", u"10:30 PM", false, true, true, kHalfPastTen + 0.5},
        {"date_and_time", u"15/03/2024 10:30", false, false, true, k2024_03_15 + kHalfPastTen},
        {"day_32", u"32/01/2024", false, false, false, 0},
        {"february_29_of_common_year", u"29/02/2023", false, false, false, 0},
        {"hour_24", u"24:00", false, false, false, 0},
        {"one_number", u"15", false, false, false, 0},
        {"words", u"demain", false, false, false, 0},
        {"empty", u"", false, false, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TDateTime value = -1;
        EXPECT_EQ(UcTryStrToDate(c.Text, value), c.Date);
        EXPECT_EQ(UcTryStrToTime(c.Text, value), c.Time);
        // Has to stay the last of the three calls, since they share value and the check below is
        // meant for this result.
        EXPECT_EQ(UcTryStrToDateTime(c.Text, value), c.DateTime);
        if (c.DateTime) {
            // The tolerance of 1e-9 day is under a tenth of a millisecond, fine enough to notice a
            // lost half second.
            EXPECT_NEAR(value, c.Value, 1e-9);
        }
    }
}

TEST_F(WideLocaleUtilsTest, DateOrderFollowsTheShortDateFormat) {
    TFormatSettings english;
    english.ShortDateFormat = u"M/d/yyyy";
    rtl::TScopedFormatSettings scope(english);
    EXPECT_EQ(UcStrToDate(u"3/15/2024"), k2024_03_15);
    // 15 cannot be a month, and the reader does not swap day and month to rescue the text.
    EXPECT_FALSE(ValidDateStr(u"15/3/2024"));
}

TEST_F(WideLocaleUtilsTest, FailuresAndDefaults) {
    struct TErrorCase {
        // Lets one loop drive the three converters, which share a signature and differ in their
        // message.
        TDateTime (*Convert)(const WideString&);
        const char16_t* Text;
    };
    const TErrorCase cases[] = {
        {UcStrToDateTime, u"'x' ne correspond pas à une date et une heure correctes"},
        {UcStrToDate, u"'x' n'est pas une date correcte"},
        {UcStrToTime, u"'x' n'est pas une heure correcte"},
    };
    for (const auto& c : cases) {
        try {
            c.Convert(u"x");
            ADD_FAILURE() << "no failure";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), WideString(u"Le type ne correspond pas.\r\n") + c.Text);
        }
    }
    EXPECT_EQ(UcStrToDateDef(u"x", 7), 7);
    // The text is valid, so noon comes back as 0.5 and the default 7 is ignored.
    EXPECT_EQ(UcStrToTimeDef(u"12:00", 7), 0.5);
    EXPECT_EQ(UcStrToDateTimeDef(u"", 3), 3);
    EXPECT_TRUE(ValidTimeStr(u"23:59:59"));
    EXPECT_TRUE(ValidDateTimeStr(u"1/1/2000 0:00"));
}

TEST_F(WideLocaleUtilsTest, Money) {
    // Amounts count ten-thousandths, so 12345000 stands for 1234.50.
    EXPECT_EQ(UcCurrToStr(12345000), u"1\u00A0234,50 €");
    // -5 is -0.0005, which rounds to zero and then loses its minus sign.
    EXPECT_EQ(UcCurrToStr(-5), u"0,00 €");
    // The negative order comes before the positive one: 1 puts the minus ahead of the symbol, as
    // in -$1, and 0 puts the symbol directly before the amount.
    TCurrencyFmtW english{2, 1, 3, u".", u",", 1, 0, u"$"};
    EXPECT_EQ(UcCurrToStr(-12345000, &english), u"-$1,234.50");
    EXPECT_EQ(UcStrToCurr(u"1 234,5678 €"), 12345678);
    EXPECT_EQ(UcStrToCurr(u"-0,5"), -5000);
    EXPECT_EQ(UcStrToCurrDef(u"1,2,3", 9), 9);
    EXPECT_FALSE(ValidCurrencyStr(u"1e300"));
    // Past the largest amount the count of ten-thousandths would wrap.
    EXPECT_EQ(UcStrToCurrDef(u"922337203685477,58", 9), 9);
    // This is exactly -9223372036854775808 ten-thousandths, the lowest 64-bit value, and is still
    // accepted.
    EXPECT_EQ(UcStrToCurrDef(u"-922337203685477,5808", 9), INT64_MIN);
    try {
        UcStrToCurr(u"abc");
        FAIL() << "no failure";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(),
                  u"Le type ne correspond pas.\r\n'abc' n'est pas une valeur monétaire correcte");
    }
}

TEST_F(WideLocaleUtilsTest, LocaleTexts) {
    const TCurrencyFmtW format = GetDefaultCurrencyFmt();
    EXPECT_EQ(format.NumDigits, 2u);
    EXPECT_EQ(format.Grouping, 3u);
    // The separators and the symbol are pointers, so they are wrapped in WideString to compare the
    // text and not the addresses.
    EXPECT_EQ(WideString(format.lpDecimalSep), u",");
    EXPECT_EQ(WideString(format.lpCurrencySymbol), u"€");
    // Order 3 is amount, blank, symbol; order 8 is the same with a leading minus.
    EXPECT_EQ(format.PositiveOrder, 3u);
    EXPECT_EQ(format.NegativeOrder, 8u);
    EXPECT_EQ(WideGetLocaleStr(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, u"?"), u"dd/MM/yyyy");
    // An unknown information type gives back the caller's default.
    EXPECT_EQ(WideGetLocaleStr(LOCALE_USER_DEFAULT, 0x9999, u"?"), u"?");
}

TEST_F(WideLocaleUtilsTest, EnglishFloatTextWhateverTheLocale) {
    EXPECT_EQ(ENG_US_FloatToStr(1.5), u"1.5");
    EXPECT_EQ(ENG_US_StrToFloat(u"1.5"), 1.5);
    // The comma is accepted here as the decimal separator of the current settings; once those use
    // a point, the same text throws, as the end of this test shows.
    EXPECT_EQ(ENG_US_StrToFloat(u"1,5"), 1.5);
    EXPECT_THROW(ENG_US_StrToFloat(u"1;5"), EConvertError);
    TFormatSettings english;
    english.DecimalSeparator = u'.';
    rtl::TScopedFormatSettings scope(english);
    EXPECT_THROW(ENG_US_StrToFloat(u"1,5"), EConvertError);
}

} // namespace
