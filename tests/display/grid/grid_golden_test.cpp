// Four boards of grids a person can look at: a ranking page with its marks
// and a found bib; the last finished, running and at-start grids mid-race; a
// parallel final; the parallel race's semi-finals. Each is compared twice with its reference in
// golden/: the cells as text with their colours, exactly, and the board as pixels grabbed
// offscreen, within a small tolerance for font rendering. Every run writes
// its dump and picture to golden-out/ of the build tree (and, on a mismatch,
// a difference picture: red where the pixels differ). The references are
// written anew only on purpose: LUMENO_REGENERATE_GOLDEN=1.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "controls/kv_string_grid.h"
#include "display/board_access.h"
#include "display/grid/grid_cells.h"
#include "display/grid/grid_titles.h"
#include "display/grid_board.h"
#include "display/modules/display_grid.h"
#include "display/test_board.h"
#include "fixtures/race.h"
#include "grid_duels.h"
#include "platform/graphics/recording_canvas.h"
#include "platform/rtl/utf.h"
#include "platform/ui/grab.h"
#include "png/png_object.h"

namespace {

namespace fs = std::filesystem;
using testsupport::GridBoard;

bool Regenerating() { return std::getenv("LUMENO_REGENERATE_GOLDEN") != nullptr; }

std::string Hex(TColor color) {
    char text[16];
    std::snprintf(text, sizeof text, "%06X", static_cast<unsigned>(color) & 0xFFFFFF);
    return text;
}

// Titles, then each data row: every cell as "text" font/brush.
std::string DumpCells(const TBoardState& board, TDisplayGrid& grid) {
    TKVStringGrid& control = grid.GetGrid();
    std::ostringstream out;
    out << "grid kind " << grid.GridType << "\n";
    for (int c = 1; c <= control.ColCount(); ++c)
        out << (c > 1 ? " | " : "")
            << rtl::Utf16ToUtf8(GetGridColumnTitleText(board, grid.GridType, c));
    out << "\n";
    for (int r = 1; r <= control.RowCount() - control.FixedRows(); ++r) {
        for (int c = 1; c <= control.ColCount(); ++c) {
            TRecordingCanvas canvas(FixedTextMetric(6, 10));
            canvas.Font().Assign(grid.CellFont.get());
            canvas.Brush().SetColor(r % 2 != 0 ? grid.Color1 : grid.Color2);
            const WideString text = GetGridCellText(board, grid.GridType, c, r, &canvas);
            out << (c > 1 ? " | " : "") << '"' << rtl::Utf16ToUtf8(text) << "\" "
                << Hex(canvas.Font().Color()) << "/" << Hex(canvas.Brush().Color());
        }
        out << "\n";
    }
    return out.str();
}

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteText(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

void WritePng(const fs::path& file, const TBitmap& picture) {
    fs::create_directories(file.parent_path());
    TPNGObject png;
    png.AssignHandle(picture, false, 0);
    png.SaveToFile(file.u16string());
}

int Channel(TColor color, int shift) { return (static_cast<int>(color) >> shift) & 0xFF; }

// Pixels whose channels differ by more than 48 count; a thousandth of the
// board may differ (glyph edges). A difference picture marks them in red.
void ComparePicture(const std::string& name, TBitmap& shot) {
    const fs::path golden = fs::path(LUMENO_GRID_GOLDEN_DIR) / (name + ".png");
    const fs::path out = fs::path(LUMENO_GRID_OUT_DIR);
    WritePng(out / (name + ".png"), shot);
    if (Regenerating()) WritePng(golden, shot);
    const std::unique_ptr<TBitmap> expected = ui::ReadPng(golden.u16string());
    ASSERT_TRUE(expected && expected->Width() == shot.Width() &&
                expected->Height() == shot.Height())
        << name << ": no reference of the board's size";
    TBitmap difference;
    difference.SetSize(shot.Width(), shot.Height());
    int differing = 0;
    for (int y = 0; y < shot.Height(); ++y) {
        for (int x = 0; x < shot.Width(); ++x) {
            const TColor a = shot.Canvas().Pixels(x, y);
            const TColor b = expected->Canvas().Pixels(x, y);
            bool differs = false;
            for (int shift : {0, 8, 16})
                differs = differs || std::abs(Channel(a, shift) - Channel(b, shift)) > 48;
            differing += differs ? 1 : 0;
            difference.Canvas().SetPixels(x, y, differs ? clRed : clWhite);
        }
    }
    const int allowed = shot.Width() * shot.Height() / 1000;
    if (differing > allowed) WritePng(out / (name + "-difference.png"), difference);
    EXPECT_LE(differing, allowed) << name << ": see " << (out / (name + "-difference.png"));
}

void CompareDump(const std::string& name, const std::string& dump) {
    const fs::path golden = fs::path(LUMENO_GRID_GOLDEN_DIR) / (name + ".txt");
    WriteText(fs::path(LUMENO_GRID_OUT_DIR) / (name + ".txt"), dump);
    if (Regenerating()) WriteText(golden, dump);
    EXPECT_EQ(dump, ReadText(golden)) << name;
}

// A grid of the board: Arial, black on white and light grey rows, white on
// the black title band, grey lines, both marks on.
TDisplayGrid& AddGrid(testsupport::TestBoard& board, int kind, const TRect& bounds, int rows) {
    auto* grid = new TDisplayGrid(board);
    board.Modules.Add(grid);
    grid->GridType = kind;
    grid->SetParent(&board.Window);
    TKVStringGrid& control = grid->GetGrid();
    control.SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
    grid->SetRowCount(rows);
    control.SetFixedRows(1);
    control.SetDefaultRowHeight(bounds.Height() / rows);
    control.SetOptions(control.Options() | goVertLine | goHorzLine);
    control.SetLinesColor(clGray);
    for (TFont* font : {grid->CellFont.get(), grid->FixedFont.get()}) {
        font->SetName(u"Arial");
        font->SetSize(10);
    }
    grid->SpecRank = true;
    grid->SpecNum = true;
    grid->LayoutColumns();
    grid->Show();
    return *grid;
}

void CheckBoard(const std::string& name, testsupport::TestBoard& board) {
    std::string dump;
    // What the window's timer does after the mediator's tick.
    board.HandGridRows();
    for (int i = 1; i <= board.Modules.Count(); ++i) {
        auto* grid = dynamic_cast<TDisplayGrid*>(board.Modules.Get(i));
        grid->Refresh();
        dump += DumpCells(board.GetBoard(), *grid);
    }
    CompareDump(name, dump);
    board.Window.Show();
    const std::unique_ptr<TBitmap> shot = ui::GrabImage(board.Window);
    ComparePicture(name, *shot);
}

TEST(GridGolden, RankingPageWithMarksAndAFoundBib) {
    GridBoard live;
    testsupport::TestBoard board(&live.M());
    board.Window.SetBounds(0, 0, 720, 288);
    live.M().SetFoundBib(43);
    AddGrid(board, gkClassification, TRect{0, 0, 720, 288}, 11);
    CheckBoard("ranking-page", board);
}

TEST(GridGolden, FinishedRunningAndAtStartMidRace) {
    GridBoard live;
    live.Feed("SYNC;48150000");
    live.Feed("S;45;3;8;9;20;21;60");
    live.Feed("T;45;48140000;20000;0");
    live.Feed("R;30;48120000;45;48140000");
    live.Feed("F;43;48000000;29;47940000;24;47880000");
    live.Tick();
    testsupport::TestBoard board(&live.M());
    board.Window.SetBounds(0, 0, 720, 432);
    AddGrid(board, gkLastFinished, TRect{0, 0, 720, 96}, 4);
    AddGrid(board, gkRunningTimes, TRect{0, 96, 720, 240}, 6);
    AddGrid(board, gkAtStart, TRect{0, 240, 720, 432}, 8);
    CheckBoard("mid-race", board);
}

TEST(GridGolden, ParallelFinal) {
    GridBoard live;
    testsupport::FakeBoard(live.M()).IsParallel = true;
    testsupport::FakeBoard(live.M()).Tables.ParallelManager =
        std::make_unique<testsupport::Duels>(std::vector<std::pair<int, int>>{{1, 2}, {4, 3}});
    testsupport::TestBoard board(&live.M());
    board.Window.SetBounds(0, 0, 720, 240);
    AddGrid(board, gkClassification, TRect{0, 0, 720, 240}, 10);
    CheckBoard("parallel-final", board);
}

// The parallel race as the timing program left it, its semi-finals live: the
// columns are those of its own timing parameters (bib, name, both runs'
// times, result), not the default three.
TEST(GridGolden, ParallelRaceInItsOwnColumns) {
    fixtures::Race race = fixtures::ParallelRace();
    race.Online.Set("HEAT", 2);
    GridBoard live(race);
    ASSERT_NE(live.M().GetBoard().Tables.ParallelManager, nullptr);
    testsupport::TestBoard board(&live.M());
    board.Window.SetBounds(0, 0, 720, 408);
    AddGrid(board, gkClassification, TRect{0, 0, 720, 408}, 17);
    CheckBoard("parallel-race", board);
}

} // namespace
