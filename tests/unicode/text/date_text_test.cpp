/*
 * Turns day counts into year, month and day and back, with day 0 on 30 December 1899, and checks
 * both ends of the accepted range, years 1 to 9999.
 */
#include "unicode/text/date_text.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>

namespace {

TEST(DateText, DecodeDateTakesTheWholeDaysOfADate) {
    struct Row {
        TDateTime date;
        std::array<int, 3> ymd;
    };
    // The fraction is cut towards zero, also below zero: -1.5 becomes day -1, 29 December, where
    // rounding down would give the 28th.
    const Row rows[] = {
        {0, {1899, 12, 30}},      {40228.75, {2010, 2, 19}},      {-1.5, {1899, 12, 29}},
        {36585, {2000, 2, 29}},   {-693593, {1, 1, 1}},           {2958465.99, {9999, 12, 31}},
        {-657070, {100, 12, 31}}, {146097 - 693593, {401, 1, 1}},
    };
    for (const Row& row : rows) {
        std::array<int, 3> ymd{};
        EXPECT_TRUE(TryDecodeDate(row.date, ymd[0], ymd[1], ymd[2])) << row.date;
        EXPECT_EQ(ymd, row.ymd) << row.date;
        TDateTime encoded = 0;
        ASSERT_TRUE(TryEncodeDate(ymd[0], ymd[1], ymd[2], encoded));
        EXPECT_EQ(encoded, static_cast<int>(row.date)) << row.date;
    }
}

TEST(DateText, DecodeDateRefusesDatesOutsideYears1To9999) {
    const TDateTime outside[] = {-693594, 2958466, 1e300, -1e300,
                                 std::numeric_limits<double>::quiet_NaN()};
    for (const TDateTime date : outside) {
        // Starts from ones so that the zeros checked below can only come from the refused call.
        std::array<int, 3> ymd{1, 1, 1};
        EXPECT_FALSE(TryDecodeDate(date, ymd[0], ymd[1], ymd[2])) << date;
        EXPECT_EQ(ymd, (std::array<int, 3>{0, 0, 0})) << date;
    }
}

} // namespace
