#include "platform/ui/controls/draw_grid.h"

#include <gtest/gtest.h>
#include <vector>

#include "platform/graphics/recording_canvas.h"
#include "platform/ui/form.h"
#include "platform/ui/grab.h"
#include "platform/ui/input.h"

namespace {

// A grid of 200 x 100 with rows of 20 and columns of 50 (plus 1 of line):
// one fixed row and column, then three whole rows and three columns show.
struct Grid {
    explicit Grid(int rows) {
        G.SetBounds(0, 0, 200, 100);
        G.SetDefaultRowHeight(20);
        G.SetDefaultColWidth(50);
        G.SetColCount(6);
        G.SetRowCount(rows);
        G.OnDrawCell = [this](TObject*, int col, int row, const TRect&, TGridDrawState) {
            Drawn.push_back(TGridCoord{col, row});
        };
    }
    std::vector<TGridCoord> Paint() {
        Drawn.clear();
        TRecordingCanvas canvas(FixedTextMetric(6, 13));
        G.PaintTo(canvas, 0, 0);
        return Drawn;
    }
    TCustomDrawGrid G{nullptr};
    std::vector<TGridCoord> Drawn;
};

TEST(DrawGrid, TenThousandRowsDrawOnlyTheVisibleCells) {
    Grid small(30), large(10000);
    const auto few = small.Paint();
    const auto many = large.Paint();
    EXPECT_EQ(few.size(), many.size());
    // Both scroll bars take 16 pixels: rows 0..3 and columns 0..3 (the last cut) show.
    EXPECT_EQ(many.size(), 4u * 4u);
    large.G.SetTopRow(9000);
    const auto scrolled = large.Paint();
    ASSERT_EQ(scrolled.size(), many.size());
    EXPECT_EQ(scrolled[0], (TGridCoord{0, 0}));    // the fixed row stays
    EXPECT_EQ(scrolled[4], (TGridCoord{0, 9000})); // then the top row
    EXPECT_EQ(scrolled.back(), (TGridCoord{3, 9002}));
}

TEST(DrawGrid, TopRowStopsWhereTheLastRowShowsAtTheBottom) {
    Grid grid(10000);
    grid.G.SetScrollBars(TScrollStyle::ssNone);
    EXPECT_EQ(grid.G.VisibleRowCount(), 3);
    grid.G.SetTopRow(50000);
    EXPECT_EQ(grid.G.TopRow(), 10000 - 3);
    grid.G.SetTopRow(-5);
    EXPECT_EQ(grid.G.TopRow(), 1);
    grid.G.SetRowCount(2); // fewer rows than fit
    EXPECT_EQ(grid.G.TopRow(), 1);
    EXPECT_EQ(grid.G.VisibleRowCount(), 1);
}

TEST(DrawGrid, CellRectAndMouseCoordAgree) {
    Grid grid(100);
    grid.G.SetScrollBars(TScrollStyle::ssNone);
    grid.G.SetTopRow(10);
    const struct {
        int Col, Row;
        TRect Rect;
    } cells[] = {
        {0, 0, {0, 0, 50, 20}},      {1, 0, {51, 0, 101, 20}},     {1, 10, {51, 21, 101, 41}},
        {2, 11, {102, 42, 152, 62}}, {3, 13, {153, 84, 200, 100}},
    };
    for (const auto& c : cells) {
        EXPECT_EQ(grid.G.CellRect(c.Col, c.Row), c.Rect) << c.Col << "," << c.Row;
        EXPECT_EQ(grid.G.MouseCoord(c.Rect.Left, c.Rect.Top), (TGridCoord{c.Col, c.Row}));
    }
    EXPECT_EQ(grid.G.CellRect(1, 5), TRect{});  // scrolled away
    EXPECT_EQ(grid.G.CellRect(1, 20), TRect{}); // below the grid
    EXPECT_EQ(grid.G.MouseCoord(300, 5), (TGridCoord{}));
    EXPECT_EQ(grid.G.MouseCoord(50, 5), (TGridCoord{0, 0})); // the line belongs to the cell before
}

TEST(DrawGrid, ColumnDragEndsInOnMouseUp) {
    Grid grid(10);
    grid.G.SetOptions(grid.G.Options() | goColSizing);
    std::vector<int> ups;
    grid.G.OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int x, int) { ups.push_back(x); };
    ui::SimulateMouseDown(grid.G, TMouseButton::mbLeft, 101, 5); // the border after column 1
    ui::SimulateMouseMove(grid.G, 120, 5);
    EXPECT_EQ(grid.G.ColWidths(1), 69);
    ui::SimulateMouseUp(grid.G, TMouseButton::mbLeft, 131, 5);
    EXPECT_EQ(grid.G.ColWidths(1), 80);
    EXPECT_EQ(ups, std::vector<int>{131});
    ui::SimulateMouseMove(grid.G, 180, 5); // the drag is over
    EXPECT_EQ(grid.G.ColWidths(1), 80);
}

TEST(DrawGrid, RowDragInAFixedColumnSetsTheRowHeight) {
    Grid grid(10);
    grid.G.SetOptions(grid.G.Options() | goRowSizing);
    ui::SimulateMouseDown(grid.G, TMouseButton::mbLeft, 5, 41); // the border below row 1
    ui::SimulateMouseUp(grid.G, TMouseButton::mbLeft, 5, 60);
    EXPECT_EQ(grid.G.RowHeights(1), 39);
    EXPECT_EQ(grid.G.RowHeights(2), 20);
    grid.G.SetOptions(grid.G.Options() & ~goRowSizing);
    ui::SimulateMouseDown(grid.G, TMouseButton::mbLeft, 5, 81);
    ui::SimulateMouseUp(grid.G, TMouseButton::mbLeft, 5, 95);
    EXPECT_EQ(grid.G.RowHeights(2), 20);
}

TEST(DrawGrid, WheelScrollsARowANotchUnlessOnMouseWheelTakesIt) {
    Grid grid(100);
    grid.G.SetTopRow(10);
    ui::SimulateWheel(grid.G, -240, 50, 50); // two notches towards the user
    EXPECT_EQ(grid.G.TopRow(), 12);
    ui::SimulateWheel(grid.G, 60, 50, 50);
    ui::SimulateWheel(grid.G, 60, 50, 50); // two halves make a notch
    EXPECT_EQ(grid.G.TopRow(), 11);
    grid.G.OnMouseWheel = [](TObject*, TShiftState, int, int, int, bool& handled) {
        handled = true;
    };
    ui::SimulateWheel(grid.G, 120, 50, 50);
    EXPECT_EQ(grid.G.TopRow(), 11);
}

TEST(DrawGrid, ClicksSelectAndKeysScroll) {
    Grid grid(100);
    grid.G.SetScrollBars(TScrollStyle::ssNone);
    grid.G.SetOptions(grid.G.Options() | goRowSelect);
    ui::SimulateClick(grid.G, 60, 50);
    EXPECT_EQ(grid.G.Row(), 2);
    EXPECT_EQ(grid.G.Col(), 1);
    ui::SimulateMouseDown(grid.G, TMouseButton::mbLeft, 60, 70, TShiftState{true, false, false});
    EXPECT_EQ(grid.G.Selection().Top, 2);
    EXPECT_EQ(grid.G.Selection().Bottom, 3);
    uint16_t key = VK_NEXT;
    grid.G.KeyDown(key, {});
    EXPECT_EQ(grid.G.Row(), 6);
    EXPECT_EQ(grid.G.TopRow(), 4);
    key = VK_END;
    grid.G.KeyDown(key, {});
    EXPECT_EQ(grid.G.TopRow(), 97);
    bool refuse = true;
    grid.G.OnSelectCell = [&](TObject*, int, int, bool& canSelect) { canSelect = !refuse; };
    key = VK_HOME;
    grid.G.KeyDown(key, {});
    EXPECT_EQ(grid.G.Row(), 99);
}

// The scroll bars are usable ones. Both show here, 16 pixels wide: the
// vertical one from (184, 0) to (200, 84), its arrows 16 pixels high and its
// thumb on the track between them; the horizontal one below the cells.
TEST(DrawGrid, ScrollBarsStepAtTheArrowsTurnPagesOnTheTrackAndDragTheThumb) {
    TForm form(nullptr);
    form.SetBounds(0, 0, 200, 100);
    Grid grid(100);
    grid.G.SetParent(&form);
    form.Show();
    int mouseEvents = 0;
    grid.G.OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { ++mouseEvents; };
    grid.G.OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int, int) { ++mouseEvents; };
    ASSERT_EQ(grid.G.CellsWidth(), 184);
    ASSERT_EQ(grid.G.CellsHeight(), 84);
    const int page = grid.G.VisibleRowCount();
    const struct {
        int X, Y;
        int TopRow, LeftCol;
    } presses[] = {
        {192, 8, 1, 1},         // the up arrow at the top already
        {192, 76, 2, 1},        // the down arrow
        {192, 76, 3, 1},        // again
        {192, 8, 2, 1},         // up
        {192, 60, 2 + page, 1}, // the track below the thumb: a page
        {192, 16, 2, 1},        // the track above it: back
        {176, 92, 2, 2},        // the right arrow of the horizontal bar
        {8, 92, 2, 1},          // its left arrow
    };
    for (const auto& p : presses) {
        ui::SimulateClick(grid.G, p.X, p.Y);
        EXPECT_EQ(grid.G.TopRow(), p.TopRow) << p.X << "," << p.Y;
        EXPECT_EQ(grid.G.LeftCol(), p.LeftCol) << p.X << "," << p.Y;
    }
    EXPECT_EQ(grid.G.Row(), 1); // no cell was selected
    EXPECT_EQ(mouseEvents, 0);

    // The thumb, dragged to the end of the track and back, takes the rows along.
    grid.G.SetTopRow(1);
    const int last = [&] {
        grid.G.SetTopRow(1000);
        const int top = grid.G.TopRow();
        grid.G.SetTopRow(1);
        return top;
    }();
    ui::SimulateMouseDown(grid.G, TMouseButton::mbLeft, 192, 18); // the thumb, at the top
    ui::SimulateMouseMove(grid.G, 192, 84);
    EXPECT_EQ(grid.G.TopRow(), last);
    ui::SimulateMouseMove(grid.G, 192, 40);
    EXPECT_GT(grid.G.TopRow(), 1);
    EXPECT_LT(grid.G.TopRow(), last);
    ui::SimulateMouseMove(grid.G, 192, 0);
    ui::SimulateMouseUp(grid.G, TMouseButton::mbLeft, 192, 0);
    EXPECT_EQ(grid.G.TopRow(), 1);
    ui::SimulateMouseMove(grid.G, 192, 84); // released: the thumb stays
    EXPECT_EQ(grid.G.TopRow(), 1);
    EXPECT_EQ(mouseEvents, 0);

    // On screen: the arrows drawn in the button text colour on raised faces,
    // the thumb a face at the top of a lighter track.
    const auto shot = ui::GrabImage(form);
    TCanvas& pixels = shot->Canvas();
    EXPECT_EQ(pixels.Pixels(192, 8), ColorToRGB(clBtnText));      // the up arrow
    EXPECT_EQ(pixels.Pixels(192, 76), ColorToRGB(clBtnText));     // the down arrow
    EXPECT_EQ(pixels.Pixels(186, 2), ColorToRGB(clBtnFace));      // beside the arrow
    EXPECT_EQ(pixels.Pixels(184, 2), ColorToRGB(clBtnHighlight)); // its light edge
    EXPECT_EQ(pixels.Pixels(190, 20), ColorToRGB(clBtnFace));     // the thumb
    const TColor track = pixels.Pixels(190, 50);
    EXPECT_NE(track, ColorToRGB(clBtnFace));
    EXPECT_EQ(pixels.Pixels(190, 60), track);
    EXPECT_EQ(pixels.Pixels(176, 92), ColorToRGB(clBtnText)); // the right arrow
    grid.G.SetParent(nullptr);
}

} // namespace
