/*
 * Exercises the combo box that pairs each text with an integer value: filling, lookup both ways,
 * copying, events, colours and item drawing. The first tests work on a box without a form; the
 * drawing tests share ComboOnForm, whose handler records each draw request, and then compare those
 * records or grabbed pixels. Records pile up from the moment the form shows, so tests that need
 * fresh ones clear them first.
 */
#include "controls/kv_combo_box.h"

#include <gtest/gtest.h>

#include "platform/ui/application.h"
#include "platform/ui/form.h"
#include "platform/ui/grab.h"
#include "platform/ui/input.h"

namespace {

TEST(KVComboBox, ItemsCarryValues) {
    TKVComboBox combo(nullptr);
    EXPECT_EQ(combo.Style(), TComboBoxStyle::csDropDownList);
    // 0 is also the answer for an unknown text or an index out of range, so it cannot be told from
    // an item whose value is 0.
    EXPECT_EQ(combo.GetValue(), 0); // empty
    combo.SetItem(10, u"ten");
    EXPECT_EQ(combo.ItemIndex(), 0); // the first item is selected
    // The line break is stored as " / ", and the lookups below need the text in that form.
    combo.SetItem(20, u"two\r\nlines");
    combo.SetItem(30, u"thirty");
    EXPECT_EQ(combo.ItemIndex(), 0); // later ones leave the selection alone
    combo.SetItem(30, u"THIRTY");    // the same value replaces the text
    EXPECT_EQ(combo.Items(), (std::vector<WideString>{u"ten", u"two / lines", u"THIRTY"}));
    EXPECT_EQ(combo.Values(), (std::vector<int32_t>{10, 20, 30}));
    combo.SetValue(30);
    EXPECT_EQ(combo.GetValue(), 30);
    EXPECT_EQ(combo.Text(), u"THIRTY");
    combo.SetValue(99); // absent: the first item
    EXPECT_EQ(combo.ItemIndex(), 0);
    EXPECT_EQ(combo.GetValue(), 10);
    EXPECT_EQ(combo.GetValueForText(u"two / lines"), 20);
    // The lookup minds case: the item is "ten".
    EXPECT_EQ(combo.GetValueForText(u"Ten"), 0);
    EXPECT_EQ(combo.GetText(20), u"two / lines");
    EXPECT_EQ(combo.GetText(21), u"");
    EXPECT_EQ(combo.GetValueByIndex(2), 30);
    EXPECT_EQ(combo.GetValueByIndex(3), 0);
    combo.ClearItems();
    EXPECT_TRUE(combo.Items().empty());
    EXPECT_TRUE(combo.Values().empty());
    EXPECT_EQ(combo.GetValue(), 0);
    combo.SetValue(10);
    // With no items there is no first one to fall back on, so nothing is selected.
    EXPECT_EQ(combo.ItemIndex(), -1);
}

TEST(KVComboBox, CopyItemsTakesTextsAndValues) {
    TKVComboBox other(nullptr);
    other.SetItem(5, u"a");
    other.SetItem(6, u"b");
    TKVComboBox combo(nullptr);
    combo.SetItem(1, u"old");
    combo.CopyItems(other);
    EXPECT_EQ(combo.Items(), other.Items());
    EXPECT_EQ(combo.Values(), other.Values());
    combo.SetValue(6);
    EXPECT_EQ(combo.Text(), u"b");
    // A copy that cleared the target before reading the source would lose everything here.
    combo.CopyItems(combo); // itself: unchanged
    EXPECT_EQ(combo.Items(), other.Items());
    EXPECT_EQ(combo.Values(), other.Values());
}

TEST(KVComboBox, FillingFiresNothingAPersonsChoiceDoes) {
    TForm form(nullptr);
    form.SetBounds(0, 0, 300, 100);
    TKVComboBox combo(nullptr);
    combo.SetParent(&form);
    form.Show();
    int selects = 0;
    int changes = 0;
    combo.OnSelect = [&](TObject*) { ++selects; };
    combo.OnChange = [&](TObject*) { ++changes; };
    combo.SetItem(1, u"one");
    combo.SetItem(2, u"two");
    combo.SetValue(2);
    combo.SetEnabled(false);
    combo.SetEnabled(true);
    // Neither counter can go down, so a sum of 0 means that neither event fired.
    EXPECT_EQ(selects + changes, 0);
    combo.SetValue(1);
    // Down moves from the first item to the second. The count of 1 also shows that the SetValue(1)
    // before it fired no select event.
    ui::SimulateKey(combo, VK_DOWN);
    EXPECT_EQ(selects, 1);
    EXPECT_EQ(combo.GetValue(), 2);
}

TEST(KVComboBox, DisabledColours) {
    TKVComboBox combo(nullptr);
    TKVComboBoxText text(nullptr);
    EXPECT_EQ(text.Style(), TComboBoxStyle::csDropDown);
    // The casts give both pointers one type, which the braced list needs for the loop to compile.
    for (TUcComboBox* box : {static_cast<TUcComboBox*>(&combo), static_cast<TUcComboBox*>(&text)}) {
        box->SetEnabled(false);
        EXPECT_EQ(box->Color(), clBtnFace);
        box->SetEnabled(true);
        EXPECT_EQ(box->Color(), clWindow);
        EXPECT_EQ(box->Font().Color(), clWindowText);
        EXPECT_EQ(box->Font().Name(), u"Microsoft Sans Serif");
    }
}

// What OnDrawItem saw: the index, the rectangle's height and the state.
struct DrawnItem {
    int Index;
    int Height;
    bool Selected;
    bool Face; // the combo box's face
    bool operator==(const DrawnItem&) const = default;
};

// Form comes first because the two controls are created with its address as their owner; that is
// why nothing here deletes them.
struct ComboOnForm {
    TForm Form{nullptr};
    TEdit* First = new TEdit(&Form); // has the focus when the form shows
    TKVComboBox* Combo = new TKVComboBox(&Form);
    std::vector<DrawnItem> Drawn;
    ComboOnForm() {
        Form.SetBounds(0, 0, 300, 300);
        First->SetParent(&Form);
        First->SetBounds(10, 100, 100, 21);
        Combo->SetParent(&Form);
        Combo->SetBounds(10, 10, 150, 21);
        // Set before Show so that the first painting is recorded too. The handler keeps this, so
        // the object must stay where it was built.
        Combo->OnDrawItem = [this](TWinControl*, int index, const TRect& rect,
                                   TOwnerDrawState state) {
            Drawn.push_back(
                DrawnItem{index, rect.Bottom - rect.Top, state.Selected, state.ComboBoxEdit});
        };
        Form.Show();
    }
    // The colour in the middle of the face's field, near its left.
    TColor FieldColour() {
        const auto shot = ui::GrabImage(*Combo);
        // The mask drops the top byte, leaving the 24 colour bits that Rgb() returns.
        return static_cast<TColor>(shot->ScanLine(shot->Height() / 2)[5] & 0xFFFFFF);
    }
};

TColor Rgb(TColor color) {
    const TColor rgb = ColorToRGB(color);
    // ColorToRGB has red in the low byte and the grabbed pixels have it in the third, so red
    // 0x0000FF becomes 0xFF0000.
    return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF); // as the grab's pixels
}

TEST(KVComboBox, AnEmptyFaceIsFilledWithoutAnItem) {
    ComboOnForm f;
    EXPECT_TRUE(f.Combo->OwnerDraw());
    EXPECT_EQ(f.Combo->ItemHeight(), 15);
    EXPECT_EQ(f.Combo->DropDownCount(), 8);
    f.Combo->SetValue(7); // an empty list keeps no item selected
    EXPECT_EQ(f.Combo->ItemIndex(), -1);
    EXPECT_EQ(f.FieldColour(), Rgb(clWindow));
    ASSERT_FALSE(f.Drawn.empty());
    // Index -1 tells the handler that the face is drawn with no item selected.
    EXPECT_EQ(f.Drawn.back().Index, -1);
    f.Combo->SetItem(1, u"Slalom");
    ui::SimulateEnter(*f.Combo);
    EXPECT_EQ(f.FieldColour(), Rgb(clActiveCaption)) << "the item as selected while focused";
    // The height is taken from the record itself, so only the index and the two flags are
    // compared.
    EXPECT_EQ(f.Drawn.back(), (DrawnItem{0, f.Drawn.back().Height, true, true}));
    f.Combo->SetEnabled(false);
    EXPECT_EQ(f.FieldColour(), Rgb(clBtnFace));
}

// A view made anew keeps the wide items, the choice and the drawing by items.
TEST(KVComboBox, ANewViewKeepsItemsChoiceAndDrawing) {
    ComboOnForm f;
    f.Combo->SetItem(1, u"Ελλάδα");
    f.Combo->SetItem(2, u"Österreich");
    f.Combo->SetValue(2);
    f.Combo->RecreateWnd();
    EXPECT_EQ(f.Combo->Items(), (std::vector<WideString>{u"Ελλάδα", u"Österreich"}));
    EXPECT_EQ(f.Combo->GetValue(), 2);
    EXPECT_EQ(f.Combo->Text(), u"Österreich");
    // Dropped so that what follows can only come from the new view.
    f.Drawn.clear();
    // Grabbed for the painting it causes; the picture itself is not used.
    ui::GrabImage(*f.Combo);
    ASSERT_FALSE(f.Drawn.empty());
    EXPECT_EQ(f.Drawn.back().Index, 1);
    EXPECT_TRUE(f.Drawn.back().Face);
}

TEST(KVComboBox, TheOpenListDrawsItsRows15HighAndAtMost8) {
    ComboOnForm f;
    // Values run from 0 to 19 in step with the indexes, so SetValue(2) selects row 2, which lies
    // within the first eight rows.
    for (int value = 0; value < 20; ++value)
        f.Combo->SetItem(value, u"Item " + WideString(1, static_cast<char16_t>(u'A' + value)));
    f.Combo->SetValue(2);
    f.Drawn.clear();
    f.Combo->SetDroppedDown(true);
    // Lets the opened list paint its rows before it is closed again.
    Application->ProcessMessages();
    f.Combo->SetDroppedDown(false);
    std::vector<int> rows;
    for (const DrawnItem& item : f.Drawn) {
        // The face is drawn through the same handler and is not a row of the list.
        if (item.Face) continue;
        EXPECT_EQ(item.Height, 15) << item.Index;
        EXPECT_EQ(item.Selected, item.Index == 2) << item.Index;
        rows.push_back(item.Index);
    }
    ASSERT_FALSE(rows.empty());
    // Rows count from 0, so eight visible rows end at index 7 although there are 20 items.
    EXPECT_LE(*std::max_element(rows.begin(), rows.end()), 7);
}

} // namespace
