// The wide memo: its selection counts CR LF as two units whether lines wrap
// or not, and its lines read and write the text, an empty last line too.
#include <gtest/gtest.h>

#include <string>

#include "platform/graphics/graphics_errors.h"
#include "platform/rtl/utf.h"
#include "platform/ui/input.h"
#include "unicode/controls/uc_controls.h"

namespace {

struct ShownMemo {
    ShownMemo() {
        Form.SetBounds(0, 0, 300, 200);
        Memo = new TUcMemo(&Form);
        Memo->SetParent(&Form);
        Memo->SetBounds(10, 10, 120, 120);
        Memo->OnChange = [this](TObject*) { ++Changes; };
        Form.Show();
        Memo->SetFocus();
    }
    TUcForm Form{nullptr};
    TUcMemo* Memo;
    int Changes = 0;
};

// A second line long enough to wrap three times at the memo's width.
const WideString kLong = u"une ligne assez longue pour passer à la ligne plusieurs fois ici";

TEST(UcMemo, SelectionCountsCrLfAsTwoWithAndWithoutWordWrap) {
    for (const bool wrap : {true, false}) {
        SCOPED_TRACE(wrap ? "word wrap" : "no wrap");
        ShownMemo shown;
        TUcMemo& memo = *shown.Memo;
        memo.SetWordWrap(wrap);
        memo.SetText(u"été\r\n" + kLong + u"\r\nfin");
        // From the view: keys move the caret, the memo reports our units.
        ui::SimulateKey(memo, VK_END);
        EXPECT_EQ(memo.SelStart(), 3);
        ui::SimulateKey(memo, VK_END, TShiftState{.Ctrl = true});
        EXPECT_EQ(memo.SelStart(), static_cast<int>(5 + kLong.size() + 2 + 3));
        ui::SimulateKey(memo, VK_HOME, TShiftState{.Shift = true});
        EXPECT_EQ(memo.SelLength(), 3);
        EXPECT_EQ(memo.SelText(), u"fin");
        // To the view: what is typed lands where the memo put the caret.
        const struct {
            int Start, Length, Caret;
            WideString Selected;
        } cases[] = {{5, 3, 5, u"une"},
                     {3, 2, 3, u"\r\n"},
                     {4, 0, 3, u""}, // between CR and LF: before the CR
                     {static_cast<int>(5 + kLong.size()), 99, static_cast<int>(5 + kLong.size()),
                      u"\r\nfin"}};
        for (const auto& c : cases) {
            memo.SetSelStart(c.Start);
            memo.SetSelLength(c.Length);
            EXPECT_EQ(memo.SelStart(), c.Caret);
            EXPECT_EQ(memo.SelText(), c.Selected);
        }
        memo.SetText(u"été\r\n" + kLong);
        memo.SetSelStart(5 + 4);
        memo.SetSelLength(5);
        ui::SimulateText(memo, u"LIGNE");
        EXPECT_EQ(memo.Text(), u"été\r\nune LIGNE assez longue" + kLong.substr(22));
        EXPECT_EQ(memo.SelStart(), 5 + 9);
        EXPECT_EQ(memo.SelLength(), 0);
    }
}

TEST(UcMemo, LinesReadAndWriteTheText) {
    ShownMemo shown;
    TUcMemoStrings& lines = shown.Memo->Lines();
    EXPECT_EQ(lines.GetCount(), 0);
    lines.Add(u"Zoë");
    lines.Add(u"東京");
    EXPECT_EQ(shown.Memo->Text(), u"Zoë\r\n東京\r\n");
    EXPECT_EQ(lines.GetCount(), 2);
    lines.Insert(1, u"départ");
    lines.Put(0, u"Zoé");
    EXPECT_EQ(lines.GetTextStr(), u"Zoé\r\ndépart\r\n東京\r\n");
    lines.Delete(2);
    EXPECT_EQ(lines.Get(1), u"départ");
    EXPECT_EQ(lines.Get(7), u""); // no such line
    lines.Put(7, u"rien");
    EXPECT_EQ(shown.Memo->Text(), u"Zoé\r\ndépart\r\n");
    EXPECT_EQ(UcMemo_LineStart(*shown.Memo, 1), 5);
    EXPECT_EQ(UcMemo_LineLength(*shown.Memo, 1), 6);
    EXPECT_EQ(UcMemo_LineStart(*shown.Memo, 3), -1);
    EXPECT_EQ(UcMemo_LineLength(*shown.Memo, 3), 0);
    // The same text with LF breaks changes nothing.
    const int changes = shown.Changes;
    lines.SetTextStr(u"Zoé\ndépart\n");
    EXPECT_EQ(shown.Changes, changes);
    lines.SetTextStr(u"a\nb");
    EXPECT_EQ(shown.Memo->Text(), u"a\r\nb");
}

// The memo keeps where its lines start until its text changes: a walk over
// every line of a long memo reads the text once, not once a line.
TEST(UcMemo, AWalkOverEveryLineIndexesTheTextOnce) {
    constexpr int kLines = 100000;
    TUcForm form{nullptr};
    auto* memo = new TUcMemo(&form);
    WideString text;
    for (int line = 0; line < kLines; ++line)
        text += u"ligne " + rtl::Utf8ToUtf16(std::to_string(line)) + u"\r\n";
    memo->SetText(text);
    TUcMemoStrings& lines = memo->Lines();
    const size_t builds = memo->LineIndexBuilds();
    size_t units = 0;
    for (int line = 0; line < lines.GetCount(); ++line)
        units += lines.Get(line).size() + 2;
    EXPECT_EQ(lines.GetCount(), kLines);
    EXPECT_EQ(units, text.size());
    EXPECT_EQ(memo->LineIndexBuilds(), builds + 1);
}

// A change, in code or typed, is seen by the next read of the lines.
TEST(UcMemo, TheLinesFollowEveryChangeOfTheText) {
    ShownMemo shown;
    TUcMemoStrings& lines = shown.Memo->Lines();
    lines.SetTextStr(u"un\r\ndeux\r\ntrois");
    EXPECT_EQ(lines.Get(2), u"trois");
    lines.Put(2, u"fin");
    EXPECT_EQ(lines.Get(2), u"fin");
    shown.Memo->SetSelStart(0);
    ui::SimulateText(*shown.Memo, u"1");
    EXPECT_EQ(lines.Get(0), u"1un");
    EXPECT_EQ(UcMemo_LineStart(*shown.Memo, 1), 5);
    EXPECT_EQ(UcMemo_LineLength(*shown.Memo, 0), 3);
    shown.Memo->SetSelStart(3);
    ui::SimulateKey(*shown.Memo, VK_RETURN);
    EXPECT_EQ(lines.GetCount(), 4);
    EXPECT_EQ(lines.Get(1), u"");
    shown.Memo->SetText(u"a\r\nb");
    EXPECT_EQ(lines.GetCount(), 2);
    EXPECT_EQ(lines.Get(1), u"b");
}

// A line added after a last line that is empty is added, not dropped.
TEST(UcMemo, InsertPastTheLastLineAddsTheText) {
    const struct {
        WideString Text;
        int Index;
        WideString After;
    } cases[] = {
        {u"a\r\n", 2, u"a\r\n\r\nb"}, // after the empty last line
        {u"", 1, u"\r\nb"},           // an empty memo has one empty line
        {u"a\r\n\r\n", 3, u"a\r\n\r\n\r\nb"},
        {u"a", 1, u"a\r\nb"},
        {u"a", 99, u"a\r\nb"}, // far past the end: after the last
        {u"a\r\n", 0, u"b\r\na\r\n"},
        {u"a\r\n", -1, u"a\r\n"}, // nothing
    };
    ShownMemo shown;
    for (const auto& c : cases) {
        shown.Memo->SetText(c.Text);
        shown.Memo->Lines().Insert(c.Index, u"b");
        EXPECT_EQ(shown.Memo->Text(), c.After) << c.Index;
    }
}

TEST(UcMemo, ALineOfMoreThan65535UnitsIsRefused) {
    TUcMemo memo(nullptr); // not shown: no layout of the long lines
    memo.SetWordWrap(false);
    memo.SetText(WideString(65535, u'é') + u"\r\n" + WideString(65536, u'x'));
    EXPECT_EQ(memo.Lines().Get(0).size(), 65535u);
    try {
        memo.Lines().Get(1);
        ADD_FAILURE() << "no error";
    } catch (const EOutOfResources& e) {
        EXPECT_EQ(e.Message(), u"Ligne trop longue");
    }
}

// A lone CR or LF (or a paragraph separator) shows as a line break, so it is one: the memo's
// positions and lines count it as the CR LF it becomes, before and after typing.
TEST(UcMemo, ALoneCrOrLfIsALineBreak) {
    const struct {
        WideString Set;
        WideString Text, Line1;
    } cases[] = {{u"ab\ncd\nef", u"ab\r\ncd\r\nef", u"cd"},
                 {u"ab\rcd\ref", u"ab\r\ncd\r\nef", u"cd"},
                 {u"ab\r\n\ncd\r\r\nef", u"ab\r\n\r\ncd\r\n\r\nef", u""},
                 {u"ab\u2029cd\u2029ef", u"ab\r\ncd\r\nef", u"cd"}};
    ShownMemo shown;
    TUcMemo& memo = *shown.Memo;
    for (const auto& c : cases) {
        memo.SetText(c.Set);
        EXPECT_EQ(memo.Text(), c.Text);
        EXPECT_EQ(memo.Lines().Get(1), c.Line1);
        ui::SimulateKey(memo, VK_END, TShiftState{.Ctrl = true});
        EXPECT_EQ(memo.SelStart(), static_cast<int>(c.Text.size()));
        ui::SimulateKey(memo, VK_HOME, TShiftState{.Shift = true});
        EXPECT_EQ(memo.SelText(), u"ef");
        ui::SimulateText(memo, u"X");
        EXPECT_EQ(memo.Text(), c.Text.substr(0, c.Text.size() - 2) + u"X");
    }
    memo.SetText(u"a");
    memo.SetSelStart(1);
    memo.SetSelText(u"\nb\rc");
    EXPECT_EQ(memo.Text(), u"a\r\nb\r\nc");
    EXPECT_EQ(memo.SelStart(), 7);
}

} // namespace
