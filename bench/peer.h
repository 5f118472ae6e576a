#pragma once
// Work measured beside other work in the same run, fairly: every iteration
// runs each step once, forward in one iteration and backward in the next, so
// no step always runs after the same other one and a machine whose load
// drifts weighs on all of them alike. RunAgainstPeer pairs our work with a
// peer's (a system library doing the same job): the iteration's time is ours
// (register the benchmark with ->UseManualTime()), and two counters appear
// beside it: "peer_us", the peer's time per iteration, and "ratio", ours over
// the peer's (below 1: faster than the peer).
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <ctime>
#include <functional>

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

// Our work against the peer's, in turns; answers ours and the peer's time in
// microseconds per iteration.
template <class Clock = TThreadCpuClock>
std::array<double, 2> RunAgainstPeer(benchmark::State& state, std::function<void()> ours,
                                     std::function<void()> peer) {
    const std::array<double, 2> times =
        RunInTurns<Clock, 2>(state, {std::move(ours), std::move(peer)});
    state.counters["peer_us"] = times[1];
    state.counters["ratio"] = times[0] / times[1];
    return times;
}

} // namespace benchsupport
