// The board's reload of the competitors in slices, on the large race's table
// (5,000 competitors, every column of the event's layout): each iteration is
// one reload after a write of the timing program (outside the timing), taken
// step by step as the board's tick takes it. Counters: the time a row costs
// (us_per_row), the steps a reload takes, and the slowest step and its median
// in microseconds, on the clock and on the thread's CPU time, and the
// machine's load. The goals: the slowest step within the tick's 1 ms p99,
// the reload in at most 25 steps (2.5 s of ticks).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "event/db_competitors.h"
#include "event/parameters.h"
#include "event/start_directory.h"
#include "fixtures/race.h"
#include "fixtures/timing_write.h"
#include "goals.h"
#include "machine_load.h"
#include "peer.h"
#include "percentile.h"

namespace {

void BM_CompetitorsReloadInSteps(benchmark::State& state) {
    benchsupport::GoalAtMost(state, "step_max_us", 1000);
    benchsupport::GoalAtMost(state, "steps", 25);
    testsupport::StartDirectory start;
    start.WriteRace(fixtures::LargeRace(5000));
    TParameters parameters;
    parameters.OpenEvent(false, 1, false);
    TDbCompetitors& table = *parameters.GetCompetitors();
    table.UseCache(true, true);
    using Clock = std::chrono::steady_clock;
    std::vector<double> steps, cpuSteps;
    double rows = 0, stepCount = 0, seconds = 0;
    int writes = 0;
    for (auto _ : state) {
        const std::string write = std::to_string(++writes);
        fixtures::TimingWrite(start.MainFile(), "UPDATE TCOMPETITORS SET C_CLUB = 'Club " + write +
                                                    "' WHERE C_IDX = " + write);
        double took = 0;
        if (!table.StartCacheReload()) {
            state.SkipWithError("the write did not start a reload");
            break;
        }
        for (bool complete = false; !complete;) {
            const auto cpuBegin = benchsupport::TThreadCpuClock::now();
            const Clock::time_point begin = Clock::now();
            complete = table.StepCacheReload();
            const std::chrono::duration<double> step = Clock::now() - begin;
            const std::chrono::duration<double> cpu =
                benchsupport::TThreadCpuClock::now() - cpuBegin;
            steps.push_back(step.count() * 1e6);
            cpuSteps.push_back(cpu.count() * 1e6);
            took += step.count();
            rows += table.GetReloadRowsRead();
            ++stepCount;
        }
        // The copy the reload replaced is freed over the next steps.
        while (table.GetRetiredRowCount() > 0) {
            const auto cpuBegin = benchsupport::TThreadCpuClock::now();
            const Clock::time_point begin = Clock::now();
            table.StepCacheReload();
            const std::chrono::duration<double> step = Clock::now() - begin;
            const std::chrono::duration<double> cpu =
                benchsupport::TThreadCpuClock::now() - cpuBegin;
            steps.push_back(step.count() * 1e6);
            cpuSteps.push_back(cpu.count() * 1e6);
            took += step.count();
        }
        seconds += took;
        state.SetIterationTime(took);
    }
    const double reloads = static_cast<double>(state.iterations());
    state.counters["us_per_row"] = rows > 0 ? seconds * 1e6 / rows : 0;
    state.counters["steps"] = stepCount / reloads;
    state.counters["step_p50_us"] = benchsupport::Percentile(steps, 0.5);
    state.counters["step_max_us"] = benchsupport::Percentile(steps, 1.0);
    state.counters["cpu_step_max_us"] = benchsupport::Percentile(cpuSteps, 1.0);
    benchsupport::ReportMachineLoad(state);
}

} // namespace

BENCHMARK(BM_CompetitorsReloadInSteps)
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);
