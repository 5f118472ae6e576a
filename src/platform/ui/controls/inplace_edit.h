#pragma once
// TInplaceEdit: the edit a grid with goEditing shows over its current cell.
// It holds the cell's edit text; Return hands a changed text to the grid
// and gives the grid the keys back, Esc drops the change, the arrows up and
// down and the page keys hand it over and move the grid's current row, and
// leaving the editor any other way hands it over too.
#include "platform/ui/controls/std_controls.h"

class TCustomDrawGrid;

class TInplaceEdit : public TEdit {
public:
    TInplaceEdit(TCustomDrawGrid& grid);
    WideString ClassName() const override { return u"TInplaceEdit"; }
    TCustomDrawGrid& Grid() const { return FGrid; }
    // Return and Esc end the edit instead of clicking the form's buttons.
    bool WantsDialogKey(uint16_t key) const override;
    void KeyDown(uint16_t& key, TShiftState shift) override;
    // The character reaches the editor as a typed key does (KeyPress, then
    // the text), Backspace (8) too.
    void TypeCharacter(char16_t key);

protected:
    void DoExit() override;

private:
    TCustomDrawGrid& FGrid;
};
