/*
 * Checks that TKVDbTransactionGuard ties pending writes to its own lifetime: what was not
 * committed is undone when the guard is destroyed or begins again. The database starts with a
 * single row, 1, so the rows left at the end tell which inserts survived. The last two tests begin
 * the guard on an access, where it opens a batch on an ini file or a transaction on a database,
 * depending on what the access was given.
 */
#include "racedb/kvdb_transaction_guard.h"

#include <gtest/gtest.h>

#include "racedb/ini_file.h"
#include "racedb/kvdb.h"
#include "racedb/kvdb_custom_access.h"
#include "racedb/test_access.h"
#include "racedb/timing_program.h"
#include "support/temp_dir.h"

namespace {

using testsupport::TTestAccess;

class KVDbTransactionGuardTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Db.Open(Dir.Wide("race.kvdb"), true));
        Db.Execute("CREATE TABLE T(X)");
        Db.Execute("INSERT INTO T VALUES(1)");
    }
    // Reads through Db itself, which would also show rows of a transaction still open, so a
    // missing row was really undone and is not merely uncommitted.
    AnsiString Rows() { return Db.ExecuteSimpleQueryEx("SELECT group_concat(X) FROM T"); }

    testsupport::TempDir Dir;
    TKVDb Db;
};

TEST_F(KVDbTransactionGuardTest, UncommittedWritesAreUndoneWhenTheGuardDies) {
    {
        TKVDbTransactionGuard guard;
        guard.Begin(&Db);
        Db.Execute("INSERT INTO T VALUES(2)");
        Db.Execute("INSERT INTO T VALUES(3)");
    }
    EXPECT_FALSE(Db.IsInTransaction());
    EXPECT_EQ(Rows(), "1");
}

TEST_F(KVDbTransactionGuardTest, CommittedWritesStay) {
    TKVDbTransactionGuard guard;
    guard.Begin(&Db);
    Db.Execute("INSERT INTO T VALUES(2)");
    guard.Commit();
    // Nothing is pending after the commit, so this call has no effect on row 2.
    guard.Rollback();
    EXPECT_EQ(Rows(), "1,2");
}

TEST_F(KVDbTransactionGuardTest, BeginningAgainRollsBackWhatIsPending) {
    TKVDbTransactionGuard guard;
    guard.Begin(&Db);
    Db.Execute("INSERT INTO T VALUES(2)");
    // Row 2 is rolled back before the new transaction starts, so the commit covers row 3 alone.
    guard.Begin(&Db);
    Db.Execute("INSERT INTO T VALUES(3)");
    guard.Commit();
    EXPECT_EQ(Rows(), "1,3");
}

TEST_F(KVDbTransactionGuardTest, TheGuardNeverJoinsAnOpenTransaction) {
    // This transaction is opened without the guard. After Begin() throws, the guard owns nothing,
    // and its destruction must leave row 2 pending for the commit below.
    Db.BeginTransactionEx();
    Db.Execute("INSERT INTO T VALUES(2)");
    {
        TKVDbTransactionGuard guard;
        EXPECT_THROW(guard.Begin(&Db), TKVDbException);
    }
    EXPECT_TRUE(Db.IsInTransaction());
    Db.CommitTransactionEx();
    EXPECT_EQ(Rows(), "1,2");
}

TEST_F(KVDbTransactionGuardTest, AFailedCommitStaysPendingAndIsRolledBack) {
    testsupport::TimingProgram timing(Dir.Narrow("race.kvdb"));
    {
        TKVDbTransactionGuard guard;
        guard.Begin(&Db);
        Db.Execute("INSERT INTO T VALUES(2)");
        // The unfinished read keeps a shared lock on the file, which blocks the commit. The
        // transaction stays open after the failure, and the guard must still treat it as its own
        // to undo it.
        timing.HoldReading("SELECT X FROM T");
        EXPECT_THROW(guard.Commit(), TKVDbException);
        EXPECT_TRUE(Db.IsInTransaction());
    }
    EXPECT_FALSE(Db.IsInTransaction());
    timing.StopReading();
    EXPECT_EQ(Rows(), "1");
}

TEST_F(KVDbTransactionGuardTest, OnAnAccessInFileModeTheGuardIsABatch) {
    TKVIniFile ini(Dir.Wide("table.ini"));
    TTestAccess access;
    // With an ini file instead of a database, Begin() opens an update on it. Destroying the guard
    // discards the value written meanwhile, so the default "-" comes back.
    access.SetIniFile(&ini);
    {
        TKVDbTransactionGuard guard;
        guard.Begin(&access);
        EXPECT_TRUE(ini.IsInUpdate());
        ini.WriteString(u"T", u"k", u"lost");
    }
    EXPECT_FALSE(ini.IsInUpdate());
    EXPECT_EQ(ini.ReadString(u"T", u"k", u"-"), u"-");

    TKVDbTransactionGuard guard;
    guard.Begin(&access);
    ini.WriteString(u"T", u"k", u"kept");
    guard.Commit();
    EXPECT_FALSE(ini.IsInUpdate());
    // A second object reads the file afresh, which shows that the commit reached the disk and not
    // just ini's memory.
    EXPECT_EQ(TKVIniFile(Dir.Wide("table.ini")).ReadString(u"T", u"k", u"-"), u"kept");
}

TEST_F(KVDbTransactionGuardTest, OnAnAccessInTableModeTheGuardIsATransaction) {
    TTestAccess access;
    access.SetDb(&Db);
    TKVDbTransactionGuard guard;
    guard.Begin(&access);
    EXPECT_TRUE(Db.IsInTransaction());
    // A null access ends the pending transaction and starts no other. The cast picks the overload,
    // since Begin() also takes a TKVDb pointer.
    guard.Begin(static_cast<TKVDbCustomAccess*>(nullptr));
    EXPECT_FALSE(Db.IsInTransaction());
}

} // namespace
