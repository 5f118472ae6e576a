// The wide edit: selection in UTF-16 units both ways, and a wide password
// character as the screen shows it.
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/input.h"
#include "support/grab_pixels.h"
#include "unicode/controls/uc_controls.h"

namespace {

using testsupport::GrabPixels;

// A form with count edits on it, shown at once so that simulated keys and pixel grabs have a
// visible window to work on. The form is the owner of the edits, so the raw pointers in Edits last
// as long as Form does. Each OnChange handler captures this, so an instance must stay where it was
// built.
struct ShownEdits {
    explicit ShownEdits(int count) {
        Form.SetBounds(0, 0, 300, 200);
        for (int i = 0; i < count; ++i) {
            auto* edit = new TUcEdit(&Form);
            edit->SetParent(&Form);
            // Tops at 10, 40 and 70 with a height of 24 keep three edits apart. Their equal size
            // lets tests compare the pixels of one with another's.
            edit->SetBounds(10, 10 + 30 * i, 150, 24);
            edit->OnChange = [this](TObject*) { ++Changes; };
            Edits.push_back(edit);
        }
        Form.Show();
    }
    TUcForm Form{nullptr};
    std::vector<TUcEdit*> Edits;
    int Changes = 0;
};

TEST(UcEdit, SelectionCountsUtf16UnitsBothWays) {
    ShownEdits shown(1);
    TUcEdit& edit = *shown.Edits[0];
    edit.SetText(u"été");
    edit.SetFocus();
    ui::SimulateKey(edit, VK_END);
    // Three UTF-16 units; a count of UTF-8 bytes would give 5, as each é takes two.
    EXPECT_EQ(edit.SelStart(), 3);
    edit.SetText(u"été – Zürich \U0001F3BF");
    ui::SimulateKey(edit, VK_HOME);
    for (int i = 0; i < 3; ++i)
        ui::SimulateKey(edit, VK_RIGHT, TShiftState{.Shift = true});
    EXPECT_EQ(edit.SelStart(), 0);
    EXPECT_EQ(edit.SelLength(), 3);
    EXPECT_EQ(edit.SelText(), u"été");
    // Z stands at unit 6 and the emoji takes units 13 and 14, so the text is 15 units long. A
    // length of 99 is cut at the end, a start of 15 leaves nothing to select, and a negative
    // length selects nothing.
    const struct {
        int Start, Length;
        WideString Selected;
    } cases[] = {{6, 6, u"Zürich"}, {13, 99, u"\U0001F3BF"}, {15, 4, u""}, {0, -2, u""}};
    for (const auto& c : cases) {
        edit.SetSelStart(c.Start);
        edit.SetSelLength(c.Length);
        EXPECT_EQ(edit.SelText(), c.Selected) << c.Start;
    }
    edit.SetSelStart(6);
    edit.SetSelLength(6);
    // The earlier SetText calls may have counted already, so only the difference matters:
    // replacing a selection is one change, not a deletion and then an insertion.
    const int changes = shown.Changes;
    edit.SetSelText(u"Genève");
    EXPECT_EQ(edit.Text(), u"été – Genève \U0001F3BF");
    EXPECT_EQ(shown.Changes, changes + 1);
    // The caret lands behind the six units put in at 6, with nothing selected, so the typed "!" is
    // added and replaces nothing.
    EXPECT_EQ(edit.SelStart(), 12);
    ui::SimulateText(edit, u"!");
    EXPECT_EQ(edit.Text(), u"été – Genève! \U0001F3BF");
}

TEST(UcEdit, AWidePasswordCharacterShowsInPlaceOfEachCharacter) {
    ShownEdits shown(3);
    TUcEdit& password = *shown.Edits[0];
    password.SetText(u"abc");
    password.SetPasswordChar(u'\u25CF');
    shown.Edits[1]->SetText(u"\u25CF\u25CF\u25CF");
    shown.Edits[2]->SetText(u"abc");
    EXPECT_EQ(GrabPixels(password), GrabPixels(*shown.Edits[1]));
    EXPECT_NE(GrabPixels(password), GrabPixels(*shown.Edits[2]));
    EXPECT_EQ(password.PasswordChar(), u'\u25CF');
    // U+25CF has no narrow form, so the narrow getter answers '*', while '#' further down comes
    // back as itself.
    EXPECT_EQ(password.AnsiPasswordChar(), '*');
    EXPECT_EQ(password.Text(), u"abc");
    password.SetPasswordChar(u'#');
    EXPECT_EQ(password.AnsiPasswordChar(), '#');
    // Zero turns the masking off, and the edit looks like the plain one again.
    password.SetPasswordChar(0);
    EXPECT_EQ(GrabPixels(password), GrabPixels(*shown.Edits[2]));
}

// Setting the password character shown already does nothing: no repaint,
// no change of the text.
TEST(UcEdit, TheSamePasswordCharacterAgainIsNoChange) {
    struct CountingEdit : TUcEdit {
        using TUcEdit::TUcEdit;
        void Invalidate() override {
            ++Repaints;
            TUcEdit::Invalidate();
        }
        int Repaints = 0;
    };
    CountingEdit edit(nullptr);
    edit.SetText(u"abc");
    int changes = 0;
    edit.OnChange = [&](TObject*) { ++changes; };
    edit.SetPasswordChar(u'\u25CF');
    // Taken after the first setting, which must have repainted at least once; otherwise an equal
    // count after the second would prove nothing.
    const int repaints = edit.Repaints;
    EXPECT_GT(repaints, 0);
    edit.SetPasswordChar(u'\u25CF');
    EXPECT_EQ(edit.Repaints, repaints);
    EXPECT_EQ(edit.Text(), u"abc");
    EXPECT_EQ(changes, 0);
}

// A text set in code longer than what a person may type is kept whole when
// they edit it: a key deletes one character, not the text past the limit.
TEST(UcEdit, ATextLongerThanTheTypingLimitIsKeptWhenEdited) {
    ShownEdits shown(1);
    TUcEdit& edit = *shown.Edits[0];
    edit.SetText(WideString(40000, u'a') + u"fin");
    edit.SetFocus();
    ui::SimulateKey(edit, VK_HOME);
    ui::SimulateKey(edit, VK_DELETE);
    EXPECT_EQ(edit.Text(), WideString(39999, u'a') + u"fin");
    ui::SimulateKey(edit, VK_END);
    // 40003 units less the one deleted.
    EXPECT_EQ(edit.SelStart(), 40002);
}

} // namespace
