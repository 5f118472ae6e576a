/*
 * Tests the TKVDb connection: opening and creating files, transactions, key and change counters,
 * simple queries, error reporting and behaviour beside a second program on the same file. Keys and
 * change counts live in two tables, one row per table name, so a second connection can check or
 * disturb them. Failed statements surface as TKVDbException, caught by CaughtFrom, while milder
 * problems only leave a trace line, read through TraceCapture. RivalAtOpen hooks into SQLite's
 * file layer to place another program's write in the middle of an open.
 */
#include "racedb/kvdb.h"

#include <barrier>
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <sqlite3.h>
#include <string>
#include <thread>
#include <vector>

#include "racedb/kvdb_retry.h"
#include "racedb/timing_program.h"
#include "support/temp_dir.h"
#include "support/trace_capture.h"

namespace {

using testsupport::TimingProgram;
using testsupport::TraceCapture;
using Texts = std::vector<std::u16string>;

// SQLite keeps the text of a CREATE TABLE statement, so joining the stored texts with ';' must
// give exactly this string. It has no final semicolon because group_concat puts the separator only
// between entries. The same text also serves as the rival's SQL.
constexpr char kCounterTables[] =
    "CREATE TABLE TKEYVALUES (TABLENAME CHAR(64) NOT NULL, KEYVALUE INTEGER NOT NULL, "
    "PRIMARY KEY(TABLENAME));"
    "CREATE TABLE TUPDATEVALUES (TABLENAME CHAR(64) NOT NULL, UPDATEVALUE INTEGER NOT NULL, "
    "PRIMARY KEY(TABLENAME))";

class KVDbTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Db.Open(Dir.Wide("race.kvdb"), true)); }

    // Declared before Db so that the connection is closed before the folder is removed.
    testsupport::TempDir Dir;
    TKVDb Db;
};

// Returns a copy of the exception so the caller can check its parts after the handler has ended.
// When nothing is thrown the test is marked failed and an empty exception comes back, which lets
// the remaining checks run.
TKVDbException CaughtFrom(const std::function<void()>& action) {
    try {
        action();
    } catch (const TKVDbException& e) {
        return e;
    }
    ADD_FAILURE() << "no TKVDbException";
    return TKVDbException(u"", u"");
}

TEST(KVDbOpen, MissingFileWithoutCreateFailsAndMakesNothing) {
    testsupport::TempDir dir;
    TKVDb db;
    EXPECT_FALSE(db.Open(dir.Wide("missing.kvdb"), false));
    EXPECT_FALSE(db.IsOpen());
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "missing.kvdb"));
}

TEST_F(KVDbTest, NewFileHoldsExactlyTheTwoCounterTablesInARollbackJournal) {
    TimingProgram other(Dir.Narrow("race.kvdb"));
    EXPECT_EQ(other.Query("SELECT group_concat(sql, ';') FROM sqlite_master WHERE type='table'"),
              kCounterTables);
    EXPECT_EQ(other.Query("PRAGMA journal_mode"), "delete");
    EXPECT_TRUE(Db.IsTableCreate("TKEYVALUES"));
    // The match is case-sensitive, although SQLite itself would accept either spelling of a table
    // name in a statement.
    EXPECT_FALSE(Db.IsTableCreate("tkeyvalues"));
    EXPECT_FALSE(Db.IsTableCreate("TCOMPETITORS"));
}

TEST_F(KVDbTest, OpeningAnotherFileClosesTheFirstAndAFailureEndsClosed) {
    EXPECT_TRUE(Db.Open(Dir.Wide("other.kvdb"), true));
    EXPECT_TRUE(Db.IsOpen());
    // The open file is given up before the new one is tried, so a failed Open leaves no connection
    // and the Close below has nothing to close.
    EXPECT_FALSE(Db.Open(Dir.Wide("none.kvdb"), false));
    EXPECT_FALSE(Db.IsOpen());
    EXPECT_FALSE(Db.Close());
}

TEST_F(KVDbTest, KeysCountFromOnePerTable) {
    const struct {
        const char* table;
        // Interleaved calls show that the tables count apart: TA gives 1, 2, 3 and TB gives 1, 2.
        int key;
    } kCases[] = {{"TA", 1}, {"TA", 2}, {"TB", 1}, {"TA", 3}, {"TB", 2}};
    for (const auto& c : kCases)
        EXPECT_EQ(Db.NewKey(c.table), c.key) << c.table;
    // The row holds the last key handed out, not the next one.
    EXPECT_EQ(Db.ExecuteSimpleQueryEx("SELECT KEYVALUE FROM TKEYVALUES WHERE TABLENAME='TA'"), "3");
    EXPECT_FALSE(Db.IsInTransaction());
}

// NewKey joins a transaction that is already open instead of starting its own. The rollback
// removes the row with both keys, so counting starts at 1 again; a key is final only after the
// commit.
TEST_F(KVDbTest, KeysInsideTheCallersTransactionGoWithIt) {
    Db.BeginTransactionEx();
    EXPECT_EQ(Db.NewKey("TA"), 1);
    EXPECT_EQ(Db.NewKey("TA"), 2);
    Db.RollbackTransaction();
    EXPECT_EQ(Db.NewKey("TA"), 1);
}

TEST_F(KVDbTest, ChangeCounterMissingReadsZeroAndCountsEveryBump) {
    EXPECT_EQ(Db.GetUpdateValue("TCOMPETITORS"), 0);
    Db.IncUpdateValue("TCOMPETITORS");
    EXPECT_EQ(Db.GetUpdateValue("TCOMPETITORS"), 1);
    Db.IncUpdateValue("TCOMPETITORS");
    EXPECT_EQ(Db.GetUpdateValue("TCOMPETITORS"), 2);
    EXPECT_EQ(Db.GetUpdateValue("TSTARTLIST"), 0);
}

TEST_F(KVDbTest, ACounterRowDeletedByAnotherProgramIsMadeAgain) {
    Db.IncUpdateValue("TA");
    TimingProgram other(Dir.Narrow("race.kvdb"));
    ASSERT_EQ(other.Exec("DELETE FROM TUPDATEVALUES"), SQLITE_OK);
    // An UPDATE alone would match no row and leave the counter reading 0. The bump has to make the
    // row again, which starts it at 1.
    Db.IncUpdateValue("TA");
    EXPECT_EQ(Db.GetUpdateValue("TA"), 1);
}

TEST_F(KVDbTest, AWriteRolledBackBeforeItsCounterExistedDoesNotHideLaterChanges) {
    // A second connection sees committed values only, so it shows what another program would read.
    TKVDb reader;
    ASSERT_TRUE(reader.Open(Dir.Wide("race.kvdb"), false));
    Db.BeginTransactionEx();
    Db.IncUpdateValue("TA");
    Db.RollbackTransaction();
    EXPECT_EQ(reader.GetUpdateValue("TA"), 0);

    // The first bump's row vanished with the rollback. The connection must not take it for
    // existing, or this bump would be lost and the reader would still see 0.
    Db.BeginTransactionEx();
    Db.IncUpdateValue("TA");
    Db.CommitTransactionEx();
    EXPECT_EQ(reader.GetUpdateValue("TA"), 1);
}

TEST_F(KVDbTest, ATransactionIsNeverNested) {
    Db.BeginTransactionEx();
    // The refusal leaves the first transaction untouched: it still accepts the CREATE TABLE and
    // commits it below.
    const TKVDbException e = CaughtFrom([&] { Db.BeginTransactionEx(); });
    EXPECT_EQ(e.GetMessage(), u"BeginTransactionEx : transaction is already active");
    EXPECT_EQ(e.GetSql(), u"BEGIN IMMEDIATE TRANSACTION T1");
    EXPECT_STREQ(e.what(), "BeginTransactionEx : transaction is already active");
    EXPECT_TRUE(Db.IsInTransaction());
    Db.Execute("CREATE TABLE T(X)");
    Db.CommitTransactionEx();
    EXPECT_FALSE(Db.IsInTransaction());
    EXPECT_TRUE(Db.IsTableCreate("T"));
}

TEST_F(KVDbTest, CommitOrRollbackWithoutATransactionOnlyTrace) {
    TraceCapture log;
    Db.CommitTransactionEx();
    Db.RollbackTransaction();
    EXPECT_FALSE(Db.IsInTransaction());
    EXPECT_EQ(log.Texts(), (Texts{u"SQLite | TKVDb Error (no exception) : CommitTransactionEx - "
                                  u"transaction is not active",
                                  u"SQLite | TKVDb Error (no exception) : RollbackTransaction - "
                                  u"transaction is not active"}));
}

TEST_F(KVDbTest, ATransactionEndedBehindTheFlagCanStillBeRolledBack) {
    Db.BeginTransactionEx();
    // Committing through the raw handle leaves the object's own flag set while SQLite has no
    // transaction any more.
    ASSERT_EQ(sqlite3_exec(Db.GetHandle(), "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    TraceCapture log;
    Db.RollbackTransaction(); // SQLite has nothing left to roll back
    // The flag is cleared even though SQLite refused the rollback. Otherwise each later
    // BeginTransactionEx would throw that a transaction is already active.
    EXPECT_FALSE(Db.IsInTransaction());
    EXPECT_EQ(log.Texts(),
              Texts{u"SQLite | TKVDb Error (no exception) : RollbackTransaction - unable to make"});
    Db.BeginTransactionEx();
    EXPECT_TRUE(Db.IsInTransaction());
}

TEST_F(KVDbTest, ClosingEndsTheTransaction) {
    Db.BeginTransactionEx();
    Db.Execute("CREATE TABLE T(X)");
    // Closing discards the uncommitted table and resets the flag, so a new transaction can start
    // after the file is opened again.
    Db.Close();
    EXPECT_FALSE(Db.IsInTransaction());
    ASSERT_TRUE(Db.Open(Dir.Wide("race.kvdb"), false));
    EXPECT_FALSE(Db.IsTableCreate("T"));
    Db.BeginTransactionEx();
    EXPECT_TRUE(Db.IsInTransaction());
}

// The cases fail at different stages: a plain statement, a query that cannot be prepared because
// its table is missing, and a query that prepares but fails when stepped.
TEST_F(KVDbTest, FailedStatementsThrowTheStatementAndTheResultText) {
    const struct {
        const char* name;
        std::function<void(TKVDb&)> action;
        const char16_t* sql;
        const char16_t* message;
        int code;
        int extendedCode;
    } kCases[] = {
        {"execute", [](TKVDb& db) { db.Execute("DROP TABLE NOWHERE"); }, u"DROP TABLE NOWHERE",
         u"SQL error or missing database", SQLITE_ERROR, SQLITE_ERROR},
        {"query", [](TKVDb& db) { db.ExecuteSimpleQueryEx("SELECT X FROM NOWHERE"); },
         u"SELECT X FROM NOWHERE", u"SQL error or missing database", SQLITE_ERROR, SQLITE_ERROR},
        {"step",
         [](TKVDb& db) {
             // RETURNING gives the INSERT a result column, so it runs as a query. Preparation
             // succeeds and only the step meets the NOT NULL rule, giving result code 19 with the
             // extended code 1299, which is 19 + 5 * 256.
             db.ExecuteSimpleQueryEx("INSERT INTO TKEYVALUES VALUES(NULL,1) RETURNING KEYVALUE");
         },
         u"INSERT INTO TKEYVALUES VALUES(NULL,1) RETURNING KEYVALUE",
         u"Abort due to contraint violation", SQLITE_CONSTRAINT, SQLITE_CONSTRAINT_NOTNULL},
    };
    for (const auto& c : kCases) {
        TraceCapture log;
        const TKVDbException e = CaughtFrom([&] { c.action(Db); });
        EXPECT_EQ(e.GetSql(), c.sql) << c.name;
        EXPECT_EQ(e.GetMessage(), c.message) << c.name;
        EXPECT_EQ(e.GetCode(), c.code) << c.name;
        EXPECT_EQ(e.GetExtendedCode(), c.extendedCode) << c.name;
        // No statement is left behind to hold a lock on the shared file.
        EXPECT_EQ(sqlite3_next_stmt(Db.GetHandle(), nullptr), nullptr) << c.name;
        EXPECT_EQ(log.Texts(), Texts{u"SQLite |TKVDatabase Error (exception) : " +
                                     std::u16string(c.message) + u" --- " + c.sql})
            << c.name;
    }
}

TEST_F(KVDbTest, SimpleQueriesGiveTheFirstColumnOfTheFirstRow) {
    Db.Execute("CREATE TABLE T(A, B)");
    // No row, a NULL value and a statement without content give the same empty string, so a caller
    // cannot tell them apart by the result.
    EXPECT_EQ(Db.ExecuteSimpleQueryEx("SELECT A FROM T"), "");
    Db.Execute("INSERT INTO T VALUES('M\xC3\xBCller', 'x')");
    Db.Execute("INSERT INTO T VALUES('second', 'y')");
    Db.Execute("INSERT INTO T VALUES(NULL, 'z')");
    TraceCapture log;
    // A second column is only worth a warning; the first one is still returned. This variant gives
    // UTF-8 bytes, while ExecuteSimpleQuery further down gives the same text as UTF-16.
    EXPECT_EQ(Db.ExecuteSimpleQueryEx("SELECT A, B FROM T"), "M\xC3\xBCller");
    EXPECT_EQ(log.Texts(),
              Texts{u"SQLite | TKVDb Warning : ExecuteSimpleQueryEx - sql not valid in "
                    u"ExecuteSimpleQueryEx --- SELECT A, B FROM T"});
    EXPECT_EQ(Db.ExecuteSimpleQuery("SELECT A FROM T"), u"Müller");
    EXPECT_EQ(Db.ExecuteSimpleQueryEx("SELECT A FROM T WHERE B='z'"), "");
    EXPECT_EQ(Db.ExecuteSimpleQueryEx(""), "");
    EXPECT_EQ(Db.ExecuteSimpleQueryEx("-- nothing"), "");
}

TEST(KVDbOpen, AnExistingFileWithoutTheCounterTablesOpensButCannotCount) {
    testsupport::TempDir dir;
    { TimingProgram(dir.Narrow("plain.db")).Exec("CREATE TABLE T(X)"); }
    TKVDb db;
    // Opening an existing file does not add the counter tables, so it succeeds here and the first
    // key or bump throws. Neither failure may leave a transaction open, as it would keep other
    // programs from writing.
    ASSERT_TRUE(db.Open(dir.Wide("plain.db"), false));
    EXPECT_EQ(CaughtFrom([&] { db.NewKey("T"); }).GetMessage(), u"SQL error or missing database");
    EXPECT_EQ(CaughtFrom([&] { db.IncUpdateValue("T"); }).GetMessage(),
              u"SQL error or missing database");
    EXPECT_FALSE(db.IsInTransaction());
}

TEST(KVDbOpen, ANewFileThatCannotBeCreatedIsNotLeftBehind) {
    testsupport::TempDir dir;
    TKVDb db;
    TraceCapture log;
    // SQLite creates a file but not its folder, so the open fails and only a trace line tells why.
    EXPECT_FALSE(db.Open(dir.Wide("no-such-folder/race.kvdb"), true));
    EXPECT_FALSE(db.IsOpen());
    EXPECT_EQ(log.Texts(),
              Texts{u"SQLite | TKVDb Error (no exception) : unable to create or open database"});
}

// Plays the timing program making the same new file at the very moment this
// connection opens it: before SQLite opens the file, the rival opens (or
// creates) it and runs its statement, keeping its connection until the end.
class RivalAtOpen {
public:
    // Registers a copy of the default VFS, SQLite's file layer, as the new default with only xOpen
    // replaced. A connection that names no VFS then passes through OpenFile, so the object must
    // exist before the Open under test.
    RivalAtOpen(std::string path, std::string sql) {
        FBase = sqlite3_vfs_find(nullptr);
        FPath = std::move(path);
        FSql = std::move(sql);
        FVfs = *FBase;
        FVfs.zName = "rival-at-open";
        FVfs.xOpen = &OpenFile;
        sqlite3_vfs_register(&FVfs, 1);
    }
    // The rival's connection was opened through this VFS and has to close while the VFS is still
    // registered. Closing it also ends any transaction its SQL left open.
    ~RivalAtOpen() {
        FRival.reset();
        sqlite3_vfs_unregister(&FVfs);
    }
    RivalAtOpen(const RivalAtOpen&) = delete;
    RivalAtOpen& operator=(const RivalAtOpen&) = delete;

private:
    static int OpenFile(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags,
                        int* outFlags) {
        // Journals are opened through the same function, so the flag limits the trap to the
        // database file, and a temporary file may have no name. The path must match the string
        // given to the constructor exactly. Without clearing it, the rival's open would come back
        // here without end.
        if ((flags & SQLITE_OPEN_MAIN_DB) && name && FPath == name) {
            FPath.clear(); // the rival's own open goes straight through
            FRival = std::make_unique<TimingProgram>(name);
            EXPECT_EQ(FRival->Exec(FSql), SQLITE_OK);
        }
        return FBase->xOpen(FBase, name, file, flags, outFlags);
    }

    // OpenFile is a static callback, so its state is static too. Two objects at once would
    // overwrite each other's path and rival.
    static inline sqlite3_vfs* FBase = nullptr;
    static inline sqlite3_vfs FVfs{};
    static inline std::string FPath;
    static inline std::string FSql;
    static inline std::unique_ptr<TimingProgram> FRival;
};

TEST(KVDbOpen, ANewFileTheTimingProgramWroteMeanwhileIsKept) {
    testsupport::TempDir dir;
    TKVDb db;
    {
        // The rival has committed both tables before this connection's open goes on, so Open
        // fails. The file must survive because it now holds another program's tables.
        RivalAtOpen rival(dir.Narrow("race.kvdb"), kCounterTables);
        EXPECT_FALSE(db.Open(dir.Wide("race.kvdb"), true));
        EXPECT_FALSE(db.IsOpen());
    }
    ASSERT_TRUE(std::filesystem::exists(dir.Path() / "race.kvdb"));
    TimingProgram other(dir.Narrow("race.kvdb"));
    EXPECT_EQ(other.Query("SELECT group_concat(sql, ';') FROM sqlite_master WHERE type='table'"),
              kCounterTables);
}

TEST(KVDbOpen, ANewFileWhoseTablesCouldNotBeMadeIsRemoved) {
    testsupport::TempDir dir;
    TKVDb db;
    {
        // Here the rival only takes the lock and writes nothing. The counter tables cannot be
        // made, and the file, still without content, is expected to be gone once the rival has
        // closed.
        RivalAtOpen rival(dir.Narrow("race.kvdb"), "BEGIN EXCLUSIVE");
        EXPECT_FALSE(db.Open(dir.Wide("race.kvdb"), true));
    }
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "race.kvdb"));
}

TEST(KVDbEngine, AnyEngineButSQLiteIsInert) {
    for (const uint8_t engine : {0, 2}) {
        testsupport::TempDir dir;
        TKVDb db(engine);
        // An engine number that is not supported reads back as 0, so 2 becomes 0 as well. After
        // that the calls return false or 0, and even a bad statement does not throw.
        EXPECT_EQ(db.GetEngine(), 0);
        EXPECT_FALSE(db.Open(dir.Wide("race.kvdb"), true));
        EXPECT_FALSE(std::filesystem::exists(dir.Path() / "race.kvdb"));
        EXPECT_FALSE(db.IsOpen());
        EXPECT_FALSE(db.IsTableCreate("TKEYVALUES"));
        db.BeginTransactionEx();
        EXPECT_FALSE(db.IsInTransaction());
        db.Execute("DROP TABLE NOWHERE");
        EXPECT_EQ(db.NewKey("T"), 0);
        EXPECT_EQ(db.GetUpdateValue("T"), 0);
        TraceCapture log;
        // RaiseError is the exception: it still throws, but writes no trace line.
        EXPECT_THROW(db.RaiseError("X", "Y"), TKVDbException);
        EXPECT_TRUE(log.Texts().empty());
    }
}

TEST(KVDbResultText, CodesReadAsTheirTexts) {
    const struct {
        int code;
        const char* text;
    } kCases[] = {{0, "Successful result"},
                  {5, "The database file is locked"},
                  {19, "Abort due to contraint violation"},
                  {23, "Authorization denied"},
                  {24, "SQL Error N.C"},
                  {26, "SQL Error N.C"},
                  {-1, "SQL Error N.C"},
                  {100, "sqlite_step() has another row ready"},
                  {101, "sqlite_step() has finished executing"}};
    for (const auto& c : kCases)
        EXPECT_EQ(TKVDb::GetResultText(c.code), c.text) << c.code;
}

TEST_F(KVDbTest, TheTimingProgramsLockFailsOurWriteAndItsChangesAreSeen) {
    TimingProgram timing(Dir.Narrow("race.kvdb"));
    ASSERT_EQ(timing.Exec("BEGIN EXCLUSIVE"), SQLITE_OK);
    const auto start = std::chrono::steady_clock::now();
    // IncUpdateValue takes the write lock at the start of its own transaction, so the statement
    // reported is the BEGIN and not the counter's UPDATE.
    const TKVDbException e = CaughtFrom([&] { Db.IncUpdateValue("TTIMEINFOS"); });
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100))
        << "the write gave up before the busy timeout";
    EXPECT_EQ(e.GetMessage(), u"The database file is locked");
    EXPECT_EQ(e.GetCode(), SQLITE_BUSY);
    EXPECT_EQ(e.GetSql(), u"BEGIN IMMEDIATE TRANSACTION T1");
    {
        TraceCapture log;
        // Under the lock a table that exists is reported as absent. A false answer can therefore
        // mean that the check failed, which only the trace reveals.
        EXPECT_FALSE(Db.IsTableCreate("TKEYVALUES"));
        EXPECT_EQ(log.Texts().back(),
                  u"SQLite | TKVDb Error (no exception) : IsTableCreate - unable to check");
    }

    // The value is written as the text '7', which the INTEGER column turns into a number. The bump
    // after the commit continues from it and gives 8.
    ASSERT_EQ(timing.Exec("INSERT INTO TUPDATEVALUES VALUES('TTIMEINFOS','7')"), SQLITE_OK);
    ASSERT_EQ(timing.Exec("COMMIT"), SQLITE_OK);
    EXPECT_EQ(Db.GetUpdateValue("TTIMEINFOS"), 7);
    Db.IncUpdateValue("TTIMEINFOS");
    EXPECT_EQ(timing.Query("SELECT UPDATEVALUE FROM TUPDATEVALUES"), "8");
}

TEST_F(KVDbTest, ACommitBlockedByAReaderThrowsAndStaysForTheRollback) {
    TimingProgram timing(Dir.Narrow("race.kvdb"));
    Db.NewKey("TA");
    // A reader's shared lock lets another connection begin and update, but a rollback journal
    // needs the file alone to commit. So the failure comes only at the commit.
    timing.HoldReading("SELECT * FROM TKEYVALUES");
    Db.BeginTransactionEx();
    Db.Execute("UPDATE TKEYVALUES SET KEYVALUE = 10");
    EXPECT_EQ(CaughtFrom([&] { Db.CommitTransactionEx(); }).GetMessage(),
              u"The database file is locked");
    // The failed commit keeps the transaction open. The caller has to roll it back, which brings
    // the stored key back from 10 to 1.
    EXPECT_TRUE(Db.IsInTransaction());
    Db.RollbackTransaction();
    EXPECT_FALSE(Db.IsInTransaction());
    timing.StopReading();
    EXPECT_EQ(timing.Query("SELECT KEYVALUE FROM TKEYVALUES"), "1");
}

// Two programs handing out keys and counting writes on one file at once: each
// step waits for the other's short write lock instead of failing at once.
// Both sides start every round together, so each holds the lock only for one
// short write while the other waits.
TEST_F(KVDbTest, TwoConnectionsWritingAtOnceNeverShareAKeyNorFail) {
    constexpr int kSteps = 1000;
    TKVDb other;
    ASSERT_TRUE(other.Open(Dir.Wide("race.kvdb"), false));
    // Without waiting for the disk at each commit, a write lock is held for
    // microseconds, not for as long as a busy machine's disk takes: the test
    // is about lock waits, not about disk speed.
    Db.Execute("PRAGMA synchronous = OFF");
    other.Execute("PRAGMA synchronous = OFF");
    // A side may lose the processor while it holds the lock: on a loaded
    // machine the other then waits longer than the display's 100 ms.
    const TScopedBusyWaitBound unhurried(60 * 1000);
    // Each thread touches only its own slot, and the results are read after the join, so no mutex
    // is needed.
    std::vector<int> keys[2];
    std::string failures[2];
    std::barrier round(2);
    auto write = [&](TKVDb& db, int side) {
        for (int i = 0; i < kSteps; ++i) {
            round.arrive_and_wait();
            // The catch sits inside the loop so that a failing side still arrives at the barrier
            // in the next round. Leaving the loop would make the other side wait forever.
            try {
                keys[side].push_back(db.NewKey("TCOMPETITORS"));
                db.IncUpdateValue("TCOMPETITORS");
            } catch (const TKVDbException& e) {
                failures[side] = e.what();
            }
        }
    };
    // std::thread copies its arguments, so the connection needs std::ref. The other half of the
    // work runs on the test's own thread.
    std::thread second(write, std::ref(other), 1);
    write(Db, 0);
    second.join();
    EXPECT_EQ(failures[0], "");
    EXPECT_EQ(failures[1], "");
    // A set drops duplicates, so its size equals the sum of both lists only if no key was given
    // twice.
    std::set<int> all(keys[0].begin(), keys[0].end());
    all.insert(keys[1].begin(), keys[1].end());
    EXPECT_EQ(all.size(), keys[0].size() + keys[1].size()) << "a key was handed out twice";
    // With 1000 bumps from each side, anything below 2000 means that one bump overwrote another.
    EXPECT_EQ(Db.GetUpdateValue("TCOMPETITORS"), 2 * kSteps);
}

TEST_F(KVDbTest, TableNamesAreValuesInTheCounterTables) {
    // Pasted into a quoted literal, the apostrophe would end the text early. The second key being
    // 2 shows that the same row is found again.
    EXPECT_EQ(Db.NewKey("O'BRIEN"), 1);
    EXPECT_EQ(Db.NewKey("O'BRIEN"), 2);
    Db.IncUpdateValue("O'BRIEN");
    EXPECT_EQ(Db.GetUpdateValue("O'BRIEN"), 1);
}

} // namespace
