#pragma once
// TKVDialogProgress: a small box above the other windows with a progress
// bar, the percentage and, when asked, the count, shown while a long
// operation runs on the one thread. From its making to its freeing the
// caller (normally the form that started the operation) is disabled and the
// mouse shows the hourglass; each update lets the pending events run once,
// so the screen stays alive but no click reaches the caller meanwhile.
#include "unicode/controls/uc_controls.h"

class TKVLabelInfo;
class TProgressBar;

class TKVDialogProgress : public TUcForm {
public:
    // caller: the control to disable while the box exists, or null;
    // showNumber: the count shows beside the percentage; closeBox: kept for
    // the callers, the dialog frame here always offers its close button.
    TKVDialogProgress(TControl* caller, bool showNumber, bool closeBox);
    TKVDialogProgress(const TKVDialogProgress&) = delete;
    TKVDialogProgress& operator=(const TKVDialogProgress&) = delete;
    // The default pointer again; the caller enabled and brought to the
    // front (a form: its window above the others and the active one).
    ~TKVDialogProgress() override;
    WideString ClassName() const override { return u"TKVDialogProgress"; }

    void SetMax(int max);
    void SetPosition(int position);
    // The box's activation: the caller disabled, the hourglass (already so
    // since its making).
    void FormActivate(TObject* sender);

    TProgressBar* ProgressBar;
    TKVLabelInfo* LabelNumber;
    TKVLabelInfo* LabelPerCent;

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    // The percentage (and count) when the maximum is not 0, then the
    // pending events once.
    void UpdateLabels();
    TControl* FCaller;
};
