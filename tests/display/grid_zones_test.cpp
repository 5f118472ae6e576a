// Grid kinds, the column layout of the timing parameters, row counts and
// change counters.
#include <gtest/gtest.h>

#include <string>

#include "live_board.h"
#include "rankings/kv_classification.h"

namespace {

using testsupport::LiveBoard;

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
    EXPECT_EQ(m.GetZoneCount(), 0);
    for (int kind = 0; kind <= 4; ++kind) {
        EXPECT_EQ(m.GetZoneCode(kind, 1), 0);
        EXPECT_EQ(m.GetZoneWidth(kind, 1), 0);
        EXPECT_EQ(m.GetZoneAlign(kind, 1), 0);
        EXPECT_EQ(m.GetGridTotalRows(kind), 0);
        EXPECT_FALSE(m.IsBibColumn(kind, 1));
    }
}

TEST(GridZones, LayoutOfTheTimingParameters) {
    fixtures::Race race = testsupport::LiveRace();
    race.TimingParameters.Set("LUMENO_ZONE_WIDTH12", 7);
    race.TimingParameters.Set("LUMENO_ZONE_ALIGN2", 2);
    LiveBoard board(race);
    board.Load();
    TMediator& m = board.M();
    // Zones 101, 1, 38, 10, 161, 201, 202, 102, 103, the same for every kind.
    EXPECT_EQ(m.GetZoneCount(), 9);
    for (int kind = 0; kind <= 4; ++kind) {
        EXPECT_EQ(m.GetZoneCode(kind, 1), 101);
        EXPECT_EQ(m.GetZoneCode(kind, 5), 161);
        EXPECT_EQ(m.GetZoneAlign(kind, 2), 2);
        EXPECT_EQ(m.GetZoneWidth(kind, 12), 7);
        EXPECT_TRUE(m.IsBibColumn(kind, 2));
        EXPECT_FALSE(m.IsBibColumn(kind, 1));
        EXPECT_TRUE(m.IsRankColumn(kind, 5));
        EXPECT_FALSE(m.IsRankColumn(kind, 2));
    }
    EXPECT_TRUE(m.IsRankColumn(gkClassification, 1));
    EXPECT_FALSE(m.IsRankColumn(gkStartList, 1));
}

TEST(GridZones, RowCountsAndCounters) {
    LiveBoard board;
    board.Load();
    TMediator& m = board.M();
    m.SetGridRowCount(gkStartList, 12);
    EXPECT_EQ(m.RowsPerPage, 12);
    EXPECT_TRUE(m.PagingByStartList);
    m.SetGridRowCount(gkClassification, 8);
    EXPECT_EQ(m.RowsPerPage, 8);
    EXPECT_FALSE(m.PagingByStartList);
    m.SetGridRowCount(gkRunningTimes, 4);
    m.SetGridRowCount(gkAtStart, 3);
    m.SetGridRowCount(gkLastFinished, 99);
    EXPECT_EQ(m.RunningRowCount, 4);
    EXPECT_EQ(m.AtStartRowCount, 3);
    EXPECT_EQ(m.RowsPerPage, 8);

    m.GridCounters[0] = 7;
    m.GridCounters[3] = 9;
    EXPECT_EQ(m.GetGridChangeCounter(gkStartList), 7);
    EXPECT_EQ(m.GetGridChangeCounter(gkAtStart), 9);
    EXPECT_EQ(m.GetGridChangeCounter(5), 0);
    EXPECT_EQ(m.GetGridChangeCounter(-1), 0);

    m.SetSpeakerMode(true);
    EXPECT_TRUE(m.IsSpeakerGrid(gkClassification));
    EXPECT_TRUE(m.IsSpeakerGrid(gkStartList));
    EXPECT_FALSE(m.IsSpeakerGrid(gkRunningTimes));
    // At least 20 rows, one more than the list needs.
    const int ranked = m.ShownClassification->GetCount();
    ASSERT_GE(ranked, 20);
    EXPECT_EQ(m.GetGridTotalRows(gkClassification), ranked + 1);
    EXPECT_EQ(m.GetGridTotalRows(gkStartList), 31);
    EXPECT_EQ(m.GetGridTotalRows(gkRunningTimes), 0);
    AnsiString line = "START_I\n";
    bool stop = false;
    m.ParseFeedLine(line, stop);
    EXPECT_EQ(m.GetGridTotalRows(gkClassification), 20);
}

} // namespace
