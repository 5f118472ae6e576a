#pragma once
// The process-wide mediator (the one the grid module reads) on a live
// directory of a race of the fixtures, for the grid tests: a start directory, a fake clock at the
// race's live moment (13:22:30), the event loaded by a first tick. Feed lines are handed to the
// mediator as the link would.
#include <gtest/gtest.h>

#include <string>

#include "display/mediator.h"
#include "event/start_directory.h"
#include "live_board.h"
#include "platform/rtl/clock.h"

namespace testsupport {

class GridBoard {
public:
    explicit GridBoard(const fixtures::Race& race = LiveRace(), int hour = 13, int minute = 22,
                       int second = 30) {
        SetTime(hour, minute, second);
        Clock.SetTick(5000);
        Start.WriteRace(race);
        M().SetEventDirectoryAndServer(Start.Events().u16string(), "");
        Tick();
    }
    ~GridBoard() { ReleaseMediatorInstance(); }
    GridBoard(const GridBoard&) = delete;
    GridBoard& operator=(const GridBoard&) = delete;

    static TMediator& M() { return *GetMediatorInstance(); }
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
    static void Feed(const std::string& text) {
        AnsiString line = text + "\n";
        bool stop = false;
        M().ParseFeedLine(line, stop);
    }

    StartDirectory Start;
    rtl::TFakeClock Clock;
    rtl::TScopedClock UseClock{Clock};
};

} // namespace testsupport
