#pragma once
// The platform's check box, group box, label and up-down with the library's
// look: TKVCheckBox, TKVGroupBox (a rounded frame with its caption in the
// caption colour), TKVLabel, and TKVUpDown, which steps the TKVCustomEdit it
// is bound to by its Increment. The button is in kv_button.h.
#include "controls/kv_button.h"
#include "controls/kv_edit.h"

class TKVCheckBox : public TUcCheckBox, public TKVBinding {
public:
    explicit TKVCheckBox(TComponent* owner);
    WideString ClassName() const override { return u"TKVCheckBox"; }
    TAlignment Alignment = TAlignment::taRightJustify;
    bool AutoLoadMessage = false;
};

class TKVGroupBox : public TGroupBox {
public:
    explicit TKVGroupBox(TComponent* owner);
    WideString ClassName() const override { return u"TKVGroupBox"; }
    bool AutoLoadMessage = false;

protected:
    void PaintControl() override;
};

class TKVLabel : public TUcLabel, public TKVBinding {
public:
    explicit TKVLabel(TComponent* owner);
    WideString ClassName() const override { return u"TKVLabel"; }
    bool AutoLoadMessage = false;
};

// The arrows step the bound edit by the step (the edit clamps), then fire
// OnUp or OnDown. Nothing happens without a bound edit but the events. An
// Increment other than 1 becomes the step, and Increment goes back to 1:
// the arrows count by one, the edit by the step.
class TKVUpDown : public TUpDown {
public:
    explicit TKVUpDown(TComponent* owner);
    WideString ClassName() const override { return u"TKVUpDown"; }

    TKVCustomEdit* GetAssociateEdit() const { return FAssociateEdit; }
    // Binds the edit and stands beside it.
    void SetAssociateEdit(TKVCustomEdit* edit);
    TNotifyEvent OnUp;
    TNotifyEvent OnDown;

    void DoMyOnClick(TObject* sender, TUDBtnType button);
    int32_t Step() const { return FStep; }

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    TKVCustomEdit* FAssociateEdit = nullptr;
    int32_t FStep = 1;
};
