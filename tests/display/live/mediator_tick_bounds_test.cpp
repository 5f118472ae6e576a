// What the timing program's files cannot make the tick do: run a loop as long
// as a damaged count, wait on a locked or damaged file more than once, or
// stay on a live database that was replaced.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "display/live_board.h"
#include "event/parameters.h"
#include "fixtures/race_writer.h"
#include "platform/rtl/clock.h"
#include "racedb/kvdb.h"
#include "racedb/kvdb_retry.h"
#include "racedb/timing_program.h"
#include "support/trace_capture.h"

namespace {

using testsupport::LiveBoard;

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// The timing program holds the file until the returned repair runs.
std::function<void()> Hold(const std::filesystem::path& file) {
    auto locker = std::make_shared<testsupport::TimingProgram>(file.string());
    EXPECT_EQ(locker->Exec("BEGIN EXCLUSIVE"), 0);
    return [locker] { EXPECT_EQ(locker->Exec("COMMIT"), 0); };
}

// A tick that runs every check.
bool CheckTick(LiveBoard& board) { return board.Tick(TMediator::kReloadPeriod + 1); }

// The board's clock, counting the pauses taken through it: a pause that
// never asked for its wait shows here.
class PauseCounter : public TClock {
public:
    explicit PauseCounter(TClock& clock) : FClock(clock) {}
    uint64_t TickCount64() override { return FClock.TickCount64(); }
    TSystemTime LocalTime() override { return FClock.LocalTime(); }
    void Sleep(uint32_t milliseconds) override {
        ++Pauses;
        FClock.Sleep(milliseconds);
    }
    uint64_t Pauses = 0;

private:
    TClock& FClock;
};

// Stored counts past the tables' limits (100 heats, 100 intermediates, the
// columns a layout can have) are bounded wherever they drive a loop: the
// loading tick runs a bounded number of statements.
TEST(TickBounds, StoredCountsPastTheTablesLimitsAreBounded) {
    const struct {
        const char* Name;
        void (*Change)(fixtures::Race&);
        bool Loaded;
    } cases[] = {
        {"heat 2147483647", [](fixtures::Race& r) { r.Online.Set("HEAT", 2147483647); }, false},
        {"heat 101", [](fixtures::Race& r) { r.Online.Set("HEAT", 101); }, false},
        {"heat -5", [](fixtures::Race& r) { r.Online.Set("HEAT", -5); }, false},
        {"2147483647 heats", [](fixtures::Race& r) { r.Parameters.Set("HEAT_NUMBER", 2147483647); },
         true},
        {"2147483647 columns",
         [](fixtures::Race& r) { r.TimingParameters.Set("LUMENO_ZONE_COUNT", 2147483647); }, true},
        {"event ranking",
         [](fixtures::Race& r) { r.TimingParameters.Set("TIMING_CURRENT_CLASSIFICATION", 2); },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        fixtures::Race race = testsupport::LiveRace();
        c.Change(race);
        LiveBoard board(race);
        TMediator& m = board.M();
        m.SetEventDirectoryAndServer(board.LiveDirectory(), "");
        const uint64_t before = TKVDb::GetStatementCount();
        CheckTick(board);
        CheckTick(board);
        EXPECT_LT(TKVDb::GetStatementCount() - before, 2000u);
        EXPECT_EQ(m.GetBoard().EventLoaded, c.Loaded);
        if (!c.Loaded) continue;
        EXPECT_LE(board.Parameters->GetHeatCount(), TParameters::kMaxHeatCount);
        EXPECT_LE(m.GetBoard().GetZoneCount(), TBoardState::kMaxZoneCount);
    }
}

// A file that cannot be read, or that the timing program holds, costs a tick
// one wait at most (a busy wait or a pause between tries); once the file
// reads again, the next checks load the event.
TEST(TickBounds, ADamagedOrHeldFileCostsATickOneWaitAtMost) {
    TScopedRetryBound bound(400);
    using Repair = std::function<void()>;
    const struct {
        const char* Name;
        std::function<Repair(LiveBoard&)> Damage;
    } cases[] = {
        {"companion file with a lost page",
         [](LiveBoard& board) -> Repair {
             // The live heat's start list reads as a damaged page: its
             // schema is whole, its rows are not.
             const std::filesystem::path file = board.Start.CompanionFile();
             const int page = std::stoi(
                 testsupport::TimingProgram(file.string())
                     .Query("SELECT rootpage FROM sqlite_master WHERE name = 'TSTARTLIST_HEAT2'"));
             const std::string whole = ReadAll(file);
             std::string damaged = whole;
             damaged.replace(static_cast<size_t>(page - 1) * 4096, 4096, 4096, '\0');
             WriteAll(file, damaged);
             return [file, whole] { WriteAll(file, whole); };
         }},
        {"event file held", [](LiveBoard& board) { return Hold(board.Start.MainFile()); }},
        {"companion file held", [](LiveBoard& board) { return Hold(board.Start.CompanionFile()); }},
        {"live database held", [](LiveBoard& board) { return Hold(board.OnlineFile()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        LiveBoard board;
        testsupport::TraceCapture traces;
        TMediator& m = board.M();
        m.SetEventDirectoryAndServer(board.LiveDirectory(), "");
        PauseCounter pauses(board.Clock);
        rtl::TScopedClock usePauses(pauses);
        const Repair repair = c.Damage(board);
        for (int check = 1; check <= 3; ++check) {
            SCOPED_TRACE(check);
            const uint64_t before = TKVDbWaitBudget::GetWaitCount();
            const uint64_t pausesBefore = pauses.Pauses;
            CheckTick(board);
            const uint64_t waits = TKVDbWaitBudget::GetWaitCount() - before;
            EXPECT_LE(waits, 1u);
            EXPECT_LE(pauses.Pauses - pausesBefore, waits); // each pause asked for its wait
        }
        EXPECT_FALSE(m.GetBoard().EventLoaded);
        repair();
        for (int check = 1; check <= 3 && !m.GetBoard().EventLoaded; ++check)
            CheckTick(board);
        EXPECT_TRUE(m.GetBoard().EventLoaded);
    }
}

// A wait on a held file shares the tick's budget with its work: a tick whose
// work has filled its budget waits no more (the wait came on top of it, a
// stall of the window longer than a tick); what it could not read waits for
// the next check.
TEST(TickBounds, AWaitOnAHeldFileStaysWithinTheTicksBudget) {
    TScopedRetryBound bound(400);
    const struct {
        const char* Name;
        bool Event, Companion, Live;
    } cases[] = {
        {"event file held", true, false, false},
        {"companion file held", false, true, false},
        {"live database held", false, false, true},
        {"all three held", true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        LiveBoard board;
        testsupport::TraceCapture traces;
        TMediator& m = board.M();
        m.SetEventDirectoryAndServer(board.LiveDirectory(), "");
        std::vector<std::function<void()>> repairs;
        if (c.Event) repairs.push_back(Hold(board.Start.MainFile()));
        if (c.Companion) repairs.push_back(Hold(board.Start.CompanionFile()));
        if (c.Live) repairs.push_back(Hold(board.OnlineFile()));
        {
            testsupport::SteppingClock slowWork(TMediator::kTickBudgetMs);
            PauseCounter pauses(slowWork);
            rtl::TScopedClock useSlowWork(pauses);
            for (int check = 1; check <= 3; ++check) {
                SCOPED_TRACE(check);
                const uint64_t before = TKVDbWaitBudget::GetWaitCount();
                CheckTick(board);
                EXPECT_EQ(TKVDbWaitBudget::GetWaitCount() - before, 0u);
            }
            EXPECT_EQ(pauses.Pauses, 0u);
        }
        EXPECT_FALSE(m.GetBoard().EventLoaded);
        for (const auto& repair : repairs)
            repair();
        for (int check = 1; check <= 3 && !m.GetBoard().EventLoaded; ++check)
            CheckTick(board);
        EXPECT_TRUE(m.GetBoard().EventLoaded);
    }
}

// The timing program replaces Online.kvdb (a new file renamed over it, or
// the old one deleted and a new one made): the next checks follow the new
// file and its heat.
TEST(TickBounds, AReplacedLiveDatabaseIsFollowed) {
    const struct {
        const char* Name;
        bool DeleteFirst;
    } cases[] = {{"renamed over", false}, {"deleted and made again", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        LiveBoard board;
        TMediator& m = board.M();
        m.SetEventDirectoryAndServer(board.LiveDirectory(), "");
        CheckTick(board);
        CheckTick(board);
        ASSERT_TRUE(m.GetBoard().EventLoaded);
        ASSERT_EQ(m.GetBoard().CurrentHeat, 2);
        fixtures::Race next = testsupport::LiveRace();
        next.Online.Set("HEAT", 1);
        const std::filesystem::path made = board.Start.Path() / "next";
        std::filesystem::create_directory(made);
        fixtures::WriteRace(made, next);
        if (c.DeleteFirst) std::filesystem::remove(board.OnlineFile());
        std::filesystem::rename(made / "Online.kvdb", board.OnlineFile());
        for (int check = 1; check <= 3 && m.GetBoard().CurrentHeat != 1; ++check)
            CheckTick(board);
        EXPECT_EQ(m.GetBoard().CurrentHeat, 1);
        EXPECT_TRUE(m.GetBoard().EventLoaded);
    }
}

} // namespace
