#pragma once
// The goals of the benchmarks. A benchmark states the bounds its figures must
// keep; the harness's reporter (goal_reporter.h) prints each goal beside the
// median of the figure over the repetitions, their spread, and whether the
// goal is met. Call GoalAtMost before the timed loop, so that a benchmark
// that stops on an error still shows its goal, missed.
#include <benchmark/benchmark.h>

#include <string>

namespace benchsupport {

// The counter that carries a goal on a figure.
inline const std::string kGoalPrefix = "goal:";

// Goal: the figure at most Bound. The figure is a counter of the benchmark
// ("ratio", "p99_us", ...) or "time", its time per iteration in the
// benchmark's unit (its manual time when it has one, else its CPU time).
inline void GoalAtMost(benchmark::State& state, const std::string& figure, double bound) {
    state.counters[kGoalPrefix + figure] = bound;
}

} // namespace benchsupport
