// The library's small controls: defaults, the up-down's steps, the pickers'
// dialogs and the looks of the group box and the information label.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "controls/kv_edit_num.h"
#include "controls/kv_label_info.h"
#include "controls/kv_pickers.h"
#include "controls/kv_std_controls.h"
#include "platform/graphics/colors.h"
#include "platform/graphics/recording_canvas.h"
#include "platform/graphics/surface.h"
#include "platform/rtl/utf.h"
#include "platform/ui/controls/dialogs.h"
#include "platform/ui/form.h"
#include "platform/ui/grab.h"
#include "platform/ui/input.h"
#include "support/canvas_lines.h"
#include "support/modal_script.h"
#include "support/temp_dir.h"

namespace {

using testsupport::HasLineWith;

// Draws the control into a recorder instead of a window and returns the recorded calls as text.
// The metric makes each character charWidth wide and 10 high whatever the font, so the expected
// text positions can be worked out by hand. Neither a form nor a parent is needed.
std::vector<std::string> Paint(TControl& control, int charWidth = 6) {
    TRecordingCanvas canvas(FixedTextMetric(charWidth, 10));
    control.PaintTo(canvas, 0, 0);
    return canvas.Lines();
}

// A form shown offscreen holding the controls under test.
struct Shown {
    // The form is 400 by 200. The stretch test adds to that width, and the rendering test at the
    // end reads pixels in this form's coordinates.
    Shown() {
        Form.SetBounds(0, 0, 400, 200);
        Form.Show();
    }
    // Tests declare Shown before their controls. Locals are destroyed in reverse order, so the
    // controls go while their parent form is still alive; keep that order in new tests.
    TForm Form{nullptr};
};

TEST(KVControls, LibraryLookByDefault) {
    TKVCheckBox check(nullptr);
    TKVButton button(nullptr);
    TKVGroupBox box(nullptr);
    TKVLabel label(nullptr);
    for (TControl* control : std::initializer_list<TControl*>{&check, &button, &box, &label}) {
        EXPECT_EQ(control->Font().Name(), u"Microsoft Sans Serif");
        // A negative height is a character height in pixels: 11 x 72 / 96 is 8.25, the 8 points
        // that the group box test finds in its caption's font.
        EXPECT_EQ(control->Font().Height(), -11);
    }
    EXPECT_EQ(check.Alignment, TAlignment::taRightJustify);
    EXPECT_TRUE(label.Transparent());
    EXPECT_EQ(label.Color(), clBtnFace);
    TKVLabelInfo info(nullptr);
    EXPECT_EQ(info.LabelType(), 0);
    EXPECT_FALSE(info.Light());
    // The low byte of a TColor is red, so 255 equals clRed. This is why lights come out red below
    // in tests that never set a light colour.
    EXPECT_EQ(info.LightColor(), static_cast<TColor>(255));
    EXPECT_FALSE(info.TabStop);
    TKVEditColor color(nullptr);
    EXPECT_EQ(color.EditColor(), clWhite);
    TKVEditFont font(nullptr);
    EXPECT_EQ(font.GetEditFont().Name(), u"Arial");
    EXPECT_EQ(font.ColorBk(), clWhite);
    EXPECT_TRUE(font.UseFontEffects);
}

// Starts at 90 with a maximum of 100 and a step of 10, so the first press up reaches the limit and
// the second has nowhere to go. The second still fires OnUp: the events report presses, not
// changes of value.
TEST(KVUpDown, StepsTheBoundEditByItsIncrementAndTheEditClamps) {
    Shown shown;
    TKVEditNum edit(nullptr);
    edit.SetParent(&shown.Form);
    edit.SetBounds(10, 10, 60, 21);
    edit.SetMaximum(100);
    edit.SetValue(90);
    TKVUpDown upDown(nullptr);
    upDown.SetParent(&shown.Form);
    upDown.Increment = 10;
    upDown.SetAssociateEdit(&edit);
    // Binding places the up-down against the edit's right side, 10 + 60 = 70, and gives it the
    // edit's height of 21.
    EXPECT_EQ(upDown.Left(), 70);
    EXPECT_EQ(upDown.Height(), 21);
    std::vector<std::string> events;
    // The handlers read the edit while they run, so the recorded numbers also prove that the value
    // has been stepped and clamped before the event fires.
    upDown.OnUp = [&](TObject*) { events.push_back("up " + std::to_string(edit.GetValue())); };
    upDown.OnDown = [&](TObject*) { events.push_back("down " + std::to_string(edit.GetValue())); };
    // The arrows share the height: y 3 lies in the upper half and y 21 - 3 = 18 in the lower one.
    const auto press = [&](bool up) { ui::SimulateClick(upDown, 5, up ? 3 : upDown.Height() - 3); };
    press(true);
    press(true);
    press(false);
    EXPECT_EQ(events, (std::vector<std::string>{"up 100", "up 100", "down 90"}));
    EXPECT_EQ(edit.Text(), u"90");
    // Increment was set to 10 before the edit was bound. Afterwards that 10 is found in Step() and
    // Increment itself reads 1, so code that wants the edit's step must ask Step().
    EXPECT_EQ(upDown.Increment, 1) << "the arrows count by one";
    EXPECT_EQ(upDown.Step(), 10) << "the edit by the step";
}

TEST(KVUpDown, LaidAcrossTheLeftArrowStepsBack) {
    Shown shown;
    TKVEditNum edit(nullptr);
    edit.SetParent(&shown.Form);
    edit.SetBounds(10, 10, 60, 21);
    edit.SetValue(5);
    TKVUpDown upDown(nullptr);
    upDown.SetParent(&shown.Form);
    EXPECT_EQ(upDown.Orientation(), TUDOrientation::udVertical);
    upDown.SetOrientation(TUDOrientation::udHorizontal);
    upDown.SetAssociateEdit(&edit);
    upDown.SetWidth(30);
    // The control is 30 wide, so x 3 falls on the left arrow and x 27 on the right one. The value
    // carries over from click to click: 5, then 4, 3 and back to 4. Reordering the rows would
    // change the expected numbers.
    const struct { int X, Value; } clicks[] = {{3, 4}, {3, 3}, {27, 4}};
    for (const auto& click : clicks) {
        ui::SimulateClick(upDown, click.X, 10);
        EXPECT_EQ(edit.GetValue(), click.Value) << click.X;
    }
}

TEST(KVUpDown, WithoutAnEditOnlyTheEventsFire) {
    Shown shown;
    TKVUpDown upDown(nullptr);
    upDown.SetParent(&shown.Form);
    int ups = 0;
    upDown.OnUp = [&](TObject*) { ++ups; };
    {
        // This edit lives only inside the block while the up-down outlives it. If the up-down kept
        // its pointer, the click after the block would step a destroyed object.
        TKVEditNum edit(nullptr);
        upDown.SetAssociateEdit(&edit);
    } // the edit goes: the up-down forgets it
    EXPECT_EQ(upDown.GetAssociateEdit(), nullptr);
    ui::SimulateClick(upDown, 5, 3);
    EXPECT_EQ(ups, 1);
}

TEST(KVEditColor, ChosenColourAndCodeBothFireOnChange) {
    Shown shown;
    TKVEditColor picker(nullptr);
    picker.SetParent(&shown.Form);
    picker.SetBounds(0, 0, 120, 21);
    // The button takes the last 40 pixels of the picker, 120 - 40 = 80, and the colour sample
    // painted further down fills the 80 before it.
    EXPECT_EQ(picker.Button().Left(), 80);
    EXPECT_EQ(picker.Button().Caption(), u">>");
    int changes = 0;
    picker.OnChange = [&](TObject*) { ++changes; };
    picker.SetEditColor(clWhite); // the same colour still fires
    EXPECT_EQ(changes, 1);
    // The answers are queued before the clicks because a click on the button runs the modal dialog
    // to its end before it returns. Each entry serves one dialog, in the order given: the first
    // click gets the first, the second click the next.
    testsupport::ModalScript script;
    script
        .Dialog([](TCommonDialog& dialog) {
            // The reference cast throws if another kind of dialog opens, so a wrong dialog fails
            // the test at this point.
            auto& d = dynamic_cast<TColorDialog&>(dialog);
            EXPECT_EQ(d.Color, clWhite);
            d.Color = clRed;
            d.Accept();
        })
        .Dialog([](TCommonDialog& dialog) { dynamic_cast<TColorDialog&>(dialog).Color = clBlue; });
    ui::SimulateClick(picker.Button(), 5, 5);
    EXPECT_EQ(picker.EditColor(), clRed);
    EXPECT_EQ(changes, 2);
    // The second answer picks clBlue but never calls Accept, so the dialog ends as cancelled: the
    // colour stays clRed and OnChange does not fire.
    ui::SimulateClick(picker.Button(), 5, 5); // cancelled
    EXPECT_EQ(picker.EditColor(), clRed);
    EXPECT_EQ(changes, 2);
    const auto lines = Paint(picker);
    EXPECT_TRUE(HasLineWith(lines, "FillRect (0,0,80,21) brush=clRed"));
    EXPECT_TRUE(HasLineWith(lines, "FrameRect (0,0,80,21) brush=clBlack"));
}

// Anchored left and right, the pickers stretch with their form, the ">>"
// button staying at their right edge.
TEST(KVPickers, AnchoredPickersStretchWithTheirForm) {
    Shown shown;
    TKVEditColor color(nullptr);
    TKVEditFont font(nullptr);
    for (TCustomControl* picker : std::vector<TCustomControl*>{&color, &font}) {
        picker->SetParent(&shown.Form);
        picker->SetBounds(10, 10, 180, 21);
        // Only Right is named and the other anchors keep their defaults. The width grows below,
        // which takes both sides: a control held at the right alone would move and keep its width.
        // The bounds are set first, as the distance to the form's edge is what anchoring
        // preserves.
        picker->SetAnchors(TAnchors{.Right = true});
    }
    shown.Form.SetWidth(shown.Form.Width() + 100);
    for (auto [picker, button] : {std::pair<TControl*, TControl*>{&color, &color.Button()},
                                  std::pair<TControl*, TControl*>{&font, &font.Button()}}) {
        // The form grows by 100, so 180 becomes 280. The button's position is relative to its
        // picker: 280 - 40 = 240.
        EXPECT_EQ(picker->Width(), 280);
        EXPECT_EQ(button->Left(), 240);
        EXPECT_EQ(button->Width(), 40);
    }
}

TEST(KVEditFont, SampleAndDialogWithAndWithoutEffects) {
    Shown shown;
    TKVEditFont picker(nullptr);
    picker.SetParent(&shown.Form);
    picker.SetBounds(0, 0, 180, 21);
    picker.GetEditFont().SetSize(8);
    picker.SetColorBk(clYellow);
    const auto lines = Paint(picker);
    // "Arial - 8" is 9 x 6 = 54 wide, 10 high, centred in the 140 x 21 sample.
    EXPECT_TRUE(HasLineWith(lines, "FillRect (0,0,140,21) brush=clYellow"));
    // The text starts at (140 - 54) / 2 = 43 across and (21 - 10) / 2 = 5 down, the half pixel
    // being dropped.
    EXPECT_TRUE(HasLineWith(lines, "TextRect (0,0,140,21) 43,5 \"Arial - 8\" font=Arial,8,"));
    int changes = 0;
    picker.OnChange = [&](TObject*) { ++changes; };
    struct Case {
        bool effects;
        TColor kept;
    };
    // Both rounds give the dialog the same answer, red and 12 points. The size is kept in both,
    // but the colour only when effects are on; otherwise the picker holds on to the colour it had.
    for (const Case& c : {Case{true, clRed}, Case{false, clWindowText}}) {
        // Puts the colour back for each round, because the first one leaves red behind and the
        // second could then not tell a kept colour from a chosen one.
        picker.GetEditFont().SetColor(clWindowText);
        picker.UseFontEffects = c.effects;
        testsupport::ModalScript script;
        script.Dialog([&c](TCommonDialog& dialog) {
            auto& d = dynamic_cast<TFontDialog&>(dialog);
            EXPECT_EQ(d.Font().Name(), u"Arial");
            // The colour is offered among the effects, or not at all.
            EXPECT_EQ((d.Options & fdEffects) != 0, c.effects);
            d.Font().SetColor(clRed);
            d.Font().SetSize(12);
            d.Accept();
        });
        ui::SimulateClick(picker.Button(), 5, 5);
        EXPECT_EQ(picker.GetEditFont().Size(), 12);
        EXPECT_EQ(picker.GetEditFont().Color(), c.kept) << c.effects;
    }
    // One change for each accepted dialog. Setting the colour straight on the font in each round
    // adds nothing to the count.
    EXPECT_EQ(changes, 2);
}

TEST(KVLabelInfo, Looks) {
    // The wanted and unwanted strings are fragments of recorded lines, so a case may name just the
    // part it cares about, such as a position or a font.
    struct Case {
        const char* name;
        int labelType;
        const char16_t* caption;
        bool light;
        std::vector<std::string> wanted;
        std::vector<std::string> unwanted;
    };
    // Positions follow from the 100 by 30 box and characters of 6 by 10. "Model A" is 42 wide, so
    // it starts at (100 - 42) / 2 = 29 and (30 - 10) / 2 = 10. With two lines each half is 15
    // high: y is 2 in the first and 15 + 2 = 17 in the second. The metric ignores the font size,
    // so shrinking never makes the long caption fit and the search runs down to its floor of 4
    // points. The light is a square of 6, kept 5 from the left edge in type 0 and 5 from the right
    // in type 2.
    const std::vector<Case> cases{
        {"one line centred",
         0,
         u"Model A",
         false,
         {"RoundRect (0,0,100,30) 5,5 pen=clBtnShadow",
          "29,10 \"Model A\" font=Arial,10,b,clInfoText"},
         {}},
        {"too wide: shrunk to 4 points",
         0,
         u"A caption far wider than the box",
         false,
         {"font=Arial,4,b"},
         {"font=Arial,3"}},
        {"two lines of three, one in each half",
         0,
         u"one\r\ntwo\r\nthree",
         false,
         {"41,2 \"one\"", "41,17 \"two\""},
         {"three"}},
        {"light at the left",
         0,
         u"M",
         true,
         {"Rectangle (5,12,11,18) pen=clBlack brush=clRed"},
         {}},
        {"flat bar",
         1,
         u"a\r\nb",
         false,
         {"7,10 \"a b\" font=Arial,9,b,clInactiveCaptionText", "pen=clInactiveBorder"},
         {}},
        {"raised bar with light",
         2,
         u"Editing",
         true,
         {"RoundRect (0,0,100,30) 9,9", "RoundRect (1,1,99,29) 5,5 pen=clBlack",
          "7,9 \"Editing\" font=Arial,10,b,clCaptionText", "Rectangle (89,12,95,18)"},
         {}},
        {"note box, wrapped",
         3,
         u"Start list\r\nof the day",
         false,
         {"RoundRect (0,0,100,30) 5,5 pen=clBtnShadow", "6,3 \"Start list of\"",
          "6,13 \"the day\" font=Arial,10,b,clInfoText"},
         {}},
        {"small note with its shadow",
         4,
         u"Note",
         false,
         {"RoundRect (2,0,100,28) 10,4", "RoundRect (1,1,99,29) 10,4",
          "6,3 \"Note\" font=Arial,7,"},
         {}},
        {"type 6 paints nothing", 6, u"x", false, {}, {"RoundRect", "\"x\""}},
    };
    // A new label for each case, so no type, caption or light carries over from the one before.
    for (const Case& c : cases) {
        TKVLabelInfo label(nullptr);
        label.SetBounds(0, 0, 100, 30);
        label.SetLabelType(c.labelType);
        label.SetCaption(c.caption);
        label.SetLight(c.light);
        const auto lines = Paint(label);
        for (const auto& wanted : c.wanted)
            EXPECT_TRUE(HasLineWith(lines, wanted)) << c.name << ": " << wanted;
        for (const auto& unwanted : c.unwanted)
            EXPECT_FALSE(HasLineWith(lines, unwanted)) << c.name << ": " << unwanted;
    }
}

// The word wrap of the note boxes (room 30, 5 characters): every word once,
// in order, whatever blanks stand before or between the words (the blanks a
// line starts with are taken with it, not counted against the next line).
TEST(KVLabelInfo, WordWrapShowsEveryWordOnce) {
    // Line breaks in the caption count as blanks. In the fourth row "ab" is followed by more
    // blanks than fit: three fill the line up to its 5 characters, and what is left is swallowed
    // before "cd ef", which then fills the next line exactly. A caption of blanks alone draws no
    // text line at all.
    const struct {
        const char16_t* Caption;
        std::vector<std::string> Lines;
    } cases[] = {
        {u"abc def", {"abc", "def"}},
        {u"  abc def", {"abc", "def"}},
        {u"abc   def", {"abc  ", "def"}}, // blanks that fit stay on the line
        {u"ab\r\n\r\n  cd ef", {"ab   ", "cd ef"}},
        {u"abcdefgh ij", {"abcdefgh", "ij"}}, // a word wider than the room stands alone
        {u"   ", {}},
    };
    for (const auto& c : cases) {
        TKVLabelInfo label(nullptr);
        // The box is 40 wide, which leaves the room of 30, and 100 high, so that no expected line
        // is cut off at the foot.
        label.SetBounds(0, 0, 40, 100);
        label.SetLabelType(3);
        label.SetCaption(c.Caption);
        std::vector<std::string> shown;
        // Note text is drawn at x 6, so a recorded line with ") 6," after its rectangle is a text
        // line. The text is taken from between its first two quotes, so captions in the table must
        // not contain a quote.
        for (const auto& line : Paint(label))
            if (line.find(") 6,") != std::string::npos) {
                const size_t open = line.find('"');
                shown.push_back(line.substr(open + 1, line.find('"', open + 1) - open - 1));
            }
        EXPECT_EQ(shown, c.Lines) << rtl::Utf16ToUtf8(c.Caption);
    }
}

// A note of thousands of words in a box of a few lines: each line measures
// only the words it may hold, and the wrap ends at the foot of the box.
TEST(KVLabelInfo, WordWrapOfALongNoteMeasuresOnlyWhatShows) {
    TKVLabelInfo label(nullptr);
    label.SetBounds(0, 0, 200, 40);
    label.SetLabelType(3);
    WideString caption;
    for (int i = 0; i < 3000; ++i)
        caption += u"word ";
    label.SetCaption(caption);
    int64_t measured = 0;
    const TTextMetric fixed = FixedTextMetric(6, 10);
    // Built here and not through Paint, because the metric has to add up the characters it is
    // asked to measure before it answers with the fixed sizes.
    TRecordingCanvas canvas([&](const TFont& font, const WideString& text) {
        measured += static_cast<int64_t>(text.size());
        return fixed(font, text);
    });
    label.PaintTo(canvas, 0, 0);
    // The caption has 3000 x 5 = 15000 characters, so the limit leaves no room for measuring the
    // whole text twice, let alone once for each line or word.
    EXPECT_LT(measured, 20000);
    // The room is 190 wide. Six words with their blanks make 29 characters, 174 pixels; a seventh
    // would make 34 characters, 204 pixels.
    EXPECT_TRUE(HasLineWith(canvas.Lines(), ") 6,3 \"word word word word word word\""));
}

// The tile board of type 5 on a control 70 wide: two tiles a row.
TEST(KVLabelInfo, TileBoardAndTheNumberUnderAPoint) {
    TKVLabelInfo label(nullptr);
    label.SetBounds(0, 0, 70, 70);
    label.SetLabelType(5);
    label.SetLightColor(clGray);
    // Each token ends with a bar and makes one tile, so the unclosed 9 makes none. Tiles are 30 by
    // 28 with gaps of 2: columns start at 2 and 34, rows at 2 and 32. Numbers are centred, so
    // "12", 12 wide, starts at 2 + (30 - 12) / 2 = 11. The light colour paints the board behind
    // the tiles.
    label.SetCaption(u"12r|7|3g^|x|9");
    auto lines = Paint(label);
    for (const char* wanted : {
             "Rectangle (0,0,70,70) pen=clGray brush=clGray",
             "RoundRect (2,2,32,30) 5,5 pen=clBlack brush=$005A5AFF", // red 12
             "11,11 \"12\" font=Arial,11,b,clBlack",
             "Line 32,5 32,28 pen=clBlack", // its shadow
             "RoundRect (34,2,64,30) 5,5 pen=clBlack brush=clWhite",
             "46,11 \"7\"",
             "RoundRect (2,32,32,60) 5,5 pen=clBlack brush=$0050EB64", // green 3
             "14,41 \"3\"",
             "Rectangle (18,33,31,40) pen=clBlack brush=clBlack", // badge 2
             "22,31 \"2\" font=Arial,6,b,clWhite",
             "RoundRect (34,32,64,60) 5,5 pen=clRed brush=$005A5AFF", // the crossed tile
             "Line 38,36 60,56 pen=clWhite",
         })
        EXPECT_TRUE(HasLineWith(lines, wanted)) << wanted;
    EXPECT_FALSE(HasLineWith(lines, "\"9\"")) << "no tile after the last bar";
    EXPECT_FALSE(HasLineWith(lines, "Line 64,35")) << "no shadow under a red outline";

    // An empty token draws nothing but keeps its place, so 5 lands in the second tile and 7x
    // starts the second row.
    label.SetCaption(u"|5|7x|");
    lines = Paint(label);
    EXPECT_FALSE(HasLineWith(lines, "RoundRect (2,2,")) << "the first place stays empty";
    EXPECT_TRUE(HasLineWith(lines, "46,11 \"5\""));
    // 0 means that no number lies under the point. The area that answers is smaller than the
    // painted tile: x 36 is inside the second tile, drawn from 34 to 64, and still gives 0. The
    // crossed tile 7x gives its number like a plain one.
    const struct {
        int X, Y, Number;
    } points[] = {
        {49, 16, 5}, {17, 16, 0},  // the second tile; the first, whose token is empty
        {17, 46, 7}, {36, 16, 0},  // the third; the second's edge
        {49, 46, 0}, {17, 200, 0}, // no token; below the board
    };
    for (const auto& p : points)
        EXPECT_EQ(label.GetNumByPosForType5(TPoint{p.X, p.Y}), p.Number) << p.X << "," << p.Y;
    label.SetCaption(u"|99999999999|");
    // A number too large for an int stops at INT_MAX instead of wrapping round.
    EXPECT_EQ(label.GetNumByPosForType5(TPoint{49, 16}), INT_MAX);
}

TEST(KVLabelInfo, FontHeightReplacesTheLooksOwn) {
    TKVLabelInfo label(nullptr);
    label.SetBounds(0, 0, 200, 30);
    label.SetCaption(u"Big");
    label.SetFontHeight(-20);
    // 20 pixels are 20 x 72 / 96 = 15 points, in place of the 10 that type 0 uses by itself.
    EXPECT_TRUE(HasLineWith(Paint(label), "font=Arial,15,b"));
}

// An empty text has no lines, while an empty line between two others counts. GetLine numbers lines
// from 1 and answers an empty string for a number outside the text, 0 included.
TEST(KVLabelInfo, Lines) {
    EXPECT_EQ(TKVLabelInfo::CountLines(u""), 0);
    EXPECT_EQ(TKVLabelInfo::CountLines(u"a"), 1);
    EXPECT_EQ(TKVLabelInfo::CountLines(u"a\r\n\r\nb"), 3);
    EXPECT_EQ(TKVLabelInfo::GetLine(u"a\r\nbc\r\nd", 2), u"bc");
    EXPECT_EQ(TKVLabelInfo::GetLine(u"a\r\nbc", 3), u"");
    EXPECT_EQ(TKVLabelInfo::GetLine(u"a", 0), u"");
}

TEST(KVGroupBox, RoundedFrameAndCaption) {
    TKVGroupBox box(nullptr);
    box.SetBounds(0, 0, 100, 50);
    auto lines = Paint(box);
    // The frame is set in by 8 at the sides and starts 7 down, which leaves the caption, drawn
    // from y 0, lying across its top edge.
    EXPECT_TRUE(HasLineWith(lines, "RoundRect (8,7,92,50) 9,9 pen=clBtnShadow brush=clBtnFace"));
    EXPECT_FALSE(HasLineWith(lines, "Text")); // an empty caption: the frame only
    box.SetCaption(u"Box");
    box.SetColor(clWhite);
    lines = Paint(box);
    EXPECT_TRUE(HasLineWith(lines, "RoundRect (8,7,92,50) 9,9 pen=clBlack brush=clWhite"));
    // The caption is drawn with a blank on either side, which keeps the frame's line clear of its
    // letters.
    EXPECT_TRUE(HasLineWith(lines, "18,0 \" Box \" font=Microsoft Sans Serif,8,clActiveCaption"));
}

// A settings dialog's controls on a form, rendered offscreen: the grab is
// written beside the test's files for a look, and a few pixels are checked.
TEST(KVControls, DialogControlsRenderOffscreen) {
    Shown shown;
    shown.Form.SetColor(clBtnFace);
    TKVLabelInfo model(nullptr);
    model.SetParent(&shown.Form);
    model.SetBounds(10, 10, 180, 34);
    model.SetCaption(u"Modèle : Slalom");
    TKVLabelInfo banner(nullptr);
    banner.SetParent(&shown.Form);
    banner.SetBounds(200, 10, 190, 24);
    banner.SetLabelType(2);
    banner.SetLight(true);
    banner.SetCaption(u"Mode édition");
    // Declared before the controls it holds, so that they are destroyed first. Their bounds count
    // from this box, not from the form.
    TKVGroupBox box(nullptr);
    box.SetParent(&shown.Form);
    box.SetBounds(10, 50, 380, 140);
    box.SetCaption(u"Durées");
    TKVEditColor color(nullptr);
    color.SetParent(&box);
    color.SetBounds(10, 25, 120, 21);
    color.SetEditColor(clRed);
    TKVEditFont font(nullptr);
    font.SetParent(&box);
    font.SetBounds(140, 25, 200, 21);
    TKVCheckBox check(nullptr);
    check.SetParent(&box);
    check.SetBounds(10, 60, 150, 17);
    check.SetCaption(u"Afficher le logo");
    const testsupport::TempDir dir;
    ASSERT_TRUE(ui::SaveGrabAsPng(shown.Form, dir.Wide("controls.png")));
    // When the variable is set, its value is taken as a folder for a second copy that outlasts the
    // temporary directory. The result of that save has no bearing on the test.
    if (const char* keep = std::getenv("LUMENO_KEEP_GRABS"))
        ui::SaveGrabAsPng(shown.Form, rtl::Utf8ToUtf16(std::string(keep) + "/kv_controls.png"));
    const auto image = ui::GrabImage(shown.Form);
    // Takes form coordinates, so a nested control's position is the sum of the offsets: the sample
    // is read at 10 + 10 + 20 = 40 across and 50 + 25 + 10 = 85 down.
    const auto at = [&](int x, int y) { return PixelToColor(image->Surface().Pixel(x, y)); };
    EXPECT_EQ(at(10 + 10 + 20, 50 + 25 + 10), clRed); // the colour sample
    EXPECT_EQ(at(10 + 10, 50 + 25 + 10), clBlack);    // its frame
    EXPECT_EQ(at(200 + 190 - 11, 10 + 12), clRed);    // the banner's light
}

} // namespace
