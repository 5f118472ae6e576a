/*
 * Writes doubles as text in several formats and reads text back as doubles, under two sets of
 * format settings. Default-constructed settings give the French forms, with a decimal comma,
 * no-break spaces between thousands and the euro sign last; English() supplies the other set. The
 * tables drive both directions, and separate tests cover NaN, infinities and the exception for
 * unreadable text.
 */
#include "unicode/text/float_text.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/utf.h"

namespace {

TFormatSettings English() {
    TFormatSettings s;
    s.DecimalSeparator = u'.';
    s.ThousandSeparator = u',';
    s.CurrencyString = u"$";
    // 0 puts the symbol right before the amount, as in $1,234.50, and the 1 below puts the minus
    // before the symbol, as in -$2.00.
    s.CurrencyFormat = 0;
    s.NegCurrFormat = 1;
    return s;
}

// Precision counts significant digits: 4 turns 1234.5 into 1.235E+003. Digits depends on the
// format: decimals for fixed, number and currency, but the width of the exponent for ffExponent,
// where 3 gives E+003 and 2 gives E-03.
struct TFloatCase {
    const char* Name;
    double Value;
    TFloatFormat Format;
    int Precision;
    int Digits;
    WideString French;
    WideString English;
};

// Halves round away from zero: 0.125 is exact in binary and gives 0.13, while 2.675 is stored
// slightly below the half and gives 2.67. A negative value that rounds to zero loses its sign, as
// -0.001 does.
const TFloatCase kFloatCases[] = {
    {"general_fraction", 1.5, ffGeneral, 15, 0, u"1,5", u"1.5"},
    {"general_integer", 100, ffGeneral, 15, 0, u"100", u"100"},
    {"general_zero", 0, ffGeneral, 15, 0, u"0", u"0"},
    {"general_negative", -0.25, ffGeneral, 15, 0, u"-0,25", u"-0.25"},
    {"general_small_is_fixed", 0.00001, ffGeneral, 15, 0, u"0,00001", u"0.00001"},
    {"general_smaller_is_scientific", 0.0000015, ffGeneral, 15, 0, u"1,5E-6", u"1.5E-6"},
    {"general_large_is_scientific", 1e20, ffGeneral, 15, 0, u"1E20", u"1E20"},
    {"general_rounds_to_precision", 2.0 / 3, ffGeneral, 15, 0, u"0,666666666666667",
     u"0.666666666666667"},
    {"general_point_one", 0.1, ffGeneral, 15, 0, u"0,1", u"0.1"},
    {"exponent", 1234.5, ffExponent, 4, 3, u"1,235E+003", u"1.235E+003"},
    {"exponent_negative_power", -0.00125, ffExponent, 3, 2, u"-1,25E-03", u"-1.25E-03"},
    {"exponent_zero", 0, ffExponent, 3, 3, u"0,00E+000", u"0.00E+000"},
    {"fixed", 3.14159, ffFixed, 18, 2, u"3,14", u"3.14"},
    {"fixed_half_up", 0.125, ffFixed, 18, 2, u"0,13", u"0.13"},
    {"fixed_below_half", 2.675, ffFixed, 18, 2, u"2,67", u"2.67"},
    {"fixed_carry", 9.999, ffFixed, 18, 2, u"10,00", u"10.00"},
    {"fixed_no_decimals", 2.5, ffFixed, 18, 0, u"3", u"3"},
    {"fixed_rounds_to_zero", -0.001, ffFixed, 18, 2, u"0,00", u"0.00"},
    {"fixed_tiny_rounds_up", 0.006, ffFixed, 18, 2, u"0,01", u"0.01"},
    {"number", 1234567.891, ffNumber, 18, 2, u"1\u00A0234\u00A0567,89", u"1,234,567.89"},
    {"number_negative", -999.5, ffNumber, 18, 0, u"-1\u00A0000", u"-1,000"},
    {"currency", 1234.5, ffCurrency, 18, 2, u"1\u00A0234,50 €", u"$1,234.50"},
    {"currency_negative", -2, ffCurrency, 18, 2, u"-2,00 €", u"-$2.00"},
};

TEST(FloatTextTest, FloatToTextInBothLocales) {
    for (const auto& c : kFloatCases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(FloatToText(c.Value, c.Format, c.Precision, c.Digits, TFormatSettings()),
                  c.French);
        EXPECT_EQ(FloatToText(c.Value, c.Format, c.Precision, c.Digits, English()), c.English);
    }
}

TEST(FloatTextTest, SpecialValues) {
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(FloatToStr(std::nan("")), u"NAN");
    EXPECT_EQ(FloatToStr(inf), u"INF");
    EXPECT_EQ(FloatToText(-inf, ffFixed, 18, 2, TFormatSettings()), u"-INF");
}

struct TReadCase {
    WideString Text;
    bool Valid;
    double Value;
};

// Spaces are accepted around the number but not inside it. Digits may be missing on one side of
// the separator, not on both. 1e999 is refused because it does not fit a double.
const TReadCase kReadCases[] = {
    {u"1,5", true, 1.5},   {u"  -2,25 ", true, -2.25}, {u"+3", true, 3},     {u"1,5E3", true, 1500},
    {u"2e-2", true, 0.02}, {u",5", true, 0.5},         {u"7,", true, 7},     {u"1.5", false, 0},
    {u"", false, 0},       {u",", false, 0},           {u"1e", false, 0},    {u"1e+-2", false, 0},
    {u"+-1", false, 0},    {u"1 000", false, 0},       {u"1e999", false, 0}, {u"abc", false, 0},
};

TEST(FloatTextTest, ReadsWithTheDecimalSeparator) {
    for (const auto& c : kReadCases) {
        SCOPED_TRACE(rtl::Utf16ToUtf8(c.Text));
        double value = -1;
        EXPECT_EQ(TryStrToFloat(c.Text, value), c.Valid);
        if (c.Valid) {
            EXPECT_DOUBLE_EQ(value, c.Value);
        }
    }
    double value = 0;
    EXPECT_TRUE(TryStrToFloat(u"1.5", value, English()));
    EXPECT_DOUBLE_EQ(value, 1.5);
}

TEST(FloatTextTest, StrToFloatFailsWithTheText) {
    try {
        StrToFloat(u"x1");
        // Reached when nothing was thrown. FAIL records the failure and returns from the test.
        FAIL() << "no failure";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), u"'x1' n'est pas une valeur en virgule flottante correcte");
    }
}

} // namespace
