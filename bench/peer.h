#pragma once
// Work measured beside other work, fairly.
//
// RunAgainstPeers pairs our work with peers' (system libraries doing the same
// job), each side in a process of its own, forked from the benchmark's once
// the input is made: a side's time then owes nothing to the other's work (its
// heap, its caches, its warmed or fragmented memory), which in one process
// moved a side's time by half and more. An iteration is one round: every
// side once, in a process of its own that runs its step again and again (at
// least 5 times and 0.2 s) and gives the median, the sides' order reversed
// from one round to the next. The iteration's manual time is ours; beside it,
// "peer_us" and "ratio" (ours over the peer's, below 1: faster) for the first
// peer, "<name>_us" and "ratio_<name>" for each named one. Register with
// ->UseManualTime()->Iterations(1): bench.sh's repetitions are the rounds.
// CheckInChild runs a comparison of the sides' outputs in a process of its
// own before the timing, so that it shapes neither side's memory.
//
// RunInTurns runs steps in one process, each once per iteration, forward in
// one iteration and backward in the next, for steps that are parts of one
// job rather than rivals.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace benchsupport {

// The calling thread's CPU time, with the interface of a std::chrono clock: on
// a loaded machine it leaves out the time other processes take from the core.
// Work that waits (files flushed to disk, sockets) takes the steady clock.
struct TThreadCpuClock {
    using duration = std::chrono::nanoseconds;
    using rep = duration::rep;
    using period = duration::period;
    using time_point = std::chrono::time_point<TThreadCpuClock>;
    static constexpr bool is_steady = true;
    static time_point now() noexcept {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return time_point(duration(rep(t.tv_sec) * 1000000000 + t.tv_nsec));
    }
};

// Runs the steps once per iteration in turns (forward, then backward) and
// answers each step's time in microseconds per iteration. The iteration's
// manual time is the first step's.
template <class Clock = TThreadCpuClock, size_t N>
std::array<double, N> RunInTurns(benchmark::State& state,
                                 const std::array<std::function<void()>, N>& steps) {
    std::array<std::chrono::duration<double, std::micro>, N> spent{};
    bool backward = false;
    for (auto _ : state) {
        for (size_t k = 0; k < N; ++k) {
            const size_t step = backward ? N - 1 - k : k;
            const auto start = Clock::now();
            steps[step]();
            const std::chrono::duration<double, std::micro> took = Clock::now() - start;
            spent[step] += took;
            if (step == 0) state.SetIterationTime(took.count() / 1e6);
        }
        backward = !backward;
    }
    std::array<double, N> perIteration{};
    const double iterations = static_cast<double>(state.iterations());
    for (size_t k = 0; k < N; ++k)
        perIteration[k] = spent[k].count() / iterations;
    return perIteration;
}

// Runs work in a child process forked from this one and answers the bytes
// it wrote to out, or false when the child failed (it threw or died) or
// could not be made.
inline bool ForkAndRead(const std::function<void(int out)>& work, std::string& bytes) {
    int ends[2];
    if (pipe(ends) != 0) return false;
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) {
        close(ends[0]);
        close(ends[1]);
        return false;
    }
    if (child == 0) {
        close(ends[0]);
        int status = 0;
        try {
            work(ends[1]);
        } catch (...) {
            status = 1;
        }
        _exit(status);
    }
    close(ends[1]);
    bytes.clear();
    char buffer[4096];
    for (ssize_t n; (n = read(ends[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0) break;
        bytes.append(buffer, size_t(n));
    }
    close(ends[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

inline void WriteAll(int out, const void* data, size_t size) {
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = write(out, bytes, size);
        if (n <= 0) return;
        bytes += n;
        size -= size_t(n);
    }
}

// The median time of step (microseconds), run in a process of its own at
// least minSteps times and minMicros in all; negative when it failed.
template <class Clock = TThreadCpuClock>
double MedianInChild(const std::function<void()>& step, size_t minSteps = 5,
                     double minMicros = 2e5) {
    std::string bytes;
    const bool ran = ForkAndRead(
        [&](int out) {
            std::vector<double> times;
            double total = 0;
            while (times.size() < minSteps || total < minMicros) {
                const auto start = Clock::now();
                step();
                const std::chrono::duration<double, std::micro> took = Clock::now() - start;
                times.push_back(took.count());
                total += took.count();
            }
            std::sort(times.begin(), times.end());
            const size_t n = times.size();
            const double median = n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
            WriteAll(out, &median, sizeof median);
        },
        bytes);
    double median = -1;
    if (ran && bytes.size() == sizeof median) std::memcpy(&median, bytes.data(), sizeof median);
    return median;
}

// A comparison of the sides' outputs, run in a process of its own: it
// answers "" when they agree, else what differs, which stops the benchmark
// with that error. Answers whether they agree.
inline bool CheckInChild(benchmark::State& state, const std::function<std::string()>& check) {
    std::string message;
    if (!ForkAndRead(
            [&](int out) {
                const std::string found = check();
                WriteAll(out, found.data(), found.size());
            },
            message))
        message = "the comparison of the outputs failed";
    if (message.empty()) return true;
    state.SkipWithError(("outputs differ: " + message).c_str());
    return false;
}

struct TPeer {
    std::string Name; // "" for the first peer's counters "peer_us" and "ratio"
    std::function<void()> Step;
    bool Rival = true; // false: a part of our own work, timed without a ratio
};

// Our step against the peers', each side in a process of its own (see the
// top of this file). Answers the sides' times in microseconds (ours first),
// each the mean over the rounds of the median in its process, which runs
// for minMicros at least.
template <class Clock = TThreadCpuClock>
std::vector<double> RunAgainstPeers(benchmark::State& state, const std::function<void()>& ours,
                                    const std::vector<TPeer>& peers, double minMicros = 2e5) {
    static bool backward = false;
    const size_t sides = peers.size() + 1;
    std::vector<double> spent(sides, 0);
    for (auto _ : state) {
        std::vector<double> median(sides, 0);
        for (size_t k = 0; k < sides; ++k) {
            const size_t side = backward ? sides - 1 - k : k;
            median[side] =
                MedianInChild<Clock>(side == 0 ? ours : peers[side - 1].Step, 5, minMicros);
            if (median[side] < 0) {
                state.SkipWithError(
                    side == 0 ? "our side failed"
                              : ("the peer's side failed: " + peers[side - 1].Name).c_str());
                return {};
            }
        }
        backward = !backward;
        state.SetIterationTime(median[0] / 1e6);
        for (size_t side = 0; side < sides; ++side)
            spent[side] += median[side];
    }
    const double iterations = static_cast<double>(state.iterations());
    for (double& time : spent)
        time /= iterations;
    for (size_t k = 0; k < peers.size(); ++k) {
        const std::string& name = peers[k].Name;
        state.counters[name.empty() ? "peer_us" : name + "_us"] = spent[k + 1];
        if (peers[k].Rival)
            state.counters[name.empty() ? "ratio" : "ratio_" + name] = spent[0] / spent[k + 1];
    }
    return spent;
}

// One peer: "peer_us" and "ratio".
template <class Clock = TThreadCpuClock>
std::vector<double> RunAgainstPeer(benchmark::State& state, const std::function<void()>& ours,
                                   const std::function<void()>& peer) {
    return RunAgainstPeers<Clock>(state, ours, {TPeer{"", peer}});
}

} // namespace benchsupport
