/*
 * Checks how wide text is measured and drawn on a canvas, and how the canvas's text flags,
 * orientation and brush change the place and options of the drawing. The flags, orientation and
 * brush are set on the canvas first, and the drawing calls take them from there. Exact positions
 * are read from the log of a recording canvas with fixed character sizes, while real glyph widths
 * need a painter canvas on a surface. The last test goes through a form's paint boxes and compares
 * the pixels of two drawings.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/graphics/painter_canvas.h"
#include "platform/graphics/recording_canvas.h"
#include "platform/ui/application.h"
#include "platform/ui/controls/graphic_controls.h"
#include "platform/ui/grab.h"
#include "unicode/controls/uc_canvas_text.h"
#include "unicode/controls/uc_controls.h"

namespace {

// The program's application comes first, as in lumeno: a font used before it
// would make a Qt application that cannot show the forms of later tests.
class WideCanvasText : public ::testing::Test {
protected:
    // Runs before each test of the fixture, so Initialize has to bear being called several times
    // in one process.
    void SetUp() override { Application->Initialize(); }
};

// Six pixels a unit, 13 high: "Ab" is 12 wide, so a right-to-left canvas
// moves it from 10 to 10 + 12 + 1.
TEST_F(WideCanvasText, FlagsAndOrientationPlaceAndMarkTheText) {
    // TextOut moves the text whenever the canvas is right-to-left; TextRect does so only if
    // ETO_RTLREADING is set too. Empty text still moves by the extra pixel, 10 + 0 + 1 = 11. In a
    // rectangle any flag brings in clipping, and opaque filling as well unless the brush is clear:
    // reading order 80 becomes 86 with a white brush, and the bits 4010 become 4014 with a clear
    // one. With no flags no options are logged.
    const struct {
        const char* Name;
        int Flags;
        bool RightToLeft;
        bool ClearBrush;
        bool InRect;
        const char16_t* Text;
        const char* Logged;
        int32_t PenX; // after TextOut
    } cases[] = {
        {"plain", 0, false, false, false, u"Ab", "TextOut 10,5 \"Ab\" {} brush=clWhite", 22},
        {"right-to-left canvas", 0, true, false, false, u"Ab",
         "TextOut 23,5 \"Ab\" {} brush=clWhite", 35},
        {"right-to-left reading", ETO_RTLREADING, false, false, false, u"Ab",
         "TextOut 10,5 \"Ab\" {} brush=clWhite options=80", 22},
        {"both", ETO_RTLREADING, true, true, false, u"Ab",
         "TextOut 23,5 \"Ab\" {} brush=clear options=80", 35},
        {"empty text on a right-to-left canvas", 0, true, false, false, u"",
         "TextOut 11,5 \"\" {} brush=clWhite", 11},
        {"options that need a rectangle", ETO_OPAQUE | ETO_CLIPPED, false, false, false, u"Ab",
         "TextOut 10,5 \"Ab\" {} brush=clWhite options=6", 22},
        {"rectangle", 0, false, false, true, u"Ab",
         "TextRect (0,0,50,20) 10,5 \"Ab\" {} brush=clWhite", 0},
        {"rectangle, clear brush", 0, false, true, true, u"Ab",
         "TextRect (0,0,50,20) 10,5 \"Ab\" {} brush=clear", 0},
        {"rectangle, right-to-left canvas only", 0, true, false, true, u"Ab",
         "TextRect (0,0,50,20) 10,5 \"Ab\" {} brush=clWhite", 0},
        {"rectangle, right-to-left reading only", ETO_RTLREADING, false, false, true, u"Ab",
         "TextRect (0,0,50,20) 10,5 \"Ab\" {} brush=clWhite options=86", 0},
        {"rectangle, both", ETO_RTLREADING, true, false, true, u"Ab",
         "TextRect (0,0,50,20) 23,5 \"Ab\" {} brush=clWhite options=86", 0},
        {"rectangle, unknown bits", 0x10 | 0x4000, false, true, true, u"Ab",
         "TextRect (0,0,50,20) 10,5 \"Ab\" {} brush=clear options=4014", 0},
    };
    for (const auto& c : cases) {
        TRecordingCanvas canvas(FixedTextMetric(6, 13));
        canvas.Font().SetName(u"Arial");
        canvas.Font().SetColor(clBlack);
        canvas.TextFlags = c.Flags;
        if (c.RightToLeft) canvas.CanvasOrientation = TCanvasOrientation::coRightToLeft;
        if (c.ClearBrush) canvas.Brush().SetStyle(TBrushStyle::bsClear);
        // A start that no drawing case ends at: TextOut must leave the pen behind the text, at 23
        // + 12 = 35 for a moved one, and TextRect must leave it here.
        canvas.MoveTo(1, 2);
        if (c.InRect)
            WideCanvasTextRect(canvas, Rect(0, 0, 50, 20), 10, 5, c.Text);
        else
            WideCanvasTextOut(canvas, 10, 5, c.Text);
        AnsiString logged = c.Logged;
        // Every expected line has the mark {} where the font stands, since the font is the same in
        // all cases.
        logged.replace(logged.find("{}"), 2, "font=Arial,8,clBlack");
        // The whole log is compared, so a second drawing call would fail the case as well as a
        // wrong one.
        EXPECT_EQ(canvas.Lines(), std::vector<AnsiString>{logged}) << c.Name;
        EXPECT_EQ(canvas.PenPos(), c.InRect ? Point(1, 2) : Point(c.PenX, 5)) << c.Name;
    }
}

TEST_F(WideCanvasText, MeasuresEveryUnitWithTheRealGlyphs) {
    TSurface surface(8, 8);
    TPainterCanvas canvas(&surface);
    canvas.Font().SetName(u"Arial");
    EXPECT_EQ(WideCanvasTextWidth(canvas, u""), 0);
    const int32_t zhe = WideCanvasTextWidth(canvas, u"Ж");
    EXPECT_GT(zhe, WideCanvasTextWidth(canvas, u"?")) << "not the placeholder of an 8-bit text";
    // Widths add up exactly, with no kerning between units; the sums further down rely on the same
    // rule.
    EXPECT_EQ(WideCanvasTextWidth(canvas, u"ЖЖЖ"), 3 * zhe);
    EXPECT_EQ(WideCanvasTextHeight(canvas, u"Ж"), WideCanvasTextHeight(canvas, u"a"));
    EXPECT_EQ(WideCanvasTextExtent(canvas, u"Ж"), (TSize{zhe, WideCanvasTextHeight(canvas, u"Ж")}));
    // No tab expansion, no prefix: each unit as it is.
    EXPECT_EQ(WideCanvasTextWidth(canvas, u"&a"),
              WideCanvasTextWidth(canvas, u"&") + WideCanvasTextWidth(canvas, u"a"));
}

// A text of a million units is measured and drawn like any other; positions
// that would pass the 32-bit range stop at its edge.
TEST_F(WideCanvasText, HugeTextsAndFarPositionsStayInRange) {
    const WideString huge(1 << 20, u'W');
    TRecordingCanvas recording(FixedTextMetric(6, 13));
    // 1,048,576 units of 6 pixels make 6,291,456, still well within 32 bits; only adding the far
    // start below leaves the range.
    EXPECT_EQ(WideCanvasTextWidth(recording, huge), 6 << 20);
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    recording.CanvasOrientation = TCanvasOrientation::coRightToLeft;
    // The moved start would be kMax - 10 + width + 1. It stops at kMax, and so does the pen, which
    // would otherwise wrap to a negative position.
    WideCanvasTextOut(recording, kMax - 10, 0, huge);
    EXPECT_EQ(recording.PenPos(), Point(kMax, 0));
    // Searching backwards from position 0 finds the text only at the very start, so this is a test
    // for the line's beginning.
    EXPECT_EQ(recording.Lines().front().rfind("TextOut 2147483647,0 ", 0), 0u);

    TSurface surface(40, 20);
    TPainterCanvas canvas(&surface);
    const WideString longText(1 << 14, u'W');
    canvas.Font().SetName(u"Arial");
    EXPECT_EQ(WideCanvasTextWidth(canvas, longText), (1 << 14) * WideCanvasTextWidth(canvas, u"W"));
    canvas.CanvasOrientation = TCanvasOrientation::coRightToLeft;
    // With orientation and reading order both set, the rectangle call moves its text too, so both
    // calls below have to add the huge width to their start.
    canvas.TextFlags = ETO_RTLREADING;
    WideCanvasTextOut(canvas, kMax - 10, 0, longText);
    WideCanvasTextRect(canvas, Rect(0, 0, 40, 20), -5, 0, longText);
    EXPECT_NE(surface.Pixel(20, 10), 0u) << "the rectangle is filled and drawn";
}

// On the form a person sees: a right-to-left canvas draws its text where a
// plain one draws it at x + width + 1.
TEST_F(WideCanvasText, RightToLeftCanvasShowsTheTextMovedByItsWidthOnTheScreen) {
    TUcForm form(nullptr);
    form.SetBounds(0, 0, 120, 60);
    form.SetColor(clWhite);
    int32_t width = 0;
    // Adds a paint box that the form owns and frees. The handler outlives this call, so it takes
    // the box and the direction by value; width is taken by reference and gets its value only when
    // the form is painted.
    const auto box = [&](int top, bool rightToLeft) {
        auto* paintBox = new TPaintBox(&form);
        paintBox->SetBounds(0, top, 120, 30);
        paintBox->SetParent(&form);
        paintBox->OnPaint = [paintBox, rightToLeft, &width](TObject*) {
            TCanvas& canvas = paintBox->Canvas();
            canvas.Font().SetName(u"Arial");
            canvas.Font().SetSize(12);
            // With a clear brush the text leaves the form's white around it, so below every pixel
            // that is not white counts as ink.
            canvas.Brush().SetStyle(TBrushStyle::bsClear);
            width = WideCanvasTextWidth(canvas, u"Ab");
            if (rightToLeft) canvas.CanvasOrientation = TCanvasOrientation::coRightToLeft;
            WideCanvasTextOut(canvas, rightToLeft ? 10 : 10 + width + 1, 5, u"Ab");
            // The orientation is put back, so the box's canvas does not carry it into later
            // drawing.
            canvas.CanvasOrientation = TCanvasOrientation::coLeftToRight;
        };
    };
    box(0, true);
    box(30, false);
    // The grab runs both OnPaint handlers; before it width is still 0.
    const auto image = ui::GrabImage(form);
    ASSERT_GT(width, 10);
    int inked = 0;
    for (int32_t y = 0; y < 30; ++y)
        for (int32_t x = 0; x < 120; ++x) {
            const TColor moved = image->Canvas().Pixels(x, y);
            // The upper box covers rows 0 to 29 and the lower one 30 to 59, so the same pixel of
            // both lies 30 rows apart.
            ASSERT_EQ(moved, image->Canvas().Pixels(x, y + 30)) << x << "," << y;
            if (moved != clWhite) {
                ++inked;
                EXPECT_GE(x, 10 + width + 1) << "nothing left of the moved start";
            }
        }
    // Two empty boxes would also be equal; this makes sure that text was drawn.
    EXPECT_GT(inked, 20);
}

} // namespace
