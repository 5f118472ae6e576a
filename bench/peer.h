#pragma once
// A benchmark measured against its peer (a system library doing the same job)
// in the same run: after the benchmark's own loop the peer runs as many times,
// and two counters appear beside the timing: "peer_us", the peer's time per
// iteration, and "ratio", ours over the peer's (below 1: faster than the peer).
#include <benchmark/benchmark.h>

#include <chrono>

namespace benchsupport {

template <class Ours, class Peer>
void RunAgainstPeer(benchmark::State& state, Ours&& ours, Peer&& peer) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    for (auto _ : state)
        ours();
    const std::chrono::duration<double, std::micro> oursTime = Clock::now() - start;

    const Clock::time_point peerStart = Clock::now();
    for (benchmark::IterationCount i = 0; i < state.iterations(); ++i)
        peer();
    const std::chrono::duration<double, std::micro> peerTime = Clock::now() - peerStart;

    const double iterations = static_cast<double>(state.iterations());
    state.counters["peer_us"] = peerTime.count() / iterations;
    state.counters["ratio"] = oursTime.count() / peerTime.count();
}

} // namespace benchsupport
