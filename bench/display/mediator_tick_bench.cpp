// The mediator's tick on a large live event: LargeRace(5000), two heats, the
// event ranking of both (choice 2), fed 20 lines a second over a loopback
// connection: every 5 s of fake time (50 ticks of 100 ms) the next 100 lines
// are sent and reach the link outside the timing. Each iteration is one
// tick; a tick reads up to the next time (T line), so the lines are taken a
// few a tick. Counters: the tick's p50, p99 and maximum in microseconds.
// Goal: p99 under 1 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "display/mediator.h"
#include "event/start_directory.h"
#include "goals.h"
#include "netlink/async_socket_layers.h"
#include "platform/net/event_loop.h"
#include "platform/rtl/clock.h"
#include "platform/ui/application.h"
#include "racedb/kvdb_start_list.h"
#include "rankings/kv_classification.h"
#include "support/loopback_peer.h"

namespace {

// The live heat's feed, two lines a tick: at-start, start, intermediate,
// finish and finished lines of each competitor in start order, a SYNC now
// and then.
class FeedPlan {
public:
    explicit FeedPlan(const TKVDbStartList& list) {
        for (int line = 1; line <= list.Count(); ++line)
            FBibs.push_back(list.GetNum(line));
    }
    std::string NextLines(int count) {
        std::string lines;
        for (int i = 0; i < count; ++i)
            lines += Next();
        return lines;
    }

private:
    std::string Next() {
        const int bib = FBibs[FAt % FBibs.size()];
        const std::string b = std::to_string(bib);
        const int start = 48000000 + static_cast<int>(FAt) * 1000;
        std::string line;
        switch (FStep++ % 7) {
        case 0:
            line = "S;" + b + ";" + std::to_string(FBibs[(FAt + 1) % FBibs.size()]);
            break;
        case 1:
            line = "R;" + b + ";" + std::to_string(start);
            break;
        case 2:
            line = "T;" + b + ";" + std::to_string(start) + ";" + std::to_string(25000 + bib % 500);
            break;
        case 3:
            line = "I;" + b + ";0;0;0;" + std::to_string(25000 + bib % 500) + ";" +
                   std::to_string(45000 + bib % 700);
            break;
        case 4:
            line = "T;" + b + ";" + std::to_string(start) + ";" +
                   std::to_string(25000 + bib % 500) + ";" +
                   std::to_string(62000 + (bib * 37) % 5000);
            break;
        case 5:
            line = "F;" + b + ";" + std::to_string(start + 62000);
            break;
        default:
            line = "SYNC;" + std::to_string(start + 63000);
            ++FAt;
            break;
        }
        return line + "\n";
    }

    std::vector<int> FBibs;
    size_t FAt = 0;
    size_t FStep = 0;
};

constexpr int kTicksPerBatch = 50;
constexpr int kLinesPerBatch = 100;

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[static_cast<size_t>(p * static_cast<double>(values.size() - 1))];
}

void BM_MediatorTickLargeRace(benchmark::State& state) {
    benchsupport::GoalAtMost(state, "p99_us", 1000);
    // The program's application first, as lumeno makes it: the benchmarks of
    // this executable run in any order, and a board needs the widget one.
    Application->Initialize();
    testsupport::StartDirectory start;
    fixtures::Race race = fixtures::LargeRace(5000);
    race.Parameters.Set("FINAL_RANKING_USE_HEAT1", 1);
    race.Parameters.Set("FINAL_RANKING_USE_HEAT2", 1);
    race.TimingParameters.Set("TIMING_CURRENT_CLASSIFICATION", 2);
    start.WriteRace(race);
    rtl::TFakeClock clock;
    rtl::TScopedClock useClock(clock);
    clock.SetTick(1000);
    testsupport::LoopbackPeer peer;
    {
        TMediator m;
        m.SetFeedPort(peer.Port());
        m.SetGridRowCount(gkRunningTimes, 5);
        m.SetEventDirectoryAndServer(start.Events().u16string(), "127.0.0.1");
        clock.Advance(100);
        m.MediatorTick(GetTickCount()); // loads the live event
        clock.Advance(TMediator::kFeedHostSettle);
        m.MediatorTick(GetTickCount()); // connects the feed
        peer.Accept();
        TKVClientSocketEngine& link = *m.FeedSocket.Engine();
        const bool connected = net::PumpUntil(
            [&] { return peer.Idle() && link.Socket()->State() == wsConnected; }, 5000);
        if (!m.EventLoaded || !m.HeatStartList || !connected) {
            state.SkipWithError("the live event did not load or the feed did not connect");
            return;
        }
        FeedPlan plan(*m.HeatStartList);
        std::vector<double> ticks;
        using Clock = std::chrono::steady_clock;
        int tick = 0;
        for (auto _ : state) {
            if (tick++ % kTicksPerBatch == 0) {
                const std::string lines = plan.NextLines(kLinesPerBatch);
                const size_t queued = link.QueuedBytes() + lines.size();
                peer.Send(lines);
                if (!net::PumpUntil([&] { return link.QueuedBytes() >= queued; }, 5000)) {
                    state.SkipWithError("the feed lines did not arrive");
                    break;
                }
            }
            clock.Advance(100);
            const Clock::time_point begin = Clock::now();
            m.MediatorTick(GetTickCount());
            const std::chrono::duration<double> took = Clock::now() - begin;
            state.SetIterationTime(took.count());
            ticks.push_back(took.count() * 1e6);
        }
        state.counters["bytes_left"] = static_cast<double>(link.QueuedBytes());
        state.counters["ranked"] = m.ShownClassification->GetCount();
        state.counters["updates"] = m.GridCounters[gkClassification];
        state.counters["p50_us"] = Percentile(ticks, 0.50);
        state.counters["p99_us"] = Percentile(ticks, 0.99);
        state.counters["max_us"] = Percentile(ticks, 1.0);
    }
    ReleaseParametersInstance();
}

BENCHMARK(BM_MediatorTickLargeRace)
    ->UseManualTime()
    ->Iterations(3000)
    ->Unit(benchmark::kMicrosecond);

} // namespace
