// The one thread under a flood of the feed: a peer on loopback sends lines
// other than times (I, S, R, F and SYNC lines of LargeRace(5000)'s live
// heat) as fast as TCP allows for 10 s, while the event loop runs the
// mediator's tick every 100 ms on the real clock, as the main window's timer
// does, and a probe timer of 1 ms notes the gaps between its runs. Counters:
// the longest gap (the longest stall of the event loop), its 99th
// percentile, the longest tick (and its processor time, which a loaded
// machine does not stretch), the I lines the ticks took (classification
// updates) and the bytes the peer sent.
// Goal: the longest stall under 50 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <sys/time.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "display/live/mediator.h"
#include "event/start_directory.h"
#include "goals.h"
#include "netlink/async_socket_layers.h"
#include "peer.h"
#include "percentile.h"
#include "platform/net/event_loop.h"
#include "platform/rtl/clock.h"
#include "platform/ui/application.h"
#include "platform/ui/timer.h"
#include "racedb/kvdb_start_list.h"

namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr uint32_t kFloodMs = 10000;

// Serves one connection on 127.0.0.1 and, once started, sends the same
// lines over and over for the flood's length of its own clock.
class FloodPeer {
public:
    explicit FloodPeer(std::string lines) : FLines(std::move(lines)) {
        FListener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ::bind(FListener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(FListener, 1);
        ::getsockname(FListener, reinterpret_cast<sockaddr*>(&address), &length);
        FPort = ntohs(address.sin_port);
        FThread = std::thread([this] { Run(); });
    }
    ~FloodPeer() {
        FStop = true;
        ::shutdown(FListener, SHUT_RDWR);
        FThread.join();
        ::close(FListener);
    }
    FloodPeer(const FloodPeer&) = delete;
    FloodPeer& operator=(const FloodPeer&) = delete;

    uint16_t Port() const { return FPort; }
    void Start() { FFlooding = true; }
    uint64_t Sent() const { return FSent; }

private:
    void Run() {
        const int connection = ::accept(FListener, nullptr, nullptr);
        if (connection < 0) return;
        // A blocked send looks at the stop flag every 100 ms.
        const timeval wait{0, 100000};
        ::setsockopt(connection, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
        while (!FStop && !FFlooding)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const SteadyClock::time_point end =
            SteadyClock::now() + std::chrono::milliseconds(kFloodMs);
        size_t at = 0;
        while (!FStop && SteadyClock::now() < end) {
            const ssize_t n =
                ::send(connection, FLines.data() + at, FLines.size() - at, MSG_NOSIGNAL);
            if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
            if (n <= 0) break;
            FSent += static_cast<uint64_t>(n);
            at = (at + static_cast<size_t>(n)) % FLines.size();
        }
        while (!FStop)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ::close(connection);
    }

    std::string FLines;
    int FListener = -1;
    uint16_t FPort = 0;
    std::thread FThread;
    std::atomic<bool> FFlooding = false;
    std::atomic<bool> FStop = false;
    std::atomic<uint64_t> FSent = 0;
};

// Lines of the live heat without a time among them, about 1 MiB.
std::string FloodLines(const TKVDbStartList& list) {
    std::string lines;
    for (int n = 0; lines.size() < (size_t(1) << 20); ++n) {
        const std::string bib = std::to_string(list.GetNum(n % list.Count() + 1));
        const std::string next = std::to_string(list.GetNum((n + 1) % list.Count() + 1));
        const std::string at = std::to_string(48000000 + n * 100);
        lines += "I;" + bib + ";0;" + std::to_string(60000 + (n * 37) % 9000) + "\n";
        lines += "S;" + bib + ";" + next + "\n";
        lines += "R;" + bib + ";" + at + ";" + next + ";" + at + "\n";
        lines += "F;" + next + ";" + at + "\n";
        lines += "SYNC;" + at + "\n";
    }
    return lines;
}

void BM_FeedFloodStall(benchmark::State& state) {
    benchsupport::GoalAtMost(state, "max_stall_ms", 50);
    // The program's application first, as lumeno makes it: the benchmarks of
    // this executable run in any order, and the timers need the widget one.
    Application->Initialize();
    testsupport::StartDirectory start;
    start.WriteRace(fixtures::LargeRace(5000));
    {
        TMediator m(*GetParametersInstance());
        TTimer tick(nullptr);
        tick.SetInterval(100);
        std::vector<double> ticks;
        std::vector<double> tickCpu;
        tick.OnTimer = [&](TObject*) {
            const SteadyClock::time_point begin = SteadyClock::now();
            const auto cpu = benchsupport::TThreadCpuClock::now();
            m.MediatorTick(GetTickCount());
            tickCpu.push_back(std::chrono::duration<double, std::milli>(
                                  benchsupport::TThreadCpuClock::now() - cpu)
                                  .count());
            ticks.push_back(
                std::chrono::duration<double, std::milli>(SteadyClock::now() - begin).count());
        };
        m.SetEventDirectoryAndServer(start.Events().u16string(), "");
        m.MediatorTick(GetTickCount());
        if (!m.GetBoard().EventLoaded || !m.GetBoard().Tables.HeatStartList) {
            state.SkipWithError("the live event did not load");
            return;
        }
        FloodPeer peer(FloodLines(*m.GetBoard().Tables.HeatStartList));
        m.SetFeedPort(peer.Port());
        m.SetEventDirectoryAndServer(start.Events().u16string(), "127.0.0.1");
        const TFeedLineSource& link = m.GetFeedLink().Source();
        if (!net::PumpUntil([&] { return link.State() == TFeedState::Connected; }, 10000)) {
            state.SkipWithError("the feed did not connect");
            return;
        }
        const int before = m.GetBoard().GridCounters[gkClassification];
        ticks.clear();
        tickCpu.clear();
        std::vector<double> gaps;
        SteadyClock::time_point last = SteadyClock::now();
        TTimer probe(nullptr);
        probe.SetInterval(1);
        probe.OnTimer = [&](TObject*) {
            const SteadyClock::time_point now = SteadyClock::now();
            gaps.push_back(std::chrono::duration<double, std::milli>(now - last).count());
            last = now;
        };
        for (auto _ : state) {
            peer.Start();
            const SteadyClock::time_point begin = SteadyClock::now();
            net::PumpUntil([] { return false; }, kFloodMs + 500);
            // A stall at the very end is a gap too.
            gaps.push_back(
                std::chrono::duration<double, std::milli>(SteadyClock::now() - last).count());
            state.SetIterationTime(
                std::chrono::duration<double>(SteadyClock::now() - begin).count());
        }
        probe.SetEnabled(false);
        tick.SetEnabled(false);
        state.counters["max_stall_ms"] = benchsupport::Percentile(gaps, 1.0);
        state.counters["p99_gap_ms"] = benchsupport::Percentile(gaps, 0.99);
        state.counters["max_tick_ms"] = benchsupport::Percentile(ticks, 1.0);
        state.counters["max_tick_cpu_ms"] = benchsupport::Percentile(tickCpu, 1.0);
        state.counters["lines_I"] = m.GetBoard().GridCounters[gkClassification] - before;
        state.counters["sent_MiB"] = static_cast<double>(peer.Sent()) / (1 << 20);
    }
    ReleaseParametersInstance();
}

BENCHMARK(BM_FeedFloodStall)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
