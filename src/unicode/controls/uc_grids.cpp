/*
 * Keeps a string grid's texts and objects in one sparse map keyed by column and row, where a cell
 * without an entry reads as empty text and a null object. Column and row views store no cells:
 * they turn an index into a column and row and go through the grid's own accessors, so a write
 * through either kind of view is seen by the other. The in-place editor reads through GetEditText
 * and writes back through SetEditText. Resizing prunes the map and moving a column or row rekeys
 * it, both before the inherited handler runs.
 */
#include "unicode/controls/uc_grids.h"

#include "platform/graphics/graphics_errors.h"
#include "unicode/controls/uc_canvas_text.h"

// ---- TUcCustomDrawGrid

WideString TUcCustomDrawGrid::GetEditText(int col, int row) {
    WideString value;
    if (OnGetEditText) OnGetEditText(this, col, row, value);
    return value;
}

void TUcCustomDrawGrid::SetEditText(int col, int row, const WideString& value) {
    // Nothing here stores the text, so without a handler the edit is dropped.
    if (OnSetEditText) OnSetEditText(this, col, row, value);
}

// ---- TUcStringGridStrings

int TUcStringGridStrings::GetCount() const {
    // Read from the grid at each call, so a view kept across a resize has the new length at once.
    return FIsColumn ? FGrid.RowCount() : FGrid.ColCount();
}

std::pair<int, int> TUcStringGridStrings::Cell(int index) const {
    return FIsColumn ? std::pair{FIndex, index} : std::pair{index, FIndex};
}

void TUcStringGridStrings::CheckIndex(int index) const {
    if (index < 0 || index >= GetCount()) Error(kListIndexErrorText, index);
}

WideString TUcStringGridStrings::Get(int index) const {
    CheckIndex(index);
    const auto [col, row] = Cell(index);
    return FGrid.Cells(col, row);
}

void TUcStringGridStrings::Put(int index, const WideString& s) {
    CheckIndex(index);
    const auto [col, row] = Cell(index);
    FGrid.SetCells(col, row, s);
}

void* TUcStringGridStrings::GetObject(int index) const {
    CheckIndex(index);
    const auto [col, row] = Cell(index);
    return FGrid.Objects(col, row);
}

void TUcStringGridStrings::PutObject(int index, void* object) {
    CheckIndex(index);
    const auto [col, row] = Cell(index);
    FGrid.SetObjects(col, row, object);
}

int TUcStringGridStrings::AddObject(const WideString& s, void* object) {
    // Only the text decides whether a cell is free: one with an object but no text is taken and
    // its object replaced. With "a", "", "c" the new text goes to index 1. Adding an empty text
    // leaves its cell free, so the next Add lands there again.
    for (int i = 0; i < GetCount(); ++i) {
        if (!Get(i).empty()) continue;
        Put(i, s);
        PutObject(i, object);
        return i;
    }
    throw EOutOfResources(u"Impossible d'insérer une ligne");
}

void TUcStringGridStrings::InsertObject(int index, const WideString& s, void* object) {
    CheckIndex(index);
    // Runs from the end down so that each cell is read before it is overwritten. Inserting x at 1
    // in a, b, c, d gives a, x, b, c, and d is lost.
    for (int i = GetCount() - 1; i > index; --i) {
        Put(i, Get(i - 1));
        PutObject(i, GetObject(i - 1));
    }
    Put(index, s);
    PutObject(index, object);
}

void TUcStringGridStrings::Delete(int index) {
    CheckIndex(index);
    const int last = GetCount() - 1;
    // Runs upward for the same reason: deleting index 1 of a, b, c, d gives a, c, d and then an
    // empty last cell, whose object is cleared too.
    for (int i = index; i < last; ++i) {
        Put(i, Get(i + 1));
        PutObject(i, GetObject(i + 1));
    }
    Put(last, WideString());
    PutObject(last, nullptr);
}

void TUcStringGridStrings::Clear() {
    for (int i = 0; i < GetCount(); ++i) {
        Put(i, WideString());
        PutObject(i, nullptr);
    }
}

void TUcStringGridStrings::Assign(const TPersistent* source) {
    // The source is copied in full before any cell is written, because it may be a view of this
    // same grid: a row filled from a column that crosses it would otherwise read cells already
    // replaced.
    TUcStringList items;
    items.Assign(source); // a wide list, or an 8-bit one widened
    for (int i = 0; i < GetCount(); ++i) {
        const bool given = i < items.GetCount();
        Put(i, given ? items.Get(i) : WideString());
        PutObject(i, given ? items.GetObject(i) : nullptr);
    }
}

// ---- TUcStringGrid

TUcStringGrid::TUcStringGrid(TComponent* owner) : TUcWideControl<TCustomDrawGrid>(owner) {}

bool TUcStringGrid::InGrid(int col, int row) const {
    return col >= 0 && col < ColCount() && row >= 0 && row < RowCount();
}

WideString TUcStringGrid::Cells(int col, int row) const {
    const auto found = FCells.find({col, row});
    return found == FCells.end() || !InGrid(col, row) ? WideString() : found->second.Text;
}

void TUcStringGrid::SetCells(int col, int row, const WideString& text) {
    // Comparing through Cells means that an empty text for a cell without an entry creates none.
    // Emptying a filled cell keeps its entry, and so its object.
    if (!InGrid(col, row) || Cells(col, row) == text) return;
    FCells[{col, row}].Text = text;
    InvalidateCell(col, row);
}

void* TUcStringGrid::Objects(int col, int row) const {
    const auto found = FCells.find({col, row});
    return found == FCells.end() || !InGrid(col, row) ? nullptr : found->second.Object;
}

void TUcStringGrid::SetObjects(int col, int row, void* object) {
    // No repaint is asked for, since DrawCell here draws only the text.
    if (InGrid(col, row)) FCells[{col, row}].Object = object;
}

TUcStringGridStrings& TUcStringGrid::Cols(int index) {
    // The view is held by pointer and not removed on a resize, so the reference returned stays
    // valid as long as the grid lives. The index is not checked against the column count.
    std::unique_ptr<TUcStringGridStrings>& view = FCols[index];
    if (!view) view = std::make_unique<TUcStringGridStrings>(*this, true, index);
    return *view;
}

TUcStringGridStrings& TUcStringGrid::Rows(int index) {
    std::unique_ptr<TUcStringGridStrings>& view = FRows[index];
    if (!view) view = std::make_unique<TUcStringGridStrings>(*this, false, index);
    return *view;
}

WideString TUcStringGrid::GetEditText(int col, int row) {
    WideString value = Cells(col, row);
    if (OnGetEditText) OnGetEditText(this, col, row, value);
    return value;
}

void TUcStringGrid::SetEditText(int col, int row, const WideString& value) {
    // Stored first, so a handler that reads the cell finds the new text. The event fires even when
    // the text is the same as before.
    SetCells(col, row, value);
    if (OnSetEditText) OnSetEditText(this, col, row, value);
}

void TUcStringGrid::DrawCell(int col, int row, const TRect& rect, TGridDrawState state) {
    if (DefaultDrawing)
        WideCanvasTextRect(Canvas(), rect, rect.Left + 2, rect.Top + 2, Cells(col, row));
    TUcWideControl<TCustomDrawGrid>::DrawCell(col, row, rect, state);
}

void TUcStringGrid::SizeChanged(int oldColCount, int oldRowCount) {
    // InGrid tests the current counts, so this relies on the grid having taken its new size before
    // the call; the old counts are only passed on.
    std::erase_if(
        FCells, [this](const auto& cell) { return !InGrid(cell.first.first, cell.first.second); });
    TUcWideControl<TCustomDrawGrid>::SizeChanged(oldColCount, oldRowCount);
}

void TUcStringGrid::MoveCells(bool columns, int fromIndex, int toIndex) {
    // Map keys cannot be changed in place, and a cell's new key may still belong to one not yet
    // moved, so a second map is built. GridMovedIndex must give distinct results for distinct
    // indexes, as emplace drops a cell whose key is already there.
    std::map<std::pair<int, int>, TCell> moved;
    for (auto& [place, cell] : FCells) {
        auto [col, row] = place;
        // Refers to the local copy of the column or the row, so the changed value goes into the
        // new key while the other half stays.
        int& index = columns ? col : row;
        index = ui::GridMovedIndex(index, fromIndex, toIndex);
        moved.emplace(std::pair{col, row}, std::move(cell));
    }
    FCells = std::move(moved);
}

void TUcStringGrid::ColumnMoved(int fromIndex, int toIndex) {
    MoveCells(true, fromIndex, toIndex);
    TUcWideControl<TCustomDrawGrid>::ColumnMoved(fromIndex, toIndex);
}

void TUcStringGrid::RowMoved(int fromIndex, int toIndex) {
    MoveCells(false, fromIndex, toIndex);
    TUcWideControl<TCustomDrawGrid>::RowMoved(fromIndex, toIndex);
}
