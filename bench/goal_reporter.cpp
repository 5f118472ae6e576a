/*
 * Shows the usual console table without the goal counters, and builds a second table that holds
 * each benchmark's median figures against their goals. A goal travels as a counter named
 * kGoalPrefix plus the figure's name, so one run carries both the value and its bound. Each call
 * of ReportRuns adds to the lines and to the two counts of goals; Finalize then prints them after
 * the console's own output and can append the lines to a file. NaN stands for "none" throughout,
 * both for a figure a run lacks and for a ratio without a bound.
 */
#include "goal_reporter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <utility>

#include "goals.h"

namespace benchsupport {
namespace {

using TRun = benchmark::BenchmarkReporter::Run;

bool IsManualTime(const TRun& run) { return run.run_name.time_type == "manual_time"; }

// The time per iteration in the run's unit: the time measured by hand where
// the benchmark measures it, else the CPU time of its thread.
double TimeOf(const TRun& run) {
    return IsManualTime(run) ? run.GetAdjustedRealTime() : run.GetAdjustedCPUTime();
}

// "time" is answered before the counters are searched, so a counter of that name would never be
// read. An absent counter gives NaN, which AddGoalLines leaves out of the median.
double FigureOf(const TRun& run, const std::string& figure) {
    if (figure == "time") return TimeOf(run);
    const auto it = run.counters.find(figure);
    return it == run.counters.end() ? std::numeric_limits<double>::quiet_NaN() : it->second.value;
}

// Fewer decimals as the size grows: 123.4 gives "123", 12.34 "12.3", 0.5 "0.50" and 0.05 "0.050".
std::string Number(double v) {
    const double a = std::fabs(v);
    const char* format = a >= 100 ? "%.0f" : a >= 10 ? "%.1f" : a >= 0.1 ? "%.2f" : "%.3f";
    char text[48];
    std::snprintf(text, sizeof text, format, v);
    return text;
}

struct TSpread {
    double Median, Lowest, Highest;
    size_t Count;
};

// Needs at least one value, as front() and the middle elements are read unchecked. The vector is a
// copy, so sorting leaves the caller's order alone. An even count averages the middle two: 1, 2,
// 4, 10 gives 3.
TSpread SpreadOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    return {median, values.front(), values.back(), n};
}

// The heading and the result lines share these widths, which keeps the columns aligned. Longer
// text pushes the rest to the right, and a line is cut at 511 characters.
std::string Line(const std::string& name, const std::string& time, const std::string& figure,
                 const std::string& spread, const std::string& goal, const std::string& verdict) {
    char text[512];
    std::snprintf(text, sizeof text, "%-68s %10s  %-14s %-30s %-9s %s", name.c_str(), time.c_str(),
                  figure.c_str(), spread.c_str(), goal.c_str(), verdict.c_str());
    return text;
}

// The figures of a benchmark worth a line: its goals, and its ratios to a
// peer that have none.
std::vector<std::pair<std::string, double>> FiguresOf(const TRun& run) {
    std::vector<std::pair<std::string, double>> figures;
    for (const auto& [name, counter] : run.counters)
        if (name.rfind(kGoalPrefix, 0) == 0)
            figures.emplace_back(name.substr(kGoalPrefix.size()), counter.value);
    // A ratio that has its own goal was already added above, so it is passed over here to avoid a
    // second line.
    for (const auto& [name, counter] : run.counters) {
        const bool ratio = name == "ratio" || name.rfind("ratio_", 0) == 0;
        const bool hasGoal = run.counters.count(kGoalPrefix + name) != 0;
        if (ratio && !hasGoal) figures.emplace_back(name, std::numeric_limits<double>::quiet_NaN());
    }
    return figures;
}

// Works on a copy, because AddGoalLines still needs the goals in the caller's runs.
TRun WithoutGoals(TRun run) {
    for (auto it = run.counters.begin(); it != run.counters.end();)
        it = it->first.rfind(kGoalPrefix, 0) == 0 ? run.counters.erase(it) : std::next(it);
    return run;
}

} // namespace

std::string TGoalReporter::Heading() {
    return Line("benchmark", "time", "figure", "median [lowest, highest] xN", "goal", "verdict");
}

void TGoalReporter::ReportRuns(const std::vector<Run>& runs) {
    std::vector<Run> shown;
    for (const Run& run : runs) {
        const bool aggregate = run.run_type == Run::RT_Aggregate;
        // With five repetitions the single runs and the mean are hidden and the median stays; a
        // failed repetition is still shown, for its message.
        const bool keep = aggregate
                              ? run.aggregate_name == "median" || run.aggregate_name == "BigO" ||
                                    run.aggregate_name == "RMS"
                              : run.repetitions <= 1 || run.error_occurred;
        if (keep) shown.push_back(WithoutGoals(run));
    }
    if (!shown.empty()) ConsoleReporter::ReportRuns(shown);
    AddGoalLines(runs);
}

void TGoalReporter::AddGoalLines(const std::vector<Run>& runs) {
    std::vector<const Run*> repetitions;
    // Aggregates are left out, since the median is worked out here from the repetitions
    // themselves.
    for (const Run& run : runs)
        if (run.run_type == Run::RT_Iteration) repetitions.push_back(&run);
    if (repetitions.empty()) return;
    const Run& first = *repetitions.front();
    const std::string name = first.run_name.str();
    std::vector<double> times;
    std::string error;
    for (const Run* run : repetitions)
        if (run->error_occurred)
            error = run->error_message;
        else
            times.push_back(TimeOf(*run));
    const std::string time = times.empty() ? "-"
                                           : Number(SpreadOf(times).Median) + " " +
                                                 benchmark::GetTimeUnitString(first.time_unit);
    for (const auto& [figure, bound] : FiguresOf(first)) {
        std::vector<double> values;
        for (const Run* run : repetitions)
            if (!run->error_occurred && !std::isnan(FigureOf(*run, figure)))
                values.push_back(FigureOf(*run, figure));
        const bool hasGoal = !std::isnan(bound);
        FGoals += hasGoal;
        // A goal without a single value counts as missed instead of dropping out of the total; the
        // last error seen is given as the reason.
        if (values.empty()) {
            FMissed += hasGoal;
            FLines.push_back(Line(name, time, figure, "-", hasGoal ? "<= " + Number(bound) : "-",
                                  "MISSED (" + (error.empty() ? "no figure" : error) + ")"));
            continue;
        }
        const TSpread s = SpreadOf(values);
        const std::string spread = Number(s.Median) + " [" + Number(s.Lowest) + ", " +
                                   Number(s.Highest) + "] x" + std::to_string(s.Count);
        // The median alone decides, and the bound itself passes: 0.40, 0.45 and 0.70 meet a goal
        // of 0.5. Against a NaN bound this is false, hence the hasGoal tests below.
        const bool met = s.Median <= bound;
        FMissed += hasGoal && !met;
        FLines.push_back(Line(name, time, figure, spread, hasGoal ? "<= " + Number(bound) : "-",
                              !hasGoal ? "no goal"
                              : met    ? "met"
                                       : "MISSED"));
    }
}

void TGoalReporter::Finalize() {
    ConsoleReporter::Finalize();
    if (FLines.empty()) return;
    std::ostream& out = GetOutputStream();
    out << "\nGoals and ratios (time: the median time per iteration; figure: its median over the "
           "repetitions, lowest and highest)\n"
        << Heading() << '\n';
    for (const std::string& line : FLines)
        out << line << '\n';
    out << FGoals - FMissed << " of " << FGoals << " goals met\n";
    if (const char* path = std::getenv("BENCH_GOALS_FILE")) {
        std::error_code error;
        // A file that does not exist yet sets error, and counts as empty. The heading is thus
        // written once, while later runs append their lines below it.
        const bool first = std::filesystem::file_size(path, error) == 0 || error;
        std::ofstream file(path, std::ios::app);
        if (first) file << Heading() << '\n';
        for (const std::string& line : FLines)
            file << line << '\n';
    }
}

} // namespace benchsupport
