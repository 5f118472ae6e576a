/*
 * Checks which font family a typeface name leads to, and the widths, heights and cached
 * measurements that layout depends on. A TFont carries name, size and style into MeasureText,
 * FontAscent and TextRiseAboveAscent, whose results are whole pixels. Exact widths such as 7 for
 * an Arial A hold for the fonts the names are mapped to.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/graphics/font_engine.h"

namespace {

TEST(FontEngine, MapsTheProgramsTypefacesToLiberationAsTheFontSystemResolvesThem) {
    struct TCase {
        const char16_t* Name;
        const char16_t* Family;
    };
    for (const TCase& c :
         {TCase{u"Arial", u"Liberation Sans"}, TCase{u"MS Sans Serif", u"Liberation Sans"},
          TCase{u"arial", u"Liberation Sans"}, TCase{u"Courier", u"Liberation Mono"},
          TCase{u"Courier New", u"Liberation Mono"},
          TCase{u"Times New Roman", u"Liberation Serif"}}) {
        TFont font;
        font.SetName(c.Name);
        EXPECT_EQ(ResolvedFontFamily(font), c.Family);
    }
    // A name without a mapping comes back unchanged.
    EXPECT_EQ(MapFontFamily(u"Verdana"), u"Verdana");
}

// The widths and rises kept stay within one bound over every typeface (each
// size a board tries is one), and a width or rise measured again after they
// were dropped is the same.
TEST(FontEngine, TheWidthsKeptStayBoundedOverEveryTypeface) {
    TFont font;
    font.SetName(u"Arial");
    font.SetSize(8);
    const int first = MeasureText(font, u"12:34:56").cx;
    const int rise = TextRiseAboveAscent(font, u"Écrins");
    size_t most = 0;
    // The number makes every text new, and there are three times as many as may be kept, so older
    // measurements have to go. The count is read in every round because a peak could otherwise
    // pass unseen.
    for (int n = 0; n < 3 * static_cast<int>(kMaxMeasuredTexts); ++n) {
        font.SetSize(8 + n % 16);
        const std::string number = std::to_string(n);
        const WideString text = u"T" + WideString(number.begin(), number.end());
        MeasureText(font, text);
        TextRiseAboveAscent(font, text);
        most = std::max(most, MeasuredTextCount());
    }
    EXPECT_LE(most, kMaxMeasuredTexts);
    // The loop left another size behind; the first measurements were made at 8.
    font.SetSize(8);
    EXPECT_EQ(MeasureText(font, u"12:34:56").cx, first);
    EXPECT_EQ(TextRiseAboveAscent(font, u"Écrins"), rise);
}

TEST(FontEngine, WidthsAddUpCharacterByCharacter) {
    TFont font;
    font.SetName(u"Arial");
    font.SetHeight(-11);
    EXPECT_EQ(MeasureText(font, u"A").cx, 7);
    EXPECT_EQ(MeasureText(font, u"AB").cx, 14);
    for (const char16_t* name : {u"Arial", u"Courier New"})
        for (int size : {6, 8, 10, 13, 20})
            for (TFontStyles style : {TFontStyles{}, TFontStyles{TFontStyle::fsBold}}) {
                font.SetName(name);
                font.SetSize(size);
                font.SetStyle(style);
                // These texts hold pairs that kerning would tighten, such as AV, and letters that
                // a ligature would join, such as fi. Either would make the whole differ from the
                // sum of its characters.
                for (const WideString& text :
                     {WideString(u"AVAWAY"), WideString(u"Tour de ski 12:34.56"),
                      WideString(u"Ljubljana fi ffl"), WideString(u"ÉÅÖ ĐŁŽ")}) {
                    int32_t sum = 0;
                    for (char16_t c : text)
                        sum += MeasureText(font, WideString(1, c)).cx;
                    EXPECT_EQ(MeasureText(font, text).cx, sum) << size;
                }
            }
}

TEST(FontEngine, HeightsFollowTheSize) {
    TFont font;
    font.SetName(u"Arial");
    font.SetSize(8);
    const TSize small = MeasureText(font, u"");
    EXPECT_EQ(small.cx, 0);
    // Even an empty text has the height of a line.
    EXPECT_EQ(small.cy, 12);
    font.SetSize(20);
    // Size 20 is 2.5 times size 8, so twice the height leaves room for rounding.
    EXPECT_GT(MeasureText(font, u"Wp").cy, 2 * small.cy);
    EXPECT_LT(FontAscent(font), MeasureText(font, u"Wp").cy);
    // A positive height is the whole cell.
    font.SetHeight(30);
    EXPECT_NEAR(MeasureText(font, u"Wp").cy, 30, 1);
}

} // namespace
