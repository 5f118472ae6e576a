#pragma once
// TCustomDrawGrid: an owner-drawn grid. Painting visits only the cells that
// show (fixed rows and columns, then from TopRow and LeftCol to the edge),
// so a grid of 10,000 rows paints as fast as one of 30. Each cell is filled
// with the grid's colour (the fixed colour for fixed cells, the highlight
// for a selected cell) and handed to OnDrawCell; lines follow. With
// goColSizing a column's right border in a fixed row drags its width, with
// goRowSizing a row's bottom border in a fixed column its height.
//
// A scroll bar that ScrollBars allows shows while rows (or columns) overflow,
// and takes its width from the cells (CellsWidth, CellsHeight): an arrow
// button at each end steps one row, a press on the track turns a page, and
// the thumb, as long as its share of the rows that show, drags.
//
// With goColMoving a title cell (a fixed row's cell of a column that is not
// fixed) dragged across the columns moves its column to where it is let go,
// with goRowMoving a fixed column's cell of a row likewise its row: the
// sizes and the current cell go with it, then OnColumnMoved (OnRowMoved)
// tells where from and where to. A marker line shows where it would go.
// Escape, the focus lost or a press whose drag's release went elsewhere
// gives the drag up: nothing moves.
//
// With goEditing a typed character (or Backspace) or F2 opens the in-place
// editor over the current cell, holding the cell's edit text (GetEditText);
// the character typed is its first key. Return or leaving the editor hands a
// changed text to SetEditText, Esc drops it.
#include <cstdint>
#include <vector>

#include "platform/ui/control.h"
#include "platform/ui/controls/scroll_bar_parts.h"

class TInplaceEdit;

struct TGridCoord {
    int X = -1; // column
    int Y = -1; // row
    bool operator==(const TGridCoord&) const = default;
};

struct TGridRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
};

struct TGridDrawState {
    bool Selected = false;
    bool Focused = false;
    bool Fixed = false;
};

enum TGridOption : uint32_t {
    goFixedVertLine = 1 << 0,
    goFixedHorzLine = 1 << 1,
    goVertLine = 1 << 2,
    goHorzLine = 1 << 3,
    goRangeSelect = 1 << 4,
    goDrawFocusSelected = 1 << 5,
    goRowSizing = 1 << 6,
    goColSizing = 1 << 7,
    goRowSelect = 1 << 8,
    goThumbTracking = 1 << 9,
    goEditing = 1 << 10,
    goRowMoving = 1 << 11,
    goColMoving = 1 << 12,
};

using TDrawCellEvent =
    std::function<void(TObject* sender, int col, int row, const TRect& rect, TGridDrawState state)>;
using TSelectCellEvent = std::function<void(TObject* sender, int col, int row, bool& canSelect)>;
// A column or row moved: where it was and where it is now.
using TMovedEvent = std::function<void(TObject* sender, int fromIndex, int toIndex)>;

namespace ui {
// Where an index stands after the item at fromIndex moved to toIndex, the
// items between closing up behind it.
int GridMovedIndex(int index, int fromIndex, int toIndex);
} // namespace ui

class TCustomDrawGrid : public TCustomControl {
public:
    explicit TCustomDrawGrid(TComponent* owner);
    WideString ClassName() const override { return u"TCustomDrawGrid"; }

    int ColCount() const { return static_cast<int>(FColWidths.size()); }
    void SetColCount(int count);
    int RowCount() const { return static_cast<int>(FRowHeights.size()); }
    void SetRowCount(int count);
    int FixedCols() const { return FFixedCols; }
    void SetFixedCols(int count);
    int FixedRows() const { return FFixedRows; }
    void SetFixedRows(int count);
    int DefaultColWidth() const { return FDefaultColWidth; }
    // Sets every column to the width.
    void SetDefaultColWidth(int width);
    int DefaultRowHeight() const { return FDefaultRowHeight; }
    void SetDefaultRowHeight(int height);
    int ColWidths(int col) const { return FColWidths.at(static_cast<size_t>(col)); }
    void SetColWidths(int col, int width);
    int RowHeights(int row) const { return FRowHeights.at(static_cast<size_t>(row)); }
    void SetRowHeights(int row, int height);
    int GridLineWidth() const { return FGridLineWidth; }
    void SetGridLineWidth(int width);
    uint32_t Options() const { return FOptions; }
    void SetOptions(uint32_t options);
    TScrollStyle ScrollBars() const { return FScrollBars; }
    void SetScrollBars(TScrollStyle scrollBars);
    TColor FixedColor = clBtnFace;
    bool DefaultDrawing = true;

    int TopRow() const { return FTopRow; }
    void SetTopRow(int row);
    int LeftCol() const { return FLeftCol; }
    void SetLeftCol(int col);
    // The rows and columns that show whole after the fixed ones.
    int VisibleRowCount() const;
    int VisibleColCount() const;
    int Row() const { return FRow; }
    void SetRow(int row);
    int Col() const { return FCol; }
    void SetCol(int col);
    TGridRect Selection() const;
    // Selects rows Top..Bottom (clamped to the data rows); Bottom becomes the
    // current row.
    void SetSelection(const TGridRect& selection);

    // The client area left for cells: less a vertical (horizontal) scroll
    // bar when it shows.
    int CellsWidth() const;
    int CellsHeight() const;

    // The cell's rectangle in the client area (empty when it does not show).
    TRect CellRect(int col, int row) const;
    // The cell under a client point ({-1, -1} for none).
    TGridCoord MouseCoord(int x, int y) const;

    TDrawCellEvent OnDrawCell;
    TSelectCellEvent OnSelectCell;
    TNotifyEvent OnTopLeftChanged;
    TMovedEvent OnColumnMoved;
    TMovedEvent OnRowMoved;

    // Moves a column (row) to another place, the others closing up behind
    // it: its width (height) and the current cell go with it, an open
    // editor is closed first (its text kept), then ColumnMoved (RowMoved).
    // Nothing happens for the same place or one outside the grid.
    void MoveColumn(int fromIndex, int toIndex);
    void MoveRow(int fromIndex, int toIndex);

    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    // Escape gives up a title drag under way (nothing moves).
    void KeyDown(uint16_t& key, TShiftState shift) override;
    // Losing the keys gives up a title drag too.
    void DoExit() override;
    // With goEditing a typed character or Backspace opens the editor with it.
    void KeyPress(char16_t& key) override;
    // Unless OnMouseWheel handles it, a notch scrolls one row.
    bool MouseWheel(TShiftState shift, int delta, int x, int y) override;

    // The in-place editor shows (over the cell Col, Row when it opened).
    bool EditorMode() const { return FEditing; }
    // Opens the editor over the current data cell that shows (goEditing
    // only), its text selected, and gives it the keys.
    void ShowEditor();
    // Opens the editor and types the character into it as its first key.
    void ShowEditorChar(char16_t key);
    // Hides the editor; with save, a text changed since it opened goes to
    // SetEditText. The grid takes the keys back from it.
    void HideEditor(bool save);
    // Null until the editor first opens; owned by the grid.
    TInplaceEdit* InplaceEditor() const { return FEditor; }

protected:
    void PaintControl() override;
    // Repaint one cell, or the band of one row, when it shows.
    void InvalidateCell(int col, int row);
    void InvalidateRow(int row);
    virtual TInplaceEdit* CreateEditor();
    // The text the editor opens with; empty here.
    virtual WideString GetEditText(int col, int row);
    // The editor's changed text for the cell; nothing is kept here.
    virtual void SetEditText(int col, int row, const WideString& value);
    virtual void DrawCell(int col, int row, const TRect& rect, TGridDrawState state);
    virtual void ColWidthsChanged() {}
    virtual void RowHeightsChanged() {}
    // The column or row count changed (the counts before the change).
    virtual void SizeChanged(int /*oldColCount*/, int /*oldRowCount*/) {}
    // A column or row was moved: OnColumnMoved (OnRowMoved) with the
    // grid's absolute indexes.
    virtual void ColumnMoved(int fromIndex, int toIndex);
    virtual void RowMoved(int fromIndex, int toIndex);

private:
    bool ShowsScrollBar(bool vertical) const;
    ui::TScrollBarParts ScrollBarParts(bool vertical) const;
    void ScrollTo(bool vertical, int position);
    // A press on a scroll bar: steps, turns a page or starts a thumb drag.
    bool ScrollBarMouseDown(int x, int y);
    void DragThumb(int x, int y);
    // Left (or top) of a column (row) that shows, -1 when it does not.
    int ColLeft(int col) const;
    int RowTop(int row) const;
    int LastTopRow() const;
    // The cells that show, in order: the fixed ones, then from LeftCol / TopRow.
    int FirstCol() const { return FFixedCols > 0 ? 0 : FLeftCol; }
    int NextCol(int col) const { return col + 1 == FFixedCols ? FLeftCol : col + 1; }
    int FirstRow() const { return FFixedRows > 0 ? 0 : FTopRow; }
    int NextRow(int row) const { return row + 1 == FFixedRows ? FTopRow : row + 1; }
    int LastLeftCol() const;
    bool Select(int col, int row);
    void DrawLines(TCanvas& canvas, int col, int row, const TRect& rect, bool fixed);
    void DrawScrollBars(TCanvas& canvas);
    // Moves a column (true) or a row.
    void MoveLine(bool column, int fromIndex, int toIndex);
    // The column (row) that shows at x (y), from LeftCol (TopRow), the
    // nearest at the ends; -1 when none of them shows.
    int ShownLineAt(bool column, int position) const;
    // Where the dragged title would go: the marker's place and the move.
    void TrackMove(int x, int y);
    void EndMove(int x, int y);
    void CancelMove();
    void DrawMoveMarker(TCanvas& canvas);

    std::vector<int> FColWidths;
    std::vector<int> FRowHeights;
    int FFixedCols = 1;
    int FFixedRows = 1;
    int FDefaultColWidth = 64;
    int FDefaultRowHeight = 24;
    int FGridLineWidth = 1;
    uint32_t FOptions = goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect;
    TScrollStyle FScrollBars = TScrollStyle::ssBoth;
    int FTopRow = 1;
    int FLeftCol = 1;
    int FRow = 1;
    int FCol = 1;
    int FAnchorRow = 1;
    int FSizingCol = -1;
    int FSizingRow = -1;
    int FWheelRest = 0; // wheel turns of less than a notch
    int FSizingStart = 0;
    int FMovingCol = -1; // the column (row) whose title is dragged
    int FMovingRow = -1;
    int FMoveTarget = -1;   // where it would go, -1 before the mouse moved
    bool FBarPress = false; // the mouse went down on a scroll bar
    int FThumbDrag = 0;     // 1 vertical, 2 horizontal thumb dragged
    int FThumbGrip = 0;     // where in the thumb it was taken
    TInplaceEdit* FEditor = nullptr;
    bool FEditing = false;
    int FEditCol = 0, FEditRow = 0; // the cell the editor opened on
    WideString FEditText;           // the text it opened with
};
