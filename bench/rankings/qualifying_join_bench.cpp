// The join of a parallel event with its qualifying event, 5,000 competitors
// in each, matched by code: every competitor mapped to its qualifying bib
// (MapToQualif) and every qualifying place to its competitor here
// (GetIdxAtPlace), from cold (no match remembered, no text indexed).
// Goal: <= 10 ms, each table's texts indexed once (O(n log n) at most).
#include <benchmark/benchmark.h>

#include <memory>

#include "event/db_competitors.h"
#include "event/parameters.h"
#include "event/start_directory.h"
#include "foundation/kv_list.h"
#include "goals.h"
#include "rankings/extern_qualif_classification.h"

namespace {

constexpr int kPeople = 5000;

struct TJoinedEvents {
    TJoinedEvents() {
        fixtures::Race qualifying = fixtures::LargeRace(kPeople);
        qualifying.EventNumber = 2;
        qualifying.WriteOnline = false;
        qualifying.Parameters.Set("FINAL_RANKING_TYPE", 0);
        qualifying.Parameters.Set("FINAL_RANKING_USE_HEAT1", 1);
        qualifying.Parameters.Set("FINAL_RANKING_USE_HEAT2", 0);
        fixtures::Race parallel = fixtures::LargeRace(kPeople);
        parallel.Parameters.Set("DISCIPLINE", 15);
        parallel.Parameters.Set("HEAT_NUMBER", 1);
        parallel.Parameters.Set("PARALLEL_EVENT_QUALIF", 2);
        parallel.Parameters.Set("PARALLEL_QUALIF_FIELD", 6);
        parallel.Heats.clear();
        for (fixtures::Competitor& c : parallel.Competitors) {
            c.Bib = kPeople + 1 - c.Bib;
            c.Idx += 10000;
        }
        parallel.LastCompetitorKey += 10000;
        Start.WriteRace(parallel);
        fixtures::WriteRace(Start.Events(), qualifying);
        Parameters = std::make_unique<TParameters>();
        Parameters->OpenEvent(false, 1, true);
        Join = Parameters->CreateExternQualifClassification();
        Parameters->GetCompetitors()->GetIdxList(Keys, TKVIntList(), nullptr);
    }

    testsupport::StartDirectory Start;
    std::unique_ptr<TParameters> Parameters;
    std::unique_ptr<TExternQualifClassification> Join;
    TKVIntList Keys;
};

void BM_QualifyingJoinBothWays(benchmark::State& state) {
    benchsupport::GoalAtMost(state, "time", 10);
    TJoinedEvents events;
    TExternQualifClassification& join = *events.Join;
    int matched = 0;
    for (auto _ : state) {
        join.ForgetMatches();
        matched = 0;
        for (int i = 1; i <= events.Keys.Count(); ++i)
            matched += join.MapToQualif(events.Keys.Get(i)) != 0;
        for (int place = 1; place <= join.GetCount(); ++place)
            benchmark::DoNotOptimize(join.GetIdxAtPlace(place));
    }
    state.counters["matched"] = matched;
    state.counters["places"] = join.GetCount();
}
BENCHMARK(BM_QualifyingJoinBothWays)->Unit(benchmark::kMillisecond);

} // namespace
