#pragma once
// TRadioButton: one choice of a group, the radio buttons that share a
// parent. Checking one, in code or by a person, clears the others of its
// group and fires OnClick (clearing fires nothing); a person's click or its
// accelerator only ever checks it, and gives it the focus. As on Windows, a radio button takes Tab
// only while it is the checked one (TabStop follows Checked).
#include "platform/ui/controls/std_controls.h"

class TRadioButton : public TButtonControl {
public:
    explicit TRadioButton(TComponent* owner);
    WideString ClassName() const override { return u"TRadioButton"; }
    bool Checked() const override { return FChecked; }
    void SetChecked(bool checked) override;
    bool WantsChars() const override { return false; }
    // Its accelerator gives it the focus and checks it.
    bool DialogChar(char16_t key) override;
    // The arrows (Down and Right forward, Up and Left back) give the focus
    // to the next radio button of the same parent, round the ends, and
    // check it as a click does.
    void KeyDown(uint16_t& key, TShiftState shift) override;

protected:
    // A person's click or accelerator: checks it (a group may refuse).
    virtual void CheckedByPerson() { SetChecked(true); }
    void CaptionChanged() override;
    void Paint(TCanvas& canvas) override;

private:
    // Shows the state in the view and keeps TabStop with it.
    void ShowChecked(bool checked);
    void ClearSiblings();
    // The radio button step places away among the parent's that can take
    // the focus (this one counts), or null when there is no other.
    TRadioButton* Sibling(int step) const;
    bool FChecked = false;
};
