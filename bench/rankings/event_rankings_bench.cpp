// An event ranking on a race day: 5,000 bibs (or a mass start's 50,000), 3
// stored heats and the live heat (used, ranked by its own heat ranking),
// combined by the sum (type 0) or the best two (type 2). Goals:
// - Build <= 15 ms at 5,000 and <= 20 ms at 50,000: each bib's combined
//   value is computed once, then sorted;
// - Update after a time line of the live heat <= 5 us at either size (the
//   live heat ranking's and the event ranking's);
// - 200 GetRank <= 20 us.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>

#include "goals.h"
#include "rankings/event_heats.h"

namespace {

constexpr int kEventBibs = 5000;
constexpr int kMassStartEventBibs = 50000;
constexpr int kStored = 3;

struct TEvent {
    explicit TEvent(int type, int bibs = kEventBibs) : Bibs(bibs) {
        std::mt19937 random(4);
        Ranking = testsupport::EventHeats::NewEventRanking(false);
        Ranking->SetRules(type, 0, kStored + 1, true);
        for (int heat = 1; heat <= kStored; ++heat) {
            auto infos = Heats.NewInfos(heat);
            Fill(*infos, bibs, random);
            Ranking->AddUsedHeat(heat, std::move(infos),
                                 testsupport::EventHeats::NewHeatRanking(false));
        }
        LiveInfos = Heats.NewInfos(kStored + 1);
        Fill(*LiveInfos, bibs, random);
        Live.SetSource(LiveInfos.get());
        Live.Build();
        Ranking->SetCurrentHeat(&Live);
        Ranking->Build();
    }

    // About 1 in 20 without a time, 1 in 50 disqualified.
    static void Fill(TDbTimeInfos& infos, int bibs, std::mt19937& random) {
        for (int bib = 1; bib <= bibs; ++bib) {
            const int draw = static_cast<int>(random() % 100);
            infos.SetStatus(bib, draw < 2 ? 3 : 0);
            infos.SetTime(bib, draw < 7 ? 0 : 60000 + static_cast<int>(random() % 60000));
        }
    }

    int RandomBib(std::mt19937& random) const {
        return 1 + static_cast<int>(random() % static_cast<unsigned>(Bibs));
    }

    int Bibs = 0;
    testsupport::EventHeats Heats;
    std::unique_ptr<TEventClassification> Ranking;
    std::unique_ptr<TDbTimeInfos> LiveInfos;
    THeatTimeClassification Live;
};

void BM_EventBuild(benchmark::State& state) {
    const int bibs = static_cast<int>(state.range(1));
    benchsupport::GoalAtMost(state, "time", bibs > kEventBibs ? 20 : 15);
    TEvent event(static_cast<int>(state.range(0)), bibs);
    for (auto _ : state)
        event.Ranking->Build();
    state.counters["ranked"] = event.Ranking->GetCount();
}
BENCHMARK(BM_EventBuild)
    ->ArgNames({"type", "bibs"})
    ->ArgsProduct({{0, 2}, {kEventBibs, kMassStartEventBibs}})
    ->Unit(benchmark::kMillisecond);

// A time line of the live heat: the live heat ranking and the event ranking
// follow the bib.
void BM_EventUpdateAfterATimeLine(benchmark::State& state) {
    benchsupport::GoalAtMost(state, "time", 5);
    TEvent event(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    std::mt19937 random(9);
    for (auto _ : state) {
        const int bib = event.RandomBib(random);
        event.LiveInfos->SetTime(bib, 60000 + static_cast<int>(random() % 60000));
        event.Live.Update(bib);
        event.Ranking->Update(bib);
    }
    state.counters["ranked"] = event.Ranking->GetCount();
}
BENCHMARK(BM_EventUpdateAfterATimeLine)
    ->ArgNames({"type", "bibs"})
    ->ArgsProduct({{0, 2}, {kEventBibs, kMassStartEventBibs}})
    ->Unit(benchmark::kMicrosecond);

void BM_Event200GetRank(benchmark::State& state) {
    benchsupport::GoalAtMost(state, "time", 20);
    TEvent event(0);
    int64_t sum = 0;
    for (auto _ : state)
        for (int bib = 3001; bib <= 3200; ++bib)
            sum += event.Ranking->GetRank(bib);
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_Event200GetRank)->Unit(benchmark::kMicrosecond);

} // namespace

namespace {

// The same after a time line: the ranks are counted again once (a tie test
// per place).
void BM_Event200GetRankAfterUpdate(benchmark::State& state) {
    TEvent event(0);
    std::mt19937 random(11);
    int64_t sum = 0;
    for (auto _ : state) {
        const int bib = event.RandomBib(random);
        event.LiveInfos->SetTime(bib, 60000 + static_cast<int>(random() % 60000));
        event.Live.Update(bib);
        event.Ranking->Update(bib);
        for (int b = 3001; b <= 3200; ++b)
            sum += event.Ranking->GetRank(b);
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_Event200GetRankAfterUpdate)->Unit(benchmark::kMicrosecond);

} // namespace
