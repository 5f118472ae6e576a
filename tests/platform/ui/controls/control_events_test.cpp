// Which events programmatic changes fire, each beside the same change made
// by a person through Qt's event path.
#include <gtest/gtest.h>

#include "platform/ui/controls/std_controls.h"
#include "platform/ui/form.h"
#include "platform/ui/input.h"

namespace {

// The field order is what the tests write: Counts{1, 0, 0} is one change, no click and no
// selection. The defaulted comparison lets EXPECT_EQ take whole values, so an unwanted event of
// another kind fails the test too.
struct Counts {
    int Change = 0;
    int Click = 0;
    int Select = 0;
    bool operator==(const Counts&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Counts; without it a failure would print raw bytes.
void PrintTo(const Counts& c, std::ostream* os) {
    *os << "{change " << c.Change << ", click " << c.Click << ", select " << c.Select << "}";
}

struct Fixture {
    Fixture() {
        Form.SetBounds(0, 0, 300, 200);
        // One below the other: a click reaches the control under the point.
        int top = 0;
        // The tops come out as 0, 40 and 80. The list type is spelled out because the three
        // pointers have different types.
        for (TWinControl* control : std::initializer_list<TWinControl*>{&Edit, &Check, &Combo}) {
            control->SetParent(&Form);
            control->SetTop(top);
            top += 40;
        }
        // The edit and the combo add to the same Change count, so a test that uses both has to
        // call Take between them to tell them apart.
        Edit.OnChange = [this](TObject*) { ++Seen.Change; };
        Check.OnClick = [this](TObject*) { ++Seen.Click; };
        Combo.OnChange = [this](TObject*) { ++Seen.Change; };
        Combo.OnSelect = [this](TObject*) { ++Seen.Select; };
        for (const char16_t* item : {u"a", u"b", u"c"})
            Combo.AddItem(item);
        Form.Show();
    }
    // Reading also resets, so each expectation covers just the events since the previous Take.
    Counts Take() { return std::exchange(Seen, Counts{}); }
    TForm Form{nullptr};
    TEdit Edit{nullptr};
    TCheckBox Check{nullptr};
    TComboBox Combo{nullptr};
    Counts Seen;
};

TEST(ControlEvents, EditTextFiresOnChangeWhenItChanges) {
    Fixture f;
    f.Edit.SetText(u"abc");
    EXPECT_EQ(f.Take(), (Counts{1, 0, 0}));
    f.Edit.SetText(u"abc");
    EXPECT_EQ(f.Take(), (Counts{0, 0, 0}));
    // Typing goes in one character at a time after the existing text, so two letters make two
    // changes.
    ui::SimulateText(f.Edit, u"de");
    EXPECT_EQ(f.Take(), (Counts{2, 0, 0}));
    EXPECT_EQ(f.Edit.Text(), u"abcde");
}

TEST(ControlEvents, CheckedFiresOnClickOnChangeAsAClickDoes) {
    Fixture f;
    f.Check.SetChecked(true);
    EXPECT_EQ(f.Take(), (Counts{0, 1, 0}));
    f.Check.SetChecked(true);
    EXPECT_EQ(f.Take(), (Counts{0, 0, 0}));
    // The box is checked at this point, so the click clears it; that fires OnClick once, just as
    // setting it did.
    ui::SimulateClick(f.Check, 6, f.Check.Height() / 2);
    EXPECT_EQ(f.Take(), (Counts{0, 1, 0}));
    EXPECT_FALSE(f.Check.Checked());
}

TEST(ControlEvents, ComboFiresNothingInCodeAndOnSelectOrOnChangeForAChoice) {
    Fixture f;
    f.Combo.SetItemIndex(1);
    // Text equal to an item selects that item: "c" moves the index from 1 to 2.
    f.Combo.SetText(u"c");
    EXPECT_EQ(f.Take(), (Counts{0, 0, 0}));
    EXPECT_EQ(f.Combo.ItemIndex(), 2);
    f.Combo.SetItemIndex(0);
    ui::SimulateKey(f.Combo, VK_DOWN); // a person picks the next item
    EXPECT_EQ(f.Take(), (Counts{0, 0, 1}));
    EXPECT_EQ(f.Combo.ItemIndex(), 1);
    EXPECT_EQ(f.Combo.Text(), u"b");
    // A choice fires OnSelect when it is assigned and OnChange otherwise, not both: the first Down
    // counted one select and no change, the next counts one change.
    f.Combo.OnSelect = nullptr;
    ui::SimulateKey(f.Combo, VK_DOWN);
    EXPECT_EQ(f.Take(), (Counts{1, 0, 0}));
    EXPECT_EQ(f.Combo.Text(), u"c");
}

TEST(ControlEvents, TypingInAComboFiresOnChangeOnceAfterStyleChanges) {
    Fixture f;
    f.Combo.SetStyle(TComboBoxStyle::csDropDownList);
    f.Combo.SetStyle(TComboBoxStyle::csDropDown);
    // The style is set to the value it already has on purpose: if a style change hooked up the
    // events again, one typed letter would count more than once.
    f.Combo.SetStyle(TComboBoxStyle::csDropDown);
    ui::SimulateText(f.Combo, u"b");
    EXPECT_EQ(f.Take(), (Counts{1, 0, 0}));
    EXPECT_EQ(f.Combo.Text(), u"b");
    EXPECT_EQ(f.Combo.ItemIndex(), 1);
}

TEST(ControlEvents, ListOnlyComboTakesOnlyItsItems) {
    Fixture f;
    f.Combo.SetStyle(TComboBoxStyle::csDropDownList);
    f.Combo.SetText(u"zz");
    EXPECT_EQ(f.Combo.ItemIndex(), -1);
    EXPECT_EQ(f.Combo.Text(), u"");
    f.Combo.SetText(u"b");
    EXPECT_EQ(f.Combo.ItemIndex(), 1);
    // With three items, 7 is out of range; it clears the selection instead of stopping at the last
    // item.
    f.Combo.SetItemIndex(7);
    EXPECT_EQ(f.Combo.ItemIndex(), -1);
    EXPECT_EQ(f.Take(), (Counts{0, 0, 0}));
}

TEST(ControlEvents, UpDownWritesItsEditInCodeAndOnClicks) {
    Fixture f;
    TUpDown updown(nullptr);
    updown.SetParent(&f.Form);
    updown.Max = 6;
    updown.SetAssociate(&f.Edit);
    // Drops whatever linking the edit fired, so the counts below begin at SetPosition.
    f.Take();
    updown.SetPosition(5);
    EXPECT_EQ(f.Edit.Text(), u"5");
    EXPECT_EQ(f.Take(), (Counts{1, 0, 0}));
    ui::SimulateClick(updown, 2, 2); // the upper arrow
    ui::SimulateClick(updown, 2, 2); // stops at Max
    EXPECT_EQ(updown.Position(), 6);
    EXPECT_EQ(f.Edit.Text(), u"6");
    // Two pixels above the bottom edge is the lower arrow. The three clicks go 5 to 6, stay at 6,
    // then return to 5, so the edit changes twice.
    ui::SimulateClick(updown, 2, updown.Height() - 2);
    EXPECT_EQ(f.Edit.Text(), u"5");
    EXPECT_EQ(f.Take(), (Counts{2, 0, 0}));
}

TEST(ControlEvents, ButtonsSetTheModalResultAndAnswerReturnAndEsc) {
    TForm form(nullptr);
    // The buttons are declared after the form they are given, so they are destroyed before it.
    TButton ok(&form), cancel(&form);
    ok.SetParent(&form);
    cancel.SetParent(&form);
    // Moved aside so that the click at 5, 5 lands on ok rather than on cancel.
    cancel.SetLeft(100);
    ok.ModalResult = mrOk;
    ok.Default = true;
    cancel.ModalResult = mrCancel;
    cancel.Cancel = true;
    form.Show();
    ui::SimulateClick(ok, 5, 5);
    EXPECT_EQ(form.ModalResult(), mrOk);
    // The key goes to the form, not to a button; the form passes Esc to the Cancel button and
    // Return to the Default one. The results alternate, so a key that did nothing would leave the
    // previous value and be noticed.
    ui::SimulateKey(form, VK_ESCAPE);
    EXPECT_EQ(form.ModalResult(), mrCancel);
    ui::SimulateKey(form, VK_RETURN);
    EXPECT_EQ(form.ModalResult(), mrOk);
}

TEST(ControlEvents, EditKeysPassKeyPressAndKeyDownFirst) {
    Fixture f;
    std::vector<uint16_t> downs;
    // The key comes by reference, and what the handler leaves in it is what the edit receives;
    // zero means no character. Of "1x.2" the edit gets 1, a comma and 2: three changes, with the
    // caret at 3.
    f.Edit.OnKeyPress = [](TObject*, char16_t& key) {
        if (key == u'x') key = 0;    // refused
        if (key == u'.') key = u','; // replaced
    };
    f.Edit.OnKeyDown = [&](TObject*, uint16_t& key, TShiftState) {
        downs.push_back(key);
        if (key == VK_HOME) key = 0; // the edit does not act on it
    };
    ui::SimulateText(f.Edit, u"1x.2");
    EXPECT_EQ(f.Edit.Text(), u"1,2");
    EXPECT_EQ(f.Take(), (Counts{3, 0, 0}));
    EXPECT_EQ(f.Edit.SelStart(), 3);
    ui::SimulateKey(f.Edit, VK_LEFT);
    EXPECT_EQ(f.Edit.SelStart(), 2);
    ui::SimulateKey(f.Edit, VK_HOME);
    EXPECT_EQ(f.Edit.SelStart(), 2);
    // With the caret after the "1", Backspace removes that character and leaves ",2".
    f.Edit.SetSelStart(1);
    ui::SimulateKey(f.Edit, VK_BACK);
    EXPECT_EQ(f.Edit.Text(), u",2");
    // The typed text left no entries here: SimulateText reaches OnKeyPress without OnKeyDown.
    EXPECT_EQ(downs, (std::vector<uint16_t>{VK_LEFT, VK_HOME, VK_BACK}));
}

TEST(ControlEvents, EditReportsEnterAndExit) {
    // Declared before the fixture so that it outlives the handlers that write to it.
    std::vector<std::string> seen;
    Fixture f;
    // Giving up the focus first makes the later enter a real change of focus. The handlers are
    // attached afterwards, so this exit is not recorded.
    ui::SimulateExit(f.Edit); // the first control took the focus when the form showed
    f.Edit.OnEnter = [&](TObject*) { seen.push_back("enter"); };
    f.Edit.OnExit = [&](TObject*) { seen.push_back("exit"); };
    ui::SimulateEnter(f.Edit);
    ui::SimulateExit(f.Edit);
    EXPECT_EQ(seen, (std::vector<std::string>{"enter", "exit"}));
}

TEST(ControlEvents, ComboItemTextReplacedInPlace) {
    Fixture f;
    f.Combo.SetItemIndex(1);
    // The replaced item is the selected one, so the text shown has to follow it.
    f.Combo.SetItemText(1, u"B");
    // An index past the end is ignored: the list neither grows nor changes.
    f.Combo.SetItemText(7, u"none");
    EXPECT_EQ(f.Combo.Items(), (std::vector<WideString>{u"a", u"B", u"c"}));
    EXPECT_EQ(f.Combo.Text(), u"B");
    EXPECT_EQ(f.Take(), (Counts{0, 0, 0}));
}

} // namespace
