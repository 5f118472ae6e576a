#pragma once
// TUcCustomRadioGroup: a wide group box that shows one radio button per item
// of its wide Items, laid out in Columns (1 to 16) down and then across;
// ItemIndex is the checked one (-1 none). A descendant refuses a person's
// changes through CanModify: clicks, accelerators, Space and Backspace then
// change nothing.
// TUcGroupButton: one button of a group, made and freed by the group.
#include <vector>

#include "unicode/controls/uc_controls.h"
#include "unicode/text/uc_string_list.h"

class TUcGroupButton;

class TUcCustomRadioGroup : public TUcGroupBox {
public:
    explicit TUcCustomRadioGroup(TComponent* owner);
    ~TUcCustomRadioGroup() override;
    TUcCustomRadioGroup(const TUcCustomRadioGroup&) = delete;
    TUcCustomRadioGroup& operator=(const TUcCustomRadioGroup&) = delete;
    WideString ClassName() const override { return u"TUcCustomRadioGroup"; }

    TUcStrings& Items() { return FItemTexts; }
    void SetItems(const TWideStrings& items) { FItemTexts.Assign(&items); }
    int Columns() const { return FColumnCount; }
    // Below 1 becomes 1, above 16 becomes 16.
    void SetColumns(int value);
    int ItemIndex() const { return FCheckedIndex; }
    // Clamped to -1 .. the last button; the new button is checked and
    // reports its click, so OnClick fires as for a person's click.
    void SetItemIndex(int value);
    int ButtonCount() const { return static_cast<int>(FButtonList.size()); }
    TUcGroupButton* Buttons(int index) const { return FButtonList.at(static_cast<size_t>(index)); }

    // Whether a person may change the choice; true here.
    virtual bool CanModify() { return true; }
    void SetEnabled(bool enabled) override;
    // Nothing: the buttons follow the items, not a mirrored layout.
    void FlipChildren(bool) {}

protected:
    void BoundsChanged() override;
    // The font changed: the buttons take their places again.
    void FontChanged() override {
        TUcGroupBox::FontChanged();
        ArrangeButtons();
    }
    // A person's click changed the choice (before OnClick); for
    // descendants that follow it.
    virtual void Changed() {}

private:
    friend class TUcGroupButton;
    void ButtonClick(TObject* sender);
    void ItemsChange();
    void SetButtonCount(int count);
    void UpdateButtons();
    void ArrangeButtons();

    std::vector<TUcGroupButton*> FButtonList;
    TUcStringList FItemTexts;
    int FCheckedIndex = -1;
    int FColumnCount = 1;
    bool FSettingButtons = false;
};

class TUcRadioGroup : public TUcCustomRadioGroup {
public:
    using TUcCustomRadioGroup::TUcCustomRadioGroup;
    WideString ClassName() const override { return u"TUcRadioGroup"; }
};

class TUcGroupButton : public TUcRadioButton {
public:
    explicit TUcGroupButton(TUcCustomRadioGroup& group);
    ~TUcGroupButton() override;
    TUcGroupButton(const TUcGroupButton&) = delete;
    TUcGroupButton& operator=(const TUcGroupButton&) = delete;
    WideString ClassName() const override { return u"TUcGroupButton"; }
    // The platform's, then the group's; Space and Backspace are swallowed
    // while the group refuses changes.
    void KeyPress(char16_t& key) override;
    void KeyDown(uint16_t& key, TShiftState shift) override;

protected:
    // Only while the group allows changes, and not again from inside.
    void CheckedByPerson() override;

private:
    TUcCustomRadioGroup& FGroup;
    bool FHandlingClick = false;
};
