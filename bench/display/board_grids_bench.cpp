// A 1920 x 1080 board as the display shows it during a race: two grids of 25
// rows of 8 columns (the ranking and the start list of the standard race),
// ten texts and two logos, loaded from a display model and painted offscreen
// through the Qt backend onto a bitmap. Goal: under 8 ms a board.
//
// The same board on a mass start of 12,000 competitors, its last page: ranks,
// start orders and bibs of five digits, which the boxes widen to hold or
// bring down to fit their cells. Goal: under 8 ms.
//
// The same board from a damaged model whose grids' cell font is of a
// billion points: every cell's text is fitted down to its cell at each
// paint. Goal: under 8 ms.
//
// A board of 800 x 600 whose ranking grid is 4000 x 3000 (a model made for
// a far larger screen), repainted through the window's own paint path (a
// grab of the window, which also copies the picture out). Goal: under 8 ms.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "display/live/mediator.h"
#include "display/modules/display_model.h"
#include "display/test_board.h"
#include "event/parameters.h"
#include "event/start_directory.h"
#include "foundation/scramblers.h"
#include "goals.h"
#include "platform/graphics/bitmap.h"
#include "platform/rtl/clock.h"
#include "platform/ui/application.h"
#include "platform/ui/grab.h"
#include "rankings/kv_classification.h"
#include "support/ini_bytes.h"

namespace {

fixtures::Race BoardRace(fixtures::Race race = fixtures::StandardRace()) {
    race.Parameters.Set("FINAL_RANKING_USE_HEAT1", 1);
    race.Parameters.Set("FINAL_RANKING_USE_HEAT2", 1);
    const int codes[] = {101, 1, 38, 10, 201, 202, 102, 103};
    const int widths[] = {5, 5, 24, 10, 10, 10, 10, 10};
    race.TimingParameters.Set("LUMENO_ZONE_COUNT", 8);
    for (int n = 1; n <= 8; ++n) {
        const std::string k = std::to_string(n);
        race.TimingParameters.Set("LUMENO_ZONE" + k, codes[n - 1]);
        race.TimingParameters.Set("LUMENO_ZONE_WIDTH" + k, widths[n - 1]);
        race.TimingParameters.Set("LUMENO_ZONE_ALIGN" + k, n == 3 ? 0 : 2);
    }
    return race;
}

std::u16string U(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// Two grids side by side, ten texts along the top, two logos.
std::vector<std::u16string> BoardModel() {
    std::vector<std::u16string> lines = {u"[Parameters]", u"WIDTH=1920", u"HEIGHT=1080",
                                         u"COLOR=clBlack", u"MODULE_COUNT=14"};
    for (int i = 1; i <= 14; ++i)
        lines.push_back(U("MODULE_" + std::to_string(i) + "=" +
                          (i <= 2    ? "11"
                           : i <= 12 ? "1"
                                     : "3")));
    for (int i = 1; i <= 2; ++i) {
        const std::vector<std::string> keys = {"TYPE=" + std::string(i == 1 ? "0" : "4"),
                                               "LEFT=" + std::to_string((i - 1) * 960),
                                               "TOP=120",
                                               "WIDTH=960",
                                               "HEIGHT=936",
                                               "ROW_COUNT=26",
                                               "ROW_HEIGHT=36",
                                               "FIXED_ROWS=1",
                                               "FIXED_FONT=Arial;14;clWhite;1000",
                                               "FIXED_COLOR=clBlack",
                                               "FIXED_HEIGHT=36",
                                               "FONT=Arial;16;clBlack;0000",
                                               "COLOR1=clWhite",
                                               "COLOR2=$00E0E0E0",
                                               "LINE_COLOR=clGray",
                                               "VERT_LINE=1",
                                               "HORZ_LINE=1",
                                               "SPEC_RNK=1",
                                               "SPEC_NUM=1",
                                               "SPEC_RNK_COLOR1=clBlack",
                                               "SPEC_RNK_COLOR2=clYellow",
                                               "SPEC_RNK_COLOR3=clBlack",
                                               "SPEC_NUM_COLOR1=clWhite",
                                               "SPEC_NUM_COLOR2=clNavy",
                                               "SPEC_NUM_COLOR3=clBlack"};
        lines.push_back(U("[Module" + std::to_string(i) + "]"));
        for (const std::string& key : keys)
            lines.push_back(U(key));
    }
    for (int i = 3; i <= 12; ++i) {
        lines.push_back(U("[Module" + std::to_string(i) + "]"));
        for (const std::string& key :
             {"CAPTION=Coupe des Ecrins " + std::to_string(i),
              "LEFT=" + std::to_string(200 + (i - 3) * 170), std::string("TOP=10"),
              std::string("WIDTH=160"), std::string("HEIGHT=40"),
              std::string("FONT=Arial;16;clWhite;1000"), std::string("ALIGNMENT=1")})
            lines.push_back(U(key));
    }
    for (int i = 13; i <= 14; ++i) {
        lines.push_back(U("[Module" + std::to_string(i) + "]"));
        for (const std::string& key :
             {std::string("DISPLAY_TYPE=") + (i == 13 ? "1000" : "1001"),
              "LEFT=" + std::to_string(i == 13 ? 10 : 1780), std::string("TOP=10"),
              std::string("WIDTH=120"), std::string("HEIGHT=60")})
            lines.push_back(U(key));
    }
    return lines;
}

// The board with a damaged model's font of a billion points in its grids'
// cells.
std::vector<std::u16string> DamagedFontBoardModel() {
    std::vector<std::u16string> lines = BoardModel();
    for (std::u16string& line : lines)
        if (line == u"FONT=Arial;16;clBlack;0000") line = u"FONT=Arial;1000000000;clBlack;0000";
    return lines;
}

// One grid of 4000 x 3000 in a window of 800 x 600.
std::vector<std::u16string> LargeGridModel() {
    return {u"[Parameters]",    u"WIDTH=800",      u"HEIGHT=600",
            u"COLOR=clBlack",   u"MODULE_COUNT=1", u"MODULE_1=11",
            u"[Module1]",       u"TYPE=0",         u"LEFT=0",
            u"TOP=0",           u"WIDTH=4000",     u"HEIGHT=3000",
            u"ROW_COUNT=100",   u"ROW_HEIGHT=30",  u"FIXED_ROWS=1",
            u"FIXED_HEIGHT=30", u"COLOR1=clWhite", u"COLOR2=$00E0E0E0",
            u"VERT_LINE=1",     u"HORZ_LINE=1"};
}

std::string ModelBytes(const std::vector<std::u16string>& model) {
    std::string bytes = "\xFF\xFE";
    for (const std::u16string& line : model)
        bytes += testsupport::IniBytes({line}).substr(2);
    return bytes;
}

// The large race with its first heat live and ranked: some 11,000 ranked.
fixtures::Race MassStartRace() {
    fixtures::Race race = BoardRace(fixtures::LargeRace(12000));
    race.Online.Set("HEAT", 1);
    race.TimingParameters.Set("TIMING_CURRENT_CLASSIFICATION", 1);
    return race;
}

void ShowLastPage(benchmark::State& state, TMediator& mediator) {
    const TBoardState& board = mediator.GetBoard();
    const int ranked = board.Tables.ShownClassification->GetCount();
    mediator.ShowPage((ranked - 1) / board.RowsPerPage + 1);
    state.counters["ranked"] = ranked;
}

// Runs the benchmark's loop on the race's board loaded from the model, the
// live event loaded and every module refreshed once, on the ranking's last
// page when asked.
template <typename Paint>
void OnBoard(benchmark::State& state, const std::vector<std::u16string>& model, int modules,
             Paint paint, const fixtures::Race& race = BoardRace(), bool lastPage = false) {
    benchsupport::GoalAtMost(state, "time", 8);
    // The program's application first, as lumeno makes it: the benchmarks of
    // this executable run in any order, and a board needs the widget one.
    Application->Initialize();
    testsupport::StartDirectory start;
    start.WriteRace(race);
    TParameters parameters;
    TMediator mediator(parameters);
    mediator.SetEventDirectoryAndServer(start.Events().u16string(), "");
    mediator.MediatorTick(GetTickCount());
    {
        testsupport::TestBoard board(&mediator);
        testsupport::WriteBytes(start.File("plain.ini"), ModelBytes(model));
        ScrambleFileCopy(start.Wide() + u"plain.ini", start.Wide() + u"lumeno.ini",
                         kDisplayModelKey);
        if (LoadDisplay(board, start.Wide() + u"lumeno.ini", false) &&
            board.Modules.Count() == modules) {
            // What the window's timer does after the mediator's tick.
            board.HandGridRows();
            if (lastPage) ShowLastPage(state, mediator);
            for (int i = 1; i <= board.Modules.Count(); ++i)
                board.Modules.Get(i)->Refresh();
            for (auto _ : state)
                paint(board);
        } else {
            state.SkipWithError("the board model did not load");
        }
    }
}

// The board of 14 modules painted whole onto a 1920 x 1080 picture, as the
// window paints it.
void PaintBoard(benchmark::State& state, const std::vector<std::u16string>& model,
                const fixtures::Race& race = BoardRace(), bool lastPage = false) {
    TBitmap picture;
    picture.SetSize(1920, 1080);
    OnBoard(
        state, model, 14,
        [&](testsupport::TestBoard& board) { board.Window.PaintTo(picture.Canvas(), 0, 0); }, race,
        lastPage);
}

void BM_GridBoard(benchmark::State& state) { PaintBoard(state, BoardModel()); }
BENCHMARK(BM_GridBoard)->Unit(benchmark::kMillisecond);

void BM_GridBoardFiveDigitRanks(benchmark::State& state) {
    PaintBoard(state, BoardModel(), MassStartRace(), true);
}
BENCHMARK(BM_GridBoardFiveDigitRanks)->Unit(benchmark::kMillisecond);

void BM_GridBoardDamagedFont(benchmark::State& state) {
    PaintBoard(state, DamagedFontBoardModel());
}
BENCHMARK(BM_GridBoardDamagedFont)->Unit(benchmark::kMillisecond);

void BM_LargeGridRepaint(benchmark::State& state) {
    int width = 0;
    OnBoard(state, LargeGridModel(), 1,
            [&](testsupport::TestBoard& board) { width = ui::GrabImage(board.Window)->Width(); });
    state.counters["window_width"] = width;
}
BENCHMARK(BM_LargeGridRepaint)->Unit(benchmark::kMillisecond);

} // namespace
