/*
 * Checks how TFont converts between size and height, and when it reports a change through
 * OnChange.
 */
#include <gtest/gtest.h>

#include "platform/graphics/font.h"

namespace {

TEST(Font, SizeAndHeightConvertAtNinetySixPixelsPerInch) {
    struct TCase {
        int Size;
        int Height;
    };
    // The height is minus size * 96 / 72, rounded: 8 gives 10.67, so -11, and 11 * 72 / 96 is
    // 8.25, so 8 again.
    for (const TCase c : {TCase{8, -11}, TCase{10, -13}, TCase{12, -16}, TCase{20, -27}}) {
        TFont font;
        font.SetSize(c.Size);
        EXPECT_EQ(font.Height(), c.Height) << c.Size;
        EXPECT_EQ(font.Size(), c.Size) << c.Size;
    }
    // Halves round away from zero, and a zero divisor gives -1.
    EXPECT_EQ(MulDiv(3, 1, 2), 2);
    EXPECT_EQ(MulDiv(-3, 1, 2), -2);
    EXPECT_EQ(MulDiv(5, 7, 0), -1);
}

TEST(Font, FiresOnChangeOnlyWhenAValueChanges) {
    TFont font;
    int changes = 0;
    font.OnChange = [&](TObject* sender) {
        EXPECT_EQ(sender, &font);
        ++changes;
    };
    font.SetName(u"Arial");
    font.SetName(u"Arial");
    font.SetName(u"");
    font.SetColor(clRed);
    font.SetStyle({TFontStyle::fsBold, TFontStyle::fsUnderline});
    font.SetStyle({TFontStyle::fsUnderline, TFontStyle::fsBold});
    // The repeated name, the empty name and the reordered style do not count.
    EXPECT_EQ(changes, 3);

    TFont copy;
    copy.Assign(&font);
    EXPECT_EQ(copy.Name(), u"Arial");
    EXPECT_EQ(copy.Color(), clRed);
    EXPECT_TRUE(copy.Style().Contains(TFontStyle::fsBold));
    EXPECT_FALSE(copy.Style().Contains(TFontStyle::fsItalic));
    font.Assign(&copy);
    EXPECT_EQ(changes, 3);
}

} // namespace
