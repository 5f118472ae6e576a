/*
 * Copies fields between two actions that share a type, and deletes in two steps, first trying to
 * select where nothing is selected.
 */
#include "unicode/controls/uc_std_actions.h"

void UcStdActn_AfterInherited_Assign(TAction& action, const TPersistent* source) {
    UcAction_AfterInherited_Assign(action, source);
    // A null source fails the cast too, so the block is skipped.
    if (auto [to, from] = UcBothActions<TCommonDialogAction>(action, source); to) {
        to->BeforeExecute = from->BeforeExecute;
        to->OnAccept = from->OnAccept;
        to->OnCancel = from->OnCancel;
    }
    if (auto [to, from] = UcBothActions<TFileOpenWith>(action, source); to)
        to->FileName = from->FileName;
    if (auto [to, from] = UcBothActions<TSearchFindNext>(action, source); to)
        to->SetSearchFind(from->SearchFind());
}

void TUcEditDelete::UpdateTarget(TObject*) { SetEnabled(true); }

void TUcEditDelete::ExecuteTarget(TObject* target) {
    TWinControl* edit = GetControl(target);
    if (!edit) return;
    // A memo's line break is two units, which one unit cannot select.
    for (int length = 1; length <= 2 && ui::EditSelLength(*edit) == 0; ++length)
        ui::EditSetSelLength(*edit, length);
    // An existing selection skips the loop; otherwise length 1 is tried, then 2 only if the
    // selection still reads 0.
    ui::EditClearSelection(*edit);
}
