// The duel manager of a parallel round on fixture events: duels and lanes,
// the winner by statuses, run-time sums or data, gaps and texts, colours.
#include <gtest/gtest.h>

#include <climits>

#include "event/db_time_infos.h"
#include "foundation/kv_list.h"
#include "foundation/system_utils.h"
#include "racedb/kvdb_parameters.h"
#include "racedb/kvdb_start_list.h"
#include "rankings/parallel_manager.h"
#include "round_events.h"

namespace {

using fixtures::ResultRow;

// One round of two runs: 10-11 41.50 s against 41.30 s; 12-13 both
// disqualified; 14-15 with only run 1 timed for 15; 16-1 no time, data 3
// against 5; 2 alone.
fixtures::Race DuelRace() {
    fixtures::Round round;
    round.Lines = {10, 11, 12, 13, 14, 15, 16, 1, 2, 0};
    round.Results = {
        {{10, 0, 20500},
         {11, 0, 20600},
         {12, 3, 0},
         {13, 3, 0},
         {14, 0, 20000},
         {15, 0, 20050},
         ResultRow{16, 0, 0, {3}},
         ResultRow{1, 0, 0, {5}},
         {2, 0, 21000}},
        {{10, 0, 21000}, {11, 0, 20700}, {14, 0, 20100}, {2, 0, 21000}},
    };
    fixtures::Race race = testsupport::OneRound(fixtures::ParallelRace(), round);
    race.Parameters.Set("PARALLEL_SMALL_FINAL", 0);
    return race;
}

struct DuelCase {
    int Bib;
    int Duel;
    int Opponent;
    int Winner;
    int Gap;
    const char16_t* Text; // nullptr: the winner text
};

const DuelCase kDuels[] = {
    {10, 1, 11, 2, 200, u"+0.20"}, // 41.50 s against 41.30 s
    {11, 1, 10, 1, 0, nullptr},
    {12, 2, 13, 0, 0, u""}, // both disqualified
    {13, 2, 12, 0, 0, u""},
    {14, 3, 15, 1, 20050, nullptr}, // run 1 alone decides; the gap sums every run
    {15, 3, 14, 2, 0, u"+0.05"},
    {16, 4, 1, 1, 0, nullptr}, // no time: data column 1, the smaller wins
    {1, 4, 16, 2, 2, u"+0.00"},
    {2, 5, 0, 1, 0, nullptr}, // alone in the duel
    {0, 0, 0, 0, 0, u""},
    {99, 0, 0, 1, 0, nullptr}, // not on the list: no opponent
};

TEST(ParallelManager, WinnerGapAndText) {
    testsupport::RoundEvent event(DuelRace(), false);
    ASSERT_TRUE(event.Open());
    auto manager = event.Parameters->CreateParallelManager(1, nullptr);
    EXPECT_EQ(manager->GetRound(), 1);
    EXPECT_EQ(manager->GetDuelCount(), 1);
    EXPECT_EQ(manager->GetRunCount(), 2);
    const WideString winner = u"Vainqueur";
    for (const DuelCase& c : kDuels) {
        SCOPED_TRACE(c.Bib);
        EXPECT_EQ(manager->GetDuelOfBib(c.Bib), c.Duel);
        EXPECT_EQ(manager->GetOpponent(c.Bib), c.Opponent);
        EXPECT_EQ(manager->GetWinner(c.Bib), c.Winner);
        EXPECT_EQ(manager->GetGap(c.Bib), c.Gap);
        EXPECT_EQ(manager->GetWinnerText(c.Bib), c.Text ? WideString(c.Text) : winner);
    }
    EXPECT_EQ(manager->GetTotalTime(11, 2), 41300);
    EXPECT_EQ(manager->GetTotalTime(15, 2), 0);
    EXPECT_EQ(manager->GetTotalTime(11, 10), 0); // no run past 9
    EXPECT_EQ(manager->GetCompetitorOfResult(1, 1), 11);
    EXPECT_EQ(manager->GetCompetitorOfResult(1, 2), 10);
    EXPECT_EQ(manager->GetCompetitorOfResult(2, 1), 0);
    TKVList2<int> winners;
    manager->GetWinners(winners);
    EXPECT_EQ(winners.Count(), 4);
    EXPECT_EQ(winners.Get(1), 11);
    EXPECT_EQ(winners.Get(3), 16);
    EXPECT_EQ(winners.Get(4), 2);
}

// A damaged run count or round gives the same answers, at once.
TEST(ParallelManager, HugeCountsStayBounded) {
    fixtures::Race race = DuelRace();
    race.Parameters.Set("PARALLEL_RUN_NUMBER", INT_MAX);
    testsupport::RoundEvent event(race, false);
    ASSERT_TRUE(event.Open());
    auto manager = event.Parameters->CreateParallelManager(1, nullptr);
    for (const DuelCase& c : kDuels) {
        EXPECT_EQ(manager->GetWinner(c.Bib), c.Winner) << c.Bib;
        EXPECT_EQ(manager->GetGap(c.Bib), c.Gap) << c.Bib;
    }
    EXPECT_EQ(manager->GetTotalTime(11, INT_MAX), 0);
    manager->SetRound(40);
    manager->LoadSettings();
    EXPECT_EQ(manager->GetDuelCount(), INT_MAX);
    manager->SetCompetitorAt(INT_MAX / 4, 1, 7); // no billions of lines
    EXPECT_EQ(manager->GetStartList()->Count(), 10);
    EXPECT_EQ(manager->GetCompetitorAt(INT_MAX, 2), 0);
}

TEST(ParallelManager, DuelCountsLanesAndColours) {
    fixtures::Race race = fixtures::ParallelRace();
    testsupport::RoundEvent event(race, false);
    ASSERT_TRUE(event.Open());
    TParameters& parameters = *event.Parameters;
    struct {
        int Heat, Round, Duels;
    } const rounds[] = {{1, 4, 8}, {2, 3, 4}, {3, 2, 2}, {4, 1, 2}};
    for (const auto& r : rounds) {
        auto manager = parameters.CreateParallelManager(r.Heat, nullptr);
        EXPECT_EQ(manager->GetRound(), r.Round);
        EXPECT_EQ(manager->GetDuelCount(), r.Duels);
    }
    auto first = parameters.CreateParallelManager(1, nullptr);
    EXPECT_EQ(first->GetCompetitorAt(3, 1), 5); // line 5
    EXPECT_EQ(first->GetOpponent(5), 12);       // line 6
    EXPECT_EQ(first->GetCompetitorAt(3, 3), 0);
    EXPECT_EQ(first->GetLane1Colour(), MakeColor(255, 0, 0));
    EXPECT_EQ(first->GetLane2Colour(), MakeColor(0, 120, 255));
    EXPECT_EQ(first->GetTimeInfos(3) != nullptr, true);
    EXPECT_EQ(first->GetTimeInfos(4), nullptr);

    // Writes: a lane set within the round's duels, lanes swapped.
    first->SetCompetitorAt(1, 2, 40);
    first->SwapLanes(1);
    EXPECT_EQ(first->GetCompetitorAt(1, 1), 40);
    EXPECT_EQ(first->GetCompetitorAt(1, 2), 1);

    event.Parameters->GetEventParameters()->SetBoolValue("PARALLEL_TRACKS_COLOR", true);
    auto swapped = parameters.CreateParallelManager(1, nullptr);
    EXPECT_EQ(swapped->GetLane1Colour(), MakeColor(0, 120, 255));
    EXPECT_EQ(swapped->GetLane2Colour(), MakeColor(255, 0, 0));
}

} // namespace
