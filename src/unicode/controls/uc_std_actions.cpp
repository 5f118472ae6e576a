#include "unicode/controls/uc_std_actions.h"

namespace {

// Both the action and the source are of class T.
template <class T> std::pair<T*, const T*> Both(TAction& action, const TPersistent* source) {
    auto* to = dynamic_cast<T*>(&action);
    const auto* from = dynamic_cast<const T*>(source);
    if (to && from) return {to, from};
    return {nullptr, nullptr};
}

} // namespace

void UcStdActn_AfterInherited_Assign(TAction& action, const TPersistent* source) {
    UcAction_AfterInherited_Assign(action, source);
    if (auto [to, from] = Both<TCommonDialogAction>(action, source); to) {
        to->BeforeExecute = from->BeforeExecute;
        to->OnAccept = from->OnAccept;
        to->OnCancel = from->OnCancel;
    }
    if (auto [to, from] = Both<TFileOpenWith>(action, source); to) to->FileName = from->FileName;
    if (auto [to, from] = Both<TSearchFindNext>(action, source); to)
        to->SetSearchFind(from->SearchFind());
}

void TUcEditDelete::UpdateTarget(TObject*) { SetEnabled(true); }

void TUcEditDelete::ExecuteTarget(TObject* target) {
    TWinControl* edit = GetControl(target);
    if (!edit) return;
    // A memo's line break is two units, which one unit cannot select.
    for (int length = 1; length <= 2 && ui::EditSelLength(*edit) == 0; ++length)
        ui::EditSetSelLength(*edit, length);
    ui::EditClearSelection(*edit);
}

TDialogClass TUcFileOpen::GetDialogClass() const {
    return [](TComponent* owner) -> TCommonDialog* { return new TUcOpenDialog(owner); };
}

TDialogClass TUcFileOpenWith::GetDialogClass() const {
    return [](TComponent* owner) -> TCommonDialog* { return new TUcOpenDialog(owner); };
}

TDialogClass TUcFileSaveAs::GetDialogClass() const {
    return [](TComponent* owner) -> TCommonDialog* { return new TUcSaveDialog(owner); };
}
