/*
 * Checks the conversions between TColor values, plain RGB and text. A plain TColor holds blue in
 * its high byte and red in its low one, so 0xC8D0D4 has red 0xD4. ColorToString and StringToColor
 * must undo each other, while IdentToColor reports a failure by its result where StringToColor
 * throws.
 */
#include <gtest/gtest.h>

#include "platform/graphics/colors.h"
#include "platform/rtl/exceptions.h"

namespace {

TEST(Colors, ResolvesSystemColoursByTheirLowByte) {
    EXPECT_EQ(ColorToRGB(clBtnFace), 0xC8D0D4);
    EXPECT_EQ(ColorToRGB(clWindow), 0xFFFFFF);
    EXPECT_EQ(ColorToRGB(clInfoBk), 0xE1FFFF);
    EXPECT_EQ(ColorToRGB(clWindowText), 0x000000);
    // Another high byte but the same low byte, 15, gives the same colour as clBtnFace.
    EXPECT_EQ(ColorToRGB(static_cast<TColor>(0x8000000F)), 0xC8D0D4); // the older system form
    EXPECT_EQ(ColorToRGB(clSystemColor | 25), 0);                     // an index without colour
    EXPECT_EQ(ColorToRGB(clSystemColor | 200), 0);
    EXPECT_EQ(ColorToRGB(0x123456), 0x123456);
    EXPECT_EQ(ColorToRGB(clNone), clNone);
}

struct TColorTextCase {
    TColor Color;
    const char* Text;
};

TEST(Colors, WritesNamesOrEightHexDigitsAndReadsThemBack) {
    // clLtGray and clDkGray share their values with clSilver and clGray, and the latter names are
    // written. Index 25 has no name, so it comes out as hex.
    const TColorTextCase cases[] = {
        {clWhite, "clWhite"},
        {clBlack, "clBlack"},
        {clRed, "clRed"},
        {clLtGray, "clSilver"},
        {clDkGray, "clGray"},
        {clBtnFace, "clBtnFace"},
        {clInfoBk, "clInfoBk"},
        {clNone, "clNone"},
        {clDefault, "clDefault"},
        {0x123456, "$00123456"},
        {0x00ABCDEF, "$00ABCDEF"},
        {clSystemColor | 25, "$FF000019"},
        {cl3DDkShadow, "cl3DDkShadow"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ColorToString(c.Color), c.Text);
        EXPECT_EQ(StringToColor(c.Text), c.Color) << c.Text;
    }
}

TEST(Colors, ReadsNumbersAndNamesInAnyCase) {
    const TColorTextCase cases[] = {
        {clWhite, "CLWHITE"},
        {clBtnFace, "clbtnface"},
        {255, "255"},
        {-16, "-16"},
        {255, " +255"},
        {0x00FF8000, "$ff8000"},
        {0x00FF8000, "0xFF8000"},
        {-1, "$FFFFFFFF"},
        {-16, "-$10"},
        {INT32_MIN, "-2147483648"},
    };
    // Eight hex digits are taken as a 32-bit pattern, so $FFFFFFFF reads as -1.
    for (const auto& c : cases)
        EXPECT_EQ(StringToColor(c.Text), c.Color) << c.Text;
}

TEST(Colors, RefusesOtherTexts) {
    // A trailing blank is refused although a leading one is accepted, and 2147483648 is one more
    // than the largest TColor.
    for (const char* text :
         {"", " ", "clWhit", "clLtGray", "12a", "$", "$1FFFFFFFF", "2147483648", "255 ", "-"}) {
        EXPECT_THROW(StringToColor(text), EConvertError) << '"' << text << '"';
        // The 7 must survive, as a failed call leaves its output alone.
        TColor color = 7;
        EXPECT_FALSE(IdentToColor(text, color));
        EXPECT_EQ(color, 7);
    }
    try {
        StringToColor("bleu");
        ADD_FAILURE() << "no exception";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), u"'bleu' n'est pas une valeur entière correcte");
    }
}

} // namespace
