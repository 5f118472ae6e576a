#pragma once
// The in-grid editors: each edits one column (ColGrid, from 1) of a
// TKVDrawGrid in place. It lies hidden on the form beside the grid; Active
// places it over the grid's current row in its column, asks the grid's
// owner to fill it (OnLoadValue) and takes the keys; when it is left, or
// moves to another row, a changed value goes back through OnSaveValue with
// the column and the data row. Up and Down move a row, Page Up and Page Down
// five (the memo: one, by the page keys only), Enter one down; Esc gives the
// keys back to the grid. Return and Esc stay with the editor, never with
// the form's default or cancel button.
#include <cstdint>
#include <string>

#include "controls/kv_combo_box.h"
#include "controls/kv_draw_grid.h"
#include "controls/kv_edit_num.h"
#include "controls/kv_edit_time.h"
#include "controls/kv_memo.h"

template <class Base> class TKVGridEditor : public Base {
public:
    explicit TKVGridEditor(TComponent* owner);

    // The grid edited (not owned; a grid freed leaves the editor without one).
    TKVDrawGrid* Grid() const { return FGrid; }
    void SetGrid(TKVDrawGrid* grid);
    // The column from 1; 0 leaves the editor inactive.
    int ColGrid = 0;
    // The data row being edited, from 1; -1 when none.
    int EditingRow() const { return FEditingRow; }

    // Opens the editor on the grid's current row: a change pending on the
    // row before is saved first. Nothing without a grid or a column.
    virtual void Active();
    // The editing row and the place from the grid's current cell.
    void UpdatePosition();
    // A changed value goes to the grid's owner; the editor then edits no row.
    void UpdateSave();
    // Rows that moved under the editor: it follows them while it shows.
    void MoveRow(int delta);

    void DoExit() override;
    // Enter comes as a key, not as a typed character, in this platform.
    void KeyDown(uint16_t& key, TShiftState shift) override;
    bool WantsDialogKey(uint16_t key) const override;

protected:
    void Notification(TComponent* component, TOperation operation) override;
    virtual void BeforeLoad() {}
    virtual int MinWidth() const { return 0; }
    // Keeps the value now shown, to tell a change at UpdateSave.
    virtual void Remember() {}
    virtual bool ValueChanged() const = 0;
    // Whether Enter and the row keys move to another row.
    virtual bool Moves() const { return true; }
    // Whether Enter leaves for the next row (the memo keeps it for its lines).
    virtual bool TakesEnter() const { return true; }
    // The rows a key moves (0: not a row key).
    virtual int RowStep(uint16_t key) const;
    // Gives the grid the keys (the exit saves and hides the editor), then
    // moves its row and opens the editor there when the editor moves.
    void LeaveTo(int delta);

    int FEditingRow = -1;

private:
    TKVDrawGrid* FGrid = nullptr;
};

// Text.
class TKVGridAlpha : public TKVGridEditor<TKVEditAlpha> {
public:
    explicit TKVGridAlpha(TComponent* owner) : TKVGridEditor(owner) {}
    WideString ClassName() const override { return u"TKVGridAlpha"; }

protected:
    void Remember() override { FRemembered = Text(); }
    bool ValueChanged() const override { return Text() != FRemembered; }

private:
    WideString FRemembered;
};

// A number; with AutoMove false, Enter and the row keys give the keys back
// to the grid and stay on the row.
class TKVGridNum : public TKVGridEditor<TKVEditNum> {
public:
    explicit TKVGridNum(TComponent* owner) : TKVGridEditor(owner) {}
    WideString ClassName() const override { return u"TKVGridNum"; }
    bool AutoMove = true;

protected:
    void Remember() override { FRemembered = GetValue(); }
    bool ValueChanged() const override { return GetValue() != FRemembered; }
    bool Moves() const override { return AutoMove; }

private:
    int32_t FRemembered = 0;
};

// A time, compared in microseconds.
class TKVGridTime : public TKVGridEditor<TKVEditTime> {
public:
    explicit TKVGridTime(TComponent* owner) : TKVGridEditor(owner) {}
    WideString ClassName() const override { return u"TKVGridTime"; }

protected:
    void Remember() override { FRemembered = GetValue64(); }
    bool ValueChanged() const override { return GetValue64() != FRemembered; }

private:
    int64_t FRemembered = 0;
};

// Several lines: always saved when left; the arrows and Enter stay with the
// memo, the page keys move one row.
class TKVGridMemo : public TKVGridEditor<TKVMemo> {
public:
    explicit TKVGridMemo(TComponent* owner) : TKVGridEditor(owner) {}
    WideString ClassName() const override { return u"TKVGridMemo"; }
    // Loads before it shows.
    void Active() override;

protected:
    bool ValueChanged() const override { return true; }
    bool TakesEnter() const override { return false; }
    int RowStep(uint16_t key) const override;
};

// A value of a list; at least 100 wide, in the combo box's own look.
class TKVGridComboBox : public TKVGridEditor<TKVComboBox> {
public:
    explicit TKVGridComboBox(TComponent* owner) : TKVGridEditor(owner) {}
    WideString ClassName() const override { return u"TKVGridComboBox"; }

protected:
    // Selects by the value 0 before the owner loads the row.
    void BeforeLoad() override { SetValue(0); }
    int MinWidth() const override { return 100; }
    void Remember() override { FRemembered = GetValue(); }
    bool ValueChanged() const override { return GetValue() != FRemembered; }

private:
    int32_t FRemembered = 0;
};
