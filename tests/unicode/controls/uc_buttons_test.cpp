// The wide bitmap and speed buttons: the layout of glyph and caption, the
// glyph's state images, the disabled caption, and the buttons as painted.
#include "unicode/controls/uc_buttons.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/graphics/recording_canvas.h"
#include "platform/graphics/surface.h"
#include "platform/ui/form.h"
#include "platform/ui/grab.h"
#include "platform/ui/input.h"
#include "support/canvas_lines.h"

namespace {

using testsupport::HasLineWith;

// A glyph of count images side by side, each size x size in its own colour
// on a white ground (the transparent colour) with a white border pixel.
std::unique_ptr<TBitmap> Glyph(int size, const std::vector<uint32_t>& colors) {
    // The white fill comes first, so the one-pixel border of each image stays white when its
    // square is drawn inside it. With size 16 and two colours the bitmap is 32 x 16, and the
    // squares cover x 1 to 14 and 17 to 30. The caller owns the result.
    auto glyph = std::make_unique<TBitmap>();
    glyph->SetSize(size * static_cast<int>(colors.size()), size);
    glyph->Surface().FillRect(glyph->Surface().BoundsRect(), 0xFFFFFF);
    for (size_t i = 0; i < colors.size(); ++i) {
        const int left = static_cast<int>(i) * size;
        glyph->Surface().FillRect(TRect{left + 1, 1, left + size - 1, size - 1}, colors[i]);
    }
    return glyph;
}

// Position and rectangle go into one string, so a layout case needs a single comparison and a
// failure shows both places at once.
std::string Text(const TPoint& p, const TRect& r) {
    return std::to_string(p.X) + "," + std::to_string(p.Y) + " (" + std::to_string(r.Left) + "," +
           std::to_string(r.Top) + "," + std::to_string(r.Right) + "," + std::to_string(r.Bottom) +
           ")";
}

// Characters 8 pixels wide and 10 high: "Okay!" is 40 wide.
TEST(UcButtonLayout, GlyphAndCaptionPlaces) {
    TButtonGlyph glyph16;
    // The bitmap made here is destroyed at the end of the statement, so the test counts on
    // SetGlyph keeping no pointer to it.
    glyph16.SetGlyph(Glyph(16, {0xFF0000}).get());
    TButtonGlyph none;
    // Glyph is a reference, so the two TButtonGlyph objects must outlive the table. A Margin or
    // Spacing of -1 leaves that distance to the layout.
    struct Case {
        const char* Name;
        const TButtonGlyph& Glyph;
        const char16_t* Caption;
        TRect Client;
        TPoint Offset;
        TButtonLayout Layout;
        int Margin, Spacing;
        uint32_t BiDi;
        const char* Places; // glyph position, text rectangle
    };
    // The first case leaves 75 - 16 - 40 = 19 pixels free; a third of it, 6, becomes margin and
    // spacing, so the text starts at 6 + 16 + 6 = 28. With spacing 4 the pair is 60 wide and
    // starts at (75 - 60 + 1) / 2 = 8. Margin 2 with a shared spacing leaves 57 pixels after the
    // glyph, hence (57 - 40) / 2 = 8 between the two.
    const Case cases[] = {
        {"75 x 25, glyph 16, caption 40: margin = spacing = 6",
         glyph16,
         u"Okay!",
         {0, 0, 75, 25},
         {0, 0},
         TButtonLayout::blGlyphLeft,
         -1,
         -1,
         0,
         "6,5 (28,8,68,18)"},
        {"the same, spacing 4: centred together",
         glyph16,
         u"Okay!",
         {0, 0, 75, 25},
         {0, 0},
         TButtonLayout::blGlyphLeft,
         -1,
         4,
         0,
         "8,5 (28,8,68,18)"},
        {"caption without glyph: centred",
         none,
         u"Okay!",
         {0, 0, 75, 25},
         {0, 0},
         TButtonLayout::blGlyphLeft,
         -1,
         4,
         0,
         "18,13 (18,8,58,18)"},
        {"glyph without caption: spacing 0, centred",
         glyph16,
         u"",
         {0, 0, 75, 25},
         {0, 0},
         TButtonLayout::blGlyphLeft,
         -1,
         4,
         0,
         "30,5 (46,13,46,13)"},
        {"glyph right",
         glyph16,
         u"Okay!",
         {0, 0, 75, 25},
         {0, 0},
         TButtonLayout::blGlyphRight,
         -1,
         -1,
         0,
         "53,5 (7,8,47,18)"},
        {"right to left: the left layout puts the glyph right",
         glyph16,
         u"Okay!",
         {0, 0, 75, 25},
         {0, 0},
         TButtonLayout::blGlyphLeft,
         -1,
         -1,
         DT_RIGHT,
         "53,5 (7,8,47,18)"},
        {"glyph on top",
         glyph16,
         u"Okay!",
         {0, 0, 75, 60},
         {0, 0},
         TButtonLayout::blGlyphTop,
         -1,
         -1,
         0,
         "30,11 (18,38,58,48)"},
        {"glyph below, margin 2",
         glyph16,
         u"Okay!",
         {0, 0, 75, 60},
         {0, 0},
         TButtonLayout::blGlyphBottom,
         2,
         4,
         0,
         "30,42 (18,28,58,38)"},
        {"margin 2, spacing shared",
         glyph16,
         u"Okay!",
         {0, 0, 75, 25},
         {0, 0},
         TButtonLayout::blGlyphLeft,
         2,
         -1,
         0,
         "2,5 (26,8,66,18)"},
        {"in a client moved, pressed",
         glyph16,
         u"Okay!",
         {3, 3, 78, 28},
         {1, 1},
         TButtonLayout::blGlyphLeft,
         -1,
         -1,
         0,
         "10,9 (32,12,72,22)"},
    };
    for (const Case& c : cases) {
        TRecordingCanvas canvas(FixedTextMetric(8, 10));
        // Centring rounds up: in a height of 25 the glyph stands at (25 - 16 + 1) / 2 = 5 and the
        // text at (25 - 10 + 1) / 2 = 8. Client origin and offset are added last, so the moved
        // case gives 6 + 3 + 1 = 10 for the glyph's x.
        const TButtonLayoutPlaces places = TButtonGlyph_CalcButtonLayout(
            canvas, c.Glyph, c.Client, c.Offset, c.Caption, c.Layout, c.Margin, c.Spacing, c.BiDi);
        EXPECT_EQ(Text(places.GlyphPos, places.TextBounds), c.Places) << c.Name;
    }
}

// A bitmap button on a shown form, its glyph of images in the colours given.
struct ShownButton {
    // One image per colour: the number of images set must match the width of the bitmap that Glyph
    // builds. The form is shown last, with the button complete.
    explicit ShownButton(const std::vector<uint32_t>& colors) {
        Form.SetBounds(0, 0, 200, 60);
        Button.SetParent(&Form);
        Button.SetBounds(10, 10, 75, 25);
        Button.SetCaption(u"Go");
        Button.SetGlyph(Glyph(16, colors).get());
        Button.SetNumGlyphs(static_cast<int>(colors.size()));
        Form.Show();
    }
    // The colour at the glyph's middle on a grab of the form.
    uint32_t GlyphCentre() {
        // The grab paints the form, which is what makes the glyph's state images; tests that look
        // at ImageIndex depend on this side effect.
        const auto grab = ui::GrabImage(Form);
        TRecordingCanvas canvas;
        canvas.Font().Assign(&Button.Font());
        TRect r = Button.ClientRect();
        r = TRect{r.Left + 2, r.Top + 2, r.Right - 2, r.Bottom - 2};
        // The place is worked out again instead of being written down, with the button's own font,
        // caption and layout, in the client area less two pixels on each side. Margin -1 and
        // spacing 4 have to agree with what the button uses when it paints, or the pixel read
        // below misses the glyph.
        const TPoint at =
            TButtonGlyph_CalcButtonLayout(canvas, Button.ButtonGlyph(), r, TPoint{0, 0},
                                          Button.Caption(), Button.Layout(), -1, 4, 0)
                .GlyphPos;
        // Eight pixels in is the middle of a 16-pixel image. The mask drops the top byte, so only
        // the colour is compared.
        return grab->Surface().Pixel(Button.Left() + at.X + 8, Button.Top() + at.Y + 8) & 0xFFFFFF;
    }
    // The form is declared before the button and so destroyed after it; the button's owner and
    // parent is alive for the button's whole life.
    TForm Form{nullptr};
    TUcBitBtn Button{&Form};
};

TEST(UcBitBtn, StateImagesAreMadeOnTheFirstPaint) {
    ShownButton shown({0xFF0000, 0x00FF00});
    TButtonGlyph& glyph = shown.Button.ButtonGlyph();
    // Without focus the button is painted without its dark outline and focus rectangle.
    shown.Form.SetActiveControl(nullptr);
    glyph.SetNumGlyphs(2); // images to make again
    EXPECT_EQ(glyph.ImageIndex(TButtonState::bsUp), -1);
    // The first paint makes them and is complete: the up image shows.
    EXPECT_EQ(shown.GlyphCentre(), 0xFF0000u);
    // The index turns from -1 to 0 through the paint alone; nothing else touched the glyph in
    // between.
    EXPECT_EQ(glyph.ImageIndex(TButtonState::bsUp), 0);
    // The second image is the disabled one.
    shown.Button.SetEnabled(false);
    EXPECT_EQ(shown.GlyphCentre(), 0x00FF00u);
    // Held down, a glyph of two images shows the up image (one pixel lower
    // and to the right).
    shown.Button.SetEnabled(true);
    // The image is read directly, not from a grab, so the shift of a pressed button does not
    // matter and (8, 8) is its middle.
    EXPECT_EQ(glyph.StateImage(TButtonState::bsDown).Surface().Pixel(8, 8) & 0xFFFFFF, 0xFF0000u);
}

TEST(UcBitBtn, OneImageDisabledIsEmbossed) {
    ShownButton shown({0xFF0000});
    shown.Button.SetEnabled(false);
    const uint32_t centre = shown.GlyphCentre();
    EXPECT_EQ(centre, ColorToPixel(clBtnShadow) & 0xFFFFFF);
    // The coloured square covers 1 to 14 in both directions. Its light copy, moved by one, reaches
    // 15, where the dark shape no longer covers it; the corner (0, 0) lies outside both and keeps
    // the white ground.
    const TBitmap& image = shown.Button.ButtonGlyph().StateImage(TButtonState::bsDisabled);
    // The light copy shows one pixel right of and below the shapes' edge.
    EXPECT_EQ(image.Surface().Pixel(15, 15) & 0xFFFFFF, ColorToPixel(clBtnHighlight) & 0xFFFFFF);
    EXPECT_EQ(image.Surface().Pixel(0, 0) & 0xFFFFFF, 0xFFFFFFu); // transparent
}

TEST(UcBitBtn, PaintedFrameGlyphAndCaption) {
    struct Case {
        const char* Name;
        bool Enabled;
        bool Focused;
        std::vector<std::string> Lines;
        std::vector<std::string> Absent;
    };
    // Inside its two-pixel edge the button is 71 wide. Glyph, spacing and caption take 16 + 4 + 16
    // = 36, so the glyph starts at 2 + (71 - 36 + 1) / 2 = 20 and the caption at 20 + 16 + 4 = 40.
    // The light copy of a disabled caption is the same rectangle moved by one.
    for (const Case& c : {
             Case{"up, no focus",
                  true,
                  false,
                  {"FillRect (2,2,73,23) brush=clBtnFace", "Draw TBitmap (",
                   "Draw TBitmap (20,5,36,21)", "DrawText (40,8,56,18) \"Go\" flags=5 "},
                  {"Rectangle (", "clBtnHighlight brush=clear"}},
             Case{"disabled: light copy one pixel down and right, then dark",
                  false,
                  false,
                  {"DrawText (41,9,57,19) \"Go\" flags=5 font=MS Sans Serif,8,clBtnHighlight",
                   "DrawText (40,8,56,18) \"Go\" flags=5 font=MS Sans Serif,8,clBtnShadow"},
                  {}},
             Case{"focused: dark line round, focus rectangle",
                  true,
                  true,
                  {"Rectangle (0,0,75,25) pen=clWindowFrame",
                   "Rectangle (4,4,71,21) pen=clWindowFrame"},
                  {}},
         }) {
        // A new form and button for each case, so that focus and enabled state do not carry over
        // from the case before.
        ShownButton shown({0xFF0000});
        shown.Button.SetEnabled(c.Enabled);
        if (c.Focused)
            shown.Button.SetFocus();
        else
            shown.Form.SetActiveControl(nullptr);
        TRecordingCanvas canvas(FixedTextMetric(8, 10));
        shown.Button.PaintTo(canvas, 0, 0);
        for (const auto& wanted : c.Lines)
            EXPECT_TRUE(HasLineWith(canvas.Lines(), wanted)) << c.Name << ": " << wanted;
        for (const auto& absent : c.Absent)
            EXPECT_FALSE(HasLineWith(canvas.Lines(), absent)) << c.Name << ": " << absent;
    }
}

TEST(UcSpeedButton, GroupButtonsStayDownOneAtATime) {
    TForm form(nullptr);
    form.SetBounds(0, 0, 200, 60);
    TUcSpeedButton a(&form), b(&form);
    for (TUcSpeedButton* button : {&a, &b}) {
        button->SetParent(&form);
        // Sharing one group index other than 0 is what ties the two buttons together: pressing one
        // releases the other.
        button->SetGroupIndex(1);
    }
    a.SetBounds(0, 0, 40, 22);
    b.SetBounds(50, 0, 40, 22);
    int clicks = 0;
    b.OnClick = [&](TObject*) { ++clicks; };
    form.Show();
    ui::SimulateClick(a, 5, 5);
    EXPECT_TRUE(a.Down());
    ui::SimulateClick(b, 5, 5);
    EXPECT_TRUE(b.Down());
    EXPECT_FALSE(a.Down());
    // Counted before the second click on b, so the test says nothing about whether a click on a
    // button already down fires OnClick.
    EXPECT_EQ(clicks, 1);
    ui::SimulateClick(b, 5, 5); // the last one down stays down
    EXPECT_TRUE(b.Down());
    EXPECT_EQ(b.State(), TButtonState::bsExclusive);
    TRecordingCanvas canvas(FixedTextMetric(8, 10));
    b.PaintTo(canvas, 0, 0);
    // A button held down shows its dark edge at the top: one pixel high and 39 of the 40 pixels
    // wide, the last column being left out.
    EXPECT_TRUE(HasLineWith(canvas.Lines(), "FillRect (0,0,39,1) brush=cl3DDkShadow"));
}

} // namespace
