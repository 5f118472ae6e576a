/*
 * Runs an editor control over the current cell of a grid. Active settles the row edited before,
 * lays the control over the cell, has the grid load the value and remembers it; UpdateSave later
 * hands the value back if ValueChanged says so. Row keys pass from KeyDown to LeaveTo, which gives
 * up the focus, moves the grid's row and calls Active again. FEditingRow ties these steps
 * together: while it is -1 there is nothing to save.
 */
#include "controls/kv_grid_editors.h"

#include <algorithm>

template <class Base> TKVGridEditor<Base>::TKVGridEditor(TComponent* owner) : Base(owner) {
    this->SetVisible(false);
}

template <class Base> void TKVGridEditor<Base>::SetGrid(TKVDrawGrid* grid) {
    if (FGrid) FGrid->RemoveFreeNotification(this);
    FGrid = grid;
    if (grid) grid->FreeNotification(this);
}

template <class Base>
void TKVGridEditor<Base>::Notification(TComponent* component, TOperation operation) {
    Base::Notification(component, operation);
    if (operation != TOperation::opRemove || component != FGrid) return;
    FGrid = nullptr;
    // With the row cleared as well, a later exit finds nothing to save.
    FEditingRow = -1;
}

template <class Base> void TKVGridEditor<Base>::Active() {
    if (!FGrid || ColGrid == 0) return;
    // Must come before UpdatePosition, which overwrites FEditingRow with the new row.
    UpdateSave();
    this->SetVisible(true);
    UpdatePosition();
    BeforeLoad();
    FGrid->DoLoadValue(ColGrid, FEditingRow);
    // Taken after the load, so the loaded value itself does not count as a change.
    Remember();
    if (this->Visible()) this->SetFocus();
}

template <class Base> void TKVGridEditor<Base>::UpdatePosition() {
    if (!FGrid) return;
    FEditingRow = FGrid->FromAbsRow(FGrid->Row());
    const TRect rect = FGrid->GetCellRect(TKVDrawGrid::ToAbsCol(ColGrid), FGrid->Row());
    // A cell 60 wide still gives the combo box its 100, so it reaches past the cell.
    const int width = std::max(rect.Right - rect.Left, MinWidth());
    this->SetBounds(rect.Left, rect.Top, width, rect.Bottom - rect.Top);
}

// The row is let go before the owner hears of it: a message box of the
// owner's takes the keys, and that exit must not save the row again.
template <class Base> void TKVGridEditor<Base>::UpdateSave() {
    const int row = FEditingRow;
    FEditingRow = -1;
    if (row != -1 && FGrid && ValueChanged()) FGrid->DoSaveValue(ColGrid, row);
}

template <class Base> void TKVGridEditor<Base>::MoveRow(int delta) {
    if (!this->Visible()) return;
    FEditingRow += delta;
    this->SetTop(this->Top() + delta * this->Height());
}

template <class Base> void TKVGridEditor<Base>::DoExit() {
    Base::DoExit();
    UpdateSave();
    this->SetVisible(false);
}

template <class Base> int TKVGridEditor<Base>::RowStep(uint16_t key) const {
    switch (key) {
    case VK_UP:
        return -1;
    case VK_DOWN:
        return 1;
    case VK_PRIOR:
        return -5;
    case VK_NEXT:
        return 5;
    default:
        return 0;
    }
}

template <class Base> void TKVGridEditor<Base>::LeaveTo(int delta) {
    TKVDrawGrid* grid = FGrid;
    if (!grid) return;
    // A grid that cannot take the focus would cause no exit, so DoExit is called directly to save
    // and hide.
    if (grid->CanFocus())
        grid->SetFocus();
    else
        DoExit();
    if (!Moves()) return;
    grid->MoveRow(delta);
    Active();
}

template <class Base> void TKVGridEditor<Base>::KeyDown(uint16_t& key, TShiftState shift) {
    if (const int delta = RowStep(key); delta != 0 && FGrid) {
        LeaveTo(delta);
        key = 0;
        return;
    }
    if (key == VK_RETURN && FGrid && TakesEnter()) {
        LeaveTo(1);
        key = 0;
        return;
    }
    // The focus change runs DoExit, so Esc still saves a changed value.
    if (key == VK_ESCAPE && FGrid) {
        if (FGrid->CanFocus()) FGrid->SetFocus();
        key = 0;
        return;
    }
    Base::KeyDown(key, shift);
}

template <class Base> bool TKVGridEditor<Base>::WantsDialogKey(uint16_t key) const {
    return key == VK_RETURN || key == VK_ESCAPE;
}

// The member bodies live in this source only, so a new base class needs its own line here to link.
template class TKVGridEditor<TKVEditAlpha>;
template class TKVGridEditor<TKVEditNum>;
template class TKVGridEditor<TKVEditTime>;
template class TKVGridEditor<TKVMemo>;
template class TKVGridEditor<TKVComboBox>;

// There is no Remember step, since the memo's ValueChanged is always true.
void TKVGridMemo::Active() {
    TKVDrawGrid* grid = Grid();
    if (!grid || ColGrid == 0) return;
    UpdateSave();
    UpdatePosition();
    grid->DoLoadValue(ColGrid, FEditingRow);
    SetVisible(true);
    if (Visible()) SetFocus();
}

int TKVGridMemo::RowStep(uint16_t key) const {
    if (key == VK_PRIOR) return -1;
    if (key == VK_NEXT) return 1;
    return 0;
}
