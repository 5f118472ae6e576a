/*
 * Checks the Unicode combo box and list box from the outside: items are filled in, input or calls
 * are made, and the texts, selection, scroll position and events are compared with expected
 * values. Tests that simulate input put the control on a form and show it first, while tests of
 * item handling alone use a control with no owner or parent. Tables of cases build a fresh control
 * for each row, except where steps are meant to build on one another. Events are counted or logged
 * in locals captured by reference, so a missing or doubled event fails as surely as a wrong
 * selection.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/graphics/graphics_errors.h"
#include "platform/rtl/clock.h"
#include "platform/ui/grab.h"
#include "platform/ui/input.h"
#include "support/wide_strings_texts.h"
#include "unicode/controls/uc_controls.h"

namespace {

using testsupport::Texts;

// Objects to put beside items: the address tells which one came back.
struct TTag : TObject {};

// M alone finds Martigny, the first match. If ü still joins it, "Mü" moves on to Müller and fires
// a second Click and Select. At 1250 ms the ü stands alone, no item begins with it, and both the
// selection and the event log stay as they were. The rows 1249 and 1250 pin the limit as
// exclusive.
TEST(UcComboBox, TypeAheadJoinsKeysWithin1250MsAndStartsAgainAfter) {
    const struct {
        uint32_t Pause;
        int Chosen;         // after M, then ü
        const char* Events; // Click (C) and Select (S) in order
    } cases[] = {{0, 2, "CSCS"}, {1249, 2, "CSCS"}, {1250, 1, "CS"}, {60000, 1, "CS"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Pause);
        rtl::TFakeClock clock;
        const rtl::TScopedClock scoped(clock);
        // The wrap comes 256 ms after this tick, so a pause of 1249 ends at tick 993. Only an
        // unsigned 32-bit subtraction still gives 1249 there; comparing the ticks directly would
        // go wrong.
        clock.SetTick(0xFFFFFF00u); // the 32-bit tick wraps between the keys
        TUcForm form(nullptr);
        auto* combo = new TUcComboBox(&form);
        combo->SetParent(&form);
        combo->SetStyle(TComboBoxStyle::csDropDownList);
        for (const char16_t* item : {u"Zug", u"Martigny", u"Müller", u"Mürren"})
            combo->GetItems().Add(item);
        // Logging letters rather than counting keeps the order, so a Select fired before its Click
        // would fail too.
        std::string events;
        combo->OnClick = [&](TObject*) { events += 'C'; };
        combo->OnSelect = [&](TObject*) { events += 'S'; };
        form.Show();
        ui::SimulateText(*combo, u"M");
        EXPECT_EQ(combo->ItemIndex(), 1);
        clock.Advance(c.Pause);
        ui::SimulateText(*combo, u"ü");
        EXPECT_EQ(combo->ItemIndex(), c.Chosen);
        EXPECT_EQ(combo->Text(), combo->GetItems().Get(c.Chosen));
        EXPECT_EQ(events, c.Events);
    }
}

TEST(UcComboBox, TypeAheadIgnoresCaseFiresNothingForTheSameItemAndBackspaceShortens) {
    // The clock is never advanced in this test, so no pause can end the typed prefix and every key
    // joins the ones before it.
    rtl::TFakeClock clock;
    const rtl::TScopedClock scoped(clock);
    TUcForm form(nullptr);
    auto* combo = new TUcComboBox(&form);
    combo->SetParent(&form);
    combo->SetStyle(TComboBoxStyle::csDropDownList);
    for (const char16_t* item : {u"ZÜRICH", u"Zug", u"Zermatt"})
        combo->GetItems().Add(item);
    int selects = 0;
    combo->OnSelect = [&](TObject*) { ++selects; };
    form.Show();
    ui::SimulateText(*combo, u"zü");
    EXPECT_EQ(combo->ItemIndex(), 0);
    EXPECT_EQ(selects, 1); // z and zü both find ZÜRICH
    // Backspace must drop just the last key: "zü" becomes "z", and the next e makes "ze", which
    // finds Zermatt. Were the prefix emptied or left whole, the search would be for "e" or "züe",
    // neither of which matches an item.
    ui::SimulateKey(*combo, VK_BACK);
    ui::SimulateText(*combo, u"e");
    EXPECT_EQ(combo->Text(), u"Zermatt");
}

TEST(UcComboBox, ItemsKeepTheirObjectsAndClearingKeepsTheText) {
    TUcForm form(nullptr);
    auto* combo = new TUcComboBox(&form);
    TTag geneva, sion;
    combo->AddItem(u"Genève", &geneva);
    combo->GetItems().AddObject(u"Sion", &sion);
    EXPECT_EQ(combo->ItemObject(0), &geneva);
    EXPECT_EQ(combo->GetItems().GetObject(1), &sion);
    // Sion is selected before the move, so the index has to follow the item from 1 to 0 rather
    // than stay on the position.
    combo->SetItemIndex(1);
    combo->GetItems().Move(1, 0);
    EXPECT_EQ(Texts(combo->GetItems()), (std::vector<WideString>{u"Sion", u"Genève"}));
    EXPECT_EQ(combo->ItemIndex(), 0);
    EXPECT_EQ(combo->ItemObject(0), &sion);
    // This text matches no item, so what is left after Clear can only be the box's own text and
    // not one read back from the list.
    combo->SetText(u"Saas-Fee");
    combo->GetItems().Clear();
    EXPECT_EQ(combo->GetItems().GetCount(), 0);
    EXPECT_EQ(combo->Text(), u"Saas-Fee");
    // A text asked for outside the list is empty.
    EXPECT_EQ(combo->GetItems().Get(-1), u"");
    // Index 0 is outside too, now that the list is empty. The list box differs here: its Get
    // raises EStringListError for a bad index.
    EXPECT_EQ(combo->GetItems().Get(0), u"");
}

// The selection belongs to the item, not to the row. Moving 3 to 0 turns abcd into dabc, so a
// selected b goes from 1 to 2; exchanging 0 and 2 leaves a selected b at 1. Exchanging or moving
// an item onto itself changes nothing, and with no selection the index stays -1.
TEST(UcListBox, ExchangeAndMoveKeepObjectsAndSelection) {
    TTag a, b, c, d;
    const struct {
        bool Move; // else Exchange
        int From, To;
        int SelectedBefore;
        const char16_t* Order; // the items' first letters after
        int SelectedAfter;
    } cases[] = {
        {false, 0, 2, 0, u"cbad", 2}, {false, 0, 2, 2, u"cbad", 0},  {false, 0, 2, 1, u"cbad", 1},
        {false, 1, 1, 1, u"abcd", 1}, {true, 0, 3, 0, u"bcda", 3},   {true, 3, 0, 1, u"dabc", 2},
        {true, 2, 2, 2, u"abcd", 2},  {true, 1, 2, -1, u"acbd", -1},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(testing::Message() << t.Move << t.From << t.To << t.SelectedBefore);
        TUcListBox box(nullptr);
        TTag* tags[] = {&a, &b, &c, &d};
        // The first letter, a to d, names the item for the rest of the test, and tags holds the
        // objects in the same order.
        for (int i = 0; i < 4; ++i)
            box.AddItem(WideString(1, static_cast<char16_t>(u'a' + i)) + u"-é", tags[i]);
        box.SetItemIndex(t.SelectedBefore);
        if (t.Move)
            box.GetItems().Move(t.From, t.To);
        else
            box.GetItems().Exchange(t.From, t.To);
        WideString order;
        for (int i = 0; i < 4; ++i) {
            const WideString text = box.GetItems().Get(i);
            order += text[0];
            // The expected object is looked up by the letter found in the row, not by the row
            // number, so a text that was moved without its object is caught.
            EXPECT_EQ(box.GetItems().GetObject(i), tags[text[0] - u'a']);
        }
        EXPECT_EQ(order, t.Order);
        EXPECT_EQ(box.ItemIndex(), t.SelectedAfter);
        // The selected count is checked apart from ItemIndex, so an old row left selected beside
        // the new one would show.
        EXPECT_EQ(box.SelCount(), t.SelectedAfter < 0 ? 0 : 1);
    }
}

// With a single item, -1 and 1 lie just on either side of the only valid index. Access by a bad
// index raises EStringListError, while a bad insert position raises EOutOfResources, so code that
// catches one does not catch the other.
TEST(UcListBox, PutKeepsObjectAndSelectionAndBadIndexesRaise) {
    TUcListBox box(nullptr);
    TTag tag;
    box.GetItems().AddObject(u"Adelboden", &tag);
    box.SetItemIndex(0);
    box.GetItems().Put(0, u"Αδελβόδεν");
    EXPECT_EQ(box.GetItems().Get(0), u"Αδελβόδεν");
    EXPECT_EQ(box.GetItems().GetObject(0), &tag);
    EXPECT_EQ(box.ItemIndex(), 0);
    for (int bad : {-1, 1}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(box.GetItems().Get(bad), EStringListError);
        EXPECT_THROW(box.GetItems().Delete(bad), EStringListError);
        EXPECT_THROW(box.GetItems().Exchange(0, bad), EStringListError);
        EXPECT_THROW(box.GetItems().Move(bad, 0), EStringListError);
        // Unlike the calls above, selecting a bad index raises nothing: it clears the selection.
        box.SetItemIndex(bad);
        EXPECT_EQ(box.ItemIndex(), -1);
    }
    // Position 1, equal to the count, would append, so 2 is the first position too far.
    EXPECT_THROW(box.GetItems().Insert(2, u"x"), EOutOfResources);
    EXPECT_THROW(box.GetItems().Insert(-1, u"x"), EOutOfResources);
    // None of the failed calls may have added or removed an item on its way to raising.
    EXPECT_EQ(box.GetItems().GetCount(), 1);
}

TEST(UcListBox, CopySelectionTakesEverySelectedItemInOrderCutAtANul) {
    TUcListBox box(nullptr);
    TUcComboBox combo(nullptr);
    TTag a, b, c;
    box.SetMultiSelect(true);
    // The length is given because a plain literal would end at the NUL: 6 letters, the NUL and 6
    // more make 13. Only "Wengen" may reach the target.
    box.GetItems().AddObject(WideString(u"Wengen\0hidden", 13), &a);
    box.GetItems().AddObject(u"Crans", &b);
    box.GetItems().AddObject(u"Veysonnaz", &c);
    // The last item is selected first, to show that the copy follows the order of the items and
    // not the order of selecting.
    box.SetSelected(2, true);
    box.SetSelected(0, true);
    box.CopySelection(combo);
    EXPECT_EQ(Texts(combo.GetItems()), (std::vector<WideString>{u"Wengen", u"Veysonnaz"}));
    EXPECT_EQ(combo.ItemObject(0), &a);
    EXPECT_EQ(combo.ItemObject(1), &c);
    combo.SetItemIndex(1);
    TUcListBox other(nullptr);
    // Copying from a combo box takes its one chosen item, with its object, and leaves the others.
    combo.CopySelection(other);
    EXPECT_EQ(Texts(other.GetItems()), std::vector<WideString>{u"Veysonnaz"});
    EXPECT_EQ(other.GetItems().GetObject(0), &c);
}

TEST(UcListBox, ClickAndArrowsSelectAndScroll) {
    TUcForm form(nullptr);
    auto* box = new TUcListBox(&form);
    box->SetParent(&form);
    // Room for exactly three of the four rows, so reaching the last one has to scroll by one.
    box->SetBounds(0, 0, 120, 3 * box->ItemHeight());
    for (const char16_t* item : {u"Lenk", u"Laax", u"Leysin", u"Locarno"})
        box->GetItems().Add(item);
    int clicks = 0;
    box->OnClick = [&](TObject*) { ++clicks; };
    form.Show();
    // Two pixels below the top of the second row, which is index 1.
    ui::SimulateClick(*box, 10, box->ItemHeight() + 2);
    EXPECT_EQ(box->ItemIndex(), 1);
    ui::SimulateKey(*box, VK_DOWN);
    ui::SimulateKey(*box, VK_DOWN);
    EXPECT_EQ(box->ItemIndex(), 3);
    // Rows 1 to 3 fill the box once the last is chosen.
    EXPECT_EQ(box->TopIndex(), 1);
    ui::SimulateKey(*box, VK_DOWN); // the last stays
    EXPECT_EQ(box->ItemIndex(), 3);
    // The mouse click and the two arrow keys that moved the selection each count; the third arrow
    // key, which had nowhere to go, fires nothing.
    EXPECT_EQ(clicks, 3);
}

TEST(UcLists, HundredThousandItems) {
    TUcListBox box(nullptr);
    TUcComboBox combo(nullptr);
    // The total is beyond 65535, so it would not fit a 16-bit count or index.
    for (int i = 0; i < 100000; ++i) {
        box.GetItems().Add(u"x");
        combo.GetItems().Add(u"x");
    }
    EXPECT_EQ(box.GetItems().GetCount(), 100000);
    EXPECT_EQ(combo.GetItems().GetCount(), 100000);
}

// A text set in code longer than what a person may type is kept whole when
// they edit it: a key deletes one character, not the text past the limit.
TEST(UcComboBox, ATextLongerThanTheTypingLimitIsKeptWhenEdited) {
    TUcForm form(nullptr);
    auto* combo = new TUcComboBox(&form);
    combo->SetParent(&form);
    form.Show();
    // The text is 40003 characters long, and "fin" marks its end, so a cut tail would show in the
    // comparison after one character is deleted at the front.
    combo->SetText(WideString(40000, u'a') + u"fin");
    ui::SimulateEnter(*combo);
    ui::SimulateKey(*combo, VK_HOME);
    ui::SimulateKey(*combo, VK_DELETE);
    EXPECT_EQ(combo->Text(), WideString(39999, u'a') + u"fin");
}

} // namespace

namespace {

// Reaches completion's other case rule, which is a protected virtual and so can be changed only by
// deriving.
class TItemCaseCombo : public TUcComboBox {
public:
    using TUcComboBox::TUcComboBox;

protected:
    // With false the completed text takes the item's spelling: "zü" shows as "Zürich". The base
    // class keeps what was typed and shows "zürich".
    bool GetAutoComplete_PreserveDataEntryCase() const override { return false; }
};

TEST(UcComboBox, EditableBoxCompletesTheTypedTextAndSelectsTheRest) {
    const struct {
        bool PreserveCase;
        const char16_t* Typed;
        const char16_t* Shown;
        // The selection starts after the typed characters and covers what completion added:
        // "zürich" has 6, so 2 typed leave 4. When nothing matches, as with "zx", the caret stays
        // at the end with nothing selected.
        int SelStart, SelLength;
    } cases[] = {{true, u"zü", u"zürich", 2, 4},
                 {false, u"zü", u"Zürich", 2, 4},
                 {true, u"zu", u"zug", 2, 1},
                 {true, u"zx", u"zx", 2, 0}};
    for (const auto& c : cases) {
        // Traces the row number, since two rows type the same text.
        SCOPED_TRACE(&c - cases);
        TUcForm form(nullptr);
        TUcComboBox* combo = c.PreserveCase ? new TUcComboBox(&form) : new TItemCaseCombo(&form);
        combo->SetParent(&form);
        combo->GetItems().Add(u"Zürich");
        combo->GetItems().Add(u"Zug");
        form.Show();
        ui::SimulateEnter(*combo);
        ui::SimulateText(*combo, c.Typed);
        EXPECT_EQ(combo->Text(), c.Shown);
        EXPECT_EQ(combo->SelStart(), c.SelStart);
        EXPECT_EQ(combo->SelLength(), c.SelLength);
    }
}

} // namespace

namespace {

// GetItemText answers the length of the row's text, or -1 when there is no handler or no such row.
TEST(UcListBox, VirtualRowsTakeTheirTextFromOnDataAndAnswerMinusOneOutside) {
    TUcListBox box(nullptr);
    box.SetStyle(TListBoxStyle::lbVirtual);
    box.SetCount(3);
    WideString text;
    EXPECT_EQ(box.GetItemText(1, text), -1) << "no data event";
    // Row n gets a text of n + 1 characters, so the answers differ from row to row: 1 for row 0
    // and 3 for row 2.
    box.OnData = [](TWinControl*, int index, WideString& data) {
        data = u"Ζ" + WideString(static_cast<size_t>(index), u'!');
    };
    const struct {
        int Index, Answer;
        const char16_t* Text;
    } cases[] = {{-1, -1, u""}, {0, 1, u"Ζ"}, {2, 3, u"Ζ!!"}, {3, -1, u""}};
    // The same text variable serves every case, so row 3 also shows that a failed call empties
    // what row 2 left in it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Index);
        EXPECT_EQ(box.GetItemText(c.Index, text), c.Answer);
        EXPECT_EQ(text, c.Text);
    }
    box.SetItemIndex(1); // a virtual row is never selected
    EXPECT_EQ(box.ItemIndex(), -1);
    // A negative count is taken as zero.
    box.SetCount(-5);
    EXPECT_EQ(box.Count(), 0);
}

TEST(UcListBox, OwnerDrawnRowsGoToOnDrawItemAndPlainRowsAreDrawnWithTheirState) {
    TUcForm form(nullptr);
    auto* box = new TUcListBox(&form);
    box->SetParent(&form);
    box->SetBounds(0, 0, 100, 40); // two rows and a half
    for (const char16_t* item : {u"Ω", u"Ω", u"Ω", u"Ω"})
        box->GetItems().Add(item);
    box->SetItemIndex(1);
    form.Show();
    const auto plain = ui::GrabImage(*box);
    // Counts the pixels in the left 30 columns of one row that differ from its background. This
    // shows that text was drawn without depending on the exact glyph shapes.
    const auto inkIn = [&](int top, TColor background) {
        int ink = 0;
        for (int y = top; y < top + box->ItemHeight(); ++y)
            for (int x = 0; x < 30; ++x)
                if (plain->Canvas().Pixels(x, y) != background) ++ink;
        return ink;
    };
    // Column 60 lies to the right of the one-letter texts, so it shows pure background: row 0 in
    // the window colour, and row 1, which starts at y 16, in the highlight colour.
    EXPECT_EQ(plain->Canvas().Pixels(60, 2), ColorToRGB(clWindow));
    EXPECT_EQ(plain->Canvas().Pixels(60, 18), ColorToRGB(clHighlight));
    EXPECT_GT(inkIn(0, ColorToRGB(clWindow)), 5);
    EXPECT_GT(inkIn(16, ColorToRGB(clHighlight)), 5);
    for (int x = 0; x < 2; ++x) // the text starts 2 pixels in
        for (int y = 0; y < 16; ++y)
            EXPECT_EQ(plain->Canvas().Pixels(x, y), ColorToRGB(clWindow));
    std::vector<std::pair<int, TRect>> drawn;
    std::vector<bool> selected;
    // Set before the style changes. The exact count checked below therefore also requires that the
    // change itself paints no rows ahead of the grab.
    box->OnDrawItem = [&](TWinControl*, int index, const TRect& rect, TOwnerDrawState state) {
        drawn.emplace_back(index, rect);
        selected.push_back(state.Selected);
    };
    box->SetStyle(TListBoxStyle::lbOwnerDrawFixed);
    ui::GrabImage(*box);
    // The half-visible third row must be drawn as well, and the fourth, wholly below the edge,
    // must not.
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[2].first, 2);
    // Four rows do not fit in 40 pixels, so a scroll bar 16 wide takes the right side and the row
    // ends at 84.
    EXPECT_EQ(drawn[1].second, (TRect{0, 16, 100 - 16, 32})) << "beside the scroll bar";
    EXPECT_EQ(selected, (std::vector<bool>{false, true, false}));
}

} // namespace

namespace {

// AutoDropDown: the first key typed opens the list (an editable box keeps
// what was typed and completes it); the keys typed then still go to the
// box; Tab leaves the box, which closes the list.
TEST(UcComboBox, AutoDropDownOpensTheListAtTheFirstKeyAndTabClosesIt) {
    for (const TComboBoxStyle style :
         {TComboBoxStyle::csDropDown, TComboBoxStyle::csDropDownList}) {
        SCOPED_TRACE(static_cast<int>(style));
        TUcForm form(nullptr);
        form.SetBounds(0, 0, 300, 200);
        auto* combo = new TUcComboBox(&form);
        combo->SetParent(&form);
        combo->SetStyle(style);
        combo->AutoDropDown = true;
        auto* next = new TUcEdit(&form); // Tab goes there
        next->SetParent(&form);
        next->SetTop(50);
        combo->GetItems().Add(u"Zürich");
        combo->GetItems().Add(u"Zug");
        form.Show();
        ui::SimulateEnter(*combo);
        EXPECT_FALSE(combo->DroppedDown());
        ui::SimulateText(*combo, u"z");
        EXPECT_TRUE(combo->DroppedDown());
        const bool editable = style == TComboBoxStyle::csDropDown;
        // The editable box keeps the typed z in lower case and selects the completion, while the
        // list style shows the item as it is spelled.
        EXPECT_EQ(combo->Text(), editable ? u"zürich" : u"Zürich");
        EXPECT_EQ(combo->GetSelText(), editable ? u"ürich" : u"");
        // In the editable box u replaces the selected "ürich", giving "zu", which completes to
        // "zug". In the list style z and u join as type-ahead and find Zug.
        ui::SimulateText(*combo, u"u");
        EXPECT_EQ(combo->Text(), editable ? u"zug" : u"Zug") << "the keys still go to the box";
        ui::SimulateKey(*combo, VK_TAB);
        EXPECT_FALSE(combo->DroppedDown());
        EXPECT_TRUE(next->Focused());
        // With the option off, the same key must leave the list closed.
        combo->AutoDropDown = false;
        ui::SimulateText(*combo, u"z");
        EXPECT_FALSE(combo->DroppedDown());
    }
}

TEST(UcComboBox, SelectedTextOfAnEditableBoxOnly) {
    TUcForm form(nullptr);
    auto* combo = new TUcComboBox(&form);
    combo->SetParent(&form);
    int changes = 0;
    combo->OnChange = [&](TObject*) { ++changes; };
    form.Show();
    combo->SetText(u"Saas-Fee");
    // "Fee" starts at offset 5, after the five characters of "Saas-".
    combo->SetSelStart(5);
    combo->SetSelLength(3);
    EXPECT_EQ(combo->GetSelText(), u"Fee");
    combo->SetSelText(u"Grund");
    EXPECT_EQ(combo->Text(), u"Saas-Grund");
    // The caret ends up behind the inserted text: 5 + 5 = 10.
    EXPECT_EQ(combo->SelStart(), 10);
    // SetText and SetSelText together raise OnChange once.
    EXPECT_EQ(changes, 1);
    combo->SetStyle(TComboBoxStyle::csDropDownList);
    combo->GetItems().Add(u"Zermatt");
    combo->SetItemIndex(0);
    // A drop-down list has no editable text: the selected text reads as empty, and setting it
    // neither alters the chosen item nor raises OnChange.
    EXPECT_EQ(combo->GetSelText(), u"");
    combo->SetSelText(u"x");
    EXPECT_EQ(combo->Text(), u"Zermatt");
    EXPECT_EQ(changes, 1);
}

} // namespace

namespace {

// A box of 20 items on a form, 5 rows showing beside its scroll bar.
struct ListOnForm {
    TUcForm Form{nullptr};
    // Must stay declared after Form, because members are initialised in order of declaration and
    // this one takes Form's address.
    TUcListBox* Box = new TUcListBox(&Form);
    int Clicks = 0;
    ListOnForm() {
        Form.SetBounds(0, 0, 300, 300);
        Box->SetParent(&Form);
        Box->SetBounds(10, 10, 120, 5 * Box->ItemHeight());
        for (int i = 0; i < 20; ++i)
            Box->GetItems().Add(u"Item " + WideString(1, static_cast<char16_t>(u'A' + i)));
        // The handler holds this, so the fixture must stay where it was built; a copy would count
        // clicks in the original.
        Box->OnClick = [this](TObject*) { ++Clicks; };
        Form.Show();
    }
    // Asks each item in turn, so the result is in ascending order however the rows were chosen.
    std::vector<int> SelectedItems() const {
        std::vector<int> selected;
        for (int i = 0; i < Box->GetItems().GetCount(); ++i)
            if (Box->Selected(i)) selected.push_back(i);
        return selected;
    }
    // The row is counted from the top of the visible part, not from the first item: with TopIndex
    // 2, row 0 is item 2. The modifier keys go with both the press and the release.
    void ClickRow(int row, TShiftState shift = {}) {
        const int y = row * Box->ItemHeight() + 2;
        ui::SimulateMouseDown(*Box, TMouseButton::mbLeft, 10, y, shift);
        ui::SimulateMouseUp(*Box, TMouseButton::mbLeft, 10, y, shift);
    }
};

TEST(UcListBox, TheScrollBarAndTheWheelScrollTheRowsAndSelectNothing) {
    ListOnForm f;
    // Four pixels inside the left edge of the scroll bar; no item may be found at that point.
    const int bar = 120 - ui::kScrollBarSize + 4, height = 5 * f.Box->ItemHeight();
    EXPECT_EQ(f.Box->ItemAtPos(bar, 5), -1);
    const struct {
        const char* What;
        int Y;   // a click on the bar; -1: a wheel notch down, -2: up
        int Top; // TopIndex after
    } steps[] = {{"the lower arrow", height - 4, 1},
                 {"the track below the thumb", height - 20, 6},
                 {"the upper arrow", 4, 5},
                 {"a notch down", -1, 8},
                 {"a notch up", -2, 5},
                 {"past the end", -1, 8}};
    // Each step starts where the one before ended: an arrow moves 1 row, the track a page of 5 (1
    // to 6), and a wheel notch 3 (5 to 8).
    for (const auto& step : steps) {
        SCOPED_TRACE(step.What);
        if (step.Y >= 0)
            ui::SimulateClick(*f.Box, bar, step.Y);
        else
            ui::SimulateWheel(*f.Box, step.Y == -1 ? -120 : 120, 20, 20);
        EXPECT_EQ(f.Box->TopIndex(), step.Top);
    }
    // From 8 the notches give 11, 14 and then 15, where scrolling stops: 20 items less 5 visible
    // rows. The fourth must change nothing.
    for (int i = 0; i < 4; ++i)
        ui::SimulateWheel(*f.Box, -120, 20, 20);
    EXPECT_EQ(f.Box->TopIndex(), 15) << "the last row shows at the bottom";
    EXPECT_EQ(f.Box->ItemIndex(), -1);
    EXPECT_EQ(f.Clicks, 0);
    // The thumb, dragged to the top of the track, brings the first row back.
    const int thumbTop = height - ui::kScrollBarSize - 10;
    // The list is scrolled to its end, so the thumb rests against the lower arrow and a press 10
    // pixels above that arrow lands on it.
    ui::SimulateMouseDown(*f.Box, TMouseButton::mbLeft, bar, thumbTop);
    // Height 0 is on the upper arrow, past the start of the track, so the position has to stop at
    // the first row.
    ui::SimulateMouseMove(*f.Box, bar, 0);
    ui::SimulateMouseUp(*f.Box, TMouseButton::mbLeft, bar, 0);
    EXPECT_EQ(f.Box->TopIndex(), 0);
    EXPECT_EQ(f.Clicks, 0);
}

TEST(UcListBox, ExtendedSelectionByClicksAndShiftArrows) {
    ListOnForm f;
    f.Box->SetMultiSelect(true);
    TShiftState shift, ctrl;
    shift.Shift = true;
    ctrl.Ctrl = true;
    f.ClickRow(1);
    EXPECT_EQ(f.SelectedItems(), (std::vector<int>{1}));
    f.ClickRow(3, shift);
    EXPECT_EQ(f.SelectedItems(), (std::vector<int>{1, 2, 3}));
    f.ClickRow(0, shift); // from the same anchor
    EXPECT_EQ(f.SelectedItems(), (std::vector<int>{0, 1}));
    f.ClickRow(4, ctrl);
    EXPECT_EQ(f.SelectedItems(), (std::vector<int>{0, 1, 4}));
    // Ctrl on a chosen row takes it out of the selection, yet the row still becomes the anchor for
    // the Shift key that follows.
    f.ClickRow(1, ctrl);
    EXPECT_EQ(f.SelectedItems(), (std::vector<int>{0, 4}));
    ui::SimulateKey(*f.Box, VK_DOWN, shift); // from the anchor 1 to the row after the last chosen
    EXPECT_EQ(f.SelectedItems(), (std::vector<int>{1, 2}));
    // Without Shift each key leaves a single row chosen, going on from row 2 to row 6. That is
    // past the five visible rows, so the list scrolls until rows 2 to 6 show.
    for (int i = 0; i < 4; ++i)
        ui::SimulateKey(*f.Box, VK_DOWN);
    EXPECT_EQ(f.SelectedItems(), (std::vector<int>{6}));
    EXPECT_EQ(f.Box->TopIndex(), 2) << "the row chosen shows";
    f.ClickRow(0);
    EXPECT_EQ(f.SelectedItems(), (std::vector<int>{2}));
    // Six mouse clicks and five arrow keys, each counted once, whether it added to the selection
    // or reduced it.
    EXPECT_EQ(f.Clicks, 11);
    f.Box->ExtendedSelect = false; // a click toggles
    // The top row is still 2, so this turns item 3 on, and the next click turns the already chosen
    // item 2 off, leaving just 3.
    f.ClickRow(1);
    f.ClickRow(0);
    EXPECT_EQ(f.SelectedItems(), (std::vector<int>{3}));
}

} // namespace
