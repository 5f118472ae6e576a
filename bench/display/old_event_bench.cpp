// An event of a timing program before 2.00 opened by the live board: the
// event loop runs the mediator's tick every 100 ms on the real clock, as the
// main window's timer does, until the event is converted and loaded, while a
// probe timer of 1 ms notes the gaps between its runs. Two events:
// timing_points, of 100 heats and 100 intermediates (10,200 timing points,
// 60 impulses each); competitors_10000, the large race of 10,000 competitors
// (two heats of two intermediates, 10,000 and 5,000 runs), whose competitors
// table is converted first.
// Figures: the conversion's time on the clock (conversion_s), the ticks it
// took, the longest tick and the longest stall of the event loop (the board
// answers its keys and repaints between the ticks), the 99th percentile of
// the gaps, the tick that opened the event (the question answered, the
// conversion begun), and the ticks that only converted: their median, 99th
// percentile and longest (the opening reads the schema of 10,200 tables, and
// the loading after the last point reads it again: about 0.6 s each on a
// loaded machine, once).
// Goals: converted within 2 minutes on a quiet machine (30 s for the 10,000
// competitors); 99 converting ticks in 100 within 150 ms; the longest
// converting tick of the competitors within 500 ms (the table replaced by
// its copy in one transaction). While it converts, the board shows only the
// conversion's message, and the points take 85 ms of each tick on purpose
// (TMediator::kConversionBudgetMs): with the point that ends past them and
// the commit's syncs of the file, a converting tick lasts about the timer's
// period, and a key waits for one such tick at most. The longest converting
// tick is a figure, not a goal: on a loaded machine it is one slow commit or
// the process waiting for a core, as long with 35 ms of points a tick as
// with 85.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "display/live/mediator.h"
#include "event/start_directory.h"
#include "fixtures/race_writer.h"
#include "fixtures/sqlite_file.h"
#include "fixtures/table_schemas.h"
#include "fixtures/timing_write.h"
#include "goals.h"
#include "percentile.h"
#include "platform/net/event_loop.h"
#include "platform/rtl/clock.h"
#include "platform/ui/application.h"
#include "platform/ui/timer.h"
#include "racedb/kv_prompts.h"

namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr int kHeats = 100;
constexpr int kInters = 100;
constexpr int kImpulses = 60;
constexpr int kPatienceMs = 40 * 60 * 1000;

// The operator answers Yes to the conversion.
class ConvertingPrompts : public TKVHeadlessPrompts {
public:
    bool ShowQuestionAttention(const WideString&) override { return true; }
};

// Every timing point of every heat in the layout before 2.00, next to the
// old race's own tables.
void WriteManyOldPoints(const testsupport::StartDirectory& start) {
    start.WriteRace(fixtures::VersionedRace("1.5"));
    fixtures::TimingWrite(start.MainFile(),
                          "UPDATE TPARAMETERS SET C_VALUE = '" + std::to_string(kHeats) +
                              "' WHERE C_PARAM = 'HEAT_NUMBER';"
                              "UPDATE TPARAMETERS SET C_VALUE = '" +
                              std::to_string(kInters) + "' WHERE C_PARAM = 'INTER_NUMBER'");
    fixtures::SqliteFile file(start.CompanionFile().string());
    file.Exec("BEGIN");
    for (int heat = 1; heat <= kHeats; ++heat)
        for (int point = 0; point <= kInters + 1; ++point) {
            const std::string name = fixtures::TimeRecordsName(heat, point, kInters);
            if (!file.Value("SELECT name FROM sqlite_master WHERE name = '" + name + "'").empty())
                continue;
            file.Exec(fixtures::OldTimeRecordsSql(name));
            for (int bib = 1; bib <= kImpulses; ++bib)
                file.Exec("INSERT INTO " + name + " VALUES (" + std::to_string(bib) + ", " +
                          std::to_string(bib) + ", 0, " +
                          std::to_string(36000000 + 60000 * bib + 100 * point) + ", " +
                          std::to_string(bib * 250 % 1000) + ", 0, 0, '" +
                          std::to_string(200100 + 7 * bib) + "', 0)");
        }
    file.Exec("COMMIT");
}

void WriteManyOldCompetitors(const testsupport::StartDirectory& start) {
    start.WriteRace(fixtures::VersionedRace("1.5", fixtures::LargeRace(10000)));
}

// An old event: what it holds, and its goal for the whole conversion.
struct OldEvent {
    void (*Write)(const testsupport::StartDirectory& start);
    double ConversionGoalS;
    bool Competitors;
};

double Ms(SteadyClock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void BM_OldEventConversion(benchmark::State& state, OldEvent event) {
    benchsupport::GoalAtMost(state, "conversion_s", event.ConversionGoalS);
    benchsupport::GoalAtMost(state, "p99_converting_tick_ms", 150);
    if (event.Competitors) benchsupport::GoalAtMost(state, "max_converting_tick_ms", 500);
    Application->Initialize();
    ConvertingPrompts prompts;
    TScopedPrompts usePrompts(&prompts);
    testsupport::StartDirectory start;
    event.Write(start);
    {
        TMediator m(*GetParametersInstance());
        std::vector<double> ticks;
        std::vector<double> gaps;
        TTimer tick(nullptr);
        tick.SetInterval(100);
        std::vector<double> converting; // the ticks that only converted
        double opening = 0;             // the tick that opened the event
        tick.OnTimer = [&](TObject*) {
            const bool before = m.GetBoard().ConvertingEvent;
            const SteadyClock::time_point begin = SteadyClock::now();
            m.MediatorTick(GetTickCount());
            ticks.push_back(Ms(SteadyClock::now() - begin));
            if (before && m.GetBoard().ConvertingEvent) converting.push_back(ticks.back());
            if (!before && opening == 0 && m.GetBoard().ConvertingEvent) opening = ticks.back();
        };
        SteadyClock::time_point last = SteadyClock::now();
        TTimer probe(nullptr);
        probe.SetInterval(1);
        probe.OnTimer = [&](TObject*) {
            const SteadyClock::time_point now = SteadyClock::now();
            gaps.push_back(Ms(now - last));
            last = now;
        };
        double seconds = 0;
        for (auto _ : state) {
            const SteadyClock::time_point begin = SteadyClock::now();
            m.SetEventDirectoryAndServer(start.Events().u16string(), "");
            const bool loaded =
                net::PumpUntil([&] { return m.GetBoard().EventLoaded; }, kPatienceMs);
            seconds = std::chrono::duration<double>(SteadyClock::now() - begin).count();
            state.SetIterationTime(seconds);
            if (!loaded) state.SkipWithError("the event was not loaded within 40 minutes");
        }
        probe.SetEnabled(false);
        tick.SetEnabled(false);
        state.counters["conversion_s"] = seconds;
        state.counters["ticks"] = static_cast<double>(ticks.size());
        state.counters["max_tick_ms"] = benchsupport::Percentile(ticks, 1.0);
        state.counters["opening_tick_ms"] = opening;
        state.counters["max_stall_ms"] = benchsupport::Percentile(gaps, 1.0);
        state.counters["p99_gap_ms"] = benchsupport::Percentile(gaps, 0.99);
        state.counters["p50_converting_tick_ms"] = benchsupport::Percentile(converting, 0.5);
        state.counters["p99_converting_tick_ms"] = benchsupport::Percentile(converting, 0.99);
        state.counters["max_converting_tick_ms"] = benchsupport::Percentile(converting, 1.0);
    }
    ReleaseParametersInstance();
}

BENCHMARK_CAPTURE(BM_OldEventConversion, timing_points, OldEvent{WriteManyOldPoints, 120, false})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_OldEventConversion, competitors_10000,
                  OldEvent{WriteManyOldCompetitors, 30, true})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

} // namespace
