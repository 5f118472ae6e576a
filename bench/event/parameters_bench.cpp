// The board asks for the accuracies, the discipline, the intermediate count
// and the team rules at every grid cell it paints. Once read they must cost
// a memory read: compare one cell's questions with a single read from the
// event table (the heat count, read at every call) in the same run. A board
// of about 600 cells must stay far below a millisecond per 100 ms tick.
#include <benchmark/benchmark.h>

#include "event/parameters.h"
#include "event/start_directory.h"

namespace {

struct TOpenRace {
    TOpenRace() {
        Start.WriteStandardRace();
        Parameters.OpenEvent(false, 1, false);
    }
    testsupport::StartDirectory Start;
    TParameters Parameters;
};

void BM_CachedValuesOfOneCell(benchmark::State& state) {
    TOpenRace race;
    TParameters& parameters = race.Parameters;
    for (auto _ : state) {
        const int discipline = parameters.GetDiscipline();
        benchmark::DoNotOptimize(parameters.GetTimeAccuracy());
        benchmark::DoNotOptimize(parameters.GetSpeedAccuracy());
        benchmark::DoNotOptimize(parameters.GetInterCount());
        benchmark::DoNotOptimize(parameters.IsTeamEvent(discipline));
        benchmark::DoNotOptimize(parameters.GetTeamSize(discipline));
        benchmark::DoNotOptimize(parameters.GetNoPointsValue());
    }
}

void BM_HeatCountReadFromTheTable(benchmark::State& state) {
    TOpenRace race;
    for (auto _ : state)
        benchmark::DoNotOptimize(race.Parameters.GetHeatCount());
}

} // namespace

BENCHMARK(BM_CachedValuesOfOneCell);
BENCHMARK(BM_HeatCountReadFromTheTable);
