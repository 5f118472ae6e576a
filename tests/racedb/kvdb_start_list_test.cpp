/*
 * Checks a cached start list against a real database file in a temporary folder, while a second
 * connection plays another program writing the same table. A write by the list goes to the table
 * and to memory; a foreign write reaches memory only when UpdateCache notices that the table's
 * counter in TUPDATEVALUES has moved. The tests therefore compare Stored, read through the other
 * connection, with Memory, read through the list's getters. Read-only and file-backed lists change
 * memory alone and lose those changes at the next reload.
 */
#include "racedb/kvdb_start_list.h"

#include <gtest/gtest.h>

#include <string>

#include "fixtures/table_schemas.h"
#include "racedb/ini_file.h"
#include "racedb/kvdb.h"
#include "racedb/kvdb_transaction_guard.h"
#include "racedb/timing_program.h"
#include "support/temp_dir.h"

namespace {

using testsupport::TimingProgram;

class KVDbStartListTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Db.Open(Dir.Wide("race.kvdb"), true));
        List.SetDb(&Db);
        ASSERT_TRUE(List.Create());
    }
    TimingProgram Other() { return TimingProgram(Dir.Narrow("race.kvdb")); }
    // "line:bib:start" of every stored row in line order.
    std::string Stored() {
        return Other().Query("SELECT group_concat(C_LINE || ':' || C_NUM || ':' || C_START, ' ') "
                             "FROM (SELECT * FROM TSTARTLIST_HEAT1 ORDER BY C_LINE)");
    }
    // bib:start of every memory line.
    std::string Memory() {
        std::string text;
        for (int line = 1; line <= List.Count(); ++line)
            text += (line > 1 ? " " : "") + std::to_string(line) + ":" +
                    std::to_string(List.GetNum(line)) + ":" + std::to_string(List.GetStart(line));
        return text;
    }
    // The counter row is made at 0 if missing and then raised, so a first write gives 1. Without
    // the bump UpdateCache would see no change.
    void WriteByOther(const std::string& sql) {
        Other().Exec(sql + ";INSERT OR IGNORE INTO TUPDATEVALUES VALUES('TSTARTLIST_HEAT1', 0);"
                           "UPDATE TUPDATEVALUES SET UPDATEVALUE = UPDATEVALUE + 1 WHERE "
                           "TABLENAME='TSTARTLIST_HEAT1'");
    }

    // Members are destroyed in reverse order, so the list goes before the database it points to,
    // and the database before its folder.
    testsupport::TempDir Dir;
    TKVDb Db;
    TKVDbStartList List{0, "TSTARTLIST_HEAT1"};
};

TEST_F(KVDbStartListTest, LoadsTheTimingProgramsListOnceAndFindsTheFirstLineOfABib) {
    EXPECT_EQ(Other().Query("SELECT sql FROM sqlite_master WHERE name = 'TSTARTLIST_HEAT1'"),
              fixtures::StartListSql("TSTARTLIST_HEAT1"));
    EXPECT_EQ(List.GetNum(1), 0);
    WriteByOther("INSERT INTO TSTARTLIST_HEAT1 VALUES(2,7,200);INSERT INTO TSTARTLIST_HEAT1 "
                 "VALUES(1,4,100);INSERT INTO TSTARTLIST_HEAT1 VALUES(3,7,'x')");
    EXPECT_TRUE(List.UpdateCache());
    EXPECT_FALSE(List.UpdateCache());
    EXPECT_EQ(Memory(), "1:4:100 2:7:200 3:7:0");
    EXPECT_EQ(List.GetLine(7), 2);
    EXPECT_EQ(List.GetStartOfNum(4), 100);
    EXPECT_EQ(List.GetLine(0), 0);
    EXPECT_EQ(List.GetNum(0), 0);
    EXPECT_EQ(List.GetStart(4), 0);
}

TEST_F(KVDbStartListTest, WritesKeepTableAndMemoryInStepWithoutGaps) {
    WriteByOther("INSERT INTO TSTARTLIST_HEAT1 VALUES(1,4,100);INSERT INTO TSTARTLIST_HEAT1 "
                 "VALUES(2,5,110);INSERT INTO TSTARTLIST_HEAT1 VALUES(3,6,120)");
    List.Add(9, 130); // memory never loaded: the line comes from the table
    EXPECT_EQ(Stored(), "1:4:100 2:5:110 3:6:120 4:9:130");
    EXPECT_TRUE(List.UpdateCache());

    const int counter = List.GetCacheUpdateValue();
    List.Add(5, 999); // listed already
    EXPECT_EQ(List.GetCacheUpdateValue(), counter);
    List.Add(0, 140);
    List.SetNum(2, 12);
    List.Add(5, 150);    // line 2 gave bib 5 up
    List.SetNum(1, 6);   // listed on line 3: refused
    List.SetStart(9, 1); // no such line
    List.SwapNums(1, 4);
    List.SwapNums(3, 3);
    List.SetStart(5, 145);
    const std::string expected = "1:9:100 2:12:110 3:6:120 4:4:130 5:0:145 6:5:150";
    EXPECT_EQ(Stored(), expected);
    EXPECT_EQ(Memory(), expected);
    EXPECT_EQ(List.GetLine(4), 4);
    EXPECT_EQ(List.GetLine(9), 1);
    EXPECT_FALSE(List.UpdateCache());
}

TEST_F(KVDbStartListTest, ARolledBackDeleteAllIsUndoneByTheNextReload) {
    List.Add(3, 0); // before the first load
    List.Add(8, 0);
    EXPECT_TRUE(List.UpdateCache());
    EXPECT_FALSE(List.UpdateCache());
    {
        // The guard leaves its scope uncommitted, which rolls the delete back in the table while
        // memory is already empty. UpdateCache must then reload although no other program wrote.
        TKVDbTransactionGuard guard;
        guard.Begin(&Db);
        List.DeleteAll();
        EXPECT_EQ(List.Count(), 0);
    }
    EXPECT_TRUE(List.UpdateCache());
    EXPECT_EQ(Memory(), "1:3:0 2:8:0");
}

TEST_F(KVDbStartListTest, AReadOnlyListChangesOnlyMemoryUntilTheNextReload) {
    List.Add(3, 0);
    TKVDbStartList readOnly(TKVDbCustomAccess::kReadOnly, "TSTARTLIST_HEAT1");
    readOnly.SetDb(&Db);
    ASSERT_TRUE(readOnly.UpdateCache());
    readOnly.Add(4, 0);
    readOnly.SetNum(1, 5);
    EXPECT_EQ(readOnly.GetLine(5), 1);
    EXPECT_EQ(Stored(), "1:3:0");
    // Memory held bibs 5 and 4 here; its unsaved changes alone make the copy due for a reload.
    EXPECT_TRUE(readOnly.UpdateCache());
    EXPECT_EQ(readOnly.GetNum(1), 3);
    EXPECT_EQ(readOnly.Count(), 1);
}

// The list's own writes cannot move the table's counter, so they must not
// hide another writer's change whatever their number.
TEST_F(KVDbStartListTest, AReadOnlyListStillLoadsAnotherWritersChange) {
    List.Add(3, 0);
    TKVDbStartList readOnly(TKVDbCustomAccess::kReadOnly, "TSTARTLIST_HEAT1");
    readOnly.SetDb(&Db);
    ASSERT_TRUE(readOnly.UpdateCache());
    readOnly.Add(4, 0);
    WriteByOther("UPDATE TSTARTLIST_HEAT1 SET C_NUM=9 WHERE C_LINE=1");
    EXPECT_TRUE(readOnly.UpdateCache());
    EXPECT_EQ(readOnly.GetNum(1), 9);
    EXPECT_EQ(readOnly.Count(), 1);
}

TEST_F(KVDbStartListTest, ALockedFileRefusesWritesAndMemoryStaysAsItWas) {
    List.Add(3, 0);
    const int counter = List.GetCacheUpdateValue();
    TimingProgram locker(Dir.Narrow("race.kvdb"));
    locker.Exec("BEGIN EXCLUSIVE");
    EXPECT_THROW(List.Add(4, 0), TKVDbException);
    EXPECT_THROW(List.DeleteAll(), TKVDbException);
    // Nothing can be read under the exclusive lock, so this returns false and keeps the copy.
    EXPECT_FALSE(List.UpdateCache());
    EXPECT_EQ(Memory(), "1:3:0");
    EXPECT_EQ(List.GetCacheUpdateValue(), counter);
    EXPECT_FALSE(Db.IsInTransaction());
    locker.Exec("COMMIT");
    List.Add(4, 0);
    EXPECT_EQ(Stored(), "1:3:0 2:4:0");
}

} // namespace

namespace {

TEST(KVDbStartListFileMode, WritesChangeOnlyMemoryUntilTheNextReload) {
    testsupport::TempDir dir;
    TKVIniFile file(dir.Wide("event.ini"));
    const std::string before = testsupport::ReadBytes(dir.Path() / "event.ini");
    TKVDbStartList list(0, "TSTARTLIST_HEAT1");
    // With an ini file in place of a database there is no table to create, and UpdateCache reloads
    // even when nothing outside changed, which drops both added lines.
    list.SetIniFile(&file);
    EXPECT_FALSE(list.Create());
    EXPECT_TRUE(list.UpdateCache());
    list.Add(4, 100);
    list.Add(5, 110);
    EXPECT_EQ(list.GetLine(5), 2);
    EXPECT_EQ(testsupport::ReadBytes(dir.Path() / "event.ini"), before);
    EXPECT_TRUE(list.UpdateCache());
    EXPECT_EQ(list.Count(), 0);
}

} // namespace
