// The mediator's tick on a large live event: LargeRace(5000), two heats, the
// event ranking of both (choice 2), fed 20 lines a second over a loopback
// connection: every 5 s of fake time (50 ticks of 100 ms) the next 100 lines
// are sent and reach the link outside the timing. Each iteration is one
// tick; a tick reads up to the next time (T line), so the lines are taken a
// few a tick. The at-start lines are as long as a big race's: the next
// competitors in start order, as many as one frame of the link holds (some
// 400 of the 500 a 5,000-competitor race has near the start). Every 5 s the
// timing program writes a competitor to the event database, outside the
// timing, so that each of the mediator's polls of the event data (every
// 20.5 s) reloads the competitors and builds the ranking again.
// Counters: the tick's p50, p99 and maximum in microseconds, and the reloads;
// cpu_p99_us and cpu_max_us are the same on the thread's CPU time, which
// leaves out the time a loaded machine gives other processes (a tick that
// loses the core for one slice of the scheduler lasts 4 ms more); the
// machine's load beside them.
// Goals: p99 under 1 ms, the slowest tick under 5 ms, on the clock, judged
// on a machine whose load stays within its cores.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "display/live/mediator.h"
#include "event/start_directory.h"
#include "fixtures/timing_write.h"
#include "goals.h"
#include "machine_load.h"
#include "netlink/async_socket_layers.h"
#include "netlink/kv_custom_communication.h"
#include "peer.h"
#include "percentile.h"
#include "platform/net/event_loop.h"
#include "platform/rtl/clock.h"
#include "platform/ui/application.h"
#include "racedb/kvdb_start_list.h"
#include "rankings/kv_classification.h"
#include "support/loopback_peer.h"

namespace {

// The live heat's feed in start order, seven lines a competitor: the
// at-start line, the on-course line (the 20 started last, with their start
// references), the intermediate time, the time infos, the time, the
// last-finished line (the 10 finished last, with their finish times) and a
// SYNC.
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
    static constexpr size_t kMaxAtStart = 500;

    int Bib(size_t at) const { return FBibs[at % FBibs.size()]; }
    static int StartOf(size_t at) { return 48000000 + static_cast<int>(at) * 1000; }
    std::string At(size_t at) const { return std::to_string(Bib(at)); }

    // The bibs after this one in start order, while the line and its line
    // feed fit one frame of the link.
    std::string AtStartLine() const {
        std::string line = "S";
        for (size_t k = 1; k <= kMaxAtStart; ++k) {
            const std::string next = ";" + At(FAt + k);
            if (line.size() + next.size() + 1 > size_t(TKVCustomCommunication::kFrameSize)) break;
            line += next;
        }
        return line;
    }
    // Pairs of bib and time for the count competitors up to this one.
    std::string Pairs(const char* type, size_t count, int offset) const {
        std::string line = type;
        for (size_t k = 0; k < count && k <= FAt; ++k)
            line += ";" + At(FAt - k) + ";" + std::to_string(StartOf(FAt - k) + offset);
        return line;
    }

    std::string Next() {
        const int bib = Bib(FAt);
        const std::string b = std::to_string(bib), start = std::to_string(StartOf(FAt));
        std::string line;
        switch (FStep++ % 7) {
        case 0:
            line = AtStartLine();
            break;
        case 1:
            line = Pairs("R", 20, 0);
            break;
        case 2:
            line = "T;" + b + ";" + start + ";" + std::to_string(25000 + bib % 500);
            break;
        case 3:
            line = "I;" + b + ";0;0;0;" + std::to_string(25000 + bib % 500) + ";" +
                   std::to_string(45000 + bib % 700);
            break;
        case 4:
            line = "T;" + b + ";" + start + ";" + std::to_string(25000 + bib % 500) + ";" +
                   std::to_string(62000 + (bib * 37) % 5000);
            break;
        case 5:
            line = Pairs("F", 10, 62000);
            break;
        default:
            line = "SYNC;" + std::to_string(StartOf(FAt) + 63000);
            ++FAt;
            break;
        }
        return line + "\n";
    }

    std::vector<int> FBibs;
    size_t FAt = 0;
    size_t FStep = 0;
};

// The ticks come by the fake clock's milliseconds, 100 apart, however long
// they take; budgets within a tick (the reload's slice) read the real
// microseconds, as in the program.
class TTickClock : public rtl::TFakeClock {
public:
    uint64_t TickCountMicroseconds() override {
        using namespace std::chrono;
        return static_cast<uint64_t>(
            duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count());
    }
};

constexpr int kTicksPerBatch = 50;
constexpr int kLinesPerBatch = 100;
constexpr int kTicksPerWrite = 50;

void BM_MediatorTickLargeRace(benchmark::State& state) {
    benchsupport::GoalAtMost(state, "p99_us", 1000);
    benchsupport::GoalAtMost(state, "max_us", 5000);
    // The program's application first, as lumeno makes it: the benchmarks of
    // this executable run in any order, and a board needs the widget one.
    Application->Initialize();
    testsupport::StartDirectory start;
    fixtures::Race race = fixtures::LargeRace(5000);
    race.Parameters.Set("FINAL_RANKING_USE_HEAT1", 1);
    race.Parameters.Set("FINAL_RANKING_USE_HEAT2", 1);
    race.TimingParameters.Set("TIMING_CURRENT_CLASSIFICATION", 2);
    start.WriteRace(race);
    TTickClock clock;
    rtl::TScopedClock useClock(clock);
    clock.SetTick(1000);
    testsupport::LoopbackPeer peer;
    {
        TMediator m(*GetParametersInstance());
        m.SetFeedPort(peer.Port());
        m.SetGridRowCount(gkRunningTimes, 5);
        m.SetEventDirectoryAndServer(start.Events().u16string(), "127.0.0.1");
        clock.Advance(100);
        m.MediatorTick(GetTickCount()); // loads the live event
        clock.Advance(TFeedLink::kHostSettle);
        m.MediatorTick(GetTickCount()); // connects the feed
        peer.Accept();
        const TFeedLineSource& link = m.GetFeedLink().Source();
        const bool connected = net::PumpUntil(
            [&] { return peer.Idle() && link.State() == TFeedState::Connected; }, 5000);
        if (!m.GetBoard().EventLoaded || !m.GetBoard().Tables.HeatStartList || !connected) {
            state.SkipWithError("the live event did not load or the feed did not connect");
            return;
        }
        FeedPlan plan(*m.GetBoard().Tables.HeatStartList);
        std::vector<double> ticks, cpuTicks;
        using Clock = std::chrono::steady_clock;
        const int generation = m.GetBoard().GetClassificationGeneration();
        int tick = 0, writes = 0;
        for (auto _ : state) {
            if (tick % kTicksPerWrite == 0) {
                const int bib = m.GetBoard().Tables.HeatStartList->GetNum(
                    1 + writes % m.GetBoard().Tables.HeatStartList->Count());
                fixtures::TimingWrite(start.MainFile(),
                                      "UPDATE TCOMPETITORS SET C_CLUB = 'Club " +
                                          std::to_string(++writes) +
                                          "' WHERE C_NUM = " + std::to_string(bib));
            }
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
            const auto cpuBegin = benchsupport::TThreadCpuClock::now();
            const Clock::time_point begin = Clock::now();
            m.MediatorTick(GetTickCount());
            const std::chrono::duration<double> took = Clock::now() - begin;
            const std::chrono::duration<double> cpu =
                benchsupport::TThreadCpuClock::now() - cpuBegin;
            state.SetIterationTime(took.count());
            ticks.push_back(took.count() * 1e6);
            cpuTicks.push_back(cpu.count() * 1e6);
        }
        state.counters["bytes_left"] = static_cast<double>(link.QueuedBytes());
        state.counters["reloads"] = m.GetBoard().GetClassificationGeneration() - generation;
        state.counters["ranked"] = m.GetBoard().Tables.ShownClassification->GetCount();
        state.counters["updates"] = m.GetBoard().GridCounters[gkClassification];
        state.counters["p50_us"] = benchsupport::Percentile(ticks, 0.50);
        state.counters["p99_us"] = benchsupport::Percentile(ticks, 0.99);
        state.counters["max_us"] = benchsupport::Percentile(ticks, 1.0);
        state.counters["cpu_p99_us"] = benchsupport::Percentile(cpuTicks, 0.99);
        state.counters["cpu_max_us"] = benchsupport::Percentile(cpuTicks, 1.0);
        benchsupport::ReportMachineLoad(state);
    }
    ReleaseParametersInstance();
}

BENCHMARK(BM_MediatorTickLargeRace)
    ->UseManualTime()
    ->Iterations(3000)
    ->Unit(benchmark::kMicrosecond);

} // namespace
