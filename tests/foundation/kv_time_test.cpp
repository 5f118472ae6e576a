/*
 * Checks the conversions between millisecond times and text, and the cutting of times to a
 * precision, mostly with tables of inputs and expected results. A precision type selects a mask,
 * and the mask decides which digits the formatter writes; the two are checked apart and then
 * chained. Parsing goes the other way, through masks that also spell out the separators. Two tests
 * replace the process-wide format settings or clock through scoped objects, because the functions
 * they call read those instead of taking them as arguments.
 */
#include <gtest/gtest.h>

#include <vector>

#include "foundation/kv_time.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/format_settings.h"

namespace {

// Works in 32 bits, so whole hours fit up to 596; 597 h would be 2,149,200,000 ms, past INT32_MAX.
// Negative times are written as -Ms(...), which negates every part together.
constexpr int32_t Ms(int32_t h, int32_t m, int32_t s, int32_t ms) {
    return ((h * 3600 + m * 60 + s) * 1000) + ms;
}

// Types 0 to 8 have masks; anything above gives an empty one. The display masks put a space in
// place of each digit after the tenths, so type 5 turns "HHMMSSdcm" into "HHMMSSd  " and the text
// keeps its width.
TEST(KvTime, MaskTables) {
    struct Row {
        uint8_t type;
        const char* timeOfDay;
        const char* duration;
        const char* timeOfDayDisplay;
        const char* durationDisplay;
    };
    const Row rows[] = {
        {0, "HHHH", "SSSSS", "HHHH", "SSSSS"},
        {1, "HHMM", "SSSSS", "HHMM", "SSSSS"},
        {2, "HHMMSS", "SSSS", "HHMMSS", "SSSS"},
        {3, "HHMMSSd", "SSSSd", "HHMMSSd", "SSSSd"},
        {4, "HHMMSSdc", "SSSSdc", "HHMMSSd ", "SSSSd "},
        {5, "HHMMSSdcm", "SSSSdcm", "HHMMSSd  ", "SSSSd  "},
        {6, "HHMMSSdcmx", "SSSSdcmx", "HHMMSSd   ", "SSSSd   "},
        {7, "HHMMSSdcmxx", "SSSSdcmxx", "HHMMSSd    ", "SSSSd    "},
        {8, "HHMMSSdcmxxx", "SSSSdcmxxx", "HHMMSSd     ", "SSSSd     "},
        {9, "", "", "", ""},
        {255, "", "", "", ""},
    };
    for (const Row& row : rows) {
        // Widened to int because a uint8_t would be printed as a character.
        SCOPED_TRACE(int{row.type});
        EXPECT_EQ(GetTimeMask(row.type, false), row.timeOfDay);
        EXPECT_EQ(GetTimeMask(row.type, true), row.duration);
        EXPECT_EQ(GetTimeDisplayMask(row.type, false), row.timeOfDayDisplay);
        EXPECT_EQ(GetTimeDisplayMask(row.type, true), row.durationDisplay);
    }
}

// Blanking replaces leading zeros and the separators among them without changing the width: 5 min
// 3.4 s becomes "    5:03.4". A time of 0 blanks entirely, but 30 minutes under HHHH still shows a
// last 0. Fields keep their lowest digits, so 100 h prints as 00h. A minus sign appears only when
// the mask starts with +. INT32_MIN is there because its magnitude does not fit in an int32_t.
TEST(KvTime, FormatTimeMask) {
    struct Row {
        int32_t ms;
        const char* mask;
        bool blank;
        const char* expected;
    };
    const Row rows[] = {
        {Ms(9, 5, 3, 400), "HHMMSSd", false, "09h05:03.4"},
        {Ms(9, 5, 3, 400), "HHMMSSd", true, " 9h05:03.4"},
        {Ms(0, 5, 3, 400), "HHMMSSd", true, "    5:03.4"},
        {Ms(0, 5, 3, 400), "HHMMSSd", false, "00h05:03.4"},
        {0, "HHMMSSd", true, "          "},
        {0, "HHMMSSd", false, "00h00:00.0"},
        {Ms(0, 1, 5, 432), "HHMMSSdcm", true, "    1:05.432"},
        {Ms(0, 0, 8, 456), "SSSSdcm", true, "   8.456"},
        {Ms(0, 0, 8, 456), "SSSSdcm", false, "0008.456"},
        {Ms(0, 2, 3, 400), "SSSSd", true, " 123.4"},
        {Ms(12, 0, 0, 0), "HHHH", true, "  12"},
        {Ms(0, 30, 0, 0), "HHHH", true, "   0"},
        {Ms(0, 5, 0, 0), "HHMM", true, "    5"},
        {Ms(100, 0, 0, 0), "HHMMSS", false, "00h00:00"},
        {Ms(1, 2, 3, 456), "HHMMSSdcmxxx", false, "01h02:03.456000"},
        {-Ms(1, 2, 3, 456), "+HHMMSSd", false, "-01h02:03.4"},
        {Ms(1, 2, 3, 456), "+HHMMSSd", false, "+01h02:03.4"},
        {-Ms(1, 2, 3, 456), "HHMMSSd", false, "01h02:03.4"},
        {Ms(1, 2, 3, 456), "", false, ""},
        {INT32_MIN, "SSSSSSSdcm", false, "2147483.648"},
        {-Ms(0, 1, 15, 0), "+SSdcm", false, "-15.000"}, // minutes fold only when S leads
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.ms << " " << row.mask << " " << row.blank);
        EXPECT_EQ(FormatTimeMask(row.ms, row.mask, row.blank), row.expected);
    }
}

TEST(KvTime, FormatThroughEveryMaskOfTheTable) {
    // 1 h 2 min 3.456 s written in full, and 8.456 s with blanks, for each precision type.
    struct Row {
        uint8_t type;
        const char *timeOfDay, *duration, *shortTimeOfDay, *shortDuration, *display;
    };
    const Row rows[] = {
        {0, "0001", "03723", "   0", "    8", "   0"},
        {1, "01h02", "03723", "    0", "    8", "    0"},
        {2, "01h02:03", "3723", "       8", "   8", "       8"},
        {3, "01h02:03.4", "3723.4", "       8.4", "   8.4", "       8.4"},
        {4, "01h02:03.45", "3723.45", "       8.45", "   8.45", "       8.4 "},
        {5, "01h02:03.456", "3723.456", "       8.456", "   8.456", "       8.4  "},
        {6, "01h02:03.4560", "3723.4560", "       8.4560", "   8.4560", "       8.4   "},
        {7, "01h02:03.45600", "3723.45600", "       8.45600", "   8.45600", "       8.4    "},
        {8, "01h02:03.456000", "3723.456000", "       8.456000", "   8.456000", "       8.4     "},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(int{row.type});
        EXPECT_EQ(FormatTimeMask(Ms(1, 2, 3, 456), GetTimeMask(row.type, false), false),
                  row.timeOfDay);
        EXPECT_EQ(FormatTimeMask(Ms(1, 2, 3, 456), GetTimeMask(row.type, true), false),
                  row.duration);
        // With 8.456 s the hours and minutes are zero, so masks that stop before the seconds show
        // a single 0. The display mask of type 4 gives "8.4 " where the full mask gives "8.45".
        EXPECT_EQ(FormatTimeMask(8456, GetTimeMask(row.type, false), true), row.shortTimeOfDay);
        EXPECT_EQ(FormatTimeMask(8456, GetTimeMask(row.type, true), true), row.shortDuration);
        EXPECT_EQ(FormatTimeMask(8456, GetTimeDisplayMask(row.type, false), true), row.display);
    }
}

// Text and mask are matched from the right: in "3.4" against "HHhMM:SS.d" the 4 is tenths and the
// 3 is seconds, and the missing hours and minutes count as 0. Blanks and letters in digit places
// also count as 0. Seconds may exceed 59, so " 123.4" gives 2 min 3.4 s. An empty mask gives 0.
TEST(KvTime, ParseTimeMask) {
    struct Row {
        const char* text;
        const char* mask;
        int32_t expected;
    };
    const Row rows[] = {
        {"09h05:03.4", "HHhMM:SS.d", Ms(9, 5, 3, 400)},
        {"090503.4", "HHMMSS.d", Ms(9, 5, 3, 400)},
        {" 9h05:03.4", "HHhMM:SS.d", Ms(9, 5, 3, 400)},
        {"    5:03.4", "HHhMM:SS.d", Ms(0, 5, 3, 400)},
        {"01h02:03.456", "HHhMM:SS.dcm", Ms(1, 2, 3, 456)},
        {"-01h02:03.4", "+HHhMM:SS.d", -Ms(1, 2, 3, 400)},
        {"+01h02:03.4", "+HHhMM:SS.d", Ms(1, 2, 3, 400)},
        {" 123.4", "SSSS.d", Ms(0, 2, 3, 400)},
        {"ab:cd.e", "MM:SS.d", 0},
        {"3.4", "HHhMM:SS.d", Ms(0, 0, 3, 400)},
        {"", "HHhMM:SS.dcm", 0},
        {"12:34", "", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.text << " / " << row.mask);
        EXPECT_EQ(ParseTimeMask(row.text, row.mask), row.expected);
    }
}

TEST(KvTime, SplitAndMakeTruncateTowardZero) {
    int32_t h, m, s, ms;
    SplitTimeMs(Ms(1, 2, 3, 456), h, m, s, ms);
    EXPECT_EQ((std::vector<int32_t>{h, m, s, ms}), (std::vector<int32_t>{1, 2, 3, 456}));
    // Each part of a negative time carries the sign, so the four still add up to the whole.
    SplitTimeMs(-Ms(1, 2, 3, 456), h, m, s, ms);
    EXPECT_EQ((std::vector<int32_t>{h, m, s, ms}), (std::vector<int32_t>{-1, -2, -3, -456}));
    EXPECT_EQ(MakeTimeMs(1, 2, 3, 456), 3723456);
    EXPECT_EQ(MakeTimeUs(1, 2, 3, 456, 789), int64_t{3723456789});
    // Only the seconds are summed in 32 bits: 600 h holds in microseconds, not in milliseconds.
    EXPECT_EQ(MakeTimeUs(600, 0, 0, 5, 7), int64_t{2160000005007});
    // Truncation gives -1 here, where rounding down would give -2.
    EXPECT_EQ(UsToMs(-1500), -1);
    EXPECT_EQ(UsToMs(int64_t{86400000} * 1000), 86400000);
    EXPECT_EQ(MsToUs(-2), -2000);
}

// Types 0, 1 and 2 cut to hours, minutes and seconds, 3 and 4 to tenths and hundredths; from 5 to
// 8 the milliseconds stay whole, and 9 gives 0. Types 0 and 1 return a positive result even for
// the negative time, while type 2 keeps its sign.
TEST(KvTime, Truncation) {
    const int32_t t = -Ms(1, 30, 0, 500);
    const int32_t u = Ms(1, 30, 45, 678);
    struct Row {
        int32_t ms;
        uint8_t type;
        int32_t expected;
    };
    const Row timeRows[] = {
        {t, 0, Ms(1, 0, 0, 0)},
        {t, 1, Ms(1, 30, 0, 0)},
        {t, 2, -Ms(1, 30, 0, 0)},
        {u, 0, Ms(1, 0, 0, 0)},
        {u, 1, Ms(1, 30, 0, 0)},
        {u, 2, Ms(1, 30, 45, 0)},
        {u, 3, Ms(1, 30, 45, 600)},
        {u, 4, Ms(1, 30, 45, 670)},
        {u, 5, u},
        {u, 8, u},
        {u, 9, 0},
    };
    for (const Row& row : timeRows)
        EXPECT_EQ(TruncateTimeMs(row.ms, row.type), row.expected)
            << row.ms << " type " << int{row.type};
    // Here the type counts decimals of a second, unlike above: 1 keeps tenths, so 1234 becomes
    // 1200, and 4 gives 0.
    const Row msRows[] = {{1234, 0, 1000}, {1234, 1, 1200}, {1234, 2, 1230},
                          {1234, 3, 1234}, {1234, 4, 0},    {-1234, 0, -1000}};
    for (const Row& row : msRows)
        EXPECT_EQ(TruncateMs(row.ms, row.type), row.expected)
            << row.ms << " type " << int{row.type};
}

// Digits are cut, not rounded: 83456 with two decimals is "83.45". A time of 0, or a decimal count
// outside 0 to 3, gives empty text.
TEST(KvTime, FormatSecondsCutsDigitsAfterTheLocaleSeparator) {
    EXPECT_EQ(FormatSeconds(83456, 3), "83,456"); // the French default

    TFormatSettings point;
    point.DecimalSeparator = u'.';
    rtl::TScopedFormatSettings scoped(point);
    struct Row {
        int32_t ms;
        int32_t decimals;
        const char* expected;
    };
    const Row rows[] = {
        {83456, 2, "83.45"}, {-83456, 0, "-83"}, {-83456, 1, "-83.4"}, {83456, 3, "83.456"},
        {83456, 4, ""},      {83456, -1, ""},    {0, 2, ""},           {5, 3, "0.005"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(FormatSeconds(row.ms, row.decimals), row.expected)
            << row.ms << "/" << row.decimals;
}

TEST(KvTime, TimeOfDayComesFromTheLocalClock) {
    rtl::TFakeClock clock;
    rtl::TScopedClock scoped(clock);
    const TSystemTime now{.Year = 2010,
                          .Month = 2,
                          .Day = 19,
                          .Hour = 9,
                          .Minute = 5,
                          .Second = 3,
                          .Milliseconds = 400};
    clock.SetLocalTime(now);
    EXPECT_EQ(GetTimeOfDayMs(), Ms(9, 5, 3, 400));
    // 09:05:03.400 plus 14:54:56.600 is exactly 24 hours, so the count must restart at 0 instead
    // of reaching 86400000.
    clock.Advance(Ms(14, 54, 56, 600)); // midnight
    EXPECT_EQ(GetTimeOfDayMs(), 0);
}

} // namespace
