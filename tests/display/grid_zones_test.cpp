// Grid kinds, the column layout of the timing parameters, row counts and
// change counters.
#include <gtest/gtest.h>

#include <string>

#include "live_board.h"
#include "rankings/kv_classification.h"

namespace {

using testsupport::LiveBoard;

TEST(GridZones, KindsInCodeOrder) {
    // Kind 2 starts with another text, so a listing that only added missing kinds would keep "old"
    // and fail.
    std::map<int, WideString> types = {{2, u"old"}};
    TMediator::ListGridTypes(types);
    const std::map<int, WideString> expected = {{0, u"GRID : CLASSIFICATION"},
                                                {1, u"GRID : LAST FINISHED"},
                                                {2, u"GRID : RUNNING TIMES"},
                                                {3, u"GRID : AT START"},
                                                {4, u"GRID : START LIST"}};
    EXPECT_EQ(types, expected);
}

TEST(GridZones, NothingBeforeAnEventIsLoaded) {
    fixtures::Race race = testsupport::LiveRace();
    // Without the online database no event loads, and every layout query must answer 0 or false
    // instead of reading a layout that is not there.
    race.WriteOnline = false;
    LiveBoard board(race);
    board.Load();
    TMediator& m = board.M();
    EXPECT_EQ(m.Board.GetZoneCount(), 0);
    for (int kind = 0; kind <= 4; ++kind) {
        EXPECT_EQ(m.Board.GetZoneCode(kind, 1), 0);
        EXPECT_EQ(m.Board.GetZoneWidth(kind, 1), 0);
        EXPECT_EQ(m.Board.GetZoneAlign(kind, 1), 0);
        EXPECT_EQ(m.Board.GetGridTotalRows(kind), 0);
        EXPECT_FALSE(m.Board.IsBibColumn(kind, 1));
    }
}

TEST(GridZones, LayoutOfTheTimingParameters) {
    fixtures::Race race = testsupport::LiveRace();
    // Both settings go into the race before the board is made from it, so they are read as part of
    // the load.
    race.TimingParameters.Set("LUMENO_ZONE_WIDTH12", 7);
    race.TimingParameters.Set("LUMENO_ZONE_ALIGN2", 2);
    LiveBoard board(race);
    board.Load();
    TMediator& m = board.M();
    // Zones 101, 1, 38, 10, 161, 201, 202, 102, 103, the same for every kind.
    EXPECT_EQ(m.Board.GetZoneCount(), 9);
    for (int kind = 0; kind <= 4; ++kind) {
        EXPECT_EQ(m.Board.GetZoneCode(kind, 1), 101);
        EXPECT_EQ(m.Board.GetZoneCode(kind, 5), 161);
        EXPECT_EQ(m.Board.GetZoneAlign(kind, 2), 2);
        // Column 12 lies beyond the nine zones in use, yet its width is still given: the zone
        // count does not limit this query.
        EXPECT_EQ(m.Board.GetZoneWidth(kind, 12), 7);
        // Column 2 holds code 1, the bib, and column 5 holds 161, a rank in every kind.
        EXPECT_TRUE(m.Board.IsBibColumn(kind, 2));
        EXPECT_FALSE(m.Board.IsBibColumn(kind, 1));
        EXPECT_TRUE(m.Board.IsRankColumn(kind, 5));
        EXPECT_FALSE(m.Board.IsRankColumn(kind, 2));
    }
    // Code 101 is the rank in the classification but the start order in the start list, so the
    // kind decides here.
    EXPECT_TRUE(m.Board.IsRankColumn(gkClassification, 1));
    EXPECT_FALSE(m.Board.IsRankColumn(gkStartList, 1));
}

TEST(GridZones, RowCountsAndCounters) {
    LiveBoard board;
    board.Load();
    TMediator& m = board.M();
    // The start list and the classification share one page size. The last of them to set it wins,
    // and also decides which list the pages follow.
    m.SetGridRowCount(gkStartList, 12);
    EXPECT_EQ(m.Board.RowsPerPage, 12);
    EXPECT_TRUE(m.Board.PagingByStartList);
    m.SetGridRowCount(gkClassification, 8);
    EXPECT_EQ(m.Board.RowsPerPage, 8);
    EXPECT_FALSE(m.Board.PagingByStartList);
    m.SetGridRowCount(gkRunningTimes, 4);
    m.SetGridRowCount(gkAtStart, 3);
    // The last finished grid has no part in paging: its 99 must leave the 8 rows of the
    // classification in place.
    m.SetGridRowCount(gkLastFinished, 99);
    EXPECT_EQ(m.Board.RunningRowCount, 4);
    EXPECT_EQ(m.Board.AtStartRowCount, 3);
    EXPECT_EQ(m.Board.RowsPerPage, 8);

    // The start list reads counter 0, while the at-start grid has its own in slot 3. Kinds outside
    // the range, on either side, give 0.
    m.Board.GridCounters[0] = 7;
    m.Board.GridCounters[3] = 9;
    EXPECT_EQ(m.Board.GetGridChangeCounter(gkStartList), 7);
    EXPECT_EQ(m.Board.GetGridChangeCounter(gkAtStart), 9);
    EXPECT_EQ(m.Board.GetGridChangeCounter(5), 0);
    EXPECT_EQ(m.Board.GetGridChangeCounter(-1), 0);

    // Speaker mode concerns the two paged lists only; the running grid keeps out of it and reports
    // no total rows.
    m.SetSpeakerMode(true);
    EXPECT_TRUE(m.Board.IsSpeakerGrid(gkClassification));
    EXPECT_TRUE(m.Board.IsSpeakerGrid(gkStartList));
    EXPECT_FALSE(m.Board.IsSpeakerGrid(gkRunningTimes));
    // At least 20 rows, one more than the list needs.
    const int ranked = m.Board.ShownClassification->GetCount();
    // With 20 or more ranked, the count plus one is above the minimum of 20, so the next check
    // sees the list's own length. The start list's 31 is 30 starters plus one.
    ASSERT_GE(ranked, 20);
    EXPECT_EQ(m.Board.GetGridTotalRows(gkClassification), ranked + 1);
    EXPECT_EQ(m.Board.GetGridTotalRows(gkStartList), 31);
    EXPECT_EQ(m.Board.GetGridTotalRows(gkRunningTimes), 0);
    // After this feed line the ranking needs fewer rows than the minimum, so the total falls back
    // to 20.
    AnsiString line = "START_I\n";
    bool stop = false;
    m.ParseFeedLine(line, stop);
    EXPECT_EQ(m.Board.GetGridTotalRows(gkClassification), 20);
}

} // namespace
