// A race day's heat ranking: 5,000 bibs in the time infos' memory copy,
// about 4,000 of them timed, and a mass start of 50,000. Goals:
// - Update after a time line <= 5 us at either size (a binary search of
//   comparisons, the entries after it moved within its block only);
// - Build <= 5 ms at 5,000 and <= 10 ms at 50,000 whatever the order of the
//   input (random, in rank order, reversed): each entry's values are read
//   once, then sorted;
// - 200 GetRank <= 20 us, also inside a run of 1,000 tied bibs;
// - 200 GetGroupRank at places 4,801 to 5,000 <= 1 ms after a change,
//   <= 50 us otherwise.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>

#include "event/db_competitors.h"
#include "event/db_time_infos.h"
#include "event/parameters.h"
#include "event/start_directory.h"
#include "fixtures/race.h"
#include "goals.h"
#include "racedb/kvdb.h"
#include "rankings/group_rank.h"
#include "rankings/heat_time_classification.h"
#include "support/temp_dir.h"

namespace {

constexpr int kRaceBibs = 5000;
constexpr int kMassStartBibs = 50000;

enum class Order { Random, RankOrder, Reversed, AllTimed, TieRun };

// The heat's time infos in memory for bibs 1 to `bibs`, the times laid out
// by `order`.
struct THeat {
    explicit THeat(Order order, int bibs = kRaceBibs) : Infos(0, "TTIMEINFOS_HEAT1", 1, 3) {
        Db.Open(Dir.Wide("race.kvdb"), true);
        Infos.SetDb(&Db);
        Infos.Create();
        Infos.UpdateCache();
        Infos.SetStorageMode(TKVDbCustomTimeInfos::kMemoryOnly);
        Infos.SetTimePrecision(4);
        std::mt19937 random(5000);
        for (int bib = 1; bib <= bibs; ++bib) {
            const bool timed = order == Order::AllTimed || order == Order::TieRun || bib % 5 != 0;
            Infos.SetStatus(bib, timed || bib % 3 ? 0 : 2);
            Infos.SetTime(bib, timed ? TimeOf(order, bib, bibs, random) : 0);
            Infos.SetPenalty(bib, bib % 11 == 0 ? 1000 : 0);
            Infos.SetInter(bib, 1, 30000 + bib);
        }
        Ranking.SetSource(&Infos);
        Ranking.Build();
    }

    static int TimeOf(Order order, int bib, int bibs, std::mt19937& random) {
        switch (order) {
        case Order::RankOrder:
            return 60000 + bib * 10;
        case Order::Reversed:
            return 60000 + (bibs - bib) * 10;
        case Order::TieRun:
            return bib > 2000 && bib <= 3000 ? 90000 : 60000 + bib * 10;
        case Order::Random:
        case Order::AllTimed:
            break;
        }
        return 60000 + static_cast<int>(random() % 60000);
    }

    testsupport::TempDir Dir;
    TKVDb Db;
    TDbTimeInfos Infos;
    THeatTimeClassification Ranking;
};

// With the filter on (a third of the bibs) or off.
void BM_UpdateAfterATimeLine(benchmark::State& state) {
    benchsupport::GoalAtMost(state, "time", 5);
    const int bibs = static_cast<int>(state.range(1));
    THeat heat(Order::Random, bibs);
    if (state.range(0) != 0) {
        TKVList2<int> third;
        for (int bib = 3; bib <= bibs; bib += 3)
            third.Add(bib);
        heat.Ranking.SetFilter(third);
    }
    std::mt19937 random(7);
    int64_t moves = 0;
    for (auto _ : state) {
        // A time line gives a timed bib a new finish time.
        int bib = 0;
        while (bib % 5 == 0)
            bib = 1 + static_cast<int>(random() % static_cast<unsigned>(bibs));
        heat.Infos.SetTime(bib, 60000 + static_cast<int>(random() % 60000));
        heat.Ranking.Update(bib);
        moves += heat.Ranking.GetCount();
    }
    state.counters["ranked"] = heat.Ranking.GetCount();
    benchmark::DoNotOptimize(moves);
}
BENCHMARK(BM_UpdateAfterATimeLine)
    ->ArgNames({"filtered", "bibs"})
    ->ArgsProduct({{0, 1}, {kRaceBibs, kMassStartBibs}})
    ->Unit(benchmark::kMicrosecond);

void BM_Build(benchmark::State& state) {
    const int bibs = static_cast<int>(state.range(1));
    benchsupport::GoalAtMost(state, "time", bibs > kRaceBibs ? 10 : 5);
    THeat heat(static_cast<Order>(state.range(0)), bibs);
    for (auto _ : state)
        heat.Ranking.Build();
    state.counters["ranked"] = heat.Ranking.GetCount();
}
BENCHMARK(BM_Build)
    ->ArgNames({"random0_rank1_reversed2", "bibs"})
    ->ArgsProduct({{static_cast<int>(Order::Random), static_cast<int>(Order::RankOrder),
                    static_cast<int>(Order::Reversed)},
                   {kRaceBibs, kMassStartBibs}})
    ->Unit(benchmark::kMillisecond);

// 200 ranks read per frame: anywhere, or inside the 1,000 tied bibs.
void BM_200GetRank(benchmark::State& state) {
    benchsupport::GoalAtMost(state, "time", 20);
    const bool ties = state.range(0) != 0;
    THeat heat(ties ? Order::TieRun : Order::Random);
    const int first = ties ? 2401 : 3001;
    int64_t sum = 0;
    for (auto _ : state)
        for (int bib = first; bib < first + 200; ++bib)
            sum += heat.Ranking.GetRank(bib);
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_200GetRank)->ArgName("in_tie_run")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The event's competitors (5,000, with categories) for the group ranks.
struct TCompetitors {
    TCompetitors() {
        Start.WriteRace(fixtures::LargeRace(kRaceBibs));
        Parameters.OpenEvent(false, 1, false);
    }
    testsupport::StartDirectory Start;
    TParameters Parameters;
};

// 200 category ranks at places 4,801 to 5,000, after a change of the
// ranking (Update of one bib) or without one.
void BM_200GetGroupRank(benchmark::State& state) {
    const bool afterChange = state.range(0) != 0;
    benchsupport::GoalAtMost(state, "time", afterChange ? 1000 : 50);
    static const auto competitors = std::make_unique<TCompetitors>();
    TDbCompetitors& table = *competitors->Parameters.GetCompetitors();
    THeat heat(Order::AllTimed);
    THeatTimeClassification& ranking = heat.Ranking;
    int64_t sum = 0;
    for (auto _ : state) {
        if (afterChange) ranking.Update(1 + static_cast<int>(sum % kRaceBibs));
        for (int place = 4801; place <= 5000; ++place)
            sum += GetGroupRank(ranking.GetItem(place), 10, table, ranking);
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_200GetGroupRank)
    ->ArgName("after_change")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);

} // namespace
