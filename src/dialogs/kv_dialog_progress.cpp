/*
 * Shows how far a long operation has come and keeps its caller disabled meanwhile. The constructor
 * disables the caller and sets the hourglass, SetMax and SetPosition refresh the labels and run
 * pending events, and the destructor undoes the first step. FCaller may become null on the way,
 * when the caller is freed.
 */
#include "dialogs/kv_dialog_progress.h"

#include <cstdint>
#include <string>

#include "controls/kv_label_info.h"
#include "platform/rtl/plain_numbers.h"
#include "platform/rtl/utf.h"
#include "platform/ui/application.h"
#include "platform/ui/controls/control_builders.h"
#include "platform/ui/controls/progress_bar.h"

TKVDialogProgress::TKVDialogProgress(TControl* caller, bool showNumber, bool /*closeBox*/)
    : TUcForm(nullptr), FCaller(caller) {
    SetCaption(u"...");
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetFormStyle(TFormStyle::fsStayOnTop);
    SetCursor(TCursor::crHourGlass);
    // Sized once first, so that Width and Height are right for the centring on the next line.
    SetBounds(0, 0, 345, 36);
    SetBounds((Screen->Width() - Width()) / 2, (Screen->Height() - Height()) / 2, 345, 36);
    LabelNumber = Place<TKVLabelInfo>(this, this, 308, 0, 37, 36);
    LabelNumber->SetAlign(TAlign::alRight);
    LabelNumber->SetVisible(showNumber);
    LabelPerCent = Place<TKVLabelInfo>(this, this, 272, 0, 36, 36);
    LabelPerCent->SetAlign(TAlign::alRight);
    ProgressBar = Place<TProgressBar>(this, this, 0, 0, 272, 36);
    ProgressBar->SetAlign(TAlign::alClient);
    // Asks to be told when the caller is freed; Notification then drops the pointer, and the
    // destructor does not touch a dead control.
    if (FCaller) FCaller->FreeNotification(this);
    // Disabled from the start, not from the window's activation: the updates
    // let pending events run, and a click that came before the activation
    // would start the operation again over the caller's freed objects.
    FormActivate(this);
}

TKVDialogProgress::~TKVDialogProgress() {
    Screen->SetCursor(TCursor::crDefault);
    if (!FCaller) return;
    FCaller->RemoveFreeNotification(this);
    // Enabled before it is brought to the front, since a disabled window cannot take the
    // activation.
    FCaller->SetEnabled(true);
    // The person may have turned to another window while the work ran.
    FCaller->BringToFront();
}

void TKVDialogProgress::FormActivate(TObject*) {
    if (FCaller) FCaller->SetEnabled(false);
    Screen->SetCursor(TCursor::crHourGlass);
}

void TKVDialogProgress::Notification(TComponent* component, TOperation operation) {
    TUcForm::Notification(component, operation);
    if (operation == TOperation::opRemove && component == FCaller) FCaller = nullptr;
}

void TKVDialogProgress::SetMax(int max) {
    ProgressBar->SetMax(max);
    UpdateLabels();
}

void TKVDialogProgress::SetPosition(int position) {
    ProgressBar->SetPosition(position);
    UpdateLabels();
}

void TKVDialogProgress::UpdateLabels() {
    const int max = ProgressBar->Max();
    // With a maximum of 0 the labels keep their text, but the events still run.
    if (max != 0) {
        // Multiplied in 64 bits, as a position above about 21 million times 100 would overflow an
        // int. The result is cut, not rounded: 2 of 3 shows 66%.
        const int64_t percent = int64_t{ProgressBar->Position()} * 100 / max;
        LabelPerCent->SetCaption(rtl::IntToWide(percent) + u"%");
        if (LabelNumber->Visible())
            LabelNumber->SetCaption(rtl::IntToWide(ProgressBar->Position()));
    }
    Application->ProcessMessages();
}
