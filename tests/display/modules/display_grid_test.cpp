// The grid module: its layout from the zones, what it tells the mediator,
// speaker scrolling, its model keys, and the drawing of its cells.
#include "display/modules/display_grid.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "controls/kv_string_grid.h"
#include "display/grid/grid_cells.h"
#include "display/grid_board.h"
#include "display/test_board.h"
#include "platform/graphics/recording_canvas.h"
#include "platform/net/event_loop.h"
#include "platform/rtl/utf.h"
#include "racedb/ini_file.h"
#include "racedb/kvdb_parameters.h"
#include "rankings/kv_classification.h"
#include "support/temp_dir.h"

namespace {

using testsupport::GridBoard;

fixtures::Race FourZones() {
    fixtures::Race race = testsupport::LiveRace();
    const int codes[] = {101, 1, 38, 10};
    const int widths[] = {5, 5, 24, 10};
    race.TimingParameters.Set("LUMENO_ZONE_COUNT", 4);
    for (int n = 1; n <= 4; ++n) {
        race.TimingParameters.Set("LUMENO_ZONE" + std::to_string(n), codes[n - 1]);
        race.TimingParameters.Set("LUMENO_ZONE_WIDTH" + std::to_string(n), widths[n - 1]);
    }
    return race;
}

std::vector<int> Widths(TDisplayGrid& grid) {
    std::vector<int> widths;
    for (int c = 0; c < grid.GetGrid().ColCount(); ++c)
        widths.push_back(grid.GetGrid().ColWidths(c));
    return widths;
}

// A grid of kind 0, 400 x 240, 11 rows of which one title row.
void Shape(TDisplayGrid& grid, int kind = gkClassification) {
    grid.GridType = kind;
    grid.GetGrid().SetBounds(0, 0, 400, 240);
    grid.SetRowCount(11);
    grid.GetGrid().SetFixedRows(1);
    grid.GetGrid().SetDefaultRowHeight(20);
}

TEST(DisplayGrid, ColumnsShareTheWidthByZone) {
    GridBoard board(FourZones());
    TDisplayGrid grid(*board.Host);
    Shape(grid);
    grid.LayoutColumns();
    EXPECT_EQ(Widths(grid), (std::vector<int>{46, 46, 218, 90}));
}

TEST(DisplayGrid, NoTimingParametersKeepTheWidths) {
    fixtures::Race race = FourZones();
    race.WriteOnline = false;
    GridBoard board(race);
    ASSERT_EQ(board.M().GetBoard().Tables.TimingParams, nullptr);
    TDisplayGrid grid(*board.Host);
    Shape(grid);
    grid.GetGrid().SetColWidths(0, 77);
    grid.LayoutColumns();
    EXPECT_EQ(grid.GetGrid().ColWidths(0), 77);
}

// A grid of the kind and row count (one title row) in the host's list.
TDisplayGrid& AddGrid(testsupport::TestBoard& host, int kind, int rows) {
    auto grid = std::make_unique<TDisplayGrid>(host);
    Shape(*grid, kind);
    grid->SetRowCount(rows);
    TDisplayGrid& added = *grid;
    AppendModule(host, std::move(grid));
    return added;
}

// The host hands the mediator the rows its grids show, in list order: the
// last classification or start-list grid sets the rows of a page, a running
// grid its own.
TEST(DisplayGrid, RowsPerPageFollowTheGrid) {
    GridBoard board(FourZones());
    const TBoardState& state = board.M().GetBoard();
    AddGrid(*board.Host, gkClassification, 11);
    board.Host->HandGridRows();
    EXPECT_EQ(state.RowsPerPage, 10);
    EXPECT_FALSE(state.PagingByStartList);
    AddGrid(*board.Host, gkStartList, 9);
    AddGrid(*board.Host, gkRunningTimes, 6);
    board.Host->HandGridRows();
    EXPECT_EQ(state.RowsPerPage, 8);
    EXPECT_TRUE(state.PagingByStartList);
    EXPECT_EQ(state.RunningRowCount, 5);
    // A page of the ranking or the start list keeps at least one row.
    for (int kind : {gkClassification, gkStartList}) {
        board.M().SetGridRowCount(kind, 0);
        EXPECT_EQ(state.RowsPerPage, 1) << kind;
    }
}

// What a grid counts as its rows (a page of the ranking or the start list, or
// the list drawn bottom-up) is what shows whole: a grid taller than its
// control never skips a rank from page to page.
TEST(DisplayGrid, TheRowsCountedAreTheRowsThatShow) {
    GridBoard board(FourZones());
    TMediator& m = board.M();
    const struct {
        int Kind;
        int Rows; // title row included, 20 pixels each
        int Height;
        int Counted;
    } cases[] = {
        {gkClassification, 11, 240, 10}, {gkClassification, 13, 200, 9}, {gkStartList, 13, 200, 9},
        {gkRunningTimes, 13, 200, 9},    {gkAtStart, 13, 190, 8},        {gkAtStart, 4, 200, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.Kind) + " " + std::to_string(c.Rows));
        TDisplayGrid grid(*board.Host);
        Shape(grid, c.Kind);
        grid.SetRowCount(c.Rows);
        grid.GetGrid().SetHeight(c.Height);
        grid.Refresh();
        EXPECT_EQ(grid.CountedRows(), c.Counted);
    }
    // Page 2 of 9 rows a page begins with the tenth of the ranking (the bib column).
    TDisplayGrid& grid = AddGrid(*board.Host, gkClassification, 13);
    grid.GetGrid().SetHeight(200);
    board.Host->HandGridRows();
    grid.Refresh();
    m.ShowPage(2);
    ASSERT_GE(m.GetBoard().Tables.ShownClassification->GetCount(), 10);
    EXPECT_EQ(
        GetGridCellText(m.GetBoard(), gkClassification, 2, 1, nullptr),
        rtl::Utf8ToUtf16(std::to_string(m.GetBoard().Tables.ShownClassification->GetItem(10))));
}

TEST(DisplayGrid, SpeakerModeGrowsScrollsAndSavesTheLoadedRowCount) {
    GridBoard board(FourZones());
    TMediator& m = board.M();
    TDisplayGrid grid(*board.Host);
    Shape(grid);
    grid.Refresh();
    m.SetSpeakerMode(true);
    grid.Refresh();
    EXPECT_TRUE(grid.SpeakerShown);
    EXPECT_EQ(grid.GetGrid().ScrollBars(), TScrollStyle::ssVertical);
    const int total = m.GetBoard().GetGridTotalRows(gkClassification);
    EXPECT_EQ(total, m.GetBoard().Tables.ShownClassification->GetCount() + 1);
    EXPECT_EQ(grid.GetGrid().RowCount(), total);
    // The bar takes its width from the columns, laid out again beside it in
    // the tick it appears (5, 5, 24, 10 of 384 pixels).
    EXPECT_EQ(grid.GetGrid().CellsWidth(), 400 - 16);
    EXPECT_EQ(Widths(grid), (std::vector<int>{44, 44, 209, 87}));
    const int half = grid.GetGrid().VisibleRowCount() / 2;
    grid.ScrollToRow(half + 3);
    EXPECT_EQ(grid.GetGrid().TopRow(), 3);
    grid.ScrollToRow(2);
    EXPECT_EQ(grid.GetGrid().TopRow(), 1);
    grid.ScrollToRow(20);
    EXPECT_GT(grid.GetGrid().TopRow(), 1); // scrolled, so leaving must bring it back

    // Saved while scrolling, the model keeps the grid's own 11 rows.
    testsupport::TempDir dir;
    TKVIniFile ini(dir.Wide("model.ini"));
    TKVDbParameters model(0, "", "GRID1");
    model.SetIniFile(&ini);
    ASSERT_TRUE(grid.Save(model));
    EXPECT_EQ(model.GetIntValue("ROW_COUNT", 0), 11);

    m.SetSpeakerMode(false);
    grid.Refresh();
    EXPECT_FALSE(grid.SpeakerShown);
    EXPECT_EQ(grid.GetGrid().RowCount(), 11);
    EXPECT_EQ(Widths(grid), (std::vector<int>{46, 46, 218, 90}));
    EXPECT_EQ(grid.GetGrid().TopRow(), 1);
    EXPECT_EQ(grid.GetGrid().ScrollBars(), TScrollStyle::ssNone);
    grid.ScrollToRow(20); // only while scrolling
    EXPECT_EQ(grid.GetGrid().TopRow(), 1);
    // Out of speaker mode a grid scrolled down by other means goes back to the top.
    grid.SetRowCount(30);
    grid.GetGrid().SetTopRow(5);
    ASSERT_EQ(grid.GetGrid().TopRow(), 5);
    grid.Refresh();
    EXPECT_EQ(grid.GetGrid().TopRow(), 1);
}

// A speaker grid scrolled down whose ranking shrinks under its view (a
// filter, a heat started again) comes back until the ranking's last row
// shows at the bottom, or to the top; its 20 rows stay.
TEST(DisplayGrid, ASpeakerViewComesBackWithinAShrunkRanking) {
    GridBoard board(FourZones());
    TMediator& m = board.M();
    m.SetSpeakerMode(true);
    TDisplayGrid grid(*board.Host);
    Shape(grid);
    grid.Refresh();
    TKVStringGrid& control = grid.GetGrid();
    const int view = control.VisibleRowCount();
    const auto filterTo = [&](int count) {
        TKVList2<int> bibs;
        for (int place = 1; place <= count; ++place)
            bibs.Add(m.GetBoard().Tables.ShownClassification->GetItem(place));
        m.GetBoard().Tables.ShownClassification->SetFilter(bibs);
    };
    const int ranked = m.GetBoard().Tables.ShownClassification->GetCount();
    ASSERT_GE(ranked, 20);
    const struct {
        int Ranked;
        int Top;
    } cases[] = {{15, 15 - view + 1}, {view, 1}, {2, 1}, {0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Ranked);
        m.GetBoard().Tables.ShownClassification->ClearFilter();
        grid.Refresh();
        grid.ScrollToRow(ranked);
        ASSERT_GT(control.TopRow(), c.Top);
        filterTo(c.Ranked);
        ASSERT_EQ(m.GetBoard().Tables.ShownClassification->GetCount(), c.Ranked);
        grid.Refresh();
        EXPECT_EQ(control.RowCount(), 20);
        EXPECT_EQ(control.TopRow(), c.Top);
    }
    // Within the ranking, the view stays where the operator put it.
    m.GetBoard().Tables.ShownClassification->ClearFilter();
    grid.Refresh();
    grid.ScrollToRow(ranked / 2);
    const int top = control.TopRow();
    ASSERT_GT(top, 1);
    grid.Refresh();
    EXPECT_EQ(control.TopRow(), top);
}

TEST(DisplayGrid, CountersRelayOutAndRepaint) {
    GridBoard board(FourZones());
    TDisplayGrid grid(*board.Host);
    Shape(grid);
    grid.Refresh();
    EXPECT_EQ(grid.LastGeneration, board.M().GetBoard().Generation);
    EXPECT_EQ(Widths(grid).size(), 4u);
    board.M().ShowPage(1); // Page Up on page 1: the classification's counter moves
    grid.Refresh();
    EXPECT_EQ(grid.LastCounter, board.M().GetBoard().GridCounters[gkClassification]);
}

// The last-finished and at-start grids show ranks, times and gaps of the
// classification: they repaint when it changes, not only when their own list does.
TEST(DisplayGrid, ListGridsRepaintWhenTheClassificationChanges) {
    GridBoard live(FourZones());
    for (int kind : {gkLastFinished, gkAtStart}) {
        SCOPED_TRACE(kind);
        testsupport::TestBoard board(&live.M());
        TDisplayGrid grid(board);
        Shape(grid, kind);
        grid.SetParent(&board.Window);
        grid.Show();
        board.Window.Show();
        int drawn = 0;
        const TDrawCellEvent draw = grid.GetGrid().OnDrawCell;
        grid.GetGrid().OnDrawCell = [&](TObject* sender, int col, int row, const TRect& rect,
                                        TGridDrawState state) {
            ++drawn;
            draw(sender, col, row, rect, state);
        };
        grid.Refresh(); // lays the columns out
        grid.Refresh(); // takes the counter
        ASSERT_TRUE(net::PumpUntil([&] { return drawn > 0; }, 5000));
        drawn = 0;
        live.M().ShowPage(1); // Page Up on page 1: the classification's counter moves
        grid.Refresh();
        EXPECT_TRUE(net::PumpUntil([&] { return drawn > 0; }, 5000));
        grid.SetParent(nullptr);
    }
}

TEST(DisplayGrid, ColumnWidthsGoToGridsOfTheSameColumnCount) {
    GridBoard live(FourZones());
    testsupport::TestBoard board(&live.M());
    for (int i = 0; i < 3; ++i)
        board.Modules.Add(new TDisplayGrid(board));
    auto grid = [&](int i) -> TDisplayGrid& {
        return *dynamic_cast<TDisplayGrid*>(board.Modules.Get(i));
    };
    TDisplayGrid& first = grid(1);
    TDisplayGrid& same = grid(2);
    TDisplayGrid& other = grid(3);
    for (TDisplayGrid* g : {&first, &same, &other}) {
        Shape(*g);
        g->LayoutColumns();
    }
    other.GetGrid().SetColCount(3);
    first.GetGrid().SetColWidths(2, 100);
    first.SyncColumnWidths(); // off
    EXPECT_EQ(same.GetGrid().ColWidths(2), 218);
    first.SynchroColWidths = true;
    first.SyncColumnWidths();
    EXPECT_EQ(Widths(same), Widths(first));
    EXPECT_EQ(other.GetGrid().ColWidths(2), 218);
}

TEST(DisplayGrid, RescaleScalesFontsAndRows) {
    GridBoard board(FourZones());
    TDisplayGrid grid(*board.Host);
    Shape(grid);
    grid.CellFont->SetSize(10);
    grid.FixedFont->SetSize(12);
    grid.Rescale(800, 1600, 600, 1200);
    EXPECT_EQ(grid.CellFont->Size(), 20);
    EXPECT_EQ(grid.FixedFont->Size(), 24);
    EXPECT_EQ(grid.GetGrid().Width(), 800);
    grid.Rescale(800, 1600, 600, 600);
    EXPECT_EQ(grid.CellFont->Size(), 30);
    EXPECT_EQ(grid.FixedFont->Size(), 36);
    // 11 rows over 480 pixels: 44 each, the title row what is left.
    EXPECT_EQ(grid.GetGrid().DefaultRowHeight(), 44);
    EXPECT_EQ(grid.GetGrid().RowHeights(0), 480 - 44 * 10);
    EXPECT_EQ(grid.LastGeneration, 0);
    grid.ChangeFontSize(-1);
    EXPECT_EQ(grid.CellFont->Size(), 29);
}

TEST(DisplayGrid, LoadAndSaveTheModelKeys) {
    GridBoard board(FourZones());
    testsupport::TempDir dir;
    TKVIniFile ini(dir.Wide("model.ini"));
    TKVDbParameters model(0, "", "GRID1");
    model.SetIniFile(&ini);
    TDisplayGrid grid(*board.Host);
    Shape(grid, gkRunningTimes);
    grid.GetGrid().SetRowHeights(0, 30);
    grid.SpecRank = true;
    grid.Color2 = clAqua;
    grid.GetGrid().SetLinesColor(clRed);
    ASSERT_TRUE(grid.Save(model));
    TDisplayGrid loaded(*board.Host);
    loaded.Load(model);
    EXPECT_EQ(loaded.GridType, gkRunningTimes);
    EXPECT_EQ(loaded.GetDescription(), u"GRID : RUNNING TIMES");
    EXPECT_EQ(loaded.GetRowCount(), 11);
    EXPECT_EQ(loaded.GetGrid().RowHeights(0), 30);
    EXPECT_EQ(loaded.GetGrid().DefaultRowHeight(), 20);
    EXPECT_TRUE(loaded.SpecRank);
    EXPECT_EQ(loaded.Color2, clAqua);
    EXPECT_EQ(loaded.GetGrid().LinesColor(), clRed);
    EXPECT_EQ(Widths(loaded), (std::vector<int>{46, 46, 218, 90}));
}

TEST(DisplayGrid, ADamagedModelStillGivesAGridThatPages) {
    GridBoard board(FourZones());
    testsupport::TempDir dir;
    TKVIniFile ini(dir.Wide("model.ini"));
    TKVDbParameters model(0, "", "GRID1");
    model.SetIniFile(&ini);
    const std::pair<const char*, int> keys[] = {
        {"TYPE", 0},        {"WIDTH", 0},      {"HEIGHT", -20},     {"ROW_COUNT", 0},
        {"ROW_HEIGHT", -5}, {"FIXED_ROWS", 3}, {"FIXED_HEIGHT", -7}};
    for (const auto& [key, value] : keys)
        model.SetIntValue(key, value);
    auto loaded = std::make_unique<TDisplayGrid>(*board.Host);
    TDisplayGrid& grid = *loaded;
    AppendModule(*board.Host, std::move(loaded), &model);
    board.Host->HandGridRows();
    grid.Refresh();
    EXPECT_GE(board.M().GetBoard().RowsPerPage, 1);
    grid.Rescale(800, 1600, 600, 1200);
    grid.GridType = 9; // a kind of no grid
    EXPECT_EQ(grid.GetDescription(), u"");
    grid.Refresh();
    TRecordingCanvas canvas(FixedTextMetric(6, 10));
    grid.GetGrid().PaintTo(canvas, 0, 0);
}

} // namespace
