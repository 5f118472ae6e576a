/*
 * Stands between the base grid, which counts cells absolutely, and handlers and attached controls,
 * which use the grid's own numbering: overrides convert with FromAbsCol and FromAbsRow before
 * firing an event, and ToAbsCol and ToAbsRow lead back. Controls laid over cells are listed in
 * FControls and placed again when the grid scrolls or a column width changes. MouseDown sets
 * FTitleClick before the base class sees the press; Click and DblClick read it to keep title
 * presses from raising cell events.
 */
#include "controls/kv_draw_grid.h"

#include <algorithm>
#include <cstdint>

TKVDrawGrid::TKVDrawGrid(TComponent* owner) : TUcCustomDrawGrid(owner) {
    DefaultDrawing = false;
    Font().SetName(u"Microsoft Sans Serif");
    Font().SetHeight(-11);
}

void TKVDrawGrid::DrawCell(int col, int row, const TRect& rect, TGridDrawState state) {
    TCanvas& canvas = Canvas();
    // Font and brush colour are set again for every cell, so a handler's changes to them do not
    // carry over to the next.
    canvas.Font().Assign(&Font());
    canvas.Brush().SetColor(Color());
    if (OnDrawCell) OnDrawCell(this, FromAbsCol(col), FromAbsRow(row), rect, state);
}

void TKVDrawGrid::AdjustColsToClient() {
    const auto count = static_cast<size_t>(ColCount());
    // The widths found on the first call, or after the column count changes, serve as proportions.
    // Later calls scale these and not the current widths, so rounding does not add up.
    if (FWidthTotal == 0 || FRememberedWidths.size() != count) {
        FWidthTotal = 0;
        FRememberedWidths.clear();
        for (int c = 0; c < ColCount(); ++c) {
            FWidthTotal += ColWidths(c);
            FRememberedWidths.push_back(ColWidths(c));
        }
    }
    // Columns without any width would divide by zero below.
    if (FWidthTotal == 0 || FRememberedWidths.size() != count) return;
    for (int c = 0; c < ColCount(); ++c) {
        // Widths 50, 100 and 150 in 200 pixels become 33, 66 and 100; the pixel lost to rounding
        // stays free. The product is taken in 64 bits so that it cannot overflow.
        const int64_t width =
            int64_t{CellsWidth()} * FRememberedWidths[static_cast<size_t>(c)] / FWidthTotal;
        SetColWidths(c, static_cast<int>(width));
    }
}

void TKVDrawGrid::MoveCol(int delta) {
    // With 5 columns, 1 of them fixed, a move from column 3 by 10 stops at 4, and by -10 at 1.
    SetCol(std::max(FixedCols(), std::min(Col() + delta, ColCount() - 1)));
}

void TKVDrawGrid::MoveRow(int delta) {
    SetRow(std::max(FixedRows(), std::min(Row() + delta, RowCount() - 1)));
}

namespace {

// The width of the frame around the cells: the grid draws none.
constexpr int kFrameWidth = 0;

bool InRect(const TGridRect& rect, TGridCoord cell) {
    return cell.X >= rect.Left && cell.X <= rect.Right && cell.Y >= rect.Top &&
           cell.Y <= rect.Bottom;
}

} // namespace

TRect TKVDrawGrid::GetCellRect(int col, int row) const {
    TRect rect = CellRect(col, row);
    // Adding the grid's own position turns the cell's rectangle into the coordinates of the grid's
    // parent.
    const int dx = Left() + kFrameWidth, dy = Top() + kFrameWidth;
    return TRect{rect.Left + dx, rect.Top + dy, rect.Right + dx, rect.Bottom + dy};
}

void TKVDrawGrid::DoLoadValue(int col, int row) {
    if (OnLoadValue) OnLoadValue(this, col, row);
}

void TKVDrawGrid::DoSaveValue(int col, int row) {
    if (!OnSaveValue) return;
    OnSaveValue(this, col, row);
    InvalidateRow(ToAbsRow(row));
}

void TKVDrawGrid::SetEditText(int col, int row, const WideString& value) {
    TUcCustomDrawGrid::SetEditText(col, row, value);
    DoSaveValue(FromAbsCol(col), FromAbsRow(row));
}

void TKVDrawGrid::AttachControl(TControl* control, int col, int row, TKVGridControlAlign align) {
    if (!control) return;
    FControls.push_back(TControlData{control, col, row, align});
    InvalidateControl(FControls.back());
    // The scroll handler is hooked once, with the first control, and calls the handler it found
    // there first. A handler assigned later replaces it and ends the placing on scroll.
    if (FPlacesOnScroll) return;
    FPlacesOnScroll = true;
    OnTopLeftChanged = [this, before = OnTopLeftChanged](TObject* sender) {
        if (before) before(sender);
        InvalidateAllControls(sender);
    };
}

void TKVDrawGrid::InvalidateControl(const TControlData& data) {
    TControl& control = *data.Control;
    const int c = ToAbsCol(data.Col), r = ToAbsRow(data.Row);
    // One column and one row beyond the visible counts still pass, as they may show in part. Row 0
    // passes at any scroll position.
    const bool inView = c >= 0 && c < ColCount() && r >= 0 && r < RowCount() && c >= LeftCol() &&
                        c <= LeftCol() + VisibleColCount() &&
                        (r == 0 || (r >= TopRow() && r <= TopRow() + VisibleRowCount()));
    const TRect rect = inView ? CellRect(c, r) : TRect{};
    if (rect.Right <= rect.Left) { // the cell does not show
        control.SetVisible(false);
        control.Invalidate();
        return;
    }
    const int left = Left() + kFrameWidth, top = Top() + kFrameWidth;
    const int colWidth = ColWidths(c), width = control.Width();
    // True when the hidden part of the column is at least as wide as the control: with 30 of 100
    // pixels showing, 70 are hidden, which cuts off a control 60 wide but not one 80 wide.
    const bool cutOff = colWidth + rect.Left - rect.Right >= width;
    bool visible = true;
    int x = left + rect.Left;
    int w = width;
    switch (data.Align) {
    case TKVGridControlAlign::gcaClient:
        w = colWidth;
        break;
    case TKVGridControlAlign::gcaLeft:
        if (c == LeftCol()) {
            // The cell may be cut here, so the left edge is counted back from its right one by the
            // full column width.
            x = left + rect.Right - colWidth;
            visible = !cutOff;
        }
        break;
    case TKVGridControlAlign::gcaRight:
        if (c == LeftCol() + VisibleColCount()) {
            // In the last column the right edge may be cut, so it is worked out from the left one
            // and the full width.
            x = colWidth + left + rect.Left - width;
            visible = !cutOff;
        } else {
            x = left + rect.Right - width - 1;
        }
        break;
    }
    // A control that would reach past the grid's left or right edge is hidden whole.
    if (x < Left() || x + w > Left() + Width()) visible = false;
    control.SetBounds(x, top + rect.Top, w, RowHeights(r));
    control.SetVisible(visible);
    control.Invalidate();
}

void TKVDrawGrid::InvalidateAllControls(TObject*) {
    // Walks a copy, so that a change to FControls while controls are being placed does not upset
    // the loop.
    for (const TControlData& data : std::vector<TControlData>(FControls))
        InvalidateControl(data);
}

void TKVDrawGrid::ColWidthsChanged() {
    TUcCustomDrawGrid::ColWidthsChanged();
    if (!FControls.empty()) InvalidateAllControls(this);
}

void TKVDrawGrid::ColumnMoved(int fromIndex, int toIndex) {
    if (OnColumnMoved) OnColumnMoved(this, FromAbsCol(fromIndex), FromAbsCol(toIndex));
}

void TKVDrawGrid::RowMoved(int fromIndex, int toIndex) {
    if (OnRowMoved) OnRowMoved(this, FromAbsRow(fromIndex), FromAbsRow(toIndex));
}

void TKVDrawGrid::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    FTitleClick = false;
    if (button == TMouseButton::mbRight && PopupMenu()) {
        const TGridCoord cell = MouseCoord(x, y);
        // A right press inside the selection keeps it for the popup menu; one on another cell that
        // is not fixed selects that cell first.
        if (InRect(Selection(), cell)) {
            TUcCustomDrawGrid::MouseDown(button, shift, x, y);
            return;
        }
        if (cell.Y >= FixedRows() && cell.X >= FixedCols()) {
            SetCol(cell.X);
            SetRow(cell.Y);
        }
    }
    if (button == TMouseButton::mbLeft) {
        const TGridCoord cell = MouseCoord(x, y);
        // A title row, or no cell at all (below the last row): a click, or
        // the second press of a double click.
        if (cell.Y < FixedRows()) {
            FTitleClick = true;
            FTitleCol = FromAbsCol(cell.X);
            const TKVTitleEvent& event = shift.Double ? OnDblClickTitle : OnClickTitle;
            // A press that maps to column 0 or below counts as a title click but fires neither
            // event.
            if (event && FTitleCol > 0) event(this, FTitleCol);
        } else if (shift.Double && !Focused()) {
            // The double click gave the keys to another control (an in-grid
            // editor it opened): its second press, on the cell the first
            // one selected, leaves them there; only its event is fired.
            if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
            return;
        }
    }
    TUcCustomDrawGrid::MouseDown(button, shift, x, y);
}

void TKVDrawGrid::Click() {
    TUcCustomDrawGrid::Click();
    if (OnClickCell && !FTitleClick) OnClickCell(this, FromAbsCol(Col()), FromAbsRow(Row()));
}

// Comes between the first press's release and the second press, which
// raises the title's double click.
void TKVDrawGrid::DblClick() {
    TUcCustomDrawGrid::DblClick();
    if (FTitleClick) return;
    if (OnDblClickCell) OnDblClickCell(this, FromAbsCol(Col()), FromAbsRow(Row()));
    // The row is redrawn after the handler, which may have changed what its cells show.
    InvalidateRow(Row());
}
