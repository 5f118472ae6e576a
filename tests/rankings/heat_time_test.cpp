// The heat ranking by time: its rules with and without intermediates and a
// lapped list, ties by discipline type, gaps and the finished count.
#include "rankings/heat_time_classification.h"

#include <gtest/gtest.h>

#include "event/event_tables.h"
#include "event/parameters.h"
#include "event/start_directory.h"
#include "rankings/heat_inter_time_classification.h"
#include "rankings/heat_speed_classification.h"
#include "rankings/heat_times.h"

namespace {

using testsupport::ExpectRanking;
using testsupport::HeatTimes;
using testsupport::Items;
using testsupport::Ranks;
using testsupport::Row;

// Checks the heat ranking by time, first with a table of cases and then with single tests for
// gaps, the lapped list, the intermediate count and ties. Rows are stored in a HeatTimes whose
// Infos is the ranking's source; the intermediate count and lapped list are set before Build,
// which applies them. In the table, Ranks runs parallel to Items, place by place, and a bib absent
// from Items must stay unranked. The last test also runs the intermediate and speed rankings
// through their common base class, to compare how they treat ties.
struct HeatTimeCase {
    const char* Name;
    int InterCount;
    std::vector<int> Lapped; // no lapped list when empty
    std::vector<Row> Rows;
    std::vector<int> Items;
    std::vector<int> Ranks;
};

// In the first case 3 leads with 59,000 + 500 = 59,500, while 4 and 5 are out despite faster
// times. With 2 intermediates, 5 and 1 have the same times on the course yet take ranks 3 and 4:
// only finishers share a rank. Bib 2 follows them because its inter 1 is 11,000 against 10,000. In
// the last case 4,000,000,000 would wrap to a negative number in 32 bits and put bib 1 first, so
// the sum must be 64-bit.
const HeatTimeCase kHeatTimeCases[] = {
    {"status first, then time + penalty, the higher bib first on a full tie",
     0,
     {},
     {{1, 0, 60000}, {2, 0, 60000}, {3, 0, 59000, 500}, {4, 1, 50000}, {5, 3, 40000}},
     {3, 2, 1},
     {1, 2, 2}},
    {"without intermediate count, a competitor on the course is not ranked",
     0,
     {},
     {{1, 0, 0, 0, {10000, 20000}}, {2, 0, 60000}},
     {2},
     {1}},
    {"with 2 intermediates: finishers first, then the last intermediate reached",
     2,
     {},
     {{1, 0, 0, 0, {10000, 20000}},
      {2, 0, 0, 0, {11000, 20000}},
      {3, 0, 0, 0, {9000}},
      {4, 0, 70000},
      {5, 0, 0, 0, {10000, 20000}},
      {6, 0, 0},
      {7, 0, 0, 0, {0, 19000}}},
     {4, 7, 5, 1, 2, 3},
     {1, 2, 3, 4, 5, 6}},
    {"equal finishers share a rank, placed by their last intermediate",
     2,
     {},
     {{1, 0, 60000, 0, {10000, 30000}},
      {2, 0, 59000, 1000, {10000, 29000}},
      {3, 0, 60000, 0, {10000, 29000}}},
     {3, 2, 1},
     {1, 1, 1}},
    {"abandons in the lapped list follow the finishers by line; others are out",
     0,
     {8, 9, 6},
     {{6, 2, 0}, {7, 2, 0}, {8, 2, 0}, {1, 0, 60000}, {2, 1, 0}, {3, 0, 60000}},
     {3, 1, 8, 6},
     {1, 1, 3, 4}},
    {"an intermediate count of a million reads intermediates 9 to 1",
     1000000,
     {},
     {{1, 0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0, 5000}}, {2, 0, 0, 0, {1000}}},
     {1, 2},
     {1, 2}},
    {"time + penalty beyond 2^31 - 1",
     0,
     {},
     {{1, 0, 2000000000, 2000000000}, {2, 0, 2000000000, 1}},
     {2, 1},
     {1, 2}},
};

TEST(HeatTimeClassification, Rules) {
    for (const HeatTimeCase& c : kHeatTimeCases) {
        SCOPED_TRACE(c.Name);
        HeatTimes heat;
        std::vector<int> bibs;
        for (const Row& row : c.Rows) {
            heat.Set(row);
            bibs.push_back(row.Bib);
        }
        // Bibs 8 and 6 are then updated twice and must still appear once; 9 has no row and must
        // stay unranked.
        bibs.insert(bibs.end(), c.Lapped.begin(), c.Lapped.end());
        THeatTimeClassification ranking;
        ranking.SetSource(&heat.Infos);
        ranking.SetInterCount(c.InterCount);
        if (!c.Lapped.empty()) ranking.SetLappedList(heat.NewLappedList(c.Lapped).release(), true);
        ExpectRanking(ranking, bibs, c.Items, c.Ranks);
    }
}

// A biathlon penalty that wraps in 32 bits can bring time + penalty to 0
// with a time: that competitor counts as without result, after every
// result, whether it is placed by Build or by Update.
TEST(HeatTimeClassification, ASumOfZeroWithATimeRanksAfterEveryResult) {
    HeatTimes heat(31);
    // 2 * 2,147,483,148 = 4,294,966,296, which is 1,000 short of 2^32.
    heat.Infos.SetBiathlonPenalty(2147483148, 1); // two misses wrap to -1,000
    heat.Set({{1, 0, 60000}, {2, 0, 1000}, {3, 0, 70000}});
    heat.Infos.SetShot(2, 1, 2);
    // The premise of the test: with a time of 1,000 the sum for bib 2 is 0, which would sort first
    // if it were taken as a result.
    ASSERT_EQ(heat.Infos.GetPenalty(2), -1000);
    THeatTimeClassification ranking;
    ranking.SetSource(&heat.Infos);
    ExpectRanking(ranking, {1, 2, 3}, {1, 3, 2}, {1, 2, 3});
}

TEST(HeatTimeClassification, ValuesAndGaps) {
    HeatTimes heat;
    heat.Set({{1, 0, 60000, 1000, {10000, 20000, 30000}},
              {2, 0, 62000, 0, {10500, 20500, 31000}},
              {3, 0, 0, 0, {11000, 21000, 32000}},
              {4, 0, 0, 0, {12000}},
              {5, 0, 0},
              {6, 3, 50000}});
    THeatTimeClassification ranking;
    bool atInter = true;
    // Asked before SetSource on purpose: the gap is 0 and the caller's flag keeps its value.
    EXPECT_EQ(ranking.GetGap(2, atInter), 0);
    EXPECT_TRUE(atInter) << "without source the flag is not written";
    ranking.SetSource(&heat.Infos);
    ranking.SetInterCount(3);
    ranking.Build();
    struct Gap {
        int Bib;
        int64_t Value;
        int64_t Gap;
        bool AtInter;
    };
    // Finishers are compared by time + penalty: 62,000 - 61,000 = 1,000. The others are compared
    // with the leader at the last intermediate they reached: 32,000 - 30,000 for bib 3 at inter 3,
    // 12,000 - 10,000 for bib 4 at inter 1. Bib 6 has a time, but its status makes the value 0.
    const Gap gaps[] = {{1, 61000, 0, false}, {2, 62000, 1000, false}, {3, 0, 2000, true},
                        {4, 0, 2000, true},   {5, 0, 0, true},         {6, 0, 0, true}};
    for (const Gap& g : gaps) {
        EXPECT_EQ(ranking.Value(g.Bib), g.Value) << g.Bib;
        EXPECT_EQ(ranking.GetGap(g.Bib, atInter), g.Gap) << g.Bib;
        EXPECT_EQ(atInter, g.AtInter) << g.Bib;
    }
    // Without intermediates bib 3 is not ranked, so it has no gap and the flag is false.
    ranking.SetInterCount(0);
    ranking.Build();
    EXPECT_EQ(ranking.GetGap(3, atInter), 0);
    EXPECT_FALSE(atInter);
    EXPECT_EQ(ranking.Penalty(1), 1000);
}

TEST(HeatTimeClassification, LappedListCountsAndStatuses) {
    HeatTimes heat;
    heat.Set({{6, 2, 0}, {7, 2, 0}, {8, 2, 0}, {1, 0, 60000}, {2, 0, 61000}});
    THeatTimeClassification ranking;
    ranking.SetSource(&heat.Infos);
    ranking.Build();
    TKVList2<int> bibs;
    ranking.GetBibsWithStatus(2, bibs);
    EXPECT_EQ(bibs.Count(), 3);
    EXPECT_EQ(ranking.GetFinishedCount(), 2);
    // The test keeps ownership here, hence the false given to SetLappedList.
    const auto lapped = heat.NewLappedList({8, 6});
    ranking.SetLappedList(lapped.get(), false);
    ranking.Build();
    ASSERT_EQ(Items(ranking), (std::vector<int>{1, 2, 8, 6}));
    EXPECT_EQ(ranking.GetFinishedCount(), 2);
    // The list is refilled, not extended: it held 3 bibs and now holds 1. Bibs 8 and 6 are ranked
    // through the lapped list and no longer reported.
    ranking.GetBibsWithStatus(2, bibs);
    ASSERT_EQ(bibs.Count(), 1);
    // TKVList2 is indexed from 1.
    EXPECT_EQ(bibs[1], 7);
    EXPECT_EQ(ranking.GetStatus(8), 2);
    EXPECT_EQ(ranking.GetLappedList(), lapped.get());
    TKVList2<int> set;
    set.Add(8);
    ranking.SetFilter(set);
    EXPECT_EQ(ranking.GetFinishedCount(), 0) << "no status-0 entry in the view";
    // The list is declared after the ranking and so destroyed before it; detaching it first keeps
    // the ranking from holding a pointer to a deleted list.
    ranking.SetLappedList(nullptr, false);
}

// The intermediate count comes from the parameters object given: 0 without
// an open event, the event's INTER_NUMBER (2 in the standard race) with one,
// while the process-wide object has none open.
TEST(HeatTimeClassification, LoadInterCountReadsTheEventOfTheParametersGiven) {
    testsupport::StartDirectory start;
    start.WriteStandardRace();
    TParameters parameters;
    THeatTimeClassification ranking;
    // A count other than 0, so that the 0 below shows that LoadInterCount overwrites it.
    ranking.SetInterCount(5);
    ranking.LoadInterCount(parameters);
    EXPECT_EQ(ranking.GetInterCount(), 0);
    ASSERT_TRUE(parameters.OpenEvent(false, 1, false));
    ranking.LoadInterCount(parameters);
    EXPECT_EQ(ranking.GetInterCount(), 2);
    EXPECT_EQ(GetParametersInstance()->GetInterCount(), 0);
    ReleaseParametersInstance();
}

// Two finishers with equal times in an event of the discipline type given.
struct DisciplineCase {
    int DisciplineType;
    std::vector<int> TimeRanks;
    std::vector<int> InterRanks;
    std::vector<int> SpeedRanks;
};

TEST(HeatClassification, TiesFollowTheDisciplineType) {
    // With type 11 equal finish times and equal speeds get ranks 1 and 2, while the intermediate
    // ranking keeps 1 and 1.
    const DisciplineCase cases[] = {{0, {1, 1}, {1, 1}, {1, 1}}, {11, {1, 2}, {1, 1}, {1, 2}}};
    for (const DisciplineCase& c : cases) {
        SCOPED_TRACE(c.DisciplineType);
        fixtures::Race race = fixtures::StandardRace();
        // Set before the event is opened, since Init takes the type from the opened parameters.
        race.Parameters.Set("DISCIPLINE_TYPE", c.DisciplineType);
        testsupport::EventTables event(race);
        ASSERT_TRUE(event.Open());
        HeatTimes heat;
        heat.Set({{1, 0, 60000, 0, {30000}, 90000}, {2, 0, 60000, 0, {30000}, 90000}});
        THeatTimeClassification time;
        THeatInterTimeClassification inter(1);
        THeatSpeedClassification speed;
        // Never given to Init, so it shows the default: ties allowed.
        THeatSpeedClassification speedWithoutInit;
        for (THeatClassification* ranking :
             std::initializer_list<THeatClassification*>{&time, &inter, &speed}) {
            ranking->Init(*event.Parameters);
            ranking->SetSource(&heat.Infos);
            ranking->Build();
            EXPECT_EQ(Items(*ranking), (std::vector<int>{2, 1})) << "the higher bib first";
        }
        EXPECT_EQ(Ranks(time), c.TimeRanks);
        EXPECT_EQ(Ranks(inter), c.InterRanks) << "intermediate ties whatever the type";
        EXPECT_EQ(Ranks(speed), c.SpeedRanks);
        EXPECT_TRUE(speedWithoutInit.GetTiesAllowed());
    }
}

} // namespace
