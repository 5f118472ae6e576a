// The competitors' reload in slices: rows bounded per step, the old copy
// shown until the new one is whole, and the same rows as a whole read
// whatever the timing program writes between two slices.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/clock.h"
#include "platform/rtl/plain_numbers.h"
#include "racedb/competitor_sql.h"
#include "racedb/kvdb_competitors.h"
#include "racedb/kvdb_retry.h"
#include "racedb/test_competitors.h"
#include "racedb/timing_program.h"
#include "support/temp_dir.h"

namespace {

using testsupport::AddRow;
using testsupport::TempDir;
using testsupport::TimingProgram;
using testsupport::TTestCompetitors;
using enum testsupport::TTestFieldId;

constexpr int kRows = 23;
constexpr int kShare = 5;

// A clock that moves one millisecond each time it is read.
class TCountingClock : public rtl::TFakeClock {
public:
    uint64_t TickCount64() override {
        Advance(1);
        return TFakeClock::TickCount64();
    }
};

class CompetitorsReloadTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Db.Open(Dir.Wide("race.kvdb"), true));
        Table.SetDb(&Db);
        ASSERT_TRUE(Table.Create());
        // Bibs 3 apart, names beyond ASCII, and rows 8 and 16 sharing bib
        // 24: the row read later holds it.
        Db.BeginTransactionEx();
        for (int idx = 1; idx <= kRows; ++idx)
            AddRow(Db, Table, idx,
                   {{fNum, rtl::IntToWide(idx == 16 ? 24 : idx * 3)},
                    {fLast, u"Bérard " + rtl::IntToWide(idx)},
                    {fFirst, idx % 2 ? u"Zoé" : u"Paul"}});
        Db.CommitTransactionEx();
        Table.UseCache(true, true);
        Table.SetReloadShare(kShare, 1000);
        Timing = std::make_unique<TimingProgram>(Dir.Narrow("race.kvdb"));
    }

    // A counted write of the timing program.
    void Write(const std::string& sql) {
        ASSERT_EQ(Timing->Exec(sql), 0) << sql;
        ASSERT_EQ(Timing->Exec("UPDATE TUPDATEVALUES SET UPDATEVALUE = UPDATEVALUE + 1 "
                               "WHERE TABLENAME = 'TCOMPETITORS'"),
                  0);
    }

    // Steps until the copy replaces the caches; the steps taken, or -1.
    int StepsToComplete(int bound = 40) {
        for (int step = 1; step <= bound; ++step)
            if (Table.StepCacheReload()) return step;
        return -1;
    }

    // What the table's memory answers. The timing program then empties the
    // table without counting, so whatever the copy lacks reads as missing.
    WideString Memory(TTestCompetitors& table) {
        Timing->Exec("DELETE FROM TCOMPETITORS");
        WideString out = rtl::IntToWide(table.GetCountEx()) + u"\n";
        for (int idx = 1; idx <= kRows + 10; ++idx) {
            if (!table.Exists(idx)) continue;
            out += rtl::IntToWide(idx) + u":";
            for (int field = fNum; field <= fTrans2; ++field)
                out += table.GetValueEx(idx, field) + u"|";
            out += u"\n";
        }
        for (int bib = 1; bib <= 3 * (kRows + 10); ++bib)
            if (const int idx = table.GetIdxFromNumEx(bib))
                out += rtl::IntToWide(bib) + u">" + rtl::IntToWide(idx) + u" ";
        return out;
    }

    // The table's memory against a whole read of the database as it stands.
    void ExpectSameAsWholeRead() {
        TTestCompetitors whole;
        whole.SetDb(&Db);
        whole.UseCache(true, true);
        const WideString expected = Memory(whole);
        EXPECT_EQ(Memory(Table), expected);
    }

    TempDir Dir;
    TKVDb Db;
    TTestCompetitors Table;
    std::unique_ptr<TimingProgram> Timing;
};

TEST_F(CompetitorsReloadTest, ReadsAShareAStepAndShowsTheOldCopyUntilTheNewIsWhole) {
    EXPECT_FALSE(Table.StartCacheReload()); // nothing changed
    Write("UPDATE TCOMPETITORS SET C_LAST_NAME = 'Neuf' WHERE C_IDX IN (1, 23)");
    Write("DELETE FROM TCOMPETITORS WHERE C_IDX = 2");
    ASSERT_TRUE(Table.StartCacheReload());
    EXPECT_FALSE(Table.StartCacheReload()); // one reload at a time
    const int updates = Table.CacheUpdates;
    std::vector<int> rowsRead;
    bool complete = false;
    while (!complete && rowsRead.size() < 10) {
        complete = Table.StepCacheReload();
        rowsRead.push_back(Table.GetReloadRowsRead());
        if (complete) break;
        // Until the last slice, every answer is the old copy's.
        EXPECT_EQ(Table.GetValueEx(1, fLast), u"Bérard 1");
        EXPECT_EQ(Table.GetValueEx(23, fLast), u"Bérard 23");
        EXPECT_TRUE(Table.Exists(2));
        EXPECT_EQ(Table.GetCountEx(), kRows);
        EXPECT_EQ(Table.CacheUpdates, updates);
    }
    EXPECT_EQ(rowsRead, (std::vector<int>{5, 5, 5, 5, 2}));
    EXPECT_FALSE(Table.IsCacheReloading());
    EXPECT_EQ(Table.CacheUpdates, updates + 1);
    EXPECT_EQ(Table.GetValueEx(23, fLast), u"Neuf");
    EXPECT_EQ(Table.GetCountEx(), kRows - 1);
    EXPECT_FALSE(Table.StartCacheReload()); // the copy stands for the counter
    ExpectSameAsWholeRead();
}

TEST_F(CompetitorsReloadTest, WritesBetweenSlicesGiveTheDatabaseState) {
    struct Case {
        const char* name;
        std::vector<std::string> between; // each after the next step
    };
    const std::vector<Case> cases = {
        {"a row added before the cursor",
         {"INSERT INTO TCOMPETITORS (C_IDX, C_NUM) VALUES (0, 90)"}},
        {"a row added after it", {"INSERT INTO TCOMPETITORS (C_IDX, C_NUM) VALUES (30, 91)"}},
        {"a row read removed", {"DELETE FROM TCOMPETITORS WHERE C_IDX = 3"}},
        {"a row to come removed", {"DELETE FROM TCOMPETITORS WHERE C_IDX = 20"}},
        {"a row read changed", {"UPDATE TCOMPETITORS SET C_NUM = 77 WHERE C_IDX = 1"}},
        {"a row to come changed",
         {"UPDATE TCOMPETITORS SET C_FIRST_NAME = 'Élise' WHERE C_IDX = 22"}},
        {"a restarted reload changed again",
         {"UPDATE TCOMPETITORS SET C_NUM = 78 WHERE C_IDX = 2",
          "UPDATE TCOMPETITORS SET C_NUM = 79 WHERE C_IDX = 21"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Table.UseCache(true, true);
        Write("UPDATE TCOMPETITORS SET C_TRANS1 = 'T' WHERE C_IDX = 4");
        ASSERT_TRUE(Table.StartCacheReload());
        for (const std::string& sql : c.between) {
            ASSERT_FALSE(Table.StepCacheReload());
            Write(sql);
        }
        // Each change costs a new start: the whole table again, no more.
        EXPECT_EQ(StepsToComplete(), 6);
        ExpectSameAsWholeRead();
        // The next case starts from the rows of the fixture.
        std::string rows = "BEGIN; DELETE FROM TCOMPETITORS;";
        for (int idx = 1; idx <= kRows; ++idx)
            rows += "INSERT INTO TCOMPETITORS (C_IDX, C_NUM, C_LAST_NAME) VALUES (" +
                    std::to_string(idx) + ", " + std::to_string(idx * 3) + ", 'B');";
        Timing->Exec(rows + "COMMIT");
    }
}

TEST_F(CompetitorsReloadTest, SpentRestartsFinishTheCopyAsItIsAndTheNextReloadFollows) {
    Write("UPDATE TCOMPETITORS SET C_NUM = 100 WHERE C_IDX = 1");
    ASSERT_TRUE(Table.StartCacheReload());
    // The timing program writes before every step: each step starts again,
    // until the restarts are spent...
    const int writes = TKVDbCompetitors::kMaxReloadRestarts + 1;
    for (int write = 1; write <= writes; ++write) {
        Write("UPDATE TCOMPETITORS SET C_NUM = " + std::to_string(100 + write) +
              " WHERE C_IDX = 1");
        ASSERT_FALSE(Table.StepCacheReload());
        EXPECT_EQ(Table.GetReloadRowsRead(), kShare);
        EXPECT_EQ(Table.GetValueEx(1, fNum), u"3");
    }
    // ... then the copy is finished in slices as it is, row 1 as it was read.
    Write("UPDATE TCOMPETITORS SET C_NUM = 200 WHERE C_IDX = 1");
    EXPECT_EQ(StepsToComplete(), 4);
    EXPECT_EQ(Table.GetReloadRowsRead(), kRows - 4 * kShare);
    EXPECT_EQ(Table.GetValueEx(1, fNum), rtl::IntToWide(100 + writes));
    // The next reload follows at once, for the write seen meanwhile.
    EXPECT_TRUE(Table.IsCacheReloading());
    EXPECT_EQ(StepsToComplete(), 5);
    EXPECT_EQ(Table.GetValueEx(1, fNum), u"200");
    EXPECT_FALSE(Table.StartCacheReload());
    ExpectSameAsWholeRead();
}

// The timing program changes a row before every step, a row after another:
// no step reads more than its share, and every change is in memory within
// a bounded number of steps (the reload under way, its restarts and one
// whole reload after it).
TEST_F(CompetitorsReloadTest, AWriterOnEveryStepReachesMemoryWithinBoundedSteps) {
    rtl::TFakeClock clock;
    rtl::TScopedClock useClock(clock);
    const int stepsPerReload = (kRows + kShare - 1) / kShare;
    const int bound = 2 * stepsPerReload + TKVDbCompetitors::kMaxReloadRestarts + 1;
    struct Change {
        int Step, Idx;
        WideString Name;
    };
    std::vector<Change> pending;
    int completed = 0, latest = 0;
    for (int step = 1; step <= 120; ++step) {
        const int idx = 1 + step % kRows;
        const std::string name = "W" + std::to_string(step);
        Write("UPDATE TCOMPETITORS SET C_LAST_NAME = '" + name +
              "' WHERE C_IDX = " + std::to_string(idx));
        pending.push_back({step, idx, WideString(name.begin(), name.end())});
        Table.StartCacheReload(); // the poll, when no reload runs
        completed += Table.StepCacheReload() ? 1 : 0;
        ASSERT_LE(Table.GetReloadRowsRead(), kShare) << "step " << step;
        std::erase_if(pending, [&](const Change& change) {
            if (Table.GetValueEx(change.Idx, fLast) != change.Name) return false;
            latest = std::max(latest, step - change.Step);
            return true;
        });
        ASSERT_TRUE(pending.empty() || step - pending.front().Step < bound)
            << "step " << step << ": the write of step " << pending.front().Step;
    }
    EXPECT_GE(completed, 120 / (bound - 1));
    EXPECT_GT(latest, stepsPerReload); // the writer did keep the copies behind
}

// The rows a restart drops and the copy a swap replaces are freed a share a
// step, not all in the step that lets them go.
TEST_F(CompetitorsReloadTest, DroppedAndReplacedRowsAreFreedAShareAStep) {
    Write("UPDATE TCOMPETITORS SET C_NUM = 100 WHERE C_IDX = 1");
    ASSERT_TRUE(Table.StartCacheReload());
    ASSERT_FALSE(Table.StepCacheReload());
    ASSERT_FALSE(Table.StepCacheReload());
    Write("UPDATE TCOMPETITORS SET C_NUM = 101 WHERE C_IDX = 1");
    ASSERT_FALSE(Table.StepCacheReload()); // a third share read, then the restart
    std::vector<size_t> retired{Table.GetRetiredRowCount()};
    bool complete = false;
    while (retired.size() < 12) {
        complete = Table.StepCacheReload() || complete;
        retired.push_back(Table.GetRetiredRowCount());
    }
    EXPECT_TRUE(complete);
    EXPECT_EQ(retired, (std::vector<size_t>{15, 10, 5, 0, 0, kRows, 18, 13, 8, 3, 0, 0}));
    EXPECT_EQ(Table.GetValueEx(1, fNum), u"101");
    ExpectSameAsWholeRead();
}

TEST_F(CompetitorsReloadTest, ALockedSliceKeepsTheOldCopyAndItsPlaceWithOneWait) {
    rtl::TFakeClock clock;
    rtl::TScopedClock useClock(clock);
    Write("UPDATE TCOMPETITORS SET C_LAST_NAME = 'Neuf' WHERE C_IDX = 9");
    ASSERT_TRUE(Table.StartCacheReload());
    ASSERT_FALSE(Table.StepCacheReload());
    Timing->Exec("BEGIN EXCLUSIVE");
    for (int tick = 0; tick < 3; ++tick) {
        TKVDbWaitBudget waits(1);
        const uint64_t before = TKVDbWaitBudget::GetWaitCount();
        EXPECT_FALSE(Table.StepCacheReload());
        EXPECT_LE(TKVDbWaitBudget::GetWaitCount() - before, 1u);
        EXPECT_TRUE(Table.IsCacheReloading());
    }
    Timing->Exec("COMMIT");
    EXPECT_EQ(Table.GetValueEx(9, fLast), u"Bérard 9");
    EXPECT_EQ(StepsToComplete(), 4); // the slices left after the first
    EXPECT_EQ(Table.GetValueEx(9, fLast), u"Neuf");
    ExpectSameAsWholeRead();
}

// The timing program drops the table between two slices, then makes it
// again with another layout, then empties it: the slice's kept statement
// fails once (the reload ends, the old copy stays), then follows each layout.
TEST_F(CompetitorsReloadTest, ATableDroppedMadeAgainOrEmptiedIsReadAsItStands) {
    Write("UPDATE TCOMPETITORS SET C_NUM = 100 WHERE C_IDX = 1");
    ASSERT_TRUE(Table.StartCacheReload());
    ASSERT_FALSE(Table.StepCacheReload());
    Write("DROP TABLE TCOMPETITORS");
    EXPECT_FALSE(Table.StepCacheReload());
    EXPECT_FALSE(Table.IsCacheReloading());
    EXPECT_EQ(Table.GetValueEx(1, fNum), u"3");
    Write("CREATE TABLE TCOMPETITORS (C_IDX INTEGER NOT NULL, C_NUM INTEGER, C_LAST_NAME TEXT, "
          "PRIMARY KEY(C_IDX))");
    Write("INSERT INTO TCOMPETITORS VALUES (5, 42, 'Ève'), (6, 43, NULL)");
    ASSERT_TRUE(Table.StartCacheReload());
    EXPECT_EQ(StepsToComplete(), 1);
    EXPECT_EQ(Table.GetCountEx(), 2);
    EXPECT_EQ(Table.GetValueEx(5, fLast), u"Ève");
    EXPECT_EQ(Table.GetValueEx(6, fFirst), u"");
    EXPECT_EQ(Table.GetIdxFromNumEx(43), 6);
    EXPECT_FALSE(Table.Exists(1));
    Write("DELETE FROM TCOMPETITORS");
    ASSERT_TRUE(Table.StartCacheReload());
    EXPECT_EQ(StepsToComplete(), 1);
    EXPECT_EQ(Table.GetCountEx(), 0);
    EXPECT_FALSE(Table.Exists(5));
}

TEST_F(CompetitorsReloadTest, AStepStopsAtItsMillisecondsBetweenTwoReads) {
    Db.BeginTransactionEx();
    for (int idx = kRows + 1; idx <= 3 * TKVDbCompetitors::kReloadRowsPerRead; ++idx)
        AddRow(Db, Table, idx, {{fNum, rtl::IntToWide(1000 + idx)}});
    Db.CommitTransactionEx();
    TCountingClock clock;
    rtl::TScopedClock useClock(clock);
    Table.SetReloadShare(1000, 1);
    ASSERT_TRUE(Table.StartCacheReload());
    EXPECT_FALSE(Table.StepCacheReload());
    EXPECT_EQ(Table.GetReloadRowsRead(), TKVDbCompetitors::kReloadRowsPerRead);
}

TEST_F(CompetitorsReloadTest, OwnWritesAndAWholeRefreshEndAReload) {
    Write("UPDATE TCOMPETITORS SET C_LAST_NAME = 'Neuf' WHERE C_IDX = 9");
    ASSERT_TRUE(Table.StartCacheReload());
    ASSERT_FALSE(Table.StepCacheReload());
    EXPECT_TRUE(Table.UpdateCache());
    EXPECT_FALSE(Table.IsCacheReloading());
    EXPECT_FALSE(Table.StepCacheReload());
    ASSERT_FALSE(Table.StartCacheReload());
    // A write of the table itself during a reload moves the counter the
    // copy stands for: the reload starts again and includes it.
    Write("UPDATE TCOMPETITORS SET C_LAST_NAME = 'Autre' WHERE C_IDX = 9");
    ASSERT_TRUE(Table.StartCacheReload());
    ASSERT_FALSE(Table.StepCacheReload());
    Table.Update(12, {{fLast, u"Mien"}});
    EXPECT_EQ(StepsToComplete(), 6);
    EXPECT_EQ(Table.GetValueEx(12, fLast), u"Mien");
    ExpectSameAsWholeRead();
}

} // namespace
