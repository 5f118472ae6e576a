/*
 * Tests a radio group whose buttons are made from its item strings: the limits on columns and
 * index, the grid layout, and what the mouse, the keys and code may choose. Each test starts with
 * a fresh, shown form holding a group of three items. It changes the group through setters or
 * simulated input, then reads the result back from the buttons as well as from the group. In the
 * input tests the steps build on one another, so moving or dropping one changes what the later
 * ones should find.
 */
#include <gtest/gtest.h>

#include "platform/ui/input.h"
#include "unicode/controls/uc_radio_group.h"

namespace {

// A group that refuses a person's changes while Locked.
class TLockableGroup : public TUcRadioGroup {
public:
    using TUcRadioGroup::TUcRadioGroup;
    // Locked is read at each call, so a test can flip it between two inputs without building
    // another group.
    bool CanModify() override { return !Locked; }
    bool Locked = false;
};

struct RadioGroupTest : ::testing::Test {
    RadioGroupTest() {
        form.SetBounds(0, 0, 400, 300);
        group.SetParent(&form);
        group.SetBounds(10, 10, 200, 200);
        group.SetCaption(u"Épreuve");
        for (const char16_t* item : {u"Slalom", u"Géant", u"Super-G"})
            group.Items().Add(item);
        form.Show();
    }
    // Declared before the group, which takes its address when constructed; members are destroyed
    // in reverse order, so the group goes first.
    TUcForm form{nullptr};
    TLockableGroup group{&form};
};

TEST_F(RadioGroupTest, ColumnsAndItemIndexAreClamped) {
    const struct { int Given, Columns; } columns[] = {{0, 1}, {-5, 1}, {3, 3}, {16, 16}, {17, 16}};
    for (const auto& c : columns) {
        group.SetColumns(c.Given);
        EXPECT_EQ(group.Columns(), c.Columns) << c.Given;
    }
    // An index past the end falls to the last item, 5 becoming 2 with three items, and -3 becomes
    // -1, for which the inner loop expects no button checked.
    const struct { int Given, Index; } indexes[] = {{5, 2}, {1, 1}, {-3, -1}, {0, 0}};
    for (const auto& c : indexes) {
        group.SetItemIndex(c.Given);
        EXPECT_EQ(group.ItemIndex(), c.Index) << c.Given;
        for (int i = 0; i < group.ButtonCount(); ++i)
            EXPECT_EQ(group.Buttons(i)->Checked(), i == c.Index) << c.Given;
    }
}

TEST_F(RadioGroupTest, ButtonsFollowTheItemsAndTheIndexStaysInsideThem) {
    ASSERT_EQ(group.ButtonCount(), 3);
    EXPECT_EQ(group.Buttons(1)->Caption(), u"Géant");
    group.SetItemIndex(2);
    group.Items().Put(1, u"Combiné");
    EXPECT_EQ(group.Buttons(1)->Caption(), u"Combiné");
    // The chosen item itself goes: index 2 no longer exists among two items, so the choice falls
    // to the new last one, 1, and its button must show it.
    group.Items().Delete(2);
    EXPECT_EQ(group.ButtonCount(), 2);
    EXPECT_EQ(group.ItemIndex(), 1);
    EXPECT_TRUE(group.Buttons(1)->Checked());
    group.Items().Clear();
    EXPECT_EQ(group.ButtonCount(), 0);
    EXPECT_EQ(group.ItemIndex(), -1);
}

TEST_F(RadioGroupTest, SevenItemsInTwoColumnsMakeFourRows) {
    for (const char16_t* item : {u"4", u"5", u"6", u"7"})
        group.Items().Add(item);
    group.SetColumns(2);
    ASSERT_EQ(group.ButtonCount(), 7);
    // The margins take 10 of the 200, leaving 95 for each of the two columns; button 4, first of
    // the second column, thus starts at 95 + 8 = 103.
    const int width = (200 - 10) / 2;
    // Measured from the first two buttons, so it must be checked above zero: otherwise rows
    // stacked on one another would satisfy the loop below.
    const int rowHeight = group.Buttons(1)->Top() - group.Buttons(0)->Top();
    EXPECT_GT(rowHeight, 0);
    // A column is filled from top to bottom before the next one starts. With four rows, button 5
    // stands in column 5 / 4 = 1, row 5 % 4 = 1, and the second column holds only three buttons.
    for (int i = 0; i < 7; ++i) {
        const TUcGroupButton* button = group.Buttons(i);
        EXPECT_TRUE(button->Visible());
        EXPECT_EQ(button->Left(), (i / 4) * width + 8) << i;
        EXPECT_EQ(button->Top(), group.Buttons(0)->Top() + (i % 4) * rowHeight) << i;
        EXPECT_EQ(button->Width(), width);
        EXPECT_EQ(button->Height(), rowHeight);
    }
    EXPECT_EQ(group.Buttons(4)->Left(), 103);
}

// The rows of a group lower than its caption have no height: they sit at the
// caption's foot, none above another.
TEST_F(RadioGroupTest, AGroupLowerThanItsCaptionGivesItsButtonsNoHeight) {
    for (int height : {12, 3, 0}) {
        group.SetHeight(height);
        const int top = group.Buttons(0)->Top();
        EXPECT_GT(top, 0) << height;
        for (int i = 0; i < group.ButtonCount(); ++i) {
            EXPECT_EQ(group.Buttons(i)->Height(), 0) << height;
            EXPECT_EQ(group.Buttons(i)->Top(), top) << height << " " << i;
        }
    }
}

// Likewise a group narrower than its margins gives its columns no width:
// they all start at the margin, none left of another.
TEST_F(RadioGroupTest, AGroupNarrowerThanItsMarginsGivesItsColumnsNoWidth) {
    group.SetColumns(3);
    // With three columns each button has its own, so equal left edges show that the column step is
    // zero. Unclamped, a width of 4 would give (4 - 10) / 3 = -2 and put the second button at 6.
    for (int width : {9, 4, 0}) {
        group.SetWidth(width);
        for (int i = 0; i < group.ButtonCount(); ++i) {
            EXPECT_EQ(group.Buttons(i)->Width(), 0) << width;
            EXPECT_EQ(group.Buttons(i)->Left(), 8) << width << " " << i;
        }
    }
}

TEST_F(RadioGroupTest, APersonsClickChoosesUnlessTheGroupRefuses) {
    int clicks = 0;
    group.OnClick = [&](TObject*) { ++clicks; };
    TUcGroupButton* second = group.Buttons(1);
    ui::SimulateClick(*second, 5, second->Height() / 2);
    EXPECT_EQ(group.ItemIndex(), 1);
    EXPECT_EQ(clicks, 1);
    group.SetItemIndex(0); // in code: its button reports the click too
    EXPECT_EQ(clicks, 2);
    group.SetItemIndex(1);
    EXPECT_EQ(clicks, 3);

    // The click, the space key and the accelerator are tried one after another under the lock, and
    // the checks after them cover all three: the index stays 1 and the count stays 3.
    group.Locked = true;
    TUcGroupButton* third = group.Buttons(2);
    ui::SimulateClick(*third, 5, third->Height() / 2);
    third->SetFocus();
    ui::SimulateKey(*third, VK_SPACE);
    // The ampersand makes S the button's accelerator. The pointer third is used again after this,
    // so replacing an item's text must keep its button object.
    group.Items().Put(2, u"&Super-G");
    ui::SimulateKey(form, 'S', TShiftState{.Alt = true});
    EXPECT_EQ(group.ItemIndex(), 1);
    EXPECT_FALSE(third->Checked());
    EXPECT_TRUE(second->Checked());
    EXPECT_EQ(clicks, 3);

    group.Locked = false;
    ui::SimulateKey(*third, VK_SPACE);
    EXPECT_EQ(group.ItemIndex(), 2);
    EXPECT_EQ(clicks, 4);
    // Takes the choice off the third button first; with the index already 2, the accelerator would
    // have nothing to show.
    group.SetItemIndex(0);
    ui::SimulateKey(form, 'S', TShiftState{.Alt = true});
    EXPECT_EQ(group.ItemIndex(), 2);
}

// The arrows go from button to button of the group, round its ends, and
// choose the one they reach as a click does (a group that refuses changes
// lets the focus move, not the choice); they never leave the group for
// another window's widget.
TEST_F(RadioGroupTest, ArrowsMoveToTheNextButtonAndChooseIt) {
    TUcEdit after(&form);
    after.SetParent(&form);
    after.SetBounds(10, 250, 100, 22);
    TUcGroupButton* first = group.Buttons(0);
    ui::SimulateClick(*first, 5, first->Height() / 2);
    const struct {
        uint16_t Key;
        bool Locked;
        int Focused, Index;
    } keys[] = {{VK_DOWN, false, 1, 1}, {VK_RIGHT, false, 2, 2}, {VK_DOWN, false, 0, 0},
                {VK_UP, false, 2, 2},   {VK_LEFT, false, 1, 1},  {VK_DOWN, true, 2, 1},
                {VK_DOWN, false, 0, 0}};
    // Each step starts from where the last one left the focus, not from the chosen button. The
    // locked step moves the focus to 2 and leaves the index at 1; the next one goes from 2 round
    // to 0, where a start from the index would have reached 2.
    for (const auto& k : keys) {
        group.Locked = k.Locked;
        ui::SimulateKey(form, k.Key);
        EXPECT_EQ(form.ActiveControl(), group.Buttons(k.Focused)) << k.Key;
        EXPECT_TRUE(group.Buttons(k.Focused)->Focused()) << k.Key;
        EXPECT_EQ(group.ItemIndex(), k.Index) << k.Key;
    }
}

TEST_F(RadioGroupTest, SpaceAndBackspaceAreSwallowedWhileTheGroupRefuses) {
    std::u16string seen;
    // Records each key as the handler receives it. The final text holds all five, so the handler
    // runs before a refused key is set to zero.
    group.OnKeyPress = [&](TObject*, char16_t& key) { seen += key; };
    const struct {
        char16_t Key;
        bool Locked;
        char16_t Left;
    } cases[] = {
        {u' ', true, 0}, {8, true, 0}, {u'a', true, u'a'}, {u' ', false, u' '}, {8, false, 8}};
    for (const auto& c : cases) {
        group.Locked = c.Locked;
        char16_t key = c.Key;
        group.Buttons(0)->KeyPress(key);
        EXPECT_EQ(key, c.Left) << int(c.Key) << c.Locked;
    }
    EXPECT_EQ(seen, std::u16string(u" \ba \b"));
}

TEST_F(RadioGroupTest, EnabledReachesEveryButton) {
    group.SetEnabled(false);
    for (int i = 0; i < group.ButtonCount(); ++i)
        EXPECT_FALSE(group.Buttons(i)->Enabled());
    // A button made while the group is disabled must start disabled too, not only those present
    // when the state was set.
    group.Items().Add(u"Descente");
    EXPECT_FALSE(group.Buttons(3)->Enabled());
    group.SetEnabled(true);
    EXPECT_TRUE(group.Buttons(3)->Enabled());
}

} // namespace
