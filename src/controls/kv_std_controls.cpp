#include "controls/kv_std_controls.h"

TKVCheckBox::TKVCheckBox(TComponent* owner) : TCheckBox(owner) { SetKVFont(Font()); }

TKVButton::TKVButton(TComponent* owner) : TButton(owner) { SetKVFont(Font()); }

TKVGroupBox::TKVGroupBox(TComponent* owner) : TGroupBox(owner) { SetKVFont(Font()); }

void TKVGroupBox::PaintControl() { TGroupBox::PaintControl(); }

TKVLabel::TKVLabel(TComponent* owner) : TUcLabel(owner) {
    SetKVFont(Font());
    SetColor(clBtnFace);
    SetTransparent(true);
}

TKVUpDown::TKVUpDown(TComponent* owner) : TUpDown(owner) {
    Min = -32768;
    Max = 32767;
    OnClick = [this](TObject* sender, TUDBtnType button) { DoMyOnClick(sender, button); };
}

void TKVUpDown::SetAssociateEdit(TKVCustomEdit* edit) {
    if (FAssociateEdit) FAssociateEdit->RemoveFreeNotification(this);
    FAssociateEdit = edit;
    if (!edit) return;
    edit->FreeNotification(this);
    SetBounds(edit->Left() + edit->Width(), edit->Top(), Width(), edit->Height());
}

void TKVUpDown::DoMyOnClick(TObject* /*sender*/, TUDBtnType button) {
    const int step = Increment;
    if (button == TUDBtnType::btNext) {
        if (FAssociateEdit) FAssociateEdit->Increment(step);
        if (OnUp) OnUp(this);
    } else {
        if (FAssociateEdit) FAssociateEdit->Increment(-step);
        if (OnDown) OnDown(this);
    }
}

void TKVUpDown::Notification(TComponent* component, TOperation operation) {
    TUpDown::Notification(component, operation);
    if (operation == TOperation::opRemove && component == FAssociateEdit) FAssociateEdit = nullptr;
}
