#pragma once
// The wide grids: the draw grid with wide edit-text events, and the string
// grid, whose cells hold wide texts, read and written one at a time
// (Cells) or a column or row at a time through a wide list (Cols, Rows).
// Both open their in-place editor (goEditing) with the first key typed, a
// character of any script, and hand the editor's changed text to
// SetEditText, which fires OnSetEditText.
#include <map>
#include <memory>
#include <utility>

#include "platform/ui/controls/draw_grid.h"
#include "platform/ui/controls/inplace_edit.h"
#include "unicode/controls/uc_wide_control.h"
#include "unicode/text/uc_string_list.h"

// Column and row from 0, as the grid counts them.
using TUcGetEditEvent = std::function<void(TObject* sender, int col, int row, WideString& value)>;
using TUcSetEditEvent =
    std::function<void(TObject* sender, int col, int row, const WideString& value)>;

// The editor of the wide grids.
class TUcInplaceEdit : public TUcWideControl<TInplaceEdit> {
public:
    using TUcWideControl<TInplaceEdit>::TUcWideControl;
    WideString ClassName() const override { return u"TUcInplaceEdit"; }
};

// The wide draw grid: the editor opens with OnGetEditText's text (empty
// without it) and its changed text goes to OnSetEditText.
class TUcCustomDrawGrid : public TUcWideControl<TCustomDrawGrid> {
public:
    using TUcWideControl<TCustomDrawGrid>::TUcWideControl;
    WideString ClassName() const override { return u"TUcCustomDrawGrid"; }
    TUcGetEditEvent OnGetEditText;
    TUcSetEditEvent OnSetEditText;

protected:
    TInplaceEdit* CreateEditor() override { return new TUcInplaceEdit(*this); }
    WideString GetEditText(int col, int row) override;
    void SetEditText(int col, int row, const WideString& value) override;
};

class TUcStringGrid;

// One column or row of a string grid as a wide list; its length is the
// grid's row (column) count. Add fills the first empty cell, Insert pushes
// the cells after it on and drops the last, Delete pulls them back and
// empties the last; a cell outside the line raises EStringListError.
class TUcStringGridStrings : public TUcStrings {
public:
    TUcStringGridStrings(TUcStringGrid& grid, bool isColumn, int index)
        : FGrid(grid), FIsColumn(isColumn), FIndex(index) {}
    WideString ClassName() const override { return u"TUcStringGridStrings"; }

    int GetCount() const override;
    WideString Get(int index) const override;
    void Put(int index, const WideString& s) override;
    void* GetObject(int index) const override;
    void PutObject(int index, void* object) override;
    // The first empty cell takes the text; a full line raises
    // EOutOfResources "Impossible d'insérer une ligne".
    int AddObject(const WideString& s, void* object) override;
    int Add(const WideString& s) override { return AddObject(s, nullptr); }
    void InsertObject(int index, const WideString& s, void* object) override;
    void Insert(int index, const WideString& s) override { InsertObject(index, s, nullptr); }
    void Delete(int index) override;
    void Clear() override;
    // A wide or 8-bit list's items go to the cells in order, the cells
    // after them are emptied; items beyond the line are left out.
    void Assign(const TPersistent* source) override;

private:
    std::pair<int, int> Cell(int index) const;
    void CheckIndex(int index) const;
    TUcStringGrid& FGrid;
    bool FIsColumn;
    int FIndex;
};

class TUcStringGrid : public TUcWideControl<TCustomDrawGrid> {
public:
    explicit TUcStringGrid(TComponent* owner);
    WideString ClassName() const override { return u"TUcStringGrid"; }

    // Empty outside the grid; a cell outside it is not kept. A text equal
    // to the cell's changes nothing (no repaint).
    WideString Cells(int col, int row) const;
    void SetCells(int col, int row, const WideString& text);
    void* Objects(int col, int row) const;
    void SetObjects(int col, int row, void* object);
    // The view of a column (row), made on first use and kept with the grid.
    TUcStringGridStrings& Cols(int index);
    TUcStringGridStrings& Rows(int index);
    void SetCols(int index, const TWideStrings& list) { Cols(index).Assign(&list); }
    void SetRows(int index, const TWideStrings& list) { Rows(index).Assign(&list); }

    TUcGetEditEvent OnGetEditText;
    TUcSetEditEvent OnSetEditText;

protected:
    TInplaceEdit* CreateEditor() override { return new TUcInplaceEdit(*this); }
    // The cell's text, then OnGetEditText may change it.
    WideString GetEditText(int col, int row) override;
    // The cell takes the text, then OnSetEditText.
    void SetEditText(int col, int row, const WideString& value) override;
    // With DefaultDrawing the cell's text at 2 pixels in from its top left;
    // then OnDrawCell.
    void DrawCell(int col, int row, const TRect& rect, TGridDrawState state) override;
    // Cells of the columns and rows the grid lost go with them: grown again,
    // the grid shows them empty.
    void SizeChanged(int oldColCount, int oldRowCount) override;
    // The cells go with the column (row) moved, then the event.
    void ColumnMoved(int fromIndex, int toIndex) override;
    void RowMoved(int fromIndex, int toIndex) override;

private:
    void MoveCells(bool columns, int fromIndex, int toIndex);
    struct TCell {
        WideString Text;
        void* Object = nullptr;
    };
    bool InGrid(int col, int row) const;
    std::map<std::pair<int, int>, TCell> FCells; // (column, row)
    std::map<int, std::unique_ptr<TUcStringGridStrings>> FCols, FRows;
};
