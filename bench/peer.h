#pragma once
// A benchmark measured against its peer (a system library doing the same job)
// in the same run: after the benchmark's own loop the peer runs as many times,
// and two counters appear beside the timing: "peer_us", the peer's time per
// iteration, and "ratio", ours over the peer's (below 1: faster than the peer).
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>

namespace benchsupport {

// The calling thread's CPU time, with the interface of a std::chrono clock: on
// a loaded machine it leaves out the time other processes take from the core.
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

template <class Clock = std::chrono::steady_clock, class Ours, class Peer>
void RunAgainstPeer(benchmark::State& state, Ours&& ours, Peer&& peer) {
    const auto start = Clock::now();
    for (auto _ : state)
        ours();
    const std::chrono::duration<double, std::micro> oursTime = Clock::now() - start;

    const auto peerStart = Clock::now();
    for (benchmark::IterationCount i = 0; i < state.iterations(); ++i)
        peer();
    const std::chrono::duration<double, std::micro> peerTime = Clock::now() - peerStart;

    const double iterations = static_cast<double>(state.iterations());
    state.counters["peer_us"] = peerTime.count() / iterations;
    state.counters["ratio"] = oursTime.count() / peerTime.count();
}

} // namespace benchsupport
