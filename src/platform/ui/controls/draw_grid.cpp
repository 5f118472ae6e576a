/*
 * Lays out, paints and drives a scrolling grid whose leading rows and columns can be fixed. Two
 * vectors of widths and heights hold the layout, and ColLeft, RowTop, painting and hit testing add
 * up positions from them, the first scrolled line (FTopRow, FLeftCol) following directly after the
 * fixed ones. A mouse press picks one mode (scroll bar, sizing, moving a line or selecting) and
 * leaves it in members that MouseMove and MouseUp carry on and end. The selection is the current
 * cell plus FAnchorRow, the other end of a range of rows. One in-place editor is created on first
 * use and shared by the cells; scrolling or moving a line closes it first, so that its text goes
 * to the cell it was opened on.
 */
#include "platform/ui/controls/draw_grid.h"

#include <algorithm>

#include "platform/ui/controls/inplace_edit.h"
#include "platform/ui/controls/scroll_bar_parts.h"

namespace {

// Pixels on either side of a line's far border in which a press grabs it for sizing.
constexpr int kSizingMargin = 2;
constexpr int kMoveMarkerWidth = 2;
using ui::kScrollBarSize;

// toIndex is the place in the finished list, so it needs no correction after the erase: moving 0
// to 2 in {10, 20, 30, 40} erases to {20, 30, 40} and inserts to {20, 30, 10, 40}. Both indexes
// must be in range; MoveLine checks them.
void MoveItem(std::vector<int>& items, int fromIndex, int toIndex) {
    const int value = items[static_cast<size_t>(fromIndex)];
    items.erase(items.begin() + fromIndex);
    items.insert(items.begin() + toIndex, value);
}

} // namespace

namespace ui {

// Where an index ends up after MoveItem made the same move. For a move from 0 to 2, index 0
// becomes 2, 1 and 2 become 0 and 1, and 3 stays. The lines between the two places shift by one
// towards the gap.
int GridMovedIndex(int index, int fromIndex, int toIndex) {
    if (index == fromIndex) return toIndex;
    if (fromIndex < index && index <= toIndex) return index - 1;
    if (toIndex <= index && index < fromIndex) return index + 1;
    return index;
}

} // namespace ui

// The five columns and rows are filled in directly, not through SetColCount and SetRowCount, so no
// SizeChanged call comes out of construction.
TCustomDrawGrid::TCustomDrawGrid(TComponent* owner) : TCustomControl(owner) {
    TabStop = true;
    SetBounds(0, 0, 320, 120);
    SetColor(clWindow);
    FColWidths.assign(5, FDefaultColWidth);
    FRowHeights.assign(5, FDefaultRowHeight);
}

// At least one column remains, and at least one that is not fixed, since FFixedCols is held below
// the count. The scroll position and the current column are then set to themselves, which clamps
// them into the new range. SizeChanged gets the old counts and runs last, when the grid is
// consistent again.
void TCustomDrawGrid::SetColCount(int count) {
    const int oldCount = ColCount();
    FColWidths.resize(static_cast<size_t>(std::max(1, count)), FDefaultColWidth);
    FFixedCols = std::min(FFixedCols, ColCount() - 1);
    SetLeftCol(FLeftCol);
    SetCol(FCol);
    if (ColCount() != oldCount) SizeChanged(oldCount, RowCount());
    Invalidate();
}

void TCustomDrawGrid::SetRowCount(int count) {
    const int oldCount = RowCount();
    FRowHeights.resize(static_cast<size_t>(std::max(1, count)), FDefaultRowHeight);
    FFixedRows = std::min(FFixedRows, RowCount() - 1);
    SetTopRow(FTopRow);
    SetRow(FRow);
    if (RowCount() != oldCount) SizeChanged(ColCount(), oldCount);
    Invalidate();
}

// Leaves at least one scrolling column. The left column and the current one are clamped again, as
// neither may lie among the fixed columns.
void TCustomDrawGrid::SetFixedCols(int count) {
    FFixedCols = std::clamp(count, 0, ColCount() - 1);
    SetLeftCol(FLeftCol);
    SetCol(FCol);
    Invalidate();
}

void TCustomDrawGrid::SetFixedRows(int count) {
    FFixedRows = std::clamp(count, 0, RowCount() - 1);
    SetTopRow(FTopRow);
    SetRow(FRow);
    Invalidate();
}

// Overwrites every column's width, those set one by one with SetColWidths included. Columns added
// later get this width too.
void TCustomDrawGrid::SetDefaultColWidth(int width) {
    FDefaultColWidth = std::max(0, width);
    std::fill(FColWidths.begin(), FColWidths.end(), FDefaultColWidth);
    ColWidthsChanged();
    Invalidate();
}

void TCustomDrawGrid::SetDefaultRowHeight(int height) {
    FDefaultRowHeight = std::max(0, height);
    std::fill(FRowHeights.begin(), FRowHeights.end(), FDefaultRowHeight);
    RowHeightsChanged();
    Invalidate();
}

void TCustomDrawGrid::SetColWidths(int col, int width) {
    // The index is checked by at(), which throws std::out_of_range for a column that does not
    // exist. A negative width becomes 0.
    FColWidths.at(static_cast<size_t>(col)) = std::max(0, width);
    ColWidthsChanged();
    Invalidate();
}

void TCustomDrawGrid::SetRowHeights(int row, int height) {
    FRowHeights.at(static_cast<size_t>(row)) = std::max(0, height);
    RowHeightsChanged();
    Invalidate();
}

void TCustomDrawGrid::MoveColumn(int fromIndex, int toIndex) { MoveLine(true, fromIndex, toIndex); }

void TCustomDrawGrid::MoveRow(int fromIndex, int toIndex) { MoveLine(false, fromIndex, toIndex); }

// Moves one column or row with its size. An index out of range, or a move onto itself, does
// nothing and fires no event. The current cell and the anchor row follow the lines they were on.
void TCustomDrawGrid::MoveLine(bool column, int fromIndex, int toIndex) {
    std::vector<int>& sizes = column ? FColWidths : FRowHeights;
    if (fromIndex == toIndex || std::min(fromIndex, toIndex) < 0 ||
        std::max(fromIndex, toIndex) >= static_cast<int>(sizes.size()))
        return;
    // Must come before the move: the editor saves its text under the indexes it was opened with,
    // which would name another cell afterwards.
    if (FEditing) HideEditor(true);
    MoveItem(sizes, fromIndex, toIndex);
    if (column) {
        FCol = ui::GridMovedIndex(FCol, fromIndex, toIndex);
        ColWidthsChanged();
    } else {
        FRow = ui::GridMovedIndex(FRow, fromIndex, toIndex);
        FAnchorRow = ui::GridMovedIndex(FAnchorRow, fromIndex, toIndex);
        RowHeightsChanged();
    }
    Invalidate();
    // The notification comes last, when sizes and selection are already in the new order.
    if (column)
        ColumnMoved(fromIndex, toIndex);
    else
        RowMoved(fromIndex, toIndex);
}

void TCustomDrawGrid::ColumnMoved(int fromIndex, int toIndex) {
    if (OnColumnMoved) OnColumnMoved(this, fromIndex, toIndex);
}

void TCustomDrawGrid::RowMoved(int fromIndex, int toIndex) {
    if (OnRowMoved) OnRowMoved(this, fromIndex, toIndex);
}

// The scrolled line under a position, for dropping a dragged line. It starts at the first scrolled
// line, so a fixed one is never the answer: a position over the fixed lines gives the first
// scrolled line, one past the end gives the last line that shows. -1 means that no scrolled line
// shows.
int TCustomDrawGrid::ShownLineAt(bool column, int position) const {
    const std::vector<int>& sizes = column ? FColWidths : FRowHeights;
    const int end = column ? CellsWidth() : CellsHeight();
    int last = -1;
    for (int i = column ? FLeftCol : FTopRow; i < static_cast<int>(sizes.size()); ++i) {
        const int start = column ? ColLeft(i) : RowTop(i);
        if (start < 0 || start >= end) break;
        if (position < start + sizes[static_cast<size_t>(i)] + FGridLineWidth) return i;
        last = i;
    }
    return last;
}

void TCustomDrawGrid::TrackMove(int x, int y) {
    const int target = FMovingCol >= 0 ? ShownLineAt(true, x) : ShownLineAt(false, y);
    // Repaints only when the target changes, not on each mouse move.
    if (target == FMoveTarget) return;
    FMoveTarget = target;
    Invalidate();
}

void TCustomDrawGrid::EndMove(int x, int y) {
    const bool column = FMovingCol >= 0;
    const int from = column ? FMovingCol : FMovingRow;
    const int target = ShownLineAt(column, column ? x : y);
    // Clears the drag state, so the kind of line, its index and the target are read before it.
    // Clearing it first also means that handlers of the move find no drag under way.
    CancelMove();
    if (target < 0) return;
    if (column)
        MoveColumn(from, target);
    else
        MoveRow(from, target);
}

void TCustomDrawGrid::CancelMove() {
    if (FMovingCol < 0 && FMovingRow < 0) return;
    FMovingCol = FMovingRow = FMoveTarget = -1;
    Invalidate();
}

// A bar at the edge the dragged column (row) would take: the far edge of
// the target when it moves on, the near one when it moves back.
void TCustomDrawGrid::DrawMoveMarker(TCanvas& canvas) {
    if (FMoveTarget < 0) return;
    const bool column = FMovingCol >= 0;
    const int from = column ? FMovingCol : FMovingRow;
    const int start = column ? ColLeft(FMoveTarget) : RowTop(FMoveTarget);
    // No bar when the target has scrolled out of sight or the line would stay where it is.
    if (start < 0 || FMoveTarget == from) return;
    const int size = column ? FColWidths[static_cast<size_t>(FMoveTarget)]
                            : FRowHeights[static_cast<size_t>(FMoveTarget)];
    // Within the cells: the far edge of a column (row) cut at the end shows no more.
    const int end = (column ? CellsWidth() : CellsHeight()) - kMoveMarkerWidth;
    // Moving on, the bar covers the target's last pixel and the one after it: a column at 100 that
    // is 64 wide puts the bar at 163 and 164. Moving back, it begins at the target's near edge.
    const int at = FMoveTarget > from ? std::min(start + size - kMoveMarkerWidth + 1, end) : start;
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.Brush().SetColor(clHighlight);
    canvas.FillRect(column ? TRect{at, 0, at + kMoveMarkerWidth, CellsHeight()}
                           : TRect{0, at, CellsWidth(), at + kMoveMarkerWidth});
}

void TCustomDrawGrid::SetGridLineWidth(int width) {
    FGridLineWidth = std::max(0, width);
    Invalidate();
}

void TCustomDrawGrid::SetOptions(uint32_t options) {
    FOptions = options;
    Invalidate();
}

void TCustomDrawGrid::SetScrollBars(TScrollStyle scrollBars) {
    FScrollBars = scrollBars;
    Invalidate();
}

// The column's left edge in the control, or -1 when it does not exist, is scrolled out to the left
// or starts beyond the control. With one fixed column, all widths 64, a line width of 1 and
// FLeftCol 3, column 3 is at 65, column 4 at 130 and column 2 gives -1. The result can still lie
// under the vertical scroll bar, so callers compare it with CellsWidth.
int TCustomDrawGrid::ColLeft(int col) const {
    if (col < 0 || col >= ColCount()) return -1;
    int x = 0;
    const int first = col < FFixedCols ? 0 : FLeftCol;
    if (col >= FFixedCols) {
        if (col < FLeftCol) return -1;
        for (int c = 0; c < FFixedCols; ++c)
            x += FColWidths[static_cast<size_t>(c)] + FGridLineWidth;
    }
    for (int c = first; c < col; ++c) {
        x += FColWidths[static_cast<size_t>(c)] + FGridLineWidth;
        if (x > Width()) return -1;
    }
    return x;
}

// The same sum as ColLeft, for rows: the fixed rows first, then those from FTopRow on, and -1 for
// a row out of sight.
int TCustomDrawGrid::RowTop(int row) const {
    if (row < 0 || row >= RowCount()) return -1;
    int y = 0;
    const int first = row < FFixedRows ? 0 : FTopRow;
    if (row >= FFixedRows) {
        if (row < FTopRow) return -1;
        for (int r = 0; r < FFixedRows; ++r)
            y += FRowHeights[static_cast<size_t>(r)] + FGridLineWidth;
    }
    for (int r = first; r < row; ++r) {
        y += FRowHeights[static_cast<size_t>(r)] + FGridLineWidth;
        if (y > Height()) return -1;
    }
    return y;
}

// A bar shows when its style allows it and there is somewhere to scroll.
bool TCustomDrawGrid::ShowsScrollBar(bool vertical) const {
    const bool allowed =
        FScrollBars == TScrollStyle::ssBoth ||
        FScrollBars == (vertical ? TScrollStyle::ssVertical : TScrollStyle::ssHorizontal);
    if (!allowed) return false;
    // The first test keeps the bar while the grid is scrolled, even if everything would now fit,
    // so that there is still a way back.
    return vertical ? FTopRow > FFixedRows || LastTopRow() > FFixedRows
                    : FLeftCol > FFixedCols || LastLeftCol() > FFixedCols;
}

int TCustomDrawGrid::CellsWidth() const {
    return std::max(0, Width() - (ShowsScrollBar(true) ? kScrollBarSize : 0));
}

int TCustomDrawGrid::CellsHeight() const {
    return std::max(0, Height() - (ShowsScrollBar(false) ? kScrollBarSize : 0));
}

// The band is the strip beside the cells, and each bar stops where the other begins, which leaves
// the corner to DrawScrollBars. Positions are line indexes that start at the first line after the
// fixed ones.
ui::TScrollBarParts TCustomDrawGrid::ScrollBarParts(bool vertical) const {
    const TRect band = vertical ? TRect{CellsWidth(), 0, Width(), CellsHeight()}
                                : TRect{0, CellsHeight(), CellsWidth(), Height()};
    return ui::LayoutScrollBar(
        band, vertical, vertical ? FFixedRows : FFixedCols, vertical ? LastTopRow() : LastLeftCol(),
        vertical ? FTopRow : FLeftCol, vertical ? VisibleRowCount() : VisibleColCount(),
        vertical ? RowCount() - FFixedRows : ColCount() - FFixedCols);
}

void TCustomDrawGrid::ScrollTo(bool vertical, int position) {
    if (vertical)
        SetTopRow(position);
    else
        SetLeftCol(position);
}

// The top row that shows the last row at the bottom: walks back from the end
// only as far as the rows fill the height.
int TCustomDrawGrid::LastTopRow() const {
    // Measures against the full Height, as LastLeftCol does against Width. If both used the size
    // of the cells they would call each other without end, since CellsHeight and CellsWidth ask
    // ShowsScrollBar, which asks these two. Example: height 120, ten rows of 24 with lines of 1,
    // one fixed. 95 remain after the fixed row, rows 9, 8 and 7 take 75, and 20 is too little for
    // row 6, so the answer is 7.
    int space = Height();
    for (int r = 0; r < FFixedRows; ++r)
        space -= FRowHeights[static_cast<size_t>(r)] + FGridLineWidth;
    int top = RowCount() - 1;
    // The last row counts even when it is higher than the space; nothing fits before it then and
    // it becomes the top row itself.
    space -= FRowHeights[static_cast<size_t>(top)] + FGridLineWidth;
    while (top > FFixedRows) {
        const int h = FRowHeights[static_cast<size_t>(top - 1)] + FGridLineWidth;
        if (h > space) break;
        space -= h;
        --top;
    }
    return std::max(top, FFixedRows);
}

// LastTopRow's walk back from the end, for columns.
int TCustomDrawGrid::LastLeftCol() const {
    int space = Width();
    for (int c = 0; c < FFixedCols; ++c)
        space -= FColWidths[static_cast<size_t>(c)] + FGridLineWidth;
    int left = ColCount() - 1;
    space -= FColWidths[static_cast<size_t>(left)] + FGridLineWidth;
    while (left > FFixedCols) {
        const int w = FColWidths[static_cast<size_t>(left - 1)] + FGridLineWidth;
        if (w > space) break;
        space -= w;
        --left;
    }
    return std::max(left, FFixedCols);
}

// Clamps the request, so callers may pass any row, even a negative one. When the top row does not
// change, the editor stays open and no event fires.
void TCustomDrawGrid::SetTopRow(int row) {
    const int top = std::clamp(row, FFixedRows, std::max(FFixedRows, LastTopRow()));
    if (top == FTopRow) return;
    // The editor lies at the cell's old place, so it is closed, with its text saved, before the
    // rows shift.
    HideEditor(true);
    FTopRow = top;
    Invalidate();
    if (OnTopLeftChanged) OnTopLeftChanged(this);
}

void TCustomDrawGrid::SetLeftCol(int col) {
    const int left = std::clamp(col, FFixedCols, std::max(FFixedCols, LastLeftCol()));
    if (left == FLeftCol) return;
    HideEditor(true);
    FLeftCol = left;
    Invalidate();
    if (OnTopLeftChanged) OnTopLeftChanged(this);
}

// Counts the scrolled rows that show in full. The grid line below a row need not fit, so the
// height is checked before the line is added. The result is 0 when not even the first row fits,
// which is why KeyDown takes at least 1.
int TCustomDrawGrid::VisibleRowCount() const {
    const int height = CellsHeight();
    int y = 0;
    for (int r = 0; r < FFixedRows; ++r)
        y += FRowHeights[static_cast<size_t>(r)] + FGridLineWidth;
    int count = 0;
    for (int r = FTopRow; r < RowCount(); ++r) {
        y += FRowHeights[static_cast<size_t>(r)];
        if (y > height) break;
        y += FGridLineWidth;
        ++count;
    }
    return count;
}

int TCustomDrawGrid::VisibleColCount() const {
    const int width = CellsWidth();
    int x = 0;
    for (int c = 0; c < FFixedCols; ++c)
        x += FColWidths[static_cast<size_t>(c)] + FGridLineWidth;
    int count = 0;
    for (int c = FLeftCol; c < ColCount(); ++c) {
        x += FColWidths[static_cast<size_t>(c)];
        if (x > width) break;
        x += FGridLineWidth;
        ++count;
    }
    return count;
}

// Sets the row from code: OnSelectCell is not asked, the view does not scroll, and a range shrinks
// to this one row because the anchor moves along.
void TCustomDrawGrid::SetRow(int row) {
    FRow = std::clamp(row, FFixedRows, RowCount() - 1);
    FAnchorRow = FRow;
    Invalidate();
}

void TCustomDrawGrid::SetCol(int col) {
    FCol = std::clamp(col, FFixedCols, ColCount() - 1);
    Invalidate();
}

// The anchor may lie above or below the current row, so the two are put in order here. A range
// covers several rows of the current column, or all scrolling columns with goRowSelect.
TGridRect TCustomDrawGrid::Selection() const {
    const int top = std::min(FAnchorRow, FRow);
    const int bottom = std::max(FAnchorRow, FRow);
    if (FOptions & goRowSelect) return TGridRect{FFixedCols, top, ColCount() - 1, bottom};
    return TGridRect{FCol, top, FCol, bottom};
}

// Takes the rows only; the current column stays. SetRow moves the anchor too, so the anchor must
// be set after it: Top 2 and Bottom 5 make row 5 current and 2 the anchor.
void TCustomDrawGrid::SetSelection(const TGridRect& selection) {
    SetRow(selection.Bottom);
    FAnchorRow = std::clamp(selection.Top, FFixedRows, RowCount() - 1);
    Invalidate();
}

// The part of the cell that shows, without its grid lines and cut off at the scroll bars. An empty
// rectangle means that the cell is out of sight.
TRect TCustomDrawGrid::CellRect(int col, int row) const {
    const int x = ColLeft(col);
    const int y = RowTop(row);
    if (x < 0 || y < 0 || x >= CellsWidth() || y >= CellsHeight()) return TRect{};
    return TRect{x, y, std::min(x + FColWidths[static_cast<size_t>(col)], CellsWidth()),
                 std::min(y + FRowHeights[static_cast<size_t>(row)], CellsHeight())};
}

// Walks the lines in the order PaintControl draws them. The grid line after a cell counts as part
// of it: with a width of 64 and a line of 1, the first column takes x from 0 to 64. A point on a
// scroll bar or beyond the last line gives the default coordinate.
TGridCoord TCustomDrawGrid::MouseCoord(int x, int y) const {
    if (x < 0 || y < 0 || x >= CellsWidth() || y >= CellsHeight()) return {};
    TGridCoord coord;
    for (int c = FirstCol(), left = 0; c < ColCount() && left <= x; c = NextCol(c)) {
        left += FColWidths[static_cast<size_t>(c)] + FGridLineWidth;
        if (x < left) {
            coord.X = c;
            break;
        }
    }
    for (int r = FirstRow(), top = 0; r < RowCount() && top <= y; r = NextRow(r)) {
        top += FRowHeights[static_cast<size_t>(r)] + FGridLineWidth;
        if (y < top) {
            coord.Y = r;
            break;
        }
    }
    if (coord.X < 0 || coord.Y < 0) return {};
    return coord;
}

// OnSelectCell can refuse, and then nothing changes. The anchor is left to the caller, which
// either keeps it to extend a range or moves it to the new row. The indexes are not checked here.
bool TCustomDrawGrid::Select(int col, int row) {
    bool canSelect = true;
    if (OnSelectCell) OnSelectCell(this, col, row, canSelect);
    if (!canSelect) return false;
    FCol = col;
    FRow = row;
    Invalidate();
    return true;
}

void TCustomDrawGrid::DrawCell(int col, int row, const TRect& rect, TGridDrawState state) {
    if (OnDrawCell) OnDrawCell(this, col, row, rect, state);
}

// Lines lie in the gap after the cell, outside its rectangle, and both run on by the line width so
// that the corner where they meet is filled. Fixed cells have their own pair of options.
void TCustomDrawGrid::DrawLines(TCanvas& canvas, int col, int row, const TRect& rect, bool fixed) {
    if (FGridLineWidth == 0) return;
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.Brush().SetColor(fixed ? clBlack : clSilver);
    if (FOptions & (fixed ? goFixedVertLine : goVertLine))
        canvas.FillRect(
            TRect{rect.Right, rect.Top, rect.Right + FGridLineWidth, rect.Bottom + FGridLineWidth});
    if (FOptions & (fixed ? goFixedHorzLine : goHorzLine))
        canvas.FillRect(TRect{rect.Left, rect.Bottom, rect.Right + FGridLineWidth,
                              rect.Bottom + FGridLineWidth});
    (void)col;
    (void)row;
}

// Painted after the cells, because a cell at the edge is drawn in full and runs on under the bars.
void TCustomDrawGrid::DrawScrollBars(TCanvas& canvas) {
    for (const bool vertical : {true, false})
        if (ShowsScrollBar(vertical)) ui::DrawScrollBar(canvas, ScrollBarParts(vertical), vertical);
    if (CellsWidth() < Width() && CellsHeight() < Height()) { // the corner between two bars
        canvas.Brush().SetColor(clBtnFace);
        canvas.FillRect(TRect{CellsWidth(), CellsHeight(), Width(), Height()});
    }
}

// True when the press hit a bar. On the thumb it starts a drag (FThumbDrag is 1 for vertical, 2
// for horizontal, 0 for none); elsewhere on the bar it scrolls at once. FThumbGrip is kept for
// DragThumb.
bool TCustomDrawGrid::ScrollBarMouseDown(int x, int y) {
    const TPoint point{x, y};
    for (const bool vertical : {true, false}) {
        if (!ShowsScrollBar(vertical)) continue;
        const ui::TScrollBarParts bar = ScrollBarParts(vertical);
        if (!bar.Band.Contains(point)) continue;
        bool onThumb = false;
        const int position = ui::ScrollBarPress(bar, vertical, point, onThumb, FThumbGrip);
        if (onThumb)
            FThumbDrag = vertical ? 1 : 2;
        else
            ScrollTo(vertical, position);
        return true;
    }
    return false;
}

// The thumb follows the mouse; the top row (left column) follows the thumb.
void TCustomDrawGrid::DragThumb(int x, int y) {
    const bool vertical = FThumbDrag == 1;
    ScrollTo(vertical, ui::ScrollBarDragPosition(ScrollBarParts(vertical), vertical, TPoint{x, y},
                                                 FThumbGrip));
}

void TCustomDrawGrid::PaintControl() {
    TCanvas& canvas = Canvas();
    const int width = CellsWidth();
    const int height = CellsHeight();
    const TGridRect selection = Selection();
    // Only the cells that meet the area being painted are drawn (with their
    // lines): a grid far larger than its window costs its visible part.
    const TRect exposed = canvas.ClipRect();
    const int bottom = std::min(height, exposed.Bottom);
    const int right = std::min(width, exposed.Right);
    int y = 0;
    for (int r = FirstRow(); r < RowCount() && y < bottom; r = NextRow(r)) {
        const int rowHeight = FRowHeights[static_cast<size_t>(r)];
        // A row that ends above the area is skipped, but its height still counts towards the
        // position of the next.
        if (y + rowHeight + FGridLineWidth <= exposed.Top) {
            y += rowHeight + FGridLineWidth;
            continue;
        }
        int x = 0;
        for (int c = FirstCol(); c < ColCount() && x < right; c = NextCol(c)) {
            const TRect rect{x, y, x + FColWidths[static_cast<size_t>(c)], y + rowHeight};
            if (rect.Right + FGridLineWidth <= exposed.Left) {
                x = rect.Right + FGridLineWidth;
                continue;
            }
            TGridDrawState state;
            state.Fixed = r < FFixedRows || c < FFixedCols;
            state.Selected = !state.Fixed && c >= selection.Left && c <= selection.Right &&
                             r >= selection.Top && r <= selection.Bottom;
            state.Focused = c == FCol && r == FRow && Focused();
            // Set afresh for each cell, since the highlight below or a draw handler may have
            // changed the canvas for the cell before.
            canvas.Font().Assign(&Font());
            canvas.Brush().SetStyle(TBrushStyle::bsSolid);
            canvas.Brush().SetColor(state.Fixed ? FixedColor : Color());
            // The focused cell is highlighted only with goDrawFocusSelected; otherwise it keeps
            // the normal colours within a selected range.
            if (DefaultDrawing && state.Selected &&
                (!state.Focused || (FOptions & goDrawFocusSelected))) {
                canvas.Brush().SetColor(clHighlight);
                canvas.Font().SetColor(clHighlightText);
            }
            // Without DefaultDrawing the background is not filled and DrawCell has to cover the
            // whole cell; the grid lines are drawn either way.
            if (DefaultDrawing) canvas.FillRect(rect);
            DrawCell(c, r, rect, state);
            DrawLines(canvas, c, r, rect, state.Fixed);
            x = rect.Right + FGridLineWidth;
        }
        y += rowHeight + FGridLineWidth;
    }
    DrawMoveMarker(canvas);
    DrawScrollBars(canvas);
}

void TCustomDrawGrid::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    // A scroll bar is no part of the cells: its presses select nothing and
    // fire no mouse events.
    FBarPress = button == TMouseButton::mbLeft && ScrollBarMouseDown(x, y);
    if (FBarPress) return;
    if (button == TMouseButton::mbLeft) {
        SetFocus();
        CancelMove(); // one whose release went to another window
        const TGridCoord cell = MouseCoord(x, y);
        // Columns are sized from the fixed rows. A column that starts at 65 and is 64 wide has its
        // border at 129, so presses from 127 to 131 take hold of it. Columns scrolled out are
        // passed over, because fixed ones come before them and visible ones after.
        if ((FOptions & goColSizing) && cell.Y >= 0 && cell.Y < FFixedRows) {
            for (int c = 0; c < ColCount(); ++c) {
                const int left = ColLeft(c);
                if (left < 0) continue;
                const int border = left + FColWidths[static_cast<size_t>(c)];
                if (std::abs(x - border) <= kSizingMargin) {
                    FSizingCol = c;
                    FSizingStart = left;
                    break;
                }
                if (left > x) break;
            }
        }
        // Rows are sized from the fixed columns, and only if no column border was taken, so one
        // press never sizes both.
        if ((FOptions & goRowSizing) && FSizingCol < 0 && cell.X >= 0 && cell.X < FFixedCols) {
            for (int r = FirstRow(); r < RowCount(); r = NextRow(r)) {
                const int top = RowTop(r);
                if (top < 0 || top > y + kSizingMargin) break;
                if (std::abs(y - (top + FRowHeights[static_cast<size_t>(r)])) <= kSizingMargin) {
                    FSizingRow = r;
                    FSizingStart = top;
                    break;
                }
            }
        }
        const bool sizing = FSizingCol >= 0 || FSizingRow >= 0;
        // Sizing goes before moving, as both start on the fixed cells. Only a scrolling column can
        // be dragged by its heading, and only a scrolling row by its fixed cell.
        if (!sizing && (FOptions & goColMoving) && cell.Y >= 0 && cell.Y < FFixedRows &&
            cell.X >= FFixedCols)
            FMovingCol = cell.X;
        else if (!sizing && (FOptions & goRowMoving) && cell.X >= 0 && cell.X < FFixedCols &&
                 cell.Y >= FFixedRows)
            FMovingRow = cell.Y;
        FMoveTarget = -1;
        if (FSizingCol < 0 && FSizingRow < 0 && cell.X >= FFixedCols && cell.Y >= FFixedRows) {
            // Shift keeps the anchor: with the anchor at row 2, a click on row 5 selects rows 2 to
            // 5. Without it the anchor goes to row 5 as well. If Select refuses, the old range
            // stays.
            const bool extend = shift.Shift && (FOptions & goRangeSelect);
            const int anchor = extend ? FAnchorRow : cell.Y;
            if (Select(cell.X, cell.Y)) FAnchorRow = anchor;
        }
    }
    TCustomControl::MouseDown(button, shift, x, y);
}

void TCustomDrawGrid::MouseMove(TShiftState shift, int x, int y) {
    // A thumb drag takes the mouse for itself: no sizing, no move and no event of the base class.
    if (FThumbDrag != 0) {
        DragThumb(x, y);
        return;
    }
    // The size follows the mouse from the line's near edge and stops at 1, so a drag cannot make a
    // line vanish. From 65, x at 100 gives 35 and x at 60 gives 1.
    if (FSizingCol >= 0) SetColWidths(FSizingCol, std::max(1, x - FSizingStart));
    if (FSizingRow >= 0) SetRowHeights(FSizingRow, std::max(1, y - FSizingStart));
    if (FMovingCol >= 0 || FMovingRow >= 0) TrackMove(x, y);
    TCustomControl::MouseMove(shift, x, y);
}

// Ends the mode that MouseDown began. A release after a press on a scroll bar is swallowed like
// the press; sizing takes the final position before its index is cleared.
void TCustomDrawGrid::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (FBarPress && button == TMouseButton::mbLeft) {
        FBarPress = false;
        FThumbDrag = 0;
        return;
    }
    if (FSizingCol >= 0 && button == TMouseButton::mbLeft) {
        SetColWidths(FSizingCol, std::max(1, x - FSizingStart));
        FSizingCol = -1;
    }
    if (FSizingRow >= 0 && button == TMouseButton::mbLeft) {
        SetRowHeights(FSizingRow, std::max(1, y - FSizingStart));
        FSizingRow = -1;
    }
    if ((FMovingCol >= 0 || FMovingRow >= 0) && button == TMouseButton::mbLeft) EndMove(x, y);
    TCustomControl::MouseUp(button, shift, x, y);
}

// A line being dragged is dropped where it was when the grid loses the focus.
void TCustomDrawGrid::DoExit() {
    CancelMove();
    TCustomControl::DoExit();
}

void TCustomDrawGrid::KeyDown(uint16_t& key, TShiftState shift) {
    // The base class comes first and gets the key by reference; a key it sets to 0 matches nothing
    // below and moves nothing.
    TCustomControl::KeyDown(key, shift);
    // Escape is used up by ending the drag, so whoever looks at the key afterwards sees 0.
    if (key == VK_ESCAPE && (FMovingCol >= 0 || FMovingRow >= 0)) {
        CancelMove();
        key = 0;
        return;
    }
    if (key == VK_F2 && (FOptions & goEditing)) {
        ShowEditor();
        return;
    }
    const int page = std::max(1, VisibleRowCount());
    int row = FRow;
    int col = FCol;
    switch (key) {
    case VK_UP:
        --row;
        break;
    case VK_DOWN:
        ++row;
        break;
    case VK_PRIOR:
        row -= page;
        break;
    case VK_NEXT:
        row += page;
        break;
    case VK_HOME:
        row = FFixedRows;
        break;
    case VK_END:
        row = RowCount() - 1;
        break;
    case VK_LEFT:
        --col;
        break;
    case VK_RIGHT:
        ++col;
        break;
    default:
        return;
    }
    // At an edge the target is the cell already current, and Select still asks OnSelectCell about
    // it.
    row = std::clamp(row, FFixedRows, RowCount() - 1);
    col = std::clamp(col, FFixedCols, ColCount() - 1);
    if (!Select(col, row)) return;
    // A move by key shrinks a range to the new row.
    FAnchorRow = row;
    // Scrolls only as far as needed to bring the row into view: with top row 1 and three rows
    // showing, a step to row 4 makes 2 the top row. Columns follow in the same way.
    if (row < FTopRow)
        SetTopRow(row);
    else if (row >= FTopRow + page)
        SetTopRow(row - page + 1);
    if (col < FLeftCol)
        SetLeftCol(col);
    else if (col >= FLeftCol + std::max(1, VisibleColCount()))
        SetLeftCol(col - std::max(1, VisibleColCount()) + 1);
}

bool TCustomDrawGrid::MouseWheel(TShiftState shift, int delta, int x, int y) {
    if (TCustomControl::MouseWheel(shift, delta, x, y)) return true;
    // Collects small turns until they make a row of 120: three of 40 scroll one row. The remainder
    // keeps its sign, so -150 scrolls one row down and leaves -30 for the next turn.
    FWheelRest += delta;
    const int rows = FWheelRest / 120;
    FWheelRest %= 120;
    if (rows != 0) SetTopRow(FTopRow - rows);
    return true;
}

void TCustomDrawGrid::KeyPress(char16_t& key) {
    TCustomControl::KeyPress(key);
    // Character 8, the backspace, opens the editor although it lies below the space; other control
    // characters do not, nor does a key that the base class set to 0.
    if (!(FOptions & goEditing) || (key != 8 && key < u' ')) return;
    ShowEditorChar(key);
    // The editor has taken the character, so it must not be handled again. If no editor could
    // open, for instance because the cell is out of sight, the key stays.
    if (FEditing) key = 0;
}

TInplaceEdit* TCustomDrawGrid::CreateEditor() { return new TInplaceEdit(*this); }

// There is no cell text at this level: the editor opens empty, and SetEditText below drops what
// was typed.
WideString TCustomDrawGrid::GetEditText(int, int) { return {}; }

void TCustomDrawGrid::SetEditText(int, int, const WideString&) {}

// Opens the editor over the current cell. Does nothing when editing is off, an editor is already
// open or the current cell is not a scrolling cell in range.
void TCustomDrawGrid::ShowEditor() {
    if (!(FOptions & goEditing) || FEditing || FRow < FFixedRows || FRow >= RowCount() ||
        FCol < FFixedCols || FCol >= ColCount())
        return;
    const TRect rect = CellRect(FCol, FRow);
    if (rect.Right <= rect.Left || rect.Bottom <= rect.Top) return; // the cell does not show
    if (!FEditor) {
        FEditor = CreateEditor();
        FEditor->SetParent(this);
    }
    // The cell is remembered, since FCol and FRow may change while the editor is open and the text
    // must go back to this one.
    FEditCol = FCol;
    FEditRow = FRow;
    FEditor->Font().Assign(&Font()); // the cell's look
    FEditor->SetColor(Color());
    FEditor->SetText(GetEditText(FCol, FRow));
    // Read back from the editor, so that a change SetText itself might make to the text does not
    // count as an edit in HideEditor.
    FEditText = FEditor->Text();
    FEditor->SetBounds(rect.Left, rect.Top, rect.Right - rect.Left, rect.Bottom - rect.Top);
    FEditing = true;
    FEditor->SetVisible(true);
    FEditor->SetFocus();
}

void TCustomDrawGrid::ShowEditorChar(char16_t key) {
    ShowEditor();
    if (FEditing) FEditor->TypeCharacter(key);
}

// Closes the editor and, with save, hands over the text if it differs from what the editor opened
// with. SetEditText comes last, so the code it runs finds the editor closed and hidden.
void TCustomDrawGrid::HideEditor(bool save) {
    if (!FEditing) return;
    FEditing = false; // the editor's exit below finds it closed
    const WideString text = FEditor->Text();
    // Takes the focus back only if the editor has it; when it closes because the focus went
    // elsewhere, the focus stays there.
    if (FEditor->Focused()) SetFocus();
    FEditor->SetVisible(false);
    if (save && text != FEditText) SetEditText(FEditCol, FEditRow, text);
}

// Repaints the visible part of the cell without its grid lines; a cell out of sight, or one of no
// width, asks for nothing.
void TCustomDrawGrid::InvalidateCell(int col, int row) {
    const TRect rect = CellRect(col, row);
    if (rect.Right > rect.Left) InvalidateRect(rect);
}

// Repaints across the full width of the cells, fixed columns included, as a selected row can span
// every column.
void TCustomDrawGrid::InvalidateRow(int row) {
    const int top = RowTop(row);
    if (top < 0 || top >= CellsHeight()) return;
    const int bottom = std::min(top + FRowHeights[static_cast<size_t>(row)], CellsHeight());
    InvalidateRect(TRect{0, top, CellsWidth(), bottom});
}
