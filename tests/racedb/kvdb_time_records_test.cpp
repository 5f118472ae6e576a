/*
 * Drives TKVDbTimeRecords against a real database file and checks both copies of its lines, the
 * rows on disk and the cached ones in memory. Stored() reads the file over a second connection and
 * Memory() reads the object, both as "line:bib" text, so the two can be compared. The link between
 * them is the table's counter in TUPDATEVALUES: UpdateCache() reloads when it has moved and
 * returns false otherwise, so a test that changes rows from outside must step it too. Further
 * tests cover the bib index, the storage modes, and creation inside a transaction or on a locked
 * file.
 */
#include "racedb/kvdb_time_records.h"

#include <gtest/gtest.h>

#include <string>

#include "fixtures/table_schemas.h"
#include "platform/rtl/clock.h"
#include "racedb/kvdb.h"
#include "racedb/kvdb_retry.h"
#include "racedb/kvdb_transaction_guard.h"
#include "racedb/timing_program.h"
#include "support/temp_dir.h"
#include "support/trace_capture.h"

namespace {

using testsupport::TimingProgram;

constexpr char kTimeRecordsTable[] = "TTIMERECORDS_HEAT1_FINISH";

class KVDbTimeRecordsTest : public ::testing::Test {
protected:
    // A failed ASSERT here keeps the test body from running. The last step loads the new table
    // once, so a later UpdateCache() that returns true points to a change made after setup.
    void SetUp() override {
        ASSERT_TRUE(Db.Open(Dir.Wide("race.kvdb"), true));
        Records.SetDb(&Db);
        ASSERT_TRUE(Records.Create());
        ASSERT_TRUE(Records.UpdateCache());
    }
    // A new connection to the same file on each call, so it sees only what Db has committed.
    TimingProgram Other() { return TimingProgram(Dir.Narrow("race.kvdb")); }
    // "line:bib" of every stored row in line order.
    std::string Stored() {
        return Other().Query("SELECT group_concat(C_LINE || ':' || C_NUM, ' ') FROM (SELECT * "
                             "FROM TTIMERECORDS_HEAT1_FINISH ORDER BY C_LINE)");
    }
    std::string Memory() {
        std::string text;
        for (int line = 1; line <= Records.Count(); ++line)
            text += (line > 1 ? " " : "") + std::to_string(line) + ":" +
                    std::to_string(Records.GetNum(line));
        return text;
    }
    // On an empty table, line n gets bib n and first hour n * 1000, with status 0 so that the line
    // enters the bib index.
    void AddLines(int count) {
        for (int bib = 1; bib <= count; ++bib)
            Records.Add(bib, 0, bib * 1000, 0, 0, 0, "", 0, 0);
    }

    // Members are destroyed in reverse order: Records goes first, while the Db it points to is
    // still alive, and Dir goes last.
    testsupport::TempDir Dir;
    TKVDb Db;
    TKVDbTimeRecords Records{0, kTimeRecordsTable};
};

TEST_F(KVDbTimeRecordsTest, AddStoresTheNineValuesInColumnOrder) {
    EXPECT_EQ(Other().Query("SELECT sql FROM sqlite_master WHERE name = '" +
                            std::string(kTimeRecordsTable) + "'"),
              fixtures::TimeRecordsSql(kTimeRecordsTable));
    // The last two arguments share one column: 3 and 7 are stored as 3 * 256 + 7 = 775. The
    // apostrophe must survive the SQL, and an hour may be negative.
    EXPECT_EQ(Records.Add(12, 256, 86399999999, -5000000, 45123, 2, "O'Neil 7", 3, 7), 1);
    EXPECT_EQ(Records.Add(13, 0, 0, 0, 0, 0, "", 0, -1), 2);
    EXPECT_EQ(Other().Query("SELECT C_LINE || '|' || C_NUM || '|' || C_STATUS || '|' || C_HOUR1 "
                            "|| '|' || C_HOUR2 || '|' || C_SPEED || '|' || C_LAP || '|' || "
                            "C_TRANSPONDER_NUM || '|' || C_TRANSPONDER_INFOS || '|' || C_INFO1 "
                            "|| '|' || C_INFO2 FROM TTIMERECORDS_HEAT1_FINISH WHERE C_LINE=1"),
              "1|12|256|86399999999|-5000000|45123|2|O'Neil 7|775||");
    // Rereads the rows, so the getters below test the way back from the table and not just what
    // Add() kept in memory.
    EXPECT_TRUE(Records.Reload());
    EXPECT_EQ(Records.GetHour1(1), 86399999999);
    EXPECT_EQ(Records.GetHour2(1), -5000000);
    EXPECT_EQ(Records.GetSpeed(1), 45123);
    EXPECT_EQ(Records.GetLap(1), 2);
    EXPECT_EQ(Records.GetTransponderNum(1), "O'Neil 7");
    EXPECT_EQ(Records.GetTransponderInfosHigh(1), 3);
    EXPECT_EQ(Records.GetTransponderInfosLow(1), 7);
    // The sign of the low half may not spill into the high one: 0 and -1 come back as they went
    // in.
    EXPECT_EQ(Records.GetTransponderInfosHigh(2), 0);
    EXPECT_EQ(Records.GetTransponderInfosLow(2), -1);
    EXPECT_EQ(Records.GetValue(2, 8), "");
    EXPECT_EQ(Records.GetValue(3, 1), "");
    EXPECT_FALSE(Records.UpdateCache());

    // Columns count from 0 at C_NUM, which makes 6 C_TRANSPONDER_NUM and 9, C_INFO2, the last one;
    // column 10 therefore throws below.
    Records.SetValue(2, 6, "l'équipe");
    EXPECT_EQ(Other().Query("SELECT C_TRANSPONDER_NUM FROM TTIMERECORDS_HEAT1_FINISH WHERE "
                            "C_LINE=2"),
              "l'équipe");
    EXPECT_THROW(Records.SetValue(2, 10, "1"), TKVDbException);
}

TEST_F(KVDbTimeRecordsTest, TheIndexLeavesOutUnassignedAndStatusOneLines) {
    const int statuses[] = {0, 1, 257, 256, 512};
    for (int status : statuses)
        Records.Add(4, status, 0, 0, 0, 0, "", 0, 0);
    Records.Add(0, 0, 0, 0, 0, 0, "", 0, 0);
    EXPECT_EQ(Records.GetLineCountOfNum(4), 3);
    EXPECT_EQ(Records.GetFirstLineOfNum(4), 1);
    // The second argument counts the indexed lines of the bib from 1; asking for a fourth when
    // there are three gives 0.
    EXPECT_EQ(Records.GetLineOfNum(4, 2), 4);
    EXPECT_EQ(Records.GetLastLineOfNum(4), 5);
    EXPECT_EQ(Records.GetLineOfNum(4, 4), 0);
    EXPECT_EQ(Records.GetLineCountOfNum(0), 0);
    Records.SetStatus(1, 1);
    Records.SetNum(6, 4);
    EXPECT_EQ(Records.GetFirstLineOfNum(4), 4);
    EXPECT_EQ(Records.GetLastLineOfNum(4), 6);
    EXPECT_TRUE(Records.Reload());
    EXPECT_EQ(Records.GetLineCountOfNum(4), 3);
}

TEST_F(KVDbTimeRecordsTest, MovesInsertsAndDeletesKeepTheLinesContiguous) {
    struct Case {
        const char* name;
        void (*change)(TKVDbTimeRecords&);
        const char* bibs;
    } const cases[] = {
        {"move down", [](TKVDbTimeRecords& r) { r.Move(2, 3); }, "1 3 4 5 2"},
        {"move up", [](TKVDbTimeRecords& r) { r.Move(5, -4); }, "5 1 2 3 4"},
        {"move by 0", [](TKVDbTimeRecords& r) { r.Move(2, 0); }, "1 2 3 4 5"},
        {"move out", [](TKVDbTimeRecords& r) { r.Move(4, 2); }, "1 2 3 4 5"},
        {"delete", [](TKVDbTimeRecords& r) { r.Delete(2); }, "1 3 4 5"},
        {"delete out", [](TKVDbTimeRecords& r) { r.Delete(6); }, "1 2 3 4 5"},
        {"insert at 1", [](TKVDbTimeRecords& r) { r.InsertAt(1, 9, {}); }, "9 1 2 3 4 5"},
        {"insert after 0", [](TKVDbTimeRecords& r) { r.InsertAfter(0, 0, 7); }, "0 1 2 3 4 5"},
        {"insert after 5", [](TKVDbTimeRecords& r) { r.InsertAfter(5, 0, 7); }, "1 2 3 4 5 0"},
        {"insert after 2", [](TKVDbTimeRecords& r) { r.InsertAfter(2, 0, 7); }, "1 2 0 3 4 5"},
    };
    for (const Case& c : cases) {
        // The refill is committed before the change, so the change runs outside this transaction
        // and Stored(), on its own connection, can see the result.
        TKVDbTransactionGuard guard;
        guard.Begin(&Db);
        Records.DeleteAll();
        AddLines(5);
        guard.Commit();
        c.change(Records);
        std::string expected;
        const std::string bibs = c.bibs;
        // Bibs are single digits with one space between, hence the step of 2: in "1 3 4 5 2" index
        // 2 holds 3 and gives "2:3".
        for (size_t i = 0, line = 1; i < bibs.size(); i += 2, ++line)
            expected += (line > 1 ? " " : "") + std::to_string(line) + ":" + bibs.substr(i, 1);
        EXPECT_EQ(Stored(), expected) << c.name;
        EXPECT_EQ(Memory(), expected) << c.name;
        EXPECT_FALSE(Records.UpdateCache()) << c.name;
    }
    EXPECT_EQ(Records.GetHour2(3), 7);
    EXPECT_EQ(Records.GetFirstLineOfNum(3), 4);
}

TEST_F(KVDbTimeRecordsTest, StorageModesDecideWhereWritesGo) {
    AddLines(2);
    // The write reaches only the file, so the getter returns the old lap until UpdateCache() picks
    // up the moved counter.
    Records.SetStorageMode(TKVDbCustomTimeRecords::kDatabaseOnly);
    Records.SetLap(1, 3);
    EXPECT_EQ(Records.GetLap(1), 0);
    EXPECT_TRUE(Records.UpdateCache());
    EXPECT_EQ(Records.GetLap(1), 3);

    // Now the file and its counter stay as they are, so UpdateCache() sees no change and keeps the
    // edits. The bib index covers the memory-only line as well.
    Records.SetStorageMode(TKVDbCustomTimeRecords::kMemoryOnly);
    EXPECT_EQ(Records.Add(7, 0, 0, 0, 0, 0, "", 0, 0), 3);
    Records.SetLap(1, 4);
    EXPECT_EQ(Stored(), "1:1 2:2");
    EXPECT_FALSE(Records.UpdateCache());
    EXPECT_EQ(Records.GetLap(1), 4);
    EXPECT_EQ(Records.GetFirstLineOfNum(7), 3);

    Other().Exec("UPDATE TUPDATEVALUES SET UPDATEVALUE = UPDATEVALUE + 1 WHERE "
                 "TABLENAME='TTIMERECORDS_HEAT1_FINISH'");
    EXPECT_TRUE(Records.UpdateCache());
    EXPECT_EQ(Memory(), "1:1 2:2");
    EXPECT_EQ(Records.GetLap(1), 3);
}

TEST_F(KVDbTimeRecordsTest, AReadOnlyTableStillLoadsAnotherWritersChange) {
    AddLines(2);
    TKVDbTimeRecords readOnly(TKVDbCustomAccess::kReadOnly, kTimeRecordsTable);
    readOnly.SetDb(&Db);
    ASSERT_TRUE(readOnly.UpdateCache());
    readOnly.SetLap(1, 4); // memory only: the access may not write
    EXPECT_EQ(readOnly.GetLap(1), 4);
    Other().Exec("UPDATE TTIMERECORDS_HEAT1_FINISH SET C_LAP='7' WHERE C_LINE=2;UPDATE "
                 "TUPDATEVALUES SET UPDATEVALUE = UPDATEVALUE + 1 WHERE "
                 "TABLENAME='TTIMERECORDS_HEAT1_FINISH'");
    EXPECT_TRUE(readOnly.UpdateCache());
    EXPECT_EQ(readOnly.GetLap(1), 0);
    EXPECT_EQ(readOnly.GetLap(2), 7);
}

TEST_F(KVDbTimeRecordsTest, CreateExMakesAndFillsTheTableInTheCallersTransaction) {
    TKVDbTimeRecords upgraded(0, "TTIMERECORDS_HEAT2_START");
    upgraded.SetDb(&Db);
    {
        TKVDbTransactionGuard guard;
        guard.Begin(&Db);
        testsupport::TraceCapture log;
        // Create() refuses to run inside an open transaction and logs why; CreateEx() is the call
        // that works there.
        EXPECT_FALSE(upgraded.Create());
        EXPECT_EQ(log.Texts().back(), u"TKVDbTimeRecords Error : call Create with a transaction");
        EXPECT_TRUE(upgraded.CreateEx());
        upgraded.Add(3, 512, 1, 2, 0, 0, "", 0, 0);
    } // rolled back
    EXPECT_FALSE(Db.IsTableCreate("TTIMERECORDS_HEAT2_START"));
    TKVDbTransactionGuard guard;
    guard.Begin(&Db);
    EXPECT_TRUE(upgraded.CreateEx());
    // The table exists by now, so the result is false: true means that this very call made it.
    EXPECT_FALSE(upgraded.CreateEx());
    upgraded.Add(3, 512, 1, 2, 0, 0, "", 0, 0);
    guard.Commit();
    EXPECT_EQ(Other().Query("SELECT C_HOUR2 FROM TTIMERECORDS_HEAT2_START"), "2");
}

TEST_F(KVDbTimeRecordsTest, CreateOnALockedFileGivesUpWithinTheBound) {
    TKVDbTimeRecords locked(0, "TTIMERECORDS_HEAT3_START");
    locked.SetDb(&Db);
    TimingProgram locker(Dir.Narrow("race.kvdb"));
    locker.Exec("BEGIN EXCLUSIVE");
    // Time comes from the fake clock, so the retries use up the bound of 20 without a real wait.
    // The clock is declared first because it must outlive the scope that uses it.
    rtl::TFakeClock clock;
    rtl::TScopedClock useClock(clock);
    TScopedRetryBound bound(20);
    EXPECT_THROW(locked.Create(), TKVDbException);
    EXPECT_EQ(clock.TickCount64(), 20u);
    // While the file is locked, a cache check reports no change instead of throwing.
    EXPECT_FALSE(Records.UpdateCache());
    locker.Exec("COMMIT");
    EXPECT_TRUE(locked.Create());
}

} // namespace
