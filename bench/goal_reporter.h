#pragma once
// The console report of the benchmarks with their goals. Repeated benchmarks
// show their median line only; after the last benchmark a table gives, for
// each goal and each ratio to a peer, the median of the figure over the
// repetitions with the lowest and highest, the goal, and "met" or "MISSED".
// The table's lines are also appended to the file named by BENCH_GOALS_FILE,
// so that ./bench.sh can print every executable's goals at the end.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace benchsupport {

class TGoalReporter : public benchmark::ConsoleReporter {
public:
    using ConsoleReporter::ConsoleReporter;
    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

    // The table's heading, as the first line of the goals file.
    static std::string Heading();

private:
    void AddGoalLines(const std::vector<Run>& runs);

    std::vector<std::string> FLines;
    int FGoals = 0;
    int FMissed = 0;
};

} // namespace benchsupport
