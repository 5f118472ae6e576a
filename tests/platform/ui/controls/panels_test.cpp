/*
 * Checks panels, bevels and progress bars mostly by the pixels they paint. A pixel test puts a
 * control on a white form, shows it, grabs an image and compares chosen points with the resolved
 * button colours, or counts the points that look filled. The fixture gives each test a fresh form,
 * so no control or colour carries over. After a property changes, the test grabs again before it
 * looks. The stepping test reads positions alone and needs neither parent nor grab.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "platform/graphics/surface.h"
#include "platform/ui/controls/bevels.h"
#include "platform/ui/controls/panel.h"
#include "platform/ui/controls/progress_bar.h"
#include "platform/ui/form.h"
#include "platform/ui/grab.h"

namespace {

TColor At(TBitmap& image, int x, int y) { return PixelToColor(image.Surface().Pixel(x, y)); }

struct PanelsTest : ::testing::Test {
    PanelsTest() {
        form.SetBounds(0, 0, 300, 200);
        form.SetColor(clWhite);
    }
    // The form is passed as owner and set as parent; no test deletes the control it gets back.
    template <typename T> T& Add(int left, int top, int width, int height) {
        auto* control = new T(&form);
        control->SetBounds(left, top, width, height);
        control->SetParent(&form);
        return *control;
    }
    TForm form{nullptr};
};

// The pixels of a grab's row that the bar's fill colours (blue above red).
int FilledPixels(TBitmap& image, int y) {
    int filled = 0;
    for (int x = 0; x < image.Width(); ++x) {
        const TColor c = At(image, x, y);
        // Red sits in the low byte and blue in the third. A grey has equal channels, so it never
        // passes the margin of 40.
        const int red = c & 0xFF, blue = (c >> 16) & 0xFF;
        if (blue > red + 40) ++filled;
    }
    return filled;
}

// The button colours are system codes; they are resolved to RGB here because a grabbed pixel holds
// plain RGB and would not equal the code.
const TColor Highlight = ColorToRGB(clBtnHighlight);
const TColor Shadow = ColorToRGB(clBtnShadow);
const TColor Face = ColorToRGB(clBtnFace);

// The point is in the grabbed image's coordinates: the panel's own in the panel test, the form's
// in the bevel test.
struct Sample {
    int X, Y;
    TColor Expected;
};

// A raised outer bevel 2 wide, a border of 1 in the face colour, a lowered
// inner bevel: highlight then shadow at the top left, the reverse at the
// bottom right, the face inside.
TEST_F(PanelsTest, PanelBevelsDrawHighlightAndShadowOnTheirSides) {
    auto& panel = Add<TPanel>(10, 10, 60, 40);
    panel.SetBevelWidth(2);
    panel.SetBorderWidth(1);
    panel.SetBevelInner(TBevelCut::bvLowered);
    form.Show();
    auto image = ui::GrabImage(panel);
    // From the left, x 0-1 is the outer bevel, 2 the border, 3-4 the inner bevel, and the face
    // starts at 5. From the right of the 60 pixels, 58-59 is outer, 57 border, 55-56 inner.
    const Sample samples[] = {
        {0, 0, Highlight},   {1, 20, Highlight}, {30, 1, Highlight},  {59, 39, Shadow},
        {58, 20, Shadow},    {30, 38, Shadow},   {2, 20, Face},       {3, 20, Shadow},
        {4, 4, Shadow},      {30, 4, Shadow},    {56, 20, Highlight}, {30, 35, Highlight},
        {55, 34, Highlight}, {6, 6, Face},       {30, 30, Face},
    };
    for (const auto& s : samples)
        EXPECT_EQ(At(*image, s.X, s.Y), s.Expected) << s.X << "," << s.Y;
    // Without the inner bevel the face follows the border directly, so x = 3, shadow before, now
    // shows the face.
    panel.SetBevelOuter(TBevelCut::bvLowered);
    panel.SetBevelInner(TBevelCut::bvNone);
    image = ui::GrabImage(panel);
    EXPECT_EQ(At(*image, 0, 0), Shadow);
    EXPECT_EQ(At(*image, 59, 39), Highlight);
    EXPECT_EQ(At(*image, 3, 20), Face);
}

TEST_F(PanelsTest, PanelCaptionIsOneLineCentredAndAligned) {
    auto& panel = Add<TPanel>(0, 0, 200, 60);
    panel.SetCaption(u"Départ 1 – Ωmega");
    form.Show();
    for (TAlignment alignment :
         {TAlignment::taLeftJustify, TAlignment::taCenter, TAlignment::taRightJustify}) {
        panel.SetAlignment(alignment);
        auto image = ui::GrabImage(panel);
        // Starts as an inverted box, so the first text pixel sets all four sides; right stays -1
        // if no caption was drawn.
        int left = 200, right = -1, top = 60, bottom = -1;
        // The outer 2 pixels are skipped so that the panel's bevel is not taken for text.
        for (int y = 2; y < 58; ++y)
            for (int x = 2; x < 198; ++x)
                if (At(*image, x, y) != Face) {
                    left = std::min(left, x), right = std::max(right, x);
                    top = std::min(top, y), bottom = std::max(bottom, y);
                }
        ASSERT_GE(right, 0);
        EXPECT_NEAR((top + bottom) / 2, 30, 4);
        if (alignment == TAlignment::taLeftJustify) {
            EXPECT_LE(left, 4);
        } else if (alignment == TAlignment::taRightJustify) {
            EXPECT_GE(right, 195);
        } else {
            // The sum is twice the text's middle: 200 within 4 puts that middle within 2 pixels of
            // x = 100.
            EXPECT_NEAR(left + right, 200, 4);
        }
    }
}

TEST_F(PanelsTest, BevelShapesAndStyles) {
    auto& bevel = Add<TBevel>(10, 10, 30, 20);
    form.Show();
    // The bevel covers x 10-39 and y 10-29 of the form, so a box is probed at (10, 10) and (39,
    // 29), and a bottom line on rows 28 and 29.
    const struct {
        TBevelShape Shape;
        TBevelStyle Style;
        Sample First, Second;
    } cases[] = {
        {TBevelShape::bsBox, TBevelStyle::bsLowered, {10, 10, Shadow}, {39, 29, Highlight}},
        {TBevelShape::bsBox, TBevelStyle::bsRaised, {10, 10, Highlight}, {39, 29, Shadow}},
        {TBevelShape::bsTopLine, TBevelStyle::bsLowered, {20, 10, Shadow}, {20, 11, Highlight}},
        {TBevelShape::bsBottomLine, TBevelStyle::bsRaised, {20, 28, Highlight}, {20, 29, Shadow}},
        {TBevelShape::bsLeftLine, TBevelStyle::bsLowered, {10, 20, Shadow}, {11, 20, Highlight}},
        {TBevelShape::bsRightLine, TBevelStyle::bsLowered, {38, 20, Shadow}, {39, 20, Highlight}},
        {TBevelShape::bsFrame, TBevelStyle::bsLowered, {10, 10, Shadow}, {11, 11, Highlight}},
        {TBevelShape::bsSpacer, TBevelStyle::bsLowered, {10, 10, clWhite}, {39, 29, clWhite}},
    };
    for (const auto& c : cases) {
        bevel.SetShape(c.Shape);
        bevel.SetStyle(c.Style);
        // The form is grabbed, not the bevel, so that a spacer can be seen to leave the white
        // background untouched.
        auto image = ui::GrabImage(form);
        for (const Sample& s : {c.First, c.Second})
            EXPECT_EQ(At(*image, s.X, s.Y), s.Expected) << int(c.Shape) << " " << s.X << "," << s.Y;
    }
}

TEST_F(PanelsTest, ProgressBarFillsItsShareOfTheRange) {
    auto& bar = Add<TProgressBar>(10, 10, 200, 20);
    form.Show();
    // Filled is the share times 200: 150 in 100..200 gives 50 / 100 * 200 = 100. An empty or
    // reversed range fills nothing, though the reversed one keeps position 3. The last range spans
    // more than an int holds, so its share needs wider arithmetic.
    const struct {
        int Min, Max, Position;
        int Filled; // of the 200 pixels, within 3
        int Kept;
    } cases[] = {
        {0, 250, 125, 100, 125},           {0, 250, 300, 200, 250}, {0, 250, -4, 0, 0},
        {100, 200, 150, 100, 150},         {0, 0, 50, 0, 0},        {5, 0, 3, 0, 3},
        {INT32_MIN, INT32_MAX, 0, 100, 0},
    };
    // One bar serves all the rows, so each row sets the range before the position, which is held
    // to that range.
    for (const auto& c : cases) {
        bar.SetMin(c.Min);
        bar.SetMax(c.Max);
        bar.SetPosition(c.Position);
        EXPECT_EQ(bar.Position(), c.Kept) << c.Max;
        auto image = ui::GrabImage(bar);
        EXPECT_NEAR(FilledPixels(*image, 10), c.Filled, 3) << c.Min << ".." << c.Max;
    }
}

TEST_F(PanelsTest, ProgressBarStepsAndStartsAgainPastTheEnd) {
    TProgressBar bar(nullptr);
    bar.SetMax(25);
    // From 20 a step of 10 would reach 30, past 25: the bar restarts at 0, neither stopping at 25
    // nor carrying over the 5.
    const int expected[] = {10, 20, 0, 10};
    for (int position : expected) {
        bar.StepIt();
        EXPECT_EQ(bar.Position(), position);
    }
    // 10 - 50 is below the range; a step back stops at 0 and does not wrap to the end.
    bar.StepBy(-50);
    EXPECT_EQ(bar.Position(), 0);
}

} // namespace
