// make-race writing a large race with its feed, the command as a person runs
// it (make-race DIR --large N --feed FILE), in a process of its own: the time
// on the clock to its end, the processor time it took (cpu_s) and its own
// peak of memory (peak_mb, the child's largest resident size), beside the
// machine's load. Both grow in proportion with the field; the goals, at the
// 100,000 competitors make-race writes at most: within 60 s and 1 GB.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "goals.h"
#include "machine_load.h"
#include "support/temp_dir.h"

extern char** environ;

namespace {

double Seconds(const timeval& time) { return time.tv_sec + time.tv_usec / 1e6; }

void BM_MakeLargeRace(benchmark::State& state) {
    const std::string competitors = std::to_string(state.range(0));
    if (state.range(0) == 100000) {
        benchsupport::GoalAtMost(state, "time", 60);
        benchsupport::GoalAtMost(state, "peak_mb", 1024);
    }
    double peak = 0, cpu = 0;
    for (auto _ : state) {
        const testsupport::TempDir dir;
        const std::string live = dir.Path() / "live";
        const std::string feed = dir.Path() / "race.feed";
        std::vector<std::string> args{LUMENO_MAKE_RACE, live,     "--large",
                                      competitors,      "--feed", feed};
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        const auto begin = std::chrono::steady_clock::now();
        pid_t child = 0;
        if (posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
            state.SkipWithError("make-race did not start");
            break;
        }
        int status = 0;
        rusage usage{};
        wait4(child, &status, 0, &usage);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - begin;
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("make-race failed");
            break;
        }
        state.SetIterationTime(took.count());
        peak = std::max(peak, usage.ru_maxrss / 1024.0);
        cpu += Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
    }
    state.counters["peak_mb"] = peak;
    state.counters["cpu_s"] = cpu / static_cast<double>(std::max<int64_t>(1, state.iterations()));
    benchsupport::ReportMachineLoad(state);
}

BENCHMARK(BM_MakeLargeRace)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

} // namespace
