/*
 * Checks the conversions between numbers and text: rounding, fixed-point output, decimal parsing
 * and the tidying of integer text. Output follows the decimal separator of the format settings,
 * which the tests swap through scoped objects, while parsing accepts both point and comma.
 */
#include <gtest/gtest.h>

#include "foundation/number_text.h"
#include "platform/rtl/format_settings.h"
#include "support/comma_locale.h"

namespace {

TFormatSettings WithDecimalSeparator(char16_t separator) {
    TFormatSettings settings;
    settings.DecimalSeparator = separator;
    return settings;
}

// Halves go towards positive infinity, so 2.5 gives 3 but -2.5 gives -2. Values beyond the 32-bit
// range stop at its ends.
TEST(NumberText, RoundToIntTakesHalvesUp) {
    const std::pair<double, int32_t> rows[] = {
        {2.5, 3},    {-2.5, -2},    {-2.6, -3}, {0.5, 1},          {-0.5, 0},
        {1.4999, 1}, {-1.5001, -2}, {0.0, 0},   {1e12, INT32_MAX}, {-1e12, INT32_MIN},
    };
    for (const auto& [value, expected] : rows)
        EXPECT_EQ(RoundToInt(value), expected) << value;
}

TEST(NumberText, FormatFixedUsesTheLocaleSeparator) {
    struct Row {
        int32_t value, precision;
        const char *point, *comma;
    };
    const Row rows[] = {
        {1234, 2, "12.34", "12,34"}, {-5, 1, "-0.5", "-0,5"},        {7, 0, "7", "7"},
        {5, 3, "0.005", "0,005"},    {-1234, 2, "-12.34", "-12,34"},
    };
    const auto check = [&rows] {
        for (const Row& row : rows) {
            {
                rtl::TScopedFormatSettings point(WithDecimalSeparator(u'.'));
                EXPECT_EQ(FormatFixed(row.value, row.precision), row.point);
            }
            rtl::TScopedFormatSettings comma(WithDecimalSeparator(u','));
            EXPECT_EQ(FormatFixed(row.value, row.precision), row.comma);
        }
    };
    check();
    // The separator is the settings' alone, whatever the C library's locale.
    testsupport::CommaLocale comma;
    // Skipping loses only the second run; the first check has already been made.
    if (!comma.Active()) GTEST_SKIP() << testsupport::CommaLocale::kMissing;
    check();
}

// The whole part and the decimals are read separately, and a part that is not a number counts as
// 0: "1.5x" gives 1 and "x.5" gives 0.5. A point splits before a comma does, so "1,5.5" has the
// unreadable whole part "1,5" and gives 0.5.
TEST(NumberText, ParseDecimal) {
    const std::pair<const char*, double> rows[] = {
        {"12,25", 12.25}, {"0.05", 0.05},  {"7", 7},       {"abc", 0},        {"", 0},
        {"1.5x", 1},      {"3,5", 3.5},    {".5", 0.5},    {"10.050", 10.05}, {"-1.5", -1.5},
        {"-0.25", -0.25}, {" -0.5", -0.5}, {"1.2.3", 1.2}, {"1,5.5", 0.5},    {"+2.5", 2.5},
        {"x.5", 0.5},     {"12.5 ", 12.5}, {"7 ", 0},
    };
    for (const auto& [text, expected] : rows)
        EXPECT_DOUBLE_EQ(ParseDecimal(text), expected) << text;

    // Amounts scaled to fixed point land on the whole number.
    EXPECT_EQ(ParseDecimal("2.04") * 100, 204.0);
    EXPECT_EQ(RoundToInt(ParseDecimal("2.04") * 100), 204);
    // The cast drops the fraction, so a product even slightly below 31952 would give 31951.
    EXPECT_EQ(static_cast<int32_t>(ParseDecimal("31.952") * 1000), 31952);
    EXPECT_EQ(ParseDecimal("1." + AnsiString(400, ' ') + "5"), 1.0); // no overflow into NaN
}

// Text that is not an integer, or whose value is 0, comes back unchanged, which is why "00" and
// "-0" stay.
TEST(NumberText, NormalizeIntText) {
    const std::pair<const char*, const char*> rows[] = {
        {"007", "7"}, {" 12", "12"}, {"+5", "5"},        {"-007", "-7"}, {"0", "0"},
        {"00", "00"}, {"-0", "-0"},  {"12abc", "12abc"}, {"", ""},       {"12 ", "12 "},
    };
    for (const auto& [text, expected] : rows)
        EXPECT_EQ(NormalizeIntText(text), expected) << text;
}

} // namespace
