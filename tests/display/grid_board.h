#pragma once
// The board of the grid tests: a mediator of its own (on a parameters object
// of its own) on a live directory of a
// race of the fixtures, with a start directory, a fake clock at the race's
// live moment (13:22:30) and the event loaded by a first tick, and a
// TestBoard over that mediator, the host the grid and text modules of the
// tests are made for, so they read this board. Feed lines are handed to the mediator as the
// link would.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "display/live/mediator.h"
#include "event/parameters.h"
#include "event/start_directory.h"
#include "live_board.h"
#include "platform/rtl/clock.h"
#include "test_board.h"

namespace testsupport {

class GridBoard {
public:
    explicit GridBoard(const fixtures::Race& race = LiveRace(), int hour = 13, int minute = 22,
                       int second = 30) {
        SetTime(hour, minute, second);
        Clock.SetTick(5000);
        Start.WriteRace(race);
        Parameters = std::make_unique<TParameters>();
        Mediator = std::make_unique<TMediator>(*Parameters);
        Host = std::make_unique<TestBoard>(Mediator.get());
        M().SetEventDirectoryAndServer(Start.Events().u16string(), "");
        Tick();
    }
    ~GridBoard() {
        Host.reset();
        Mediator.reset();
        Parameters.reset();
        ReleaseParametersInstance();
    }
    GridBoard(const GridBoard&) = delete;
    GridBoard& operator=(const GridBoard&) = delete;

    TMediator& M() { return *Mediator; }
    void SetTime(int hour, int minute, int second) {
        TSystemTime now;
        now.Year = 2026;
        now.Month = 2;
        now.Day = 14;
        now.Hour = static_cast<uint16_t>(hour);
        now.Minute = static_cast<uint16_t>(minute);
        now.Second = static_cast<uint16_t>(second);
        Clock.SetLocalTime(now);
    }
    bool Tick(uint32_t ms = 100) {
        Clock.Advance(ms);
        return M().MediatorTick(GetTickCount());
    }
    // One feed line, as the link hands it over (with its line feed).
    void Feed(const std::string& text) { FeedLine(M(), text); }

    StartDirectory Start;
    rtl::TFakeClock Clock;
    rtl::TScopedClock UseClock{Clock};
    std::unique_ptr<TParameters> Parameters;
    std::unique_ptr<TMediator> Mediator;
    std::unique_ptr<TestBoard> Host;
};

} // namespace testsupport
