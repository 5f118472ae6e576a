// The memo: its lines both ways, typing, read-only, scrolling and its look
// on another canvas.
#include "platform/ui/controls/memo.h"

#include <gtest/gtest.h>

#include "platform/graphics/recording_canvas.h"
#include "platform/ui/controls/std_controls.h"
#include "platform/ui/form.h"
#include "platform/ui/input.h"

namespace {

// A visible form with one memo on it, for the tests that send keys or the wheel. OnChange captures
// this, so the object must not be copied or moved.
struct ShownMemo {
    ShownMemo() {
        Form.SetBounds(0, 0, 300, 200);
        // Created with the form as its owner and not deleted here.
        Memo = new TMemo(&Form);
        Memo->SetParent(&Form);
        Memo->SetBounds(10, 10, 200, 80);
        Memo->OnChange = [this](TObject*) { ++Changes; };
        Form.Show();
    }
    TForm Form{nullptr};
    TMemo* Memo;
    int Changes = 0;
};

// Counts lines and changes together, so that a text set twice or a key that is ignored would show
// up in the totals.
TEST(Memo, LinesEndWithCrLfWhetherSetOrTyped) {
    ShownMemo shown;
    TMemo& memo = *shown.Memo;
    EXPECT_EQ(memo.LineCount(), 0);
    memo.SetText(u"Première\r\nseconde\r\n");
    EXPECT_EQ(shown.Changes, 1);
    memo.SetText(u"Première\r\nseconde\r\n"); // the same text: nothing
    EXPECT_EQ(shown.Changes, 1);
    // The break at the end opens a third, empty line, while the memo without any text counted
    // none.
    EXPECT_EQ(memo.LineCount(), 3);
    memo.SetText(u"");
    ui::SimulateText(memo, u"ab");
    ui::SimulateKey(memo, VK_RETURN);
    ui::SimulateText(memo, u"c");
    EXPECT_EQ(memo.Text(), u"ab\r\nc");
    // Two changes come from SetText, the first text and the emptying, and four from the keys a, b,
    // Return and c.
    EXPECT_EQ(shown.Changes, 2 + 4);
    memo.SetReadOnly(true);
    ui::SimulateText(memo, u"zz");
    EXPECT_EQ(memo.Text(), u"ab\r\nc");
}

TEST(Memo, ALongTextScrolls) {
    ShownMemo shown;
    TMemo& memo = *shown.Memo;
    memo.SetScrollBars(TScrollStyle::ssVertical);
    WideString text;
    for (int line = 0; line < 200; ++line)
        text += u"ligne\r\n";
    // Setting the text leaves the view at its top, which gives the wheel below a known start.
    memo.SetText(text);
    EXPECT_EQ(memo.ScrollTop(), 0);
    // Three notches of 120 towards the user. How far they scroll is left open, as it depends on
    // the line height.
    ui::SimulateWheel(memo, -360, 50, 40);
    EXPECT_GT(memo.ScrollTop(), 0);
}

// The memo has neither parent nor window here, so PaintTo has to work from its properties alone.
TEST(Memo, PaintsItsTextAlignedOnAnyCanvas) {
    TMemo memo(nullptr);
    memo.SetBounds(0, 0, 100, 40);
    memo.SetText(u"un\r\ndeux");
    memo.SetAlignment(TAlignment::taCenter);
    memo.SetBorderStyle(TBorderStyle::bsNone);
    TRecordingCanvas canvas(FixedTextMetric(6, 10));
    memo.PaintTo(canvas, 0, 0);
    // Centred (1), word-wrapped (0x10), tabs expanded (0x40), no prefix (0x800).
    bool centred = false;
    // Looks through the recorded calls for one that begins with the expected text. The width of
    // 100 less 3 on either side gives 3 to 97, and the flags are written in hexadecimal: 1 + 10 +
    // 40 + 800 = 851.
    for (const std::string& line : canvas.Lines())
        centred = centred || line.find("DrawText (3,2,97,40) \"un\r\ndeux\" flags=851 ") == 0;
    EXPECT_TRUE(centred) << testing::PrintToString(canvas.Lines());
    EXPECT_EQ(memo.Alignment(), TAlignment::taCenter);
}

} // namespace

namespace {

// The same key is sent twice and WantReturns decides who gets it: first the memo, which adds a
// line, then the form's default button, while the text stays as it was.
TEST(Memo, ReturnMakesANewLineInsteadOfClickingTheDefaultButton) {
    ShownMemo shown;
    auto* button = new TButton(&shown.Form);
    button->SetParent(&shown.Form);
    button->SetBounds(10, 150, 75, 25);
    button->Default = true;
    int clicks = 0;
    button->OnClick = [&clicks](TObject*) { ++clicks; };
    // Emptied in code first: the first key still reaches the text.
    shown.Memo->SetText(u"x");
    shown.Memo->SetText(u"");
    shown.Memo->SetFocus();
    ui::SimulateKey(*shown.Memo, VK_RETURN);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(shown.Memo->Text(), u"\r\n");
    shown.Memo->WantReturns = false;
    ui::SimulateKey(*shown.Memo, VK_RETURN);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(shown.Memo->Text(), u"\r\n");
}

} // namespace

namespace {

// A new view takes the memo's text and settings, and typing reaches the memo again.
TEST(Memo, ANewViewKeepsTheTextAndTheSettings) {
    ShownMemo shown;
    TMemo& memo = *shown.Memo;
    memo.SetText(u"un\r\ndeux");
    memo.SetWordWrap(false);
    // Nothing is typed before this call, so the checks after it show what the new view took over.
    memo.RecreateWnd();
    EXPECT_EQ(memo.Text(), u"un\r\ndeux");
    EXPECT_FALSE(memo.WordWrap());
    memo.SetFocus();
    // Ctrl+End puts the caret behind the last character, so the test does not depend on where the
    // new view places it.
    ui::SimulateKey(memo, VK_END, TShiftState{.Ctrl = true});
    ui::SimulateText(memo, u"!");
    EXPECT_EQ(memo.Text(), u"un\r\ndeux!");
    memo.SetReadOnly(true);
    // Read-only has to survive as well: if the new view lost it, the question mark would be added.
    memo.RecreateWnd();
    memo.SetFocus();
    ui::SimulateText(memo, u"?");
    EXPECT_EQ(memo.Text(), u"un\r\ndeux!");
}

} // namespace
