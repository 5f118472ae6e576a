/*
 * Keeps one radio button per item text and one checked index in step. A change of the item list
 * runs ItemsChange, which corrects the index and has UpdateButtons make or free buttons, set
 * captions and lay them out. Buttons enter and leave FButtonList in their own constructor and
 * destructor, so SetButtonCount only creates and deletes. A click comes back through ButtonClick,
 * which finds the sender's place and then calls Changed and Click, unless FSettingButtons is set.
 */
#include "unicode/controls/uc_radio_group.h"

#include <algorithm>

#include "platform/ui/application.h"

namespace {

constexpr int MinColumns = 1;
constexpr int MaxColumns = 16;

} // namespace

// ---- TUcCustomRadioGroup

TUcCustomRadioGroup::TUcCustomRadioGroup(TComponent* owner) : TUcGroupBox(owner) {
    FItemTexts.SetOnChange([this](TUcStringList&) { ItemsChange(); });
}

TUcCustomRadioGroup::~TUcCustomRadioGroup() {
    // The button destructors erase themselves from FButtonList, so they must run here, while that
    // member still exists.
    SetButtonCount(0);
    FItemTexts.SetOnChange(nullptr);
}

void TUcCustomRadioGroup::SetColumns(int value) {
    value = std::clamp(value, MinColumns, MaxColumns);
    if (value == FColumnCount) return;
    FColumnCount = value;
    ArrangeButtons();
    Invalidate();
}

void TUcCustomRadioGroup::SetItemIndex(int value) {
    // With no buttons both limits are -1, so the index stays at none.
    value = std::clamp(value, -1, ButtonCount() - 1);
    if (value == FCheckedIndex) return;
    if (FCheckedIndex >= 0) Buttons(FCheckedIndex)->SetChecked(false);
    FCheckedIndex = value;
    if (FCheckedIndex >= 0) Buttons(FCheckedIndex)->SetChecked(true);
}

void TUcCustomRadioGroup::SetEnabled(bool enabled) {
    TUcGroupBox::SetEnabled(enabled);
    for (TUcGroupButton* button : FButtonList)
        button->SetEnabled(enabled);
}

void TUcCustomRadioGroup::BoundsChanged() {
    TUcGroupBox::BoundsChanged();
    ArrangeButtons();
}

void TUcCustomRadioGroup::ButtonClick(TObject* sender) {
    if (FSettingButtons) return;
    const auto at = std::find(FButtonList.begin(), FButtonList.end(), sender);
    FCheckedIndex = at == FButtonList.end() ? -1 : static_cast<int>(at - FButtonList.begin());
    Changed();
    Click();
}

void TUcCustomRadioGroup::ItemsChange() {
    // The index follows the position, not the item: with index 2 and three items, deleting one
    // leaves index 1, and an empty list gives -1.
    if (FCheckedIndex >= FItemTexts.GetCount()) FCheckedIndex = FItemTexts.GetCount() - 1;
    UpdateButtons();
}

void TUcCustomRadioGroup::SetButtonCount(int count) {
    while (ButtonCount() < count)
        new TUcGroupButton(*this);
    while (ButtonCount() > std::max(count, 0))
        delete FButtonList.back();
}

void TUcCustomRadioGroup::UpdateButtons() {
    SetButtonCount(FItemTexts.GetCount());
    for (int i = 0; i < ButtonCount(); ++i)
        Buttons(i)->SetCaption(FItemTexts.Get(i));
    if (FCheckedIndex >= 0) {
        // Checking a button reports a click; the flag makes ButtonClick ignore it, so editing the
        // items does not look like a choice.
        FSettingButtons = true;
        Buttons(FCheckedIndex)->SetChecked(true);
        FSettingButtons = false;
    }
    ArrangeButtons();
    Invalidate();
}

// Down each column, then across: the caption's line at the top, the rest of
// the height shared by the rows. A group lower than its caption gives its
// buttons no height rather than a negative one, and one narrower than its
// margins no width.
void TUcCustomRadioGroup::ArrangeButtons() {
    // Without buttons perColumn would be 0 and the divisions below would fail.
    if (FButtonList.empty()) return;
    TCanvas& canvas = Canvas();
    canvas.Font().Assign(&Font());
    const int textHeight = canvas.TextHeight(u"W");
    const int count = ButtonCount();
    // Rounded up: 7 buttons in 3 columns give 3 per column, filled 3, 3 and 1.
    const int perColumn = (count + FColumnCount - 1) / FColumnCount;
    const int buttonWidth = std::max(Width() - 10, 0) / FColumnCount;
    const int space = std::max(Height() - textHeight - 5, 0);
    const int buttonHeight = space / perColumn;
    // Half of the height left over goes above the first row: height 107 and text height 13 leave
    // 89, so three rows of 29 start at 15.
    const int topMargin = textHeight + 1 + (space % perColumn) / 2;
    for (int i = 0; i < count; ++i) {
        TUcGroupButton* button = Buttons(i);
        button->SetBounds((i / perColumn) * buttonWidth + 8,
                          (i % perColumn) * buttonHeight + topMargin, buttonWidth, buttonHeight);
        button->Show();
    }
}

// ---- TUcGroupButton

TUcGroupButton::TUcGroupButton(TUcCustomRadioGroup& group) : TUcRadioButton(&group), FGroup(group) {
    group.FButtonList.push_back(this);
    SetVisible(false);
    SetEnabled(group.Enabled());
    ParentShowHint = false;
    OnClick = [&group](TObject* sender) { group.ButtonClick(sender); };
    SetParent(&group);
}

TUcGroupButton::~TUcGroupButton() {
    auto& list = FGroup.FButtonList;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void TUcGroupButton::CheckedByPerson() {
    if (FHandlingClick) return;
    FHandlingClick = true;
    // An exception ends here, so the flag below is cleared and later clicks still work.
    try {
        if (FGroup.CanModify()) TUcRadioButton::CheckedByPerson();
    } catch (const std::exception& e) {
        Application->HandleException(this, e);
    }
    FHandlingClick = false;
}

void TUcGroupButton::KeyPress(char16_t& key) {
    TUcRadioButton::KeyPress(key);
    FGroup.KeyPress(key);
    if ((key == 8 || key == u' ') && !FGroup.CanModify()) key = 0;
}

void TUcGroupButton::KeyDown(uint16_t& key, TShiftState shift) {
    TUcRadioButton::KeyDown(key, shift);
    FGroup.KeyDown(key, shift);
}
