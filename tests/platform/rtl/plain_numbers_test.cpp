/*
 * Checks the helpers that turn numbers into text and back against tables of expected results. Each
 * table runs twice through UnderBothLocales, so a helper that took its decimal mark from the
 * current locale would pass the first run and fail the second.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>

#include "platform/rtl/plain_numbers.h"
#include "support/comma_locale.h"

namespace {

// Every case runs under the C locale and under one that writes a comma: the
// texts are the same.
template <typename Check> void UnderBothLocales(Check check) {
    check();
    testsupport::CommaLocale comma;
    // The skip comes after the first run, so a machine without such a locale still checks every
    // row once.
    if (!comma.Active()) GTEST_SKIP() << testsupport::CommaLocale::kMissing;
    check();
}

TEST(PlainNumbers, FixedTextWritesAPoint) {
    UnderBothLocales([] {
        // 0.125 is an exact tie and goes to the even digit, 0.12, as 1234.5 goes to 1234; a
        // negative number of decimals counts as none.
        const struct {
            double Value;
            int Decimals;
            const char* Text;
        } rows[] = {
            {12.5, 2, "12.50"}, {-0.05, 1, "-0.1"},   {0.125, 2, "0.12"},
            {7, 0, "7"},        {1234.5, -3, "1234"}, {2147483647 / 1e9, 9, "2.147483647"},
            {0, 3, "0.000"},
        };
        for (const auto& row : rows)
            EXPECT_EQ(rtl::FixedText(row.Value, row.Decimals), row.Text) << row.Value;
        // DBL_MAX has 309 digits before the point, then come the point and 99 decimals.
        EXPECT_EQ(rtl::FixedText(DBL_MAX, 99).size(), 309u + 1 + 99); // fits, whole
    });
}

TEST(PlainNumbers, IntToWideWritesEveryInteger) {
    UnderBothLocales([] {
        EXPECT_EQ(rtl::IntToWide(0), u"0");
        EXPECT_EQ(rtl::IntToWide(-42), u"-42");
        EXPECT_EQ(rtl::IntToWide(1234567), u"1234567"); // no grouping
        // Negating INT64_MIN to write its digits would overflow, as int64_t has no positive
        // counterpart.
        EXPECT_EQ(rtl::IntToWide(INT64_MIN), u"-9223372036854775808");
        EXPECT_EQ(rtl::IntToWide(INT64_MAX), u"9223372036854775807");
    });
}

TEST(PlainNumbers, GeneralTextWritesAsPercentG) {
    UnderBothLocales([] {
        // Zero significant digits count as one, so 1.5 gives "2".
        const struct {
            double Value;
            int Significant;
            const char* Text;
        } rows[] = {
            {0.25, 6, "0.25"},        {1e20, 6, "1e+20"},
            {12.3456, 3, "12.3"},     {1.5, 0, "2"},
            {0.1 + 0.2, 15, "0.3"},   {-2.5e-7, 6, "-2.5e-07"},
            {1234.567, 6, "1234.57"},
        };
        for (const auto& row : rows)
            EXPECT_EQ(rtl::GeneralText(row.Value, row.Significant), row.Text) << row.Value;
    });
}

TEST(PlainNumbers, ParseRealReadsAPointAndNothingElse) {
    UnderBothLocales([] {
        // An empty optional marks a refused text. A leading plus is accepted, but not a second
        // sign after it, and 1e999 is refused for overflow instead of becoming infinity.
        const struct {
            const char* Text;
            std::optional<double> Value;
        } rows[] = {
            {"13.4", 13.4}, {"-0.25", -0.25}, {"+7", 7},  {".5", 0.5}, {"5.", 5},     {"1e3", 1000},
            {"13,4", {}},   {"", {}},         {" 1", {}}, {"1 ", {}},  {"inf", {}},   {"-nan", {}},
            {"0x10", {}},   {"1e999", {}},    {"+", {}},  {"+-1", {}}, {"1.2.3", {}}, {"-", {}},
        };
        for (const auto& row : rows)
            EXPECT_EQ(rtl::ParseReal(row.Text), row.Value) << row.Text;
    });
}

} // namespace
