// The final ranking of parallel and ski-cross events on fixture events:
// rounds reached, status groups, results, total times, qualification ranks
// and bibs, as bibs in board order with their ranks.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "event/db_competitors.h"
#include "fixtures/timing_write.h"
#include "rankings/extern_qualif_classification.h"
#include "rankings/parallel_classification.h"
#include "round_events.h"

namespace {

// "bib/rank" of every place, in order.
std::string Board(TEventParallelClassification& ranking, TDbCompetitors& competitors) {
    std::string text;
    for (int place = 1; place <= ranking.GetCount(); ++place) {
        const int key = ranking.GetItem(place);
        text += (place > 1 ? " " : "") + std::to_string(competitors.GetIntValue(key, 1)) + "/" +
                std::to_string(ranking.GetRankAtPlace(place));
    }
    return text;
}

struct FinalCase {
    const char* Name;
    fixtures::Race (*Make)();
    std::vector<std::pair<std::string, int>> Keys;
    bool WithQualifying;
    const char* Board;
};

fixtures::Race Parallel() { return fixtures::ParallelRace(); }
fixtures::Race SkiCross() { return fixtures::SkiCrossRace(); }

// One competitor of the qualification who rode no round: old bib 17 as 30.
fixtures::Race ParallelWithQualifierOnly() {
    fixtures::Race race = fixtures::ParallelRace();
    for (const fixtures::Competitor& c : fixtures::StandardRace().Competitors)
        if (c.Bib == 17) {
            fixtures::Competitor added = c;
            added.Bib = 30;
            added.Idx = 300;
            race.Competitors.push_back(added);
        }
    return race;
}

const FinalCase kCases[] = {
    // Big final 1-2 after run 1 (1 ahead), small final 3-4; then the
    // quarter-final losers by total time (9, 7, 11) and 5 who abandoned;
    // then heat 1's losers by total time, the disqualified 16, the absent 13.
    {"parallel, STATUS 2, EXAEQUO 0",
     Parallel,
     {},
     true,
     "1/1 2/2 3/3 4/4 9/5 7/6 11/7 5/8 15/9 14/10 12/11 10/12 8/13 6/14 16/15 13/16"},
    // EXAEQUO 1 without qualification: the losers of a round tie in rank,
    // the higher bib shown first.
    {"parallel, EXAEQUO 1",
     Parallel,
     {{"PARALLEL_FINAL_RANKING_EXAEQUO", 1}},
     false,
     "1/1 2/2 3/3 4/4 11/5 9/5 7/5 5/8 15/9 14/9 12/9 10/9 8/9 6/9 16/15 13/16"},
    // STATUS 1: only the absent make a group; the others by time.
    {"parallel, STATUS 1",
     Parallel,
     {{"PARALLEL_FINAL_RANKING_STATUS", 1}},
     true,
     "1/1 2/2 3/3 4/4 9/5 7/6 11/7 5/8 15/9 14/10 12/11 10/12 8/13 6/14 16/15 13/16"},
    {"qualification only last",
     ParallelWithQualifierOnly,
     {},
     true,
     "1/1 2/2 3/3 4/4 9/5 7/6 11/7 5/8 15/9 14/10 12/11 10/12 8/13 6/14 16/15 13/16 30/17"},
    // Ski-cross 22: the big final not run, by qualification rank (old bibs
    // 15, 13, 16, 6); the small final by place; heat 1's eliminated by
    // place (8, 14, 13, 10 third, by qualification rank, 10 unranked; 6
    // fourth), then abandon, disqualified, absent.
    {"ski-cross 22, STATUS 2",
     SkiCross,
     {},
     true,
     "2/1 4/2 1/3 11/4 3/5 9/6 7/7 5/8 8/9 14/10 13/11 10/12 6/13 12/14 16/15 15/16"},
    // 42: only the final uses places: heat 1's eliminated without status
    // by qualification rank, 10 (unranked there) last.
    {"ski-cross 42",
     SkiCross,
     {{"DISCIPLINE", 42}},
     true,
     "2/1 4/2 1/3 11/4 3/5 9/6 7/7 5/8 8/9 14/10 13/11 6/12 10/13 12/14 16/15 15/16"},
};

TEST(ParallelClassification, FinalOrder) {
    for (const FinalCase& c : kCases) {
        SCOPED_TRACE(c.Name);
        fixtures::Race race = c.Make();
        for (const auto& [key, value] : c.Keys)
            race.Parameters.Set(key, value);
        if (!c.WithQualifying) {
            race.Parameters.Set("PARALLEL_EVENT_QUALIF", 9);
            race.Parameters.Set("SKICROSS_EVENT_QUALIF", 0);
        }
        testsupport::RoundEvent event(race, c.WithQualifying);
        ASSERT_TRUE(event.Open());
        auto made = event.Parameters->CreateEventClassification(1);
        auto* ranking = dynamic_cast<TEventParallelClassification*>(made.get());
        ASSERT_NE(ranking, nullptr);
        ranking->Build();
        EXPECT_EQ(Board(*ranking, event.Competitors()), c.Board);
    }
}

TEST(ParallelClassification, RoundRankingAnswers) {
    testsupport::RoundEvent event(fixtures::ParallelRace());
    ASSERT_TRUE(event.Open());
    auto made = event.Parameters->CreateEventClassification(1);
    auto& ranking = dynamic_cast<TEventParallelClassification&>(*made);
    ranking.Build();
    const int count = ranking.GetCount();
    EXPECT_TRUE(ranking.IsRoundRanking());
    EXPECT_EQ(ranking.GetFinishedCount(), count);
    const int winner = ranking.GetItem(1);
    EXPECT_EQ(ranking.TotalTime(winner), 0); // the big final's run 2 is missing
    EXPECT_GT(ranking.TotalTime(ranking.GetItem(3)), 0);
    EXPECT_TRUE(ranking.HasStarted(winner));
    EXPECT_EQ(ranking.GetStatus(winner), 0);
    // A bib from the feed is no row key: Update adds no entry.
    for (int bib = 1; bib <= 16; ++bib)
        ranking.Update(bib);
    EXPECT_EQ(ranking.GetCount(), count);
    EXPECT_EQ(ranking.GetItem(1), winner);
    // Updating a key keeps it in place.
    ranking.Update(winner);
    EXPECT_EQ(ranking.GetItem(1), winner);
}

// The board rebuilds the same ranking: a duel decided since shows.
TEST(ParallelClassification, BuildSeesDuelsDecidedSince) {
    testsupport::RoundEvent event(fixtures::ParallelRace());
    ASSERT_TRUE(event.Open());
    auto made = event.Parameters->CreateEventClassification(1);
    auto& ranking = dynamic_cast<TEventParallelClassification&>(*made);
    ranking.Build();
    EXPECT_EQ(Board(ranking, event.Competitors()).substr(0, 7), "1/1 2/2");
    // Run 2 of the big final: 2 makes up its run-1 gap.
    fixtures::TimingWrite(event.Start.CompanionFile(),
                          "INSERT INTO TTIMEINFOS_PARF_HEAT1_RUN2 (C_NUM, C_STATUS, C_TIME) "
                          "VALUES (1, 0, 21000), (2, 0, 20000)");
    ranking.Build();
    EXPECT_EQ(Board(ranking, event.Competitors()).substr(0, 7), "2/1 1/2");
}

// A damaged heat size: with none (0 or below) no bib rides a heat, so only
// the qualification ranks them (rank, none last, then the higher bib); a huge
// one puts each round's list in its first heat. Either way the ranking ends.
TEST(ParallelClassification, DamagedHeatSize) {
    for (const int perHeat : {0, -1, INT_MAX}) {
        SCOPED_TRACE(perHeat);
        fixtures::Race race = fixtures::SkiCrossRace();
        race.Parameters.Set("SKICROSS_NUMBER_BY_SERIE", perHeat);
        testsupport::RoundEvent event(race);
        ASSERT_TRUE(event.Open());
        auto made = event.Parameters->CreateEventClassification(1);
        auto& ranking = dynamic_cast<TEventParallelClassification&>(*made);
        ranking.Build();
        if (perHeat == INT_MAX) {
            EXPECT_EQ(ranking.GetCount(), 16); // everyone rode a round
            continue;
        }
        auto join = event.Parameters->CreateExternQualifClassification();
        ASSERT_NE(join, nullptr);
        std::vector<int> expected;
        for (int place = 1; place <= join->GetCount(); ++place)
            if (const int key = join->GetIdxAtPlace(place)) expected.push_back(key);
        ASSERT_FALSE(expected.empty());
        TDbCompetitors& competitors = event.Competitors();
        const auto order = [&](int key) {
            const int rank = join->GetRank(key);
            return std::make_pair(rank > 0 ? rank : INT_MAX, -competitors.GetIntValue(key, 1));
        };
        std::stable_sort(expected.begin(), expected.end(),
                         [&](int a, int b) { return order(a) < order(b); });
        std::vector<int> built;
        for (int place = 1; place <= ranking.GetCount(); ++place)
            built.push_back(ranking.GetItem(place));
        EXPECT_EQ(built, expected);
    }
}

} // namespace
