// Painting a grid of the board's width that 30 rows already overflow: the
// cost must not grow with the row count. The last page of 10,000 rows is
// painted beside the last page of 30 rows, each in a process of its own (the
// same visible cells, counted in "cells"). Goal: 10,000 rows within 10 % of 30 rows.
#include <benchmark/benchmark.h>

#include "goals.h"
#include "peer.h"
#include "platform/graphics/painter_canvas.h"
#include "platform/ui/controls/draw_grid.h"

namespace {

// A grid of 12 columns scrolled to its last page, painted onto a surface.
class TPaintedGrid {
public:
    explicit TPaintedGrid(int rows) : FGrid(nullptr), FSurface(1920, 600), FCanvas(&FSurface) {
        FGrid.SetBounds(0, 0, 1920, 600);
        FGrid.SetColCount(12);
        FGrid.SetDefaultColWidth(150);
        FGrid.SetDefaultRowHeight(30);
        FGrid.SetRowCount(rows);
        FGrid.OnDrawCell = [this](TObject*, int, int, const TRect& rect, TGridDrawState) {
            FGrid.Canvas().TextRect(rect, rect.Left + 2, rect.Top + 2, u"Competitor");
            ++FCells;
        };
        FGrid.SetTopRow(rows - 20);
    }
    void Paint() { FGrid.PaintTo(FCanvas, 0, 0); }
    int Cells() const { return FCells; }

private:
    TCustomDrawGrid FGrid;
    TSurface FSurface;
    TPainterCanvas FCanvas;
    int FCells = 0;
};

void BM_PaintLastPage(benchmark::State& state) {
    benchsupport::GoalAtMost(state, "ratio", 1.10);
    TPaintedGrid many(10000), few(30);
    benchsupport::RunAgainstPeer(
        state, [&] { many.Paint(); }, [&] { few.Paint(); });
    state.counters["cells"] =
        static_cast<double>(many.Cells()) / static_cast<double>(state.iterations());
    state.counters["cells_30"] =
        static_cast<double>(few.Cells()) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PaintLastPage)
    ->Name("PaintLastPage/10000_rows_beside_30")
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
