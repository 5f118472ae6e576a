// The cell painter over the standard race (the event ranking of both heats,
// 13:22:30 into the second heat) after a few feed lines.
#include "display/grid/grid_cells.h"

#include <gtest/gtest.h>

#include "display/board_access.h"
#include "display/grid/grid_cell_parts.h"
#include "display/grid_board.h"
#include "event/parameters.h"
#include "platform/graphics/recording_canvas.h"
#include "racedb/kvdb_parameters.h"
#include "rankings/kv_classification.h"

namespace {

using testsupport::GridBoard;

constexpr TColor kRow = clWhite;  // the row's brush before the painter
constexpr TColor kText = clBlack; // the font colour before the painter
constexpr TColor kGreen = kGridGreen;
constexpr TColor kRed = kGridLightRed;

struct CellCase {
    int Kind;
    int Code;
    int Row;
    const char16_t* Text;
    TColor Font = kText;
    TColor Brush = kRow;
};

void Check(TMediator& m, const CellCase& c) {
    TRecordingCanvas canvas(FixedTextMetric(6, 10));
    canvas.Font().SetColor(kText);
    canvas.Brush().SetColor(kRow);
    EXPECT_EQ(GetGridContentText(m.GetBoard(), c.Kind, c.Code, c.Row, &canvas), c.Text)
        << "kind " << c.Kind << " code " << c.Code << " row " << c.Row;
    EXPECT_EQ(canvas.Font().Color(), c.Font) << "kind " << c.Kind << " code " << c.Code;
    EXPECT_EQ(canvas.Brush().Color(), c.Brush) << "kind " << c.Kind << " code " << c.Code;
}

// Bib 30 on course since 13:22:00 with its first intermediate; bib 45 since
// 13:22:20, through a first intermediate of 20 s; bib 15, the leader, shown
// in the running grid too.
void ScriptedFeed(GridBoard& board) {
    board.Feed("SYNC;48150000");
    board.Feed("T;45;48140000;20000;0");
    board.Feed("R;30;48120000;45;48140000;15;48100000");
    board.Tick();
    board.M().SetGridRowCount(gkRunningTimes, 5);
}

TEST(GridCells, RankingStartListAndRunningGrids) {
    GridBoard board;
    ScriptedFeed(board);
    TMediator& m = board.M();
    m.SetFoundBib(43);
    const CellCase cases[] = {
        // The ranking, page 1: bib 15 leads, bib 43 second (found by F3).
        {gkClassification, 101, 1, u"1"},
        {gkClassification, 1, 1, u"15"},
        {gkClassification, 38, 1, u"CHEVALIER Solène"},
        {gkClassification, 102, 1, u"2:09.43"},
        {gkClassification, 141, 1, u"2:09"},
        {gkClassification, 103, 1, u""}, // the leader's own gap
        {gkClassification, 103, 2, u"+0.45"},
        {gkClassification, 1, 2, u"43", kText, kGreen}, // the found bib, its column only
        {gkClassification, 38, 2, u"LEFÈVRE Gaëlle"},
        {gkClassification, 201, 1, u"1:26.70"},
        {gkClassification, 403, 1, u"20.77"}, // the last sector ends at the finish
        {gkClassification, 161, 3, u"1"},
        {gkClassification, 101, 31, u""}, // beyond the ranking
        // Codes of no field nor column.
        {gkClassification, -4, 1, u""},
        {gkClassification, 99, 1, u""},
        {gkClassification, 150, 1, u""},
        {gkClassification, 999, 1, u""},
        // The start list shows the start order and the rank after the time.
        {gkStartList, 101, 1, u"1"},
        {gkStartList, 1, 1, u"49"},
        {gkStartList, 102, 1, u"2:14.05 (11)"},
        {gkStartList, 102, 9, u"Abandon"}, // bib 44
        {gkStartList, 102, 24, u""},       // bib 45, to start in the tables
        // The running grid grows from the bottom: 30, 45, 15 in rows 5, 4, 3.
        {gkRunningTimes, 1, 1, u""},
        {gkRunningTimes, 1, 5, u"30"},
        {gkRunningTimes, 1, 3, u"15"},
        {gkRunningTimes, 102, 5, u"1:34.2 "},
        {gkRunningTimes, 103, 5, u"(+0.50)", kRed},
        {gkRunningTimes, 201, 5, u"1:27.20", kRed},
        {gkRunningTimes, 103, 4, u"(-2.67)", kGreen},
        {gkRunningTimes, 102, 3, u"2:09.43", kGreen},
        {gkRunningTimes, 103, 3, u"-0.45", kGreen},
        {gkLastFinished, 1, 1, u""},
    };
    for (const CellCase& c : cases)
        Check(m, c);
}

TEST(GridCells, RunningTimeNeedsAStartAndTheClock) {
    GridBoard board;
    TMediator& m = board.M();
    board.Feed("R;30;48120000;45;0");
    board.Tick();
    m.SetGridRowCount(gkRunningTimes, 2);
    Check(m, {gkRunningTimes, 102, 2, u""}); // bib 30 before the first SYNC
    board.Feed("SYNC;48150000");
    Check(m, {gkRunningTimes, 1, 1, u"45"});
    Check(m, {gkRunningTimes, 102, 1, u""}); // bib 45 without start
    EXPECT_NE(GetGridContentText(m.GetBoard(), gkRunningTimes, 102, 2, nullptr), u"");
}

TEST(GridCells, RunningTimeAcrossMidnight) {
    // The same 60 s on course, once at 13:23 and once across midnight.
    WideString texts[2];
    const int at[2][3] = {{13, 23, 0}, {0, 0, 30}};
    const char* lines[2][2] = {{"SYNC;48180000", "R;30;48120000"}, {"SYNC;30000", "R;30;86370000"}};
    for (int i = 0; i < 2; ++i) {
        GridBoard board(testsupport::LiveRace(), at[i][0], at[i][1], at[i][2]);
        board.Feed(lines[i][0]);
        board.Feed(lines[i][1]);
        board.Tick();
        board.M().SetGridRowCount(gkRunningTimes, 1);
        texts[i] = GetGridContentText(board.M().GetBoard(), gkRunningTimes, 102, 1, nullptr);
    }
    EXPECT_NE(texts[0], u"");
    EXPECT_EQ(texts[1], texts[0]);
}

TEST(GridCells, AStartJustAheadOfTheClockIsNotADayOnCourse) {
    // The synchronised clock lags the device's start by half a second: the
    // time on course is -0.5 s, not 23:59:59.5.
    GridBoard board;
    board.Feed("SYNC;48180000");
    board.Feed("R;30;48180500");
    board.Tick();
    TMediator& m = board.M();
    m.SetGridRowCount(gkRunningTimes, 1);
    const int64_t behind = int64_t{m.GetBoard().Synchro.GetTimeMs()} - 48180500;
    ASSERT_LT(behind, 0);
    const int64_t previous = m.GetBoard().Tables.ShownClassification->PreviousValue(30);
    EXPECT_EQ(GetGridContentText(m.GetBoard(), gkRunningTimes, 102, 1, nullptr),
              GridRunningTime(previous + behind, board.Parameters->GetTimeAccuracy()));
}

TEST(GridCells, TimesToTheThousandth) {
    EXPECT_EQ(GridTime(65432, 5), u"1:05.432");
    EXPECT_EQ(GridTime(-65432, 5), u"1:05.432");
    EXPECT_EQ(GridTime(0, 5), u"");
    EXPECT_EQ(GridTime6(65432), u"1:05");
    fixtures::Race race = testsupport::LiveRace();
    race.Parameters.Set("TIME_ACCURACY", 5);
    GridBoard board(race);
    board.Feed("SYNC;48150000");
    board.Feed("R;30;48120000");
    board.Tick();
    board.M().SetGridRowCount(gkRunningTimes, 1);
    Check(board.M(), {gkClassification, 102, 1, u"2:09.442"});
    // The running time keeps its tenths under those of the results.
    Check(board.M(), {gkRunningTimes, 102, 1, u"1:34.2  "});
}

// A wide text as the timing program stores it: its byte count and its piece.
void SetWideText(fixtures::ParameterRows& rows, const std::string& key, const std::string& text) {
    rows.Set(key + "_COUNT", static_cast<int>(text.size()));
    rows.Set(key + "_LINE1", text);
}

TEST(GridCells, MedalsByTheirLimits) {
    fixtures::Race race = testsupport::LiveRace();
    race.Parameters.Set("HEADER_ESF_BASE_TIME2", 120000);
    SetWideText(race.Online, "MEDALS1", "Platine");
    race.Online.Set("POINTS1", 0);
    SetWideText(race.Online, "MEDALS2", "Or");
    race.Online.Set("POINTS2", 1000); // 110 %: 132 s
    SetWideText(race.Online, "MEDALS3", "Argent");
    race.Online.Set("POINTS3", 2000); // 144 s
    GridBoard board(race);
    Check(board.M(), {gkClassification, 131, 1, u"Or"});      // 129.4 s
    Check(board.M(), {gkClassification, 131, 10, u"Argent"}); // past 132 s
    board.M().GetBoard().OnlineParameters->SetIntValue("POINTS2", 500);
    Check(board.M(), {gkClassification, 131, 1, u"Argent"});
}

TEST(GridCells, RoundGridsStayEmptyWithoutTheirRound) {
    GridBoard board;
    testsupport::FakeBoard(board.M()).IsParallel = true;
    for (int kind = 0; kind <= 4; ++kind)
        Check(board.M(), {kind, 1, 1, u""});
}

} // namespace
