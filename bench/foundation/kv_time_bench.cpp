// Running times are formatted for every visible cell on every tick: 100,000
// times through FormatTimeMask, beside snprintf writing the same layout (the
// peer), each in a process of its own.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "foundation/kv_time.h"
#include "peer.h"

namespace {

constexpr int kTimes = 100000;

// 100,000 different times of day, 7 ms apart from 9 o'clock on.
int32_t TimeAt(int i) { return 9 * 3600000 + 7 * i; }

void BM_FormatTimeMask100k(benchmark::State& state) {
    const AnsiString mask = GetTimeMask(5, false); // HHMMSSdcm: 09h05:03.456
    benchsupport::RunAgainstPeer(
        state,
        [&] {
            for (int i = 0; i < kTimes; ++i)
                benchmark::DoNotOptimize(FormatTimeMask(TimeAt(i), mask, false));
        },
        [&] {
            for (int i = 0; i < kTimes; ++i) {
                const int32_t ms = TimeAt(i);
                char text[64];
                std::snprintf(text, sizeof text, "%02dh%02d:%02d.%03d", ms / 3600000,
                              ms / 60000 % 60, ms / 1000 % 60, ms % 1000);
                benchmark::DoNotOptimize(AnsiString(text));
            }
        });
    state.SetItemsProcessed(state.iterations() * kTimes);
}

} // namespace

BENCHMARK(BM_FormatTimeMask100k)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
