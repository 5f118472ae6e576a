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
// competitors_10000_edited and competitors_50000_edited: the same large
// races while a thread of their own, as the timing program at a race, edits
// a competitor's name every second (every 3 s for 50,000) with the table's
// change counter moved, through a connection of its own that waits as the
// timing program's library does (busy timeout 100 ms, 3 tries 75 ms apart),
// until the competitors are converted. Their figures add the edits made, the
// edits refused (every try met the board's lock) and the longest an edit
// waited.
// The competitors' own figures: the time until their table was replaced
// (competitors_s) and the ticks that converted them.
// Goals: converted within 2 minutes on a quiet machine (30 s for the 10,000
// competitors, 60 s while they are edited); 99 converting ticks in 100
// within 150 ms, and the longest converting tick of the competitors within
// 500 ms (the table replaced by its copy in one transaction); for 50,000
// competitors the same on the ticks of the competitors (a timing point of
// 50,000 impulses is rewritten in one transaction: its figures are figures);
// no edit refused.
#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "display/live/mediator.h"
#include "event/parameters.h"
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

double Ms(SteadyClock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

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

template <int Competitors> void WriteManyOldCompetitors(const testsupport::StartDirectory& start) {
    start.WriteRace(fixtures::VersionedRace("1.5", fixtures::LargeRace(Competitors)));
}

// An old event: what it holds, its goal for the whole conversion, and how
// often the timing program edits a competitor meanwhile (never: 0).
struct OldEvent {
    void (*Write)(const testsupport::StartDirectory& start);
    double ConversionGoalS;
    bool Competitors;
    int EditEveryMs = 0;
    int Field = 0; // the competitors of the race, whose keys run from 101
    // The goals on every converting tick; else on the competitors' alone
    // (a timing point of 50,000 impulses is converted in one transaction).
    bool EveryTickGoal = true;
};

// The timing program at a race: a competitor's name edited at a steady pace
// through a connection of its own, each edit in a transaction that moves
// the table's change counter, retried as the timing program's library
// retries (busy timeout 100 ms, 3 tries 75 ms apart), while the board
// converts the competitors. It stops at the first edit that the table's new
// layout no longer takes.
class EditingTimingProgram {
public:
    EditingTimingProgram(const std::string& file, int everyMs, int field,
                         const std::atomic<bool>& converting)
        : FConverting(converting) {
        if (everyMs > 0) FThread = std::thread([=, this] { Run(file, everyMs, field); });
    }
    ~EditingTimingProgram() {
        FStop = true;
        if (FThread.joinable()) FThread.join();
    }
    EditingTimingProgram(const EditingTimingProgram&) = delete;
    EditingTimingProgram& operator=(const EditingTimingProgram&) = delete;

    int Edits() const { return FEdits; }
    int Refused() const { return FRefused; }
    double LongestWaitMs() const { return FLongestWaitMs; }

private:
    void Run(const std::string& file, int everyMs, int field) {
        sqlite3* db = nullptr;
        sqlite3_open(file.c_str(), &db);
        sqlite3_busy_timeout(db, 100);
        SteadyClock::time_point next = SteadyClock::now() + std::chrono::milliseconds(everyMs);
        for (int edit = 1; !FStop; ++edit) {
            while (!FStop && SteadyClock::now() < next)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            next += std::chrono::milliseconds(everyMs);
            if (FStop || !FConverting) continue;
            const int idx = 101 + static_cast<int>(static_cast<int64_t>(edit) * 3331 % field);
            if (!Edit(db, "UPDATE TCOMPETITORS SET C_OLD02 = 'EDIT" + std::to_string(edit) +
                              "' WHERE C_IDX = " + std::to_string(idx)))
                break;
        }
        sqlite3_close(db);
    }
    // False when the statement is refused for another reason than a lock.
    bool Edit(sqlite3* db, const std::string& update) {
        const SteadyClock::time_point begin = SteadyClock::now();
        for (int tries = 1;; ++tries) {
            const int code = sqlite3_exec(
                db,
                ("BEGIN IMMEDIATE; " + update +
                 "; UPDATE TUPDATEVALUES SET UPDATEVALUE = UPDATEVALUE + 1 WHERE TABLENAME = "
                 "'TCOMPETITORS'; COMMIT")
                    .c_str(),
                nullptr, nullptr, nullptr);
            if (code == SQLITE_OK) break;
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            if (code != SQLITE_BUSY && code != SQLITE_LOCKED) return false;
            if (tries == 3) {
                ++FRefused;
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(75));
        }
        ++FEdits;
        const double waited = Ms(SteadyClock::now() - begin);
        if (waited > FLongestWaitMs) FLongestWaitMs = waited;
        return true;
    }

    const std::atomic<bool>& FConverting;
    std::atomic<bool> FStop{false};
    std::atomic<int> FEdits{0};
    std::atomic<int> FRefused{0};
    std::atomic<double> FLongestWaitMs{0};
    std::thread FThread;
};

void BM_OldEventConversion(benchmark::State& state, OldEvent event) {
    benchsupport::GoalAtMost(state, "conversion_s", event.ConversionGoalS);
    if (event.EveryTickGoal) benchsupport::GoalAtMost(state, "p99_converting_tick_ms", 150);
    if (event.Competitors && event.EveryTickGoal)
        benchsupport::GoalAtMost(state, "max_converting_tick_ms", 500);
    if (event.Competitors) {
        benchsupport::GoalAtMost(state, "p99_competitors_tick_ms", 150);
        benchsupport::GoalAtMost(state, "max_competitors_tick_ms", 500);
    }
    if (event.EditEveryMs > 0) benchsupport::GoalAtMost(state, "edits_refused", 0);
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
        std::vector<double> converting;      // the ticks that only converted
        double opening = 0;                  // the tick that opened the event
        std::vector<double> competitorTicks; // those that converted the competitors
        std::atomic<bool> competitors{true}; // not converted yet
        SteadyClock::time_point begun = SteadyClock::now();
        double competitorsSeconds = 0; // from the start until their table was replaced
        tick.OnTimer = [&](TObject*) {
            const bool before = m.GetBoard().ConvertingEvent;
            const bool copying = before && GetParametersInstance()->IsConvertingCompetitors();
            const SteadyClock::time_point begin = SteadyClock::now();
            m.MediatorTick(GetTickCount());
            if (before) competitors = GetParametersInstance()->IsConvertingCompetitors();
            ticks.push_back(Ms(SteadyClock::now() - begin));
            if (before && m.GetBoard().ConvertingEvent) converting.push_back(ticks.back());
            if (copying) competitorTicks.push_back(ticks.back());
            if (copying && !competitors)
                competitorsSeconds =
                    std::chrono::duration<double>(SteadyClock::now() - begun).count();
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
        EditingTimingProgram timing(start.MainFile().string(), event.EditEveryMs, event.Field,
                                    competitors);
        for (auto _ : state) {
            const SteadyClock::time_point begin = SteadyClock::now();
            begun = begin;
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
        if (event.Competitors) {
            state.counters["competitors_s"] = competitorsSeconds;
            state.counters["p99_competitors_tick_ms"] =
                benchsupport::Percentile(competitorTicks, 0.99);
            state.counters["max_competitors_tick_ms"] =
                benchsupport::Percentile(competitorTicks, 1.0);
        }
        if (event.EditEveryMs > 0) {
            state.counters["edits"] = timing.Edits();
            state.counters["edits_refused"] = timing.Refused();
            state.counters["max_edit_wait_ms"] = timing.LongestWaitMs();
        }
    }
    ReleaseParametersInstance();
}

BENCHMARK_CAPTURE(BM_OldEventConversion, timing_points, OldEvent{WriteManyOldPoints, 120, false})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_OldEventConversion, competitors_10000,
                  OldEvent{WriteManyOldCompetitors<10000>, 30, true})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_OldEventConversion, competitors_10000_edited,
                  OldEvent{WriteManyOldCompetitors<10000>, 60, true, 1000, 10000})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_OldEventConversion, competitors_50000_edited,
                  OldEvent{WriteManyOldCompetitors<50000>, 60, true, 3000, 50000, false})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

} // namespace
