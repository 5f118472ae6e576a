// The event ranking over several heats: each combination type by time and
// by speed, the live heat, many used heats and the lists it gives.
#include "rankings/event_classification.h"

#include <gtest/gtest.h>

#include "rankings/event_heats.h"
#include "rankings/heat_times.h"

namespace {

using testsupport::EventHeats;
using testsupport::ExpectRanking;
using testsupport::Items;

// One bib's input and expected outcome. CountedHeats and Counted differ: under type 1 the results
// 61000, 60000, 60000 give Counted 3, as three heats have a result, but CountedHeats {2}, as only
// heat 2 makes up the value. Under type 0 CountedHeats names every heat, even one without a
// result.
struct Bib {
    std::vector<int64_t> Results; // by heat; 0 none
    int64_t Value;
    // Heats with a result for types 0 to 5; for types 6 and 7 only the results that enter the sum,
    // so at most 2.
    int Counted;
    std::vector<int> CountedHeats;
    bool Ranked;
};

struct EventTypeCase {
    const char* Name;
    int Type;
    std::vector<Bib> Bibs; // bib 1, 2, ...
    // Bibs in ranked order, without the unranked ones; Ranks runs parallel to it. Equal values
    // share a rank and the next one skips ahead, as in 1, 1, 3.
    std::vector<int> Items;
    std::vector<int> Ranks;
};

void Check(const EventTypeCase& c, bool speed) {
    SCOPED_TRACE(c.Name);
    EventHeats event;
    std::vector<std::vector<int64_t>> results;
    std::vector<int> bibs;
    for (const Bib& b : c.Bibs) {
        results.push_back(b.Results);
        bibs.push_back(static_cast<int>(results.size()));
    }
    // The first bib sets the number of heats, so each row of a case needs at least that many
    // results; EventHeats::Ranking indexes every row up to it.
    const int heats = static_cast<int>(c.Bibs.front().Results.size());
    auto ranking = event.Ranking(c.Type, speed, heats, results);
    for (const int bib : bibs) {
        const Bib& b = c.Bibs[static_cast<size_t>(bib - 1)];
        TCombination combined;
        ranking->Compute(bib, combined, true, true);
        EXPECT_EQ(combined.Value, b.Value) << "bib " << bib;
        EXPECT_EQ(speed ? ranking->Speed(bib) : ranking->Value(bib), b.Value) << "bib " << bib;
        EXPECT_EQ(combined.Counted, b.Counted) << "bib " << bib;
        EXPECT_EQ(ranking->IsRanked(bib), b.Ranked) << "bib " << bib;
        // Runs one heat past the last: no case lists that heat, so IsCountedHeat has to answer
        // false for it, also under type 0 where all used heats count.
        for (int heat = 1; heat <= heats + 1; ++heat) {
            const bool counted = std::find(b.CountedHeats.begin(), b.CountedHeats.end(), heat) !=
                                 b.CountedHeats.end();
            EXPECT_EQ(ranking->IsCountedHeat(heat, bib), counted)
                << "bib " << bib << " heat " << heat;
        }
    }
    ExpectRanking(*ranking, bibs, c.Items, c.Ranks);
}

// Type 4 traced for 61200, 60800, 60900: the differences are 400, 300 and 100, so the value is 100
// from heats 2 and 3. Type 6 turns 61000, 60000, 60000 into 60000 + 60000 = 120000, also from
// heats 2 and 3. The 4000000000 entries exceed an int, so EventHeats::SetResult stores each as a
// time of 2000000000 plus an equal penalty, and three of them have to add up to 12000000000.
const EventTypeCase kEventTimeCases[] = {
    {"0: the sum of every heat, sums past 2^32, the higher bib first",
     0,
     {{{60000, 61000, 62000}, 183000, 3, {1, 2, 3}, true},
      {{60000, 0, 62000}, 122000, 2, {1, 2, 3}, false},
      {{61000, 61000, 61000}, 183000, 3, {1, 2, 3}, true},
      {{4000000000, 4000000000, 4000000000}, 12000000000, 3, {1, 2, 3}, true}},
     {3, 1, 4},
     {1, 1, 3}},
    {"1: the best heat, an equal later heat does not replace it",
     1,
     {{{61000, 60000, 60000}, 60000, 3, {2}, true},
      {{0, 0, 59000}, 59000, 1, {3}, true},
      {{0, 0, 0}, 0, 0, {}, false},
      {{60000, 0, 0}, 60000, 1, {1}, true}},
     {2, 4, 1},
     {1, 2, 2}},
    {"2: the best two of three; one heat is not enough",
     2,
     {{{60000, 0, 0}, 60000, 1, {1}, false},
      {{60000, 61000, 0}, 121000, 2, {1, 2}, true},
      {{62000, 59000, 61000}, 120000, 3, {2, 3}, true},
      {{60500, 60500, 60500}, 121000, 3, {1, 2}, true}},
     {3, 4, 2},
     {1, 2, 2}},
    {"3: the best three of four",
     3,
     {{{60000, 61000, 62000, 0}, 183000, 3, {1, 2, 3}, true},
      {{63000, 60000, 60000, 59000}, 179000, 4, {2, 3, 4}, true},
      {{60000, 60000, 0, 0}, 120000, 2, {1, 2}, false}},
     {2, 1},
     {1, 2}},
    {"4: the smallest difference, the first pair found on equal ones",
     4,
     {{{61200, 60800, 60900}, 100, 3, {2, 3}, true},
      {{61200, 60800, 61000}, 200, 3, {1, 3}, true},
      {{0, 60000, 0}, 0, 1, {}, false},
      {{60000, 0, 60050}, 50, 2, {1, 3}, true}},
     {4, 1, 2},
     {1, 2, 3}},
    {"5: the largest difference, the smaller first",
     5,
     {{{61200, 60800, 60900}, 400, 3, {1, 2}, true},
      {{60000, 61000, 62000}, 2000, 3, {1, 3}, true},
      {{0, 60000, 60100}, 100, 2, {2, 3}, true}},
     {3, 1, 2},
     {1, 2, 3}},
    {"6: the best of the first two plus the third, the first missing",
     6,
     {{{0, 60000, 61000}, 121000, 2, {2, 3}, true},
      {{59000, 60000, 61000}, 120000, 2, {1, 3}, true},
      {{60000, 60000, 0}, 60000, 1, {2}, false},
      {{58000, 0, 0}, 58000, 1, {1}, false},
      {{61000, 60000, 60000}, 120000, 2, {2, 3}, true}},
     {5, 2, 1},
     {1, 1, 3}},
    {"7: the best of each pair; on equal values the second of a pair",
     7,
     {{{60000, 61000, 0, 62000}, 122000, 2, {1, 4}, true},
      {{0, 59000, 60000, 60000}, 119000, 2, {2, 4}, true},
      {{60000, 0, 0, 0}, 60000, 1, {1}, false}},
     {2, 1},
     {1, 2}},
};

// Larger speeds win, but types 4 and 5 rank a difference, and there the smaller value still comes
// first: under type 5 bib 1 has 92000 - 90000 = 2000 and bib 2 has 1000, so bib 2 leads. Equal
// speeds within a pair go to the second heat, as by time: four times 90000 under type 7 counts
// heats 2 and 4.
const EventTypeCase kEventSpeedCases[] = {
    {"0: the sum, the larger first",
     0,
     {{{90000, 91000, 92000}, 273000, 3, {1, 2, 3}, true},
      {{95000, 0, 95000}, 190000, 2, {1, 2, 3}, false},
      {{91000, 91000, 91000}, 273000, 3, {1, 2, 3}, true},
      {{100000, 100000, 100000}, 300000, 3, {1, 2, 3}, true}},
     {4, 3, 1},
     {1, 2, 2}},
    {"1: the largest speed",
     1,
     {{{90000, 95000, 95000}, 95000, 3, {2}, true},
      {{0, 0, 96000}, 96000, 1, {3}, true},
      {{95000, 0, 0}, 95000, 1, {1}, true}},
     {2, 3, 1},
     {1, 2, 2}},
    {"2: the largest two",
     2,
     {{{90000, 0, 0}, 90000, 1, {1}, false},
      {{90000, 95000, 0}, 185000, 2, {1, 2}, true},
      {{80000, 96000, 92000}, 188000, 3, {2, 3}, true}},
     {3, 2},
     {1, 2}},
    {"3: the largest three of four",
     3,
     {{{90000, 91000, 92000, 0}, 273000, 3, {1, 2, 3}, true},
      {{80000, 95000, 95000, 90000}, 280000, 4, {2, 3, 4}, true}},
     {2, 1},
     {1, 2}},
    {"4: the smallest difference first",
     4,
     {{{90000, 90500, 92000}, 500, 3, {1, 2}, true}, {{90000, 91000, 0}, 1000, 2, {1, 2}, true}},
     {1, 2},
     {1, 2}},
    {"5: the largest difference, the smaller first",
     5,
     {{{90000, 90500, 92000}, 2000, 3, {1, 3}, true}, {{90000, 91000, 0}, 1000, 2, {1, 2}, true}},
     {2, 1},
     {1, 2}},
    {"6: the larger of the first two plus the third, the first missing",
     6,
     {{{0, 90000, 91000}, 181000, 2, {2, 3}, true},
      {{92000, 90000, 91000}, 183000, 2, {1, 3}, true}},
     {2, 1},
     {1, 2}},
    {"7: the larger of each pair",
     7,
     {{{90000, 91000, 0, 92000}, 183000, 2, {2, 4}, true},
      {{90000, 90000, 90000, 90000}, 180000, 2, {2, 4}, true}},
     {1, 2},
     {1, 2}},
};

TEST(EventClassification, TypesByTime) {
    for (const EventTypeCase& c : kEventTimeCases)
        Check(c, false);
}

TEST(EventClassification, TypesBySpeed) {
    for (const EventTypeCase& c : kEventSpeedCases)
        Check(c, true);
}

} // namespace

namespace {

// Two stored heats and the live heat 3, ranked by the live display's own
// heat ranking; a change of the live heat reaches the event ranking by Update.
TEST(EventClassification, LiveHeatUpdateMatchesBuild) {
    for (const int type : {0, 6}) {
        SCOPED_TRACE(type);
        EventHeats event;
        auto ranking = EventHeats::NewEventRanking(false);
        // The 3 is the number of the live heat, and true lets SetCurrentHeat add it to the used
        // heats. EventHeats::Ranking passes false, and LiveHeatNotUsedChangesOnlyTheSource shows
        // what is left then.
        ranking->SetRules(type, 0, 3, true);
        const int64_t stored[2][4] = {{60000, 61000, 62000, 0}, {63000, 60000, 61000, 59000}};
        for (int heat = 1; heat <= 2; ++heat) {
            auto infos = event.NewInfos(heat);
            for (int bib = 1; bib <= 4; ++bib)
                EventHeats::SetResult(*infos, bib, stored[heat - 1][bib - 1], false);
            ranking->AddUsedHeat(heat, std::move(infos), EventHeats::NewHeatRanking(false));
        }
        // The test keeps ownership of the live table and of live and hands out plain pointers,
        // while the stored heats are moved into the ranking. Live times run from 61000 for bib 1
        // to 64000 for bib 4.
        auto liveInfos = event.NewInfos(3);
        for (int bib = 1; bib <= 4; ++bib)
            EventHeats::SetResult(*liveInfos, bib, 60000 + 1000 * bib, false);
        THeatTimeClassification live;
        live.SetSource(liveInfos.get());
        live.Build();
        ranking->SetCurrentHeat(&live);
        EXPECT_EQ(ranking->GetSource(), liveInfos.get());
        EXPECT_EQ(ranking->GetCurrentPosition(), 3);
        EXPECT_EQ(ranking->GetHeatClassification(3), &live);
        ranking->SetCurrentHeat(&live);
        EXPECT_EQ(ranking->GetUsedCount(), 3) << "the live heat is used once";
        ranking->Build();

        // Bib 3 loses 5 s in the live heat, bib 4 gets its first heat.
        for (const auto& [bib, time] : {std::pair{3, 65000}, std::pair{4, 50000}}) {
            liveInfos->SetTime(bib, time);
            live.Update(bib);
            ranking->Update(bib);
        }
        // Taken before Build replaces the order, so that the incremental result is compared with a
        // full one.
        const std::vector<int> updated = Items(*ranking);
        ranking->Build();
        EXPECT_EQ(Items(*ranking), updated);
        // The heat comes first, then the bib: bib 2 has 61000 in heat 1, while bib 1 in heat 2
        // would be 63000.
        EXPECT_EQ(ranking->HeatValue(1, 2), 61000);
        EXPECT_EQ(ranking->HeatValue(3, 3), 65000);
        EXPECT_EQ(ranking->HeatValue(4, 3), 0);
        // Bib 2: heats 61.0, 60.0 and live 62.0.
        EXPECT_EQ(ranking->PreviousValue(2), type == 0 ? 121000 : 60000);
        // With the live heat type 0 gives 61000 + 60000 + 62000 = 183000 and type 6 gives 60000 +
        // 62000 = 122000. PreviousValue above leaves the live heat out, hence 121000 and 60000.
        EXPECT_EQ(ranking->Value(2), type == 0 ? 183000 : 122000);
        EXPECT_EQ(ranking->IsCountedHeat(1, 2), type == 0);
        EXPECT_TRUE(ranking->IsCountedHeat(2, 2));
        EXPECT_TRUE(ranking->IsCountedHeat(3, 2));
        EXPECT_FALSE(ranking->IsCountedHeat(4, 2));
    }
}

// Equal combined results tie, except under discipline type 11, with one
// used heat or several, by time and by speed.
TEST(EventClassification, TiesPerDisciplineType) {
    // Ranks are expected for the order 2, 1, 3, which is the same in every case; only the shared
    // rank depends on the discipline type.
    struct TieCase {
        int DisciplineType;
        int Heats;
        bool Speed;
        std::vector<int> Ranks;
    };
    const TieCase cases[] = {{0, 2, false, {1, 1, 3}}, {11, 2, false, {1, 2, 3}},
                             {0, 1, false, {1, 1, 3}}, {11, 1, false, {1, 2, 3}},
                             {0, 2, true, {1, 1, 3}},  {11, 2, true, {1, 2, 3}}};
    for (const TieCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "discipline type " << c.DisciplineType << ", " << c.Heats
                                        << " heats" << (c.Speed ? ", speed" : ""));
        // Bibs 1 and 2 equal, bib 3 behind (a larger time or a smaller speed).
        std::vector<std::vector<int64_t>> results = {{80000, 81000}, {81000, 80000}, {0, 0}};
        // With two heats the tie comes from swapped results, 80000 + 81000 both ways; with one
        // heat the results themselves have to be equal.
        if (c.Heats == 1) results = {{80000}, {80000}, {0}};
        results[2] = std::vector<int64_t>(static_cast<size_t>(c.Heats), c.Speed ? 70000 : 90000);
        EventHeats event;
        auto ranking = event.Ranking(0, c.Speed, c.Heats, results, c.DisciplineType);
        ranking->Build();
        EXPECT_EQ(Items(*ranking), std::vector<int>({2, 1, 3}));
        EXPECT_EQ(testsupport::Ranks(*ranking), c.Ranks);
    }
}

// The ranking comes from EventHeats::Ranking, which does not let the live heat count.
// SetCurrentHeat then still switches GetSource to the live table but leaves the two used heats as
// they are.
TEST(EventClassification, LiveHeatNotUsedChangesOnlyTheSource) {
    EventHeats event;
    auto ranking = event.Ranking(0, false, 2, {{60000, 61000}, {59000, 0}});
    auto liveInfos = event.NewInfos(3);
    THeatTimeClassification live;
    live.SetSource(liveInfos.get());
    ranking->SetCurrentHeat(&live);
    EXPECT_EQ(ranking->GetSource(), liveInfos.get());
    EXPECT_EQ(ranking->GetUsedCount(), 2);
    EXPECT_NE(ranking->GetHeatClassification(2), &live);
    EXPECT_EQ(ranking->GetHeatClassification(3), nullptr);
    ranking->Build();
    // Bib 2 lacks heat 2 and drops out under type 0. Bib 1 has no live result, so it would drop
    // out as well if heat 3 counted.
    EXPECT_EQ(Items(*ranking), std::vector<int>({1}));
}

// Positions grow with the used heats: twelve of them, the live heat last.
TEST(EventClassification, TwelveUsedHeats) {
    EventHeats event;
    std::vector<std::vector<int64_t>> results = {std::vector<int64_t>(11, 4000000000),
                                                 std::vector<int64_t>(11, 60000)};
    // Bib 2 misses heat 11, which leaves it ten stored results and the live one: 11 * 60000 in the
    // end.
    results[1][10] = 0;
    auto ranking = EventHeats::NewEventRanking(false);
    ranking->SetRules(0, 21, 12, true);
    for (int heat = 1; heat <= 11; ++heat) {
        auto infos = event.NewInfos(heat);
        for (int bib = 1; bib <= 2; ++bib)
            EventHeats::SetResult(
                *infos, bib, results[static_cast<size_t>(bib - 1)][static_cast<size_t>(heat - 1)],
                false);
        ranking->AddUsedHeat(heat, std::move(infos), EventHeats::NewHeatRanking(false));
    }
    auto liveInfos = event.NewInfos(12);
    EventHeats::SetResult(*liveInfos, 1, 4000000000, false);
    EventHeats::SetResult(*liveInfos, 2, 60000, false);
    THeatTimeClassification live;
    live.SetSource(liveInfos.get());
    live.Build();
    ranking->SetCurrentHeat(&live);
    ranking->Build();
    EXPECT_EQ(ranking->GetUsedCount(), 12);
    EXPECT_EQ(ranking->GetHeatClassification(12), &live);
    // Twelve times 4000000000, far beyond 32 bits; without the live heat it is eleven times,
    // 44000000000.
    EXPECT_EQ(ranking->Value(1), 48000000000);
    EXPECT_EQ(ranking->PreviousValue(1), 44000000000);
    EXPECT_EQ(ranking->Value(2), 11 * 60000);
    EXPECT_EQ(ranking->HeatValue(12, 2), 60000);
    EXPECT_TRUE(ranking->IsCountedHeat(12, 1));
    // Any heat ranks under discipline type 21; the larger count comes first.
    EXPECT_EQ(Items(*ranking), std::vector<int>({1, 2}));
}

} // namespace

namespace {

// Status, start and penalty over the used heats, and the bibs with a status.
TEST(EventClassification, StatusStartAndPenalty) {
    for (const int type : {0, 6}) {
        SCOPED_TRACE(type);
        EventHeats event;
        auto ranking = EventHeats::NewEventRanking(false);
        ranking->SetRules(type, 0, 4, false);
        // Bib 1 finished all; bib 2 absent (1) then disqualified (3) in heat
        // 2; bib 3 absent in heat 1, then finished heats 2 and 3; bib 4 with
        // penalties; bib 5 abandoned (2) in heat 1 and 3.
        const int rows[3][5][3] = {
            {{0, 60000, 0}, {1, 0, 0}, {1, 0, 0}, {0, 61000, 500}, {2, 0, 0}},
            {{0, 60000, 0}, {3, 0, 0}, {0, 62000, 0}, {0, 61000, 700}, {0, 60000, 0}},
            {{0, 60000, 0}, {1, 0, 0}, {0, 62000, 0}, {0, 61000, 0}, {2, 0, 0}}};
        for (int heat = 1; heat <= 3; ++heat) {
            auto infos = event.NewInfos(heat);
            for (int bib = 1; bib <= 5; ++bib) {
                const int* r = rows[heat - 1][bib - 1];
                infos->SetStatus(bib, r[0]);
                infos->SetTime(bib, r[1]);
                infos->SetPenalty(bib, r[2]);
            }
            ranking->AddUsedHeat(heat, std::move(infos), EventHeats::NewHeatRanking(false));
        }
        ranking->Build();
        // Type 0 adds up 180000 for bib 1 and 61500 + 61700 + 61000 = 184200 for bib 4, and bib 3
        // falls out for its missing heat 1. Type 6 gives 120000, 61500 + 61000 = 122500 and, for
        // bib 3 from heats 2 and 3, 124000.
        EXPECT_EQ(Items(*ranking),
                  type == 0 ? std::vector<int>({1, 4}) : std::vector<int>({1, 4, 3}));
        EXPECT_EQ(ranking->GetStatus(1), 0);
        EXPECT_EQ(ranking->GetStatus(2), 3) << "the highest over the heats";
        // Under type 6 bib 3 is ranked on heats 2 and 3, and the absence in heat 1 no longer shows
        // as its status.
        EXPECT_EQ(ranking->GetStatus(3), type == 0 ? 1 : 0);
        EXPECT_EQ(ranking->GetStatus(5), 2);
        EXPECT_EQ(ranking->Penalty(4), type == 0 ? 1200 : 0);
        EXPECT_TRUE(ranking->HasStarted(1));
        // Bib 2 is absent in heat 1, so only type 6 finds a start, in the disqualification of heat
        // 2.
        EXPECT_EQ(ranking->HasStarted(2), type == 6);
        EXPECT_EQ(ranking->HasStarted(3), type == 6) << "types 6 and 7 also look at heat 2";
        // Abandoning counts as a start: bib 5 has no time in heat 1 but status 2, not 1.
        EXPECT_TRUE(ranking->HasStarted(5));
        EXPECT_EQ(ranking->GetFinishedCount(), ranking->GetCount());

        // Placed in all items even when the filter hides the bib.
        TKVList2<int> only4;
        only4.Add(4);
        ranking->SetFilter(only4);
        EXPECT_EQ(ranking->GetStatus(1), 0);

        TKVList2<int> list;
        // A leftover entry that GetBibsWithStatus has to drop: the count of 2 below holds only if
        // the old content is gone.
        list.Add(77);
        ranking->GetBibsWithStatus(1, list);
        ASSERT_EQ(list.Count(), 2);
        // TKVList2 is indexed from 1. Both bibs were absent in heat 1, and they are listed
        // although GetStatus gives 3 for bib 2 and, under type 6, 0 for bib 3.
        EXPECT_EQ(list[1], 2);
        EXPECT_EQ(list[2], 3);
        ranking->GetBibsWithStatus(99, list);
        EXPECT_EQ(list.Count(), 0) << "no second-heat start list";
    }
}

} // namespace
