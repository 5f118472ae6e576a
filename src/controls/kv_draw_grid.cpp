#include "controls/kv_draw_grid.h"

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
            int64_t{ClientWidth()} * FRememberedWidths[static_cast<size_t>(c)] / FWidthTotal;
        SetColWidths(c, static_cast<int>(width));
    }
}

void TKVDrawGrid::MoveCol(int delta) { (void)delta; }
void TKVDrawGrid::MoveRow(int delta) { (void)delta; }
void TKVDrawGrid::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TUcCustomDrawGrid::MouseDown(button, shift, x, y);
}
void TKVDrawGrid::Click() { TUcCustomDrawGrid::Click(); }
void TKVDrawGrid::DblClick() { TUcCustomDrawGrid::DblClick(); }
