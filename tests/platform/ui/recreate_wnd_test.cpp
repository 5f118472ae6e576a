// RecreateWnd: a control's view made anew keeps what the control holds and
// goes on answering a person's input.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/ui/controls/std_controls.h"
#include "platform/ui/form.h"
#include "platform/ui/grab.h"
#include "platform/ui/input.h"

namespace {

// A shown form with a panel holding an edit, a combo box, a check box and a button, each given
// state that a new view could lose. The handlers capture this, so a board is used where it was
// made and not copied.
struct RecreatedBoard {
    RecreatedBoard() {
        Form.SetBounds(0, 0, 300, 200);
        Panel.SetParent(&Form);
        Panel.SetBounds(10, 10, 250, 170);
        int top = 5;
        // Gives tops of 5, 35, 65 and 95 inside the panel; the test relies on the button covering
        // 5,95 to 125,117.
        for (TWinControl* control :
             std::initializer_list<TWinControl*>{&Edit, &Combo, &Check, &Ok}) {
            control->SetParent(&Panel);
            control->SetBounds(5, top, 120, 22);
            top += 30;
        }
        Edit.SetMaxLength(5);
        Edit.SetText(u"abc");
        // Set after the first text, so Changes counts only what is typed later.
        Edit.OnChange = [this](TObject*) { ++Changes; };
        for (const char16_t* item : {u"a", u"b", u"c"})
            Combo.AddItem(item);
        Combo.SetStyle(TComboBoxStyle::csDropDownList);
        Combo.SetItemIndex(1);
        Check.SetCaption(u"&Box");
        Check.SetChecked(true);
        Ok.SetCaption(u"&OK");
        Ok.OnClick = [this](TObject*) { ++Clicks; };
        Form.Show();
        Edit.SetFocus();
        Edit.SetSelStart(3); // the caret after the text, which entering selected
    }
    // Members are destroyed in reverse order, so the controls go before the panel and the panel
    // before the form that holds it.
    TForm Form{nullptr};
    TCustomControl Panel{nullptr};
    TEdit Edit{nullptr};
    TComboBox Combo{nullptr};
    TCheckBox Check{nullptr};
    TButton Ok{nullptr};
    int Changes = 0;
    int Clicks = 0;
};

TEST(RecreateWnd, TheNewViewsKeepTheStateAndAnswerInput) {
    RecreatedBoard b;
    // Taken with the focus and caret in place, as the picture after the recreation is compared
    // with it pixel by pixel.
    const auto before = ui::GrabImage(b.Form);
    // The panel comes last, so its view is made anew while it holds children whose own views have
    // just been replaced.
    for (TWinControl* control :
         std::initializer_list<TWinControl*>{&b.Edit, &b.Combo, &b.Check, &b.Ok, &b.Panel})
        control->RecreateWnd();
    EXPECT_TRUE(b.Edit.Focused());
    EXPECT_EQ(b.Edit.BoundsRect(), Rect(5, 5, 125, 27));
    const auto after = ui::GrabImage(b.Form);
    ASSERT_EQ(after->Height(), before->Height());
    for (int32_t y = 0; y < after->Height(); ++y)
        ASSERT_TRUE(std::equal(after->ScanLine(y), after->ScanLine(y) + after->Width(),
                               before->ScanLine(y)))
            << "the same picture, row " << y;

    // The caret stands after "abc" and the limit is 5: d and e go in, f is dropped. That gives
    // "abcde" and two changes, so the text, the caret, the limit and the handler all outlived the
    // old view.
    ui::SimulateText(b.Edit, u"def"); // up to the maximum length
    EXPECT_EQ(b.Edit.Text(), u"abcde");
    EXPECT_EQ(b.Changes, 2);
    // Item 1 was chosen, so one step down reaches 2 only if both the items and the selection were
    // kept.
    ui::SimulateKey(b.Combo, VK_DOWN);
    EXPECT_EQ(b.Combo.ItemIndex(), 2);
    ui::SimulateClick(b.Check, 5, 10);
    EXPECT_FALSE(b.Check.Checked());
    ui::SimulateClick(b.Ok, 10, 10);
    // Alt+O is the accelerator in the caption "&OK". It is sent to the form, which has to find the
    // button's new view; with the mouse click before it, that makes two clicks.
    ui::SimulateKey(b.Form, 'O', TShiftState{.Alt = true});
    EXPECT_EQ(b.Clicks, 2);
    // Hidden before both recreations: neither its own new view nor the panel's may bring it back.
    // The click at 15,100 falls within its old bounds and must leave the count at 2.
    b.Ok.Hide();
    b.Ok.RecreateWnd();
    b.Panel.RecreateWnd();
    ui::SimulateClick(b.Panel, 15, 100); // where the hidden button was
    EXPECT_EQ(b.Clicks, 2);
}

TEST(RecreateWnd, AShownFormStaysShownWithItsTitle) {
    TForm form(nullptr);
    form.SetCaption(u"Board");
    // Without a border the client area begins at the window's own corner, so client point 0,0 must
    // map to 20,30 exactly.
    form.SetBorderStyle(TFormBorderStyle::bsNone);
    form.SetBounds(20, 30, 200, 100);
    form.Show();
    form.RecreateWnd();
    EXPECT_TRUE(form.Visible());
    EXPECT_EQ(form.ClientToScreen(TPoint{0, 0}), (TPoint{20, 30}));
    // Added after the recreation, to see that the new window takes children and passes input on to
    // them.
    TButton ok(nullptr);
    ok.SetParent(&form);
    int clicks = 0;
    ok.OnClick = [&](TObject*) { ++clicks; };
    ui::SimulateClick(ok, 5, 5);
    EXPECT_EQ(clicks, 1);
}

} // namespace

namespace {

TEST(RecreateWnd, AFormKeepsItsSeeThroughLookOnItsNewWindow) {
    TForm form(nullptr);
    form.SetBounds(0, 0, 100, 60);
    form.SetColor(clFuchsia); // all a hole but the edit
    TEdit edit(&form);
    edit.SetParent(&form);
    edit.SetBounds(10, 10, 50, 22);
    form.SetAlphaBlend(true);
    form.SetAlphaBlendValue(128);
    form.SetTransparentColorValue(clFuchsia);
    form.SetTransparentColor(true);
    form.Show();
    // Round 0 looks at the first window and round 1 at the one RecreateWnd made. The second round
    // ends with another recreation, so the checks after the loop meet a third window.
    for (int round = 0; round < 2; ++round) {
        // 128 of 255 is about 0.502; the tolerance allows for the opacity being stored with less
        // precision.
        EXPECT_NEAR(form.WindowOpacity(), 128 / 255.0, 0.01) << round;
        EXPECT_FALSE(form.WindowShapeHolds(TPoint{5, 5}))
            << "the colour is a hole, round " << round;
        // The edit covers 10,10 to 60,32, so 80,45 lies in the form's own colour beside it, while
        // 30,20 is inside the edit.
        EXPECT_FALSE(form.WindowShapeHolds(TPoint{80, 45})) << round;
        EXPECT_TRUE(form.WindowShapeHolds(TPoint{30, 20})) << "the edit shows, round " << round;
        form.RecreateWnd();
    }
    EXPECT_TRUE(form.AlphaBlend());
    EXPECT_EQ(form.AlphaBlendValue(), 128);
    EXPECT_EQ(form.TransparentColorValue(), clFuchsia);
    // Turning both off must also work on a recreated window: full opacity, and a shape that holds
    // the former hole.
    form.SetAlphaBlend(false);
    form.SetTransparentColor(false);
    EXPECT_EQ(form.WindowOpacity(), 1.0);
    EXPECT_TRUE(form.WindowShapeHolds(TPoint{5, 5}));
}

} // namespace

namespace {

// The holes follow the form's size: a form made larger after it showed
// shows its edit, kept at the bottom right corner, in the new part; where
// the edit was is a hole now.
TEST(RecreateWnd, ASeeThroughFormMadeLargerShowsItsNewPart) {
    TForm form(nullptr);
    form.SetBounds(0, 0, 100, 60);
    form.SetColor(clFuchsia);
    TEdit edit(&form);
    edit.SetParent(&form);
    edit.SetBounds(40, 30, 50, 22);
    // Tied to the right and bottom only, the edit keeps its size and moves by the form's growth of
    // 200 and 140, from 40,30 to 240,170.
    edit.SetAnchors(TAnchors{.Left = false, .Top = false, .Right = true, .Bottom = true});
    form.SetTransparentColorValue(clFuchsia);
    form.SetTransparentColor(true);
    form.Show();
    EXPECT_TRUE(form.WindowShapeHolds(TPoint{60, 40}));
    form.SetBounds(0, 0, 300, 200);
    // Read after the resize, so it follows the edit to its new place, about 260,180.
    const TPoint inEdit{edit.Left() + 20, edit.Top() + 10};
    // Shows that the edit really moved beyond the form's old height of 60; otherwise the next
    // check would say nothing about the new part.
    EXPECT_GT(inEdit.Y, 100);
    EXPECT_TRUE(form.WindowShapeHolds(inEdit)) << "the edit in the new part";
    EXPECT_FALSE(form.WindowShapeHolds(TPoint{60, 40})) << "where the edit was";
}

} // namespace
