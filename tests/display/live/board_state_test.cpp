// Grid kinds, the column layout of the timing parameters, row counts and
// change counters.
#include <gtest/gtest.h>

#include <string>

#include "display/live_board.h"
#include "rankings/kv_classification.h"

namespace {

using testsupport::LiveBoard;

// The map starts with a stale entry under key 2. Comparing whole maps proves that its text gives
// way to the grid's own; a plain map insert would keep "old".
TEST(GridZones, KindsInCodeOrder) {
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
    race.WriteOnline = false;
    LiveBoard board(race);
    board.Load();
    TMediator& m = board.M();
    EXPECT_EQ(m.GetBoard().GetZoneCount(), 0);
    // The same getters answer 101 for column 1 once an event is loaded, so the zeros here stand
    // for a board with no layout yet, and asking early is allowed for each of the five kinds.
    for (int kind = 0; kind <= 4; ++kind) {
        EXPECT_EQ(m.GetBoard().GetZoneCode(kind, 1), 0);
        EXPECT_EQ(m.GetBoard().GetZoneWidth(kind, 1), 0);
        EXPECT_EQ(m.GetBoard().GetZoneAlign(kind, 1), 0);
        EXPECT_EQ(m.GetBoard().GetGridTotalRows(kind), 0);
        EXPECT_FALSE(m.GetBoard().IsBibColumn(kind, 1));
    }
}

TEST(GridZones, LayoutOfTheTimingParameters) {
    fixtures::Race race = testsupport::LiveRace();
    // Column 12 lies past the nine zones counted below, yet its width is still expected back as 7:
    // a width is looked up by column number, not limited by the zone count.
    race.TimingParameters.Set("LUMENO_ZONE_WIDTH12", 7);
    race.TimingParameters.Set("LUMENO_ZONE_ALIGN2", 2);
    LiveBoard board(race);
    board.Load();
    TMediator& m = board.M();
    // Zones 101, 1, 38, 10, 161, 201, 202, 102, 103, the same for every kind.
    EXPECT_EQ(m.GetBoard().GetZoneCount(), 9);
    for (int kind = 0; kind <= 4; ++kind) {
        EXPECT_EQ(m.GetBoard().GetZoneCode(kind, 1), 101);
        EXPECT_EQ(m.GetBoard().GetZoneCode(kind, 5), 161);
        EXPECT_EQ(m.GetBoard().GetZoneAlign(kind, 2), 2);
        EXPECT_EQ(m.GetBoard().GetZoneWidth(kind, 12), 7);
        // Column 2 holds zone 1, the bib. Column 5 holds zone 161, a rank under every kind.
        EXPECT_TRUE(m.GetBoard().IsBibColumn(kind, 2));
        EXPECT_FALSE(m.GetBoard().IsBibColumn(kind, 1));
        EXPECT_TRUE(m.GetBoard().IsRankColumn(kind, 5));
        EXPECT_FALSE(m.GetBoard().IsRankColumn(kind, 2));
    }
    // Column 1 holds zone 101, whose meaning depends on the grid: a rank in the classification,
    // but not in the start list.
    EXPECT_TRUE(m.GetBoard().IsRankColumn(gkClassification, 1));
    EXPECT_FALSE(m.GetBoard().IsRankColumn(gkStartList, 1));
}

TEST(GridZones, RowCountsAndCounters) {
    LiveBoard board;
    board.Load();
    TMediator& m = board.M();
    // The start list and the classification share RowsPerPage, so the last call wins (12, then 8)
    // and PagingByStartList tells which of the two set it.
    m.SetGridRowCount(gkStartList, 12);
    EXPECT_EQ(m.GetBoard().RowsPerPage, 12);
    EXPECT_TRUE(m.GetBoard().PagingByStartList);
    m.SetGridRowCount(gkClassification, 8);
    EXPECT_EQ(m.GetBoard().RowsPerPage, 8);
    EXPECT_FALSE(m.GetBoard().PagingByStartList);
    m.SetGridRowCount(gkRunningTimes, 4);
    m.SetGridRowCount(gkAtStart, 3);
    // The last finished grid's 99 must leave the other three row counts untouched.
    m.SetGridRowCount(gkLastFinished, 99);
    EXPECT_EQ(m.GetBoard().RunningRowCount, 4);
    EXPECT_EQ(m.GetBoard().AtStartRowCount, 3);
    EXPECT_EQ(m.GetBoard().RowsPerPage, 8);

    // The start list follows the classification's counter, not the at-start one.
    const int atStart = m.GetBoard().GridCounters[gkAtStart];
    // Pushes the classification's counter to at least atStart + 2. The feed line then brings the
    // at-start counter to atStart + 1, so the two differ and the start list's check can't pass by
    // following the wrong one.
    while (m.GetBoard().GridCounters[gkClassification] <= atStart + 1)
        m.ShowPage(1);
    testsupport::FeedLine(m, "S;5");
    const int ranking = m.GetBoard().GridCounters[gkClassification];
    EXPECT_EQ(m.GetBoard().GetGridChangeCounter(gkStartList), ranking);
    EXPECT_EQ(m.GetBoard().GetGridChangeCounter(gkAtStart), atStart + 1);
    // Kinds outside 0 to 4 answer 0.
    EXPECT_EQ(m.GetBoard().GetGridChangeCounter(5), 0);
    EXPECT_EQ(m.GetBoard().GetGridChangeCounter(-1), 0);

    m.SetSpeakerMode(true);
    EXPECT_TRUE(m.GetBoard().IsSpeakerGrid(gkClassification));
    EXPECT_TRUE(m.GetBoard().IsSpeakerGrid(gkStartList));
    EXPECT_FALSE(m.GetBoard().IsSpeakerGrid(gkRunningTimes));
    // At least 20 rows, one more than the list needs.
    const int ranked = m.GetBoard().Tables.ShownClassification->GetCount();
    // With 20 or more ranked the total is at least 21, so the 20 expected after START_I can only
    // be the minimum, not a leftover of this list.
    ASSERT_GE(ranked, 20);
    EXPECT_EQ(m.GetBoard().GetGridTotalRows(gkClassification), ranked + 1);
    EXPECT_EQ(m.GetBoard().GetGridTotalRows(gkStartList), 31);
    // The minimum of 20 rows doesn't apply to the running times: with nobody running the total is
    // 0.
    EXPECT_EQ(m.GetBoard().GetGridTotalRows(gkRunningTimes), 0);
    AnsiString line = "START_I\n";
    bool stop = false;
    m.ParseFeedLine(line, stop);
    EXPECT_EQ(m.GetBoard().GetGridTotalRows(gkClassification), 20);
}

} // namespace
