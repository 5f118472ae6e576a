#pragma once
// A board on a live directory for the mediator's tests: the start directory
// with a race of the fixtures, a fake clock, and a mediator of its own on a
// parameters object of its own.
// Tick advances the fake clock and runs one tick; the feed helpers connect
// the mediator to a scripted loopback peer and wait (with a bound) for the
// bytes to arrive.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "display/live/mediator.h"
#include "event/parameters.h"
#include "event/start_directory.h"
#include "fixtures/timing_write.h"
#include "netlink/async_socket_layers.h"
#include "platform/net/event_loop.h"
#include "platform/rtl/clock.h"
#include "racedb/kvdb_retry.h"
#include "support/loopback_peer.h"

namespace testsupport {

// The standard race whose event ranking adds both heats.
inline fixtures::Race LiveRace() {
    fixtures::Race race = fixtures::StandardRace();
    race.Parameters.Set("FINAL_RANKING_USE_HEAT1", 1);
    race.Parameters.Set("FINAL_RANKING_USE_HEAT2", 1);
    return race;
}

// A local time on the race's day (14/02/2026).
inline TSystemTime RaceDayTime(uint16_t hour, uint16_t minute, uint16_t second) {
    TSystemTime time;
    time.Year = 2026;
    time.Month = 2;
    time.Day = 14;
    time.Hour = hour;
    time.Minute = minute;
    time.Second = second;
    return time;
}

// One feed line, as the link hands it over (with its line feed).
inline void FeedLine(TMediator& m, const std::string& text) {
    AnsiString line = text + "\n";
    bool stop = false;
    m.ParseFeedLine(line, stop);
}

// A clock that moves a step at every reading: a tick whose work is slow.
class SteppingClock : public rtl::TFakeClock {
public:
    explicit SteppingClock(int64_t step) : FStep(step) {}
    uint64_t TickCount64() override {
        Advance(FStep);
        return TFakeClock::TickCount64();
    }

private:
    int64_t FStep;
};

class LiveBoard {
public:
    explicit LiveBoard(const fixtures::Race& race = LiveRace()) {
        // The live moment of the standard race.
        Clock.SetLocalTime(RaceDayTime(13, 22, 30));
        Clock.SetTick(5000);
        Start.WriteRace(race);
        NewMediator();
    }
    ~LiveBoard() {
        Mediator.reset();
        Parameters.reset();
        ReleaseParametersInstance();
    }
    // The board stopped and started again on the same files: a new mediator
    // on a new parameters object.
    void NewMediator() {
        Mediator.reset();
        Parameters = std::make_unique<TParameters>();
        Mediator = std::make_unique<TMediator>(*Parameters);
    }
    LiveBoard(const LiveBoard&) = delete;
    LiveBoard& operator=(const LiveBoard&) = delete;

    TMediator& M() { return *Mediator; }
    std::u16string LiveDirectory() const { return Start.Events().u16string(); }
    std::filesystem::path OnlineFile() const { return Start.Events() / "Online.kvdb"; }
    void SetOnline(const std::string& key, const std::string& value) const {
        fixtures::TimingWrite(OnlineFile(), "UPDATE TPARAMETERS SET C_VALUE = '" + value +
                                                "' WHERE C_PARAM = '" + key + "'");
    }
    void SetTiming(const std::string& key, const std::string& value) const {
        fixtures::TimingWrite(Start.MainFile(), "UPDATE TTIMEPARAMETERS SET C_VALUE = '" + value +
                                                    "' WHERE C_PARAM = '" + key + "'");
    }

    // A tick as the main window's timer runs it, within one tick's waits.
    bool Tick(uint32_t ms = 100) {
        Clock.Advance(ms);
        TKVDbWaitBudget waits(TMediator::kWaitsPerTick, TMediator::kTickBudgetMs);
        return Mediator->MediatorTick(GetTickCount());
    }
    // Ticks every 100 ms until the condition holds; the fake milliseconds
    // it took, or -1 when maxMs passed.
    template <class Condition> int64_t TickUntil(Condition condition, int64_t maxMs) {
        for (int64_t elapsed = 0; elapsed <= maxMs; elapsed += 100) {
            if (condition()) return elapsed;
            Tick();
        }
        return condition() ? maxMs : -1;
    }
    // The live directory given and the event loaded by the first tick.
    void Load(const AnsiString& host = "") {
        Mediator->SetEventDirectoryAndServer(LiveDirectory(), host);
        Tick();
    }

    // --- the feed ---------------------------------------------------------
    TFeedState FeedState() { return Mediator->GetFeedLink().Source().State(); }
    // Loads with the peer as the feed's host and takes its connection.
    void Connect(LoopbackPeer& peer) {
        Mediator->SetFeedPort(peer.Port());
        Load("127.0.0.1");
        Tick(TFeedLink::kHostSettle);
        Accept(peer);
    }
    void Accept(LoopbackPeer& peer) {
        peer.Accept();
        ASSERT_TRUE(net::PumpUntil(
            [&] { return peer.Idle() && FeedState() == TFeedState::Connected; }, 5000));
    }
    // Sends the bytes and waits until the link has queued them all.
    void Send(LoopbackPeer& peer, const std::string& bytes) {
        const size_t before = Mediator->GetFeedLink().Source().QueuedBytes();
        peer.Send(bytes);
        ASSERT_TRUE(net::PumpUntil(
            [&] {
                return peer.Idle() &&
                       Mediator->GetFeedLink().Source().QueuedBytes() >= before + bytes.size();
            },
            5000));
    }

    StartDirectory Start;
    rtl::TFakeClock Clock;
    rtl::TScopedClock UseClock{Clock};
    std::unique_ptr<TParameters> Parameters;
    std::unique_ptr<TMediator> Mediator;
};

} // namespace testsupport
