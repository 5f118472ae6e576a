// Painting a grid of the board's width that 30 rows already overflow: the
// cost must not grow with the row count. Goal: 10,000 rows within 10 % of
// 30 rows (the same visible cells are drawn, counted in "cells").
#include <benchmark/benchmark.h>

#include "platform/graphics/painter_canvas.h"
#include "platform/ui/draw_grid.h"

namespace {

void PaintGrid(benchmark::State& state) {
    TCustomDrawGrid grid(nullptr);
    grid.SetBounds(0, 0, 1920, 600);
    grid.SetColCount(12);
    grid.SetDefaultColWidth(150);
    grid.SetDefaultRowHeight(30);
    grid.SetRowCount(static_cast<int>(state.range(0)));
    int cells = 0;
    grid.OnDrawCell = [&](TObject*, int, int, const TRect& rect, TGridDrawState) {
        grid.Canvas().TextRect(rect, rect.Left + 2, rect.Top + 2, u"Competitor");
        ++cells;
    };
    TSurface surface(1920, 600);
    TPainterCanvas canvas(&surface);
    grid.SetTopRow(static_cast<int>(state.range(0)) - 20); // the last page
    for (auto _ : state)
        grid.PaintTo(canvas, 0, 0);
    state.counters["cells"] = static_cast<double>(cells) / static_cast<double>(state.iterations());
}

BENCHMARK(PaintGrid)->Arg(30)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
