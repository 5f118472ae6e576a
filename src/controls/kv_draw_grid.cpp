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
    canvas.Font().Assign(&Font());
    canvas.Brush().SetColor(Color());
    if (OnDrawCell) OnDrawCell(this, FromAbsCol(col), FromAbsRow(row), rect, state);
}

void TKVDrawGrid::AdjustColsToClient() {
    const auto count = static_cast<size_t>(ColCount());
    if (FWidthTotal == 0 || FRememberedWidths.size() != count) {
        FWidthTotal = 0;
        FRememberedWidths.clear();
        for (int c = 0; c < ColCount(); ++c) {
            FWidthTotal += ColWidths(c);
            FRememberedWidths.push_back(ColWidths(c));
        }
    }
    if (FWidthTotal == 0 || FRememberedWidths.size() != count) return;
    for (int c = 0; c < ColCount(); ++c) {
        const int64_t width =
            int64_t{CellsWidth()} * FRememberedWidths[static_cast<size_t>(c)] / FWidthTotal;
        SetColWidths(c, static_cast<int>(width));
    }
}

void TKVDrawGrid::MoveCol(int delta) {
    SetCol(std::max(FixedCols(), std::min(Col() + delta, ColCount() - 1)));
}

void TKVDrawGrid::MoveRow(int delta) {
    SetRow(std::max(FixedRows(), std::min(Row() + delta, RowCount() - 1)));
}

void TKVDrawGrid::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    FTitleClick = false;
    if (button == TMouseButton::mbLeft) {
        const TGridCoord cell = MouseCoord(x, y);
        // A title row, or no cell at all (below the last row): a click, or
        // the second press of a double click.
        if (cell.Y < FixedRows()) {
            FTitleClick = true;
            FTitleCol = FromAbsCol(cell.X);
            const TKVTitleEvent& event = shift.Double ? OnDblClickTitle : OnClickTitle;
            if (event && FTitleCol > 0) event(this, FTitleCol);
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
    Invalidate();
}
