/*
 * Tests the cached table of times, statuses and reasons kept per bib, again with a second
 * connection as the other writer. Storage modes decide whether a write reaches table and memory,
 * memory alone or the table alone, and UpdateCache reloads the copy when the table's counter moved
 * or the copy no longer matches the table. Most checks pair a getter, which reads memory, with
 * Stored, which reads the table. The last tests cover copying between tables, loading by column
 * position, and the captions and edit dialog, which need no database.
 */
#include "racedb/kvdb_time_infos.h"

#include <gtest/gtest.h>

#include <string>

#include "fixtures/table_schemas.h"
#include "racedb/kvdb.h"
#include "racedb/kvdb_transaction_guard.h"
#include "racedb/time_infos_dialog.h"
#include "racedb/timing_program.h"
#include "support/temp_dir.h"
#include "support/trace_capture.h"

namespace {

using testsupport::TimingProgram;

constexpr char kTimeInfosTable[] = "TTIMEINFOS_HEAT1";

class KVDbTimeInfosTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Db.Open(Dir.Wide("race.kvdb"), true));
        Infos.SetDb(&Db);
        ASSERT_TRUE(Infos.Create());
        // Takes the first load out of the way, so that a later UpdateCache returning true points
        // to something the test did.
        ASSERT_TRUE(Infos.UpdateCache());
    }
    TimingProgram Other() { return TimingProgram(Dir.Narrow("race.kvdb")); }
    // Reads through a new connection, so it shows committed table content and not the cached copy.
    std::string Stored(int bib, const std::string& column) {
        return Other().Query("SELECT " + column + " FROM " + kTimeInfosTable +
                             " WHERE C_NUM = " + std::to_string(bib));
    }
    // The timing program writes a statement and bumps the table's counter.
    void WriteByOther(const std::string& sql) {
        // The UPDATE does not create a counter row, so one has to exist. The callers run
        // Infos.Insert first, which makes it.
        Other().Exec(sql +
                     ";UPDATE TUPDATEVALUES SET UPDATEVALUE = UPDATEVALUE + 1 WHERE "
                     "TABLENAME='" +
                     kTimeInfosTable + "'");
    }

    testsupport::TempDir Dir;
    TKVDb Db;
    TKVDbTimeInfos Infos{0, kTimeInfosTable};
};

TEST_F(KVDbTimeInfosTest, CreateWritesTheTimingProgramsSchemaAndNewRowsHoldTheDefaults) {
    EXPECT_EQ(Other().Query("SELECT sql FROM sqlite_master WHERE name = 'TTIMEINFOS_HEAT1'"),
              fixtures::TimeInfosSql(kTimeInfosTable));
    // The table exists by now, so a second Create reports false and changes nothing.
    EXPECT_FALSE(Infos.Create());
    Infos.Insert(12);
    EXPECT_EQ(Other().Query("SELECT COUNT(*) FROM TTIMEINFOS_HEAT1 WHERE C_STATUS='0' AND "
                            "C_TIME='0' AND C_INTER9='0' AND C_SPEED1='0' AND C_DATA8='0' AND "
                            "C_REASON=''"),
              "1");
    EXPECT_EQ(Infos.GetValueText(12, TKVDbTimeInfos::kTime), "0");
    EXPECT_EQ(Infos.GetReason(12), u"");

    TKVDbTimeInfos other(0, "TTIMEINFOS_HEAT2");
    other.SetDb(&Db);
    TKVDbTransactionGuard guard;
    guard.Begin(&Db);
    testsupport::TraceCapture log;
    // Create refuses to run inside a caller's transaction and says so by false and a trace line,
    // not by an exception.
    EXPECT_FALSE(other.Create());
    EXPECT_EQ(log.Texts().back(), u"TKVDbCustomTimeInfos Error : call Create with a transaction");
}

TEST_F(KVDbTimeInfosTest, EachColumnIsClampedToItsBoundsInTableAndMemory) {
    // Type numbers are column positions: intermediate n is 3 + n, speed n is 12 + n and data n is
    // 21 + n. So 12 is C_INTER9, 13 is C_SPEED1 and 29 is C_DATA8.
    struct Case {
        int type;
        const char* value;
        const char* column;
        const char* stored;
    } const cases[] = {
        {TKVDbTimeInfos::kStatus, "7", "C_STATUS", "3"},
        {TKVDbTimeInfos::kStatus, "-5", "C_STATUS", "0"},
        {TKVDbTimeInfos::kTime, "abc", "C_TIME", "0"},
        {TKVDbTimeInfos::kTime, "2000000001", "C_TIME", "2000000000"},
        {TKVDbTimeInfos::kPenalty, "-1", "C_PENALTY", "0"},
        {12, "3600000", "C_INTER9", "3600000"},
        {13, "99999999999", "C_SPEED1", "0"},
        {29, "007", "C_DATA8", "7"},
        {TKVDbTimeInfos::kReason, "l'arbitre", "C_REASON", "l'arbitre"},
    };
    Infos.Insert(5);
    // A status is held within 0 to 3, so 7 becomes 3 and -5 becomes 0, while a time stops at
    // 2000000000. Text that is no number gives 0, and so does 99999999999, which does not fit an
    // int and is not cut to the upper bound. The text 007 is stored as the number 7.
    for (const Case& c : cases) {
        Infos.SetInfo(5, c.type, c.value);
        EXPECT_EQ(Stored(5, c.column), c.stored) << c.column << " " << c.value;
        EXPECT_EQ(Infos.GetValueText(5, c.type), c.stored) << c.column << " " << c.value;
    }
    // The limit of 45 counts characters, not bytes: each é takes two bytes in UTF-8. Reading it
    // again after the reload shows that the table got the same shortened text.
    Infos.SetReason(5, WideString(50, u'é'));
    EXPECT_EQ(Infos.GetReason(5), WideString(45, u'é'));
    EXPECT_TRUE(Infos.ReloadCache());
    EXPECT_EQ(Infos.GetReason(5), WideString(45, u'é'));
}

TEST_F(KVDbTimeInfosTest, MemoryOnlyValuesLastUntilAnotherWriterMovesTheCounter) {
    Infos.Insert(7);
    Infos.SetTime(7, 61000);
    // From here on writes leave the table and its counter alone, so the stored time stays 61000
    // while memory shows 62500.
    Infos.SetStorageMode(TKVDbCustomTimeInfos::kMemoryOnly);
    Infos.SetTime(7, 62500);
    Infos.SetInter(8, 1, 30000); // a bib the table lacks
    EXPECT_EQ(Infos.GetTime(7), 62500);
    EXPECT_EQ(Infos.GetInter(8, 1), 30000);
    EXPECT_EQ(Stored(7, "C_TIME"), "61000");
    EXPECT_EQ(Other().Query("SELECT COUNT(*) FROM TTIMEINFOS_HEAT1"), "1");
    EXPECT_FALSE(Infos.UpdateCache()); // nobody else wrote
    EXPECT_EQ(Infos.GetTime(7), 62500);

    WriteByOther("UPDATE TTIMEINFOS_HEAT1 SET C_PENALTY='2000' WHERE C_NUM=7");
    // A reload replaces the whole copy and does not merge. The time falls back to 61000, the
    // foreign penalty appears and bib 8, known only to memory, is gone.
    EXPECT_TRUE(Infos.UpdateCache());
    EXPECT_EQ(Infos.GetTime(7), 61000);
    EXPECT_EQ(Infos.GetPenalty(7), 2000);
    EXPECT_EQ(Infos.GetInter(8, 1), 0);
    TKVList2<int> bibs;
    Infos.ListBibs(bibs);
    EXPECT_EQ(bibs.Count(), 1);

    Infos.DeleteAll(); // still memory only
    EXPECT_EQ(Infos.GetTime(7), 0);
    EXPECT_EQ(Stored(7, "C_TIME"), "61000");
    // ReloadCache loads without asking the counter, which is needed here because the table itself
    // did not change.
    EXPECT_TRUE(Infos.ReloadCache());
    EXPECT_EQ(Infos.GetTime(7), 61000);
}

// However many memory-only writes came before, as many changes of another
// writer are loaded: the two never cancel out.
TEST_F(KVDbTimeInfosTest, AnotherWritersChangesAreLoadedWhateverTheMemoryWrites) {
    Infos.Insert(7);
    Infos.SetStorageMode(TKVDbCustomTimeInfos::kMemoryOnly);
    // In round 2 memory gets 100 and 200, then the other writer stores 5001 and 5002, and 5002
    // must be read. If memory writes advanced the remembered counter, it would equal the table's
    // after two foreign bumps and the change would be missed.
    for (int writes = 1; writes <= 3; ++writes) {
        for (int i = 1; i <= writes; ++i)
            Infos.SetTime(7, 100 * i);
        for (int i = 1; i <= writes; ++i)
            WriteByOther("UPDATE TTIMEINFOS_HEAT1 SET C_TIME='" + std::to_string(5000 + i) +
                         "' WHERE C_NUM=7");
        EXPECT_TRUE(Infos.UpdateCache()) << writes;
        EXPECT_EQ(Infos.GetTime(7), 5000 + writes) << writes;
    }
}

TEST_F(KVDbTimeInfosTest, AReadOnlyTableStillLoadsAnotherWritersChange) {
    Infos.Insert(7);
    TKVDbTimeInfos readOnly(TKVDbCustomAccess::kReadOnly, kTimeInfosTable);
    readOnly.SetDb(&Db);
    ASSERT_TRUE(readOnly.UpdateCache());
    readOnly.SetTime(7, 100); // memory only: the access may not write
    EXPECT_EQ(readOnly.GetTime(7), 100);
    EXPECT_EQ(Stored(7, "C_TIME"), "0");
    WriteByOther("UPDATE TTIMEINFOS_HEAT1 SET C_TIME='5000' WHERE C_NUM=7");
    EXPECT_TRUE(readOnly.UpdateCache());
    EXPECT_EQ(readOnly.GetTime(7), 5000);
}

// The table holds the bib already, so Insert writes nothing and moves no
// counter: the copy must still load the row the other writer made.
TEST_F(KVDbTimeInfosTest, InsertOfARowAnotherWriterMadeLeavesItToTheNextLoad) {
    Infos.Insert(1);
    WriteByOther("INSERT INTO TTIMEINFOS_HEAT1 (C_NUM, C_STATUS, C_TIME) VALUES(5, 2, 4200)");
    // Had Insert put a row of defaults into memory and taken over the current counter, the load
    // below would be skipped and bib 5 would show time 0 instead of 4200.
    Infos.Insert(5);
    EXPECT_TRUE(Infos.UpdateCache());
    EXPECT_EQ(Infos.GetTime(5), 4200);
    EXPECT_EQ(Infos.GetStatusCount(2), 1);
}

TEST_F(KVDbTimeInfosTest, ModeZeroKeepsItsOwnWritesAndModeOneReloadsThem) {
    Infos.Insert(3);
    Infos.SetTime(3, 1000);
    // In mode 0 the remembered counter moves along with the list's own writes, so they do not
    // cause a reload.
    EXPECT_FALSE(Infos.UpdateCache());
    EXPECT_EQ(Infos.GetTime(3), 1000);

    Infos.SetStorageMode(TKVDbCustomTimeInfos::kDatabaseOnly);
    // Only the table changes here. Memory keeps 1000 until UpdateCache finds the counter ahead of
    // the remembered one.
    Infos.SetTime(3, 2000);
    EXPECT_EQ(Infos.GetTime(3), 1000);
    EXPECT_EQ(Stored(3, "C_TIME"), "2000");
    EXPECT_TRUE(Infos.UpdateCache());
    EXPECT_EQ(Infos.GetTime(3), 2000);
}

TEST_F(KVDbTimeInfosTest, StatusCountsFollowInsertUpdateDeleteAndReset) {
    for (int bib : {1, 2, 3, 4})
        Infos.Insert(bib);
    Infos.SetStatus(1, 1);
    Infos.SetStatus(2, 1);
    // Setting several columns at once must move the status count too: bibs 1 and 2 now have status
    // 1 and bib 3 has status 2.
    Infos.SetInfos(3, {{TKVDbTimeInfos::kStatus, "2"}, {TKVDbTimeInfos::kTime, "5"}});
    EXPECT_EQ(Infos.GetStatusCount(1), 2);
    EXPECT_EQ(Infos.GetStatusCount(2), 1);
    // A change of status takes the bib out of its old count and adds it to the new one, so the
    // pair goes from 2 and 1 to 1 and 2.
    Infos.SetStatus(1, 2);
    EXPECT_EQ(Infos.GetStatusCount(1), 1);
    EXPECT_EQ(Infos.GetStatusCount(2), 2);
    Infos.Delete(2);
    EXPECT_EQ(Infos.GetStatusCount(1), 0);
    // Deleting a missing bib must not lower a count a second time.
    Infos.Delete(2); // already gone
    EXPECT_EQ(Infos.GetStatusCount(2), 2);
    TKVList2<int> withStatus;
    Infos.ListBibsWithStatus(2, withStatus);
    ASSERT_EQ(withStatus.Count(), 2);
    // These lists count from 1, and the bibs come in ascending order.
    EXPECT_EQ(withStatus.Get(1), 1);
    EXPECT_EQ(withStatus.Get(2), 3);

    EXPECT_TRUE(Infos.ReloadCache());
    EXPECT_EQ(Infos.GetStatusCount(2), 2);
    TKVList2<int> statusColumn;
    statusColumn.Add(TKVDbTimeInfos::kStatus);
    // Only the listed columns return to their defaults, so bib 3 loses its status but keeps time
    // 5.
    Infos.ResetColumns(statusColumn);
    EXPECT_EQ(Infos.GetStatusCount(2), 0);
    EXPECT_EQ(Stored(3, "C_STATUS"), "0");
    EXPECT_EQ(Infos.GetTime(3), 5);
    Infos.SetStatus(4, 3);
    Infos.DeleteAll();
    EXPECT_EQ(Infos.GetStatusCount(3), 0);
    // With no rows left even status 0 counts nothing, and a status that cannot occur gives 0 as
    // well.
    EXPECT_EQ(Infos.GetStatusCount(0), 0);
    EXPECT_EQ(Infos.GetStatusCount(-1), 0);
}

TEST_F(KVDbTimeInfosTest, TypedGettersTruncateToThePrecisionAndLeaveTheStoredValue) {
    struct Case {
        uint8_t precision;
        int time;
        int speed;
    } const cases[] = {
        {0, 7200000, 1000}, {1, 7260000, 1000}, {2, 7265000, 1000},
        {3, 7265300, 1100}, {4, 7265340, 1110}, {5, 7265345, 1111},
    };
    Infos.Insert(9);
    Infos.SetInfos(9, {{TKVDbTimeInfos::kTime, "7265345"},
                       {TKVDbTimeInfos::kPenalty, "7265345"},
                       {5, "7265345"},
                       {14, "1111"},
                       {23, "7265345"}});
    for (const Case& c : cases) {
        Infos.SetTimePrecision(c.precision);
        // Speeds have decimals only, so time precisions 0 to 2 map to speed precision 0 and 3 to 5
        // map to 1 to 3. The stored 1111 then reads 1000, 1100, 1110 or 1111.
        Infos.SetSpeedPrecision(c.precision <= 2 ? 0 : static_cast<uint8_t>(c.precision - 2));
        EXPECT_EQ(Infos.GetTime(9), c.time) << int(c.precision);
        EXPECT_EQ(Infos.GetPenalty(9), c.time) << int(c.precision);
        EXPECT_EQ(Infos.GetInter(9, 2), c.time) << int(c.precision);
        EXPECT_EQ(Infos.GetSpeed(9, 2), c.speed) << int(c.precision);
        // Data columns and the untyped getter ignore the precision and give the stored value.
        EXPECT_EQ(Infos.GetData(9, 2), 7265345);
        EXPECT_EQ(Infos.GetValueInt(9, TKVDbTimeInfos::kTime), 7265345);
    }
    // Intermediates and speeds run from 1 to 9 and data from 1 to 8. Numbers outside read 0, and
    // writes to them are dropped: data 9 would otherwise land on position 30, just past C_DATA8.
    EXPECT_EQ(Infos.GetInter(9, 0), 0);
    EXPECT_EQ(Infos.GetInter(9, 10), 0);
    EXPECT_EQ(Infos.GetSpeed(9, 10), 0);
    EXPECT_EQ(Infos.GetData(9, 9), 0);
    Infos.SetData(9, 9, 5);
    Infos.SetInter(9, 0, 5);
    EXPECT_EQ(Stored(9, "C_DATA8"), "0");
}

TEST_F(KVDbTimeInfosTest, ReadsWithoutRowGiveDefaultsAndWritesToBibZeroDoNothing) {
    // A bib without a row reads as if it held the defaults: "0" for numbers and an empty text for
    // the reason. An unknown column type also gives an empty text.
    EXPECT_EQ(Infos.GetValueText(40, TKVDbTimeInfos::kTime), "0");
    EXPECT_EQ(Infos.GetValueText(40, TKVDbTimeInfos::kReason), "");
    EXPECT_EQ(Infos.GetValueText(40, 0), "");
    EXPECT_EQ(Infos.GetStatus(40), 0);

    // An unchanged counter proves that none of the three calls for bib 0 reached the table.
    const int counter = Infos.GetCacheUpdateValue();
    Infos.Insert(0);
    Infos.SetTime(0, 5);
    Infos.Delete(0);
    EXPECT_EQ(Infos.GetCacheUpdateValue(), counter);

    testsupport::TraceCapture log;
    Infos.SetTime(40, 1234); // no row yet: memory gets one of defaults
    EXPECT_EQ(log.Texts().back(), u"TKVDbCustomTimeInfos Warning : call SetInfo before Insert");
    EXPECT_EQ(Infos.GetTime(40), 1234);
    EXPECT_EQ(Infos.GetValueText(40, TKVDbTimeInfos::kPenalty), "0");
    Infos.Insert(40); // the table gets its row, memory keeps its own
    // SetTime found no table row to change, so it and this Insert together move the counter by
    // one. Memory keeps 1234 while the new table row starts from the defaults, so the two differ
    // until the next reload.
    EXPECT_EQ(Infos.GetCacheUpdateValue(), counter + 1);
    EXPECT_EQ(Infos.GetTime(40), 1234);
}

TEST_F(KVDbTimeInfosTest, AFailedStatementLeavesMemoryAndCounterAsTheyWere) {
    Infos.Insert(6);
    const int counter = Infos.GetCacheUpdateValue();
    // Empty column sets are used here to force a failing statement. The exception must come before
    // memory and counter change, and the transaction must be closed again.
    EXPECT_THROW(Infos.SetInfos(6, {}), TKVDbException);
    EXPECT_THROW(Infos.ResetColumns(TKVList2<int>()), TKVDbException);
    EXPECT_EQ(Infos.GetCacheUpdateValue(), counter);
    EXPECT_FALSE(Infos.UpdateCache());
    EXPECT_FALSE(Db.IsInTransaction());
}

TEST_F(KVDbTimeInfosTest, ALockedFileRefusesWritesAndLoadsAndMemoryStaysAsItWas) {
    Infos.Insert(6);
    Infos.SetTime(6, 100);
    const int counter = Infos.GetCacheUpdateValue();
    TimingProgram locker(Dir.Narrow("race.kvdb"));
    locker.Exec("BEGIN EXCLUSIVE");
    EXPECT_THROW(Infos.SetTime(6, 200), TKVDbException);
    EXPECT_THROW(Infos.Delete(6), TKVDbException);
    // Loading under a lock reports false instead of throwing, and the old copy stays usable.
    EXPECT_FALSE(Infos.ReloadCache());
    EXPECT_EQ(Infos.GetTime(6), 100);
    EXPECT_FALSE(Db.IsInTransaction());
    locker.Exec("COMMIT");
    // The counter never moved, yet this returns true: the failed reload left the copy marked as
    // due, and the first chance after the lock makes up for it.
    EXPECT_TRUE(Infos.UpdateCache());
    EXPECT_EQ(Infos.GetCacheUpdateValue(), counter);
    EXPECT_EQ(Infos.GetTime(6), 100);
}

TEST_F(KVDbTimeInfosTest, VacuumRemovesRowsHoldingOnlyDefaults) {
    for (int bib : {1, 2, 3})
        Infos.Insert(bib);
    Infos.SetTime(2, 1);
    Infos.SetReason(3, u"x");
    // Bib 1 holds nothing but defaults and goes. A time of 1 or a one-letter reason is enough to
    // keep a row. Table and memory shrink together, so no reload follows.
    Infos.VacuumEx();
    TKVList2<int> bibs;
    Infos.ListBibs(bibs);
    ASSERT_EQ(bibs.Count(), 2);
    EXPECT_EQ(bibs.Get(1), 2);
    EXPECT_EQ(Other().Query("SELECT COUNT(*) FROM TTIMEINFOS_HEAT1"), "2");
    EXPECT_FALSE(Infos.UpdateCache());
}

TEST_F(KVDbTimeInfosTest, CopiesTakeTheSourcesMemoryAndNeedModeZero) {
    TKVDbTimeInfos source(0, "TTIMEINFOS_HEAT2");
    source.SetDb(&Db);
    ASSERT_TRUE(source.Create());
    // Without an Insert first, bibs 4 and 5 exist only in the source's memory. Their arrival in
    // the target shows that the copy reads memory and not the source's table.
    source.SetInfos(4, {{TKVDbTimeInfos::kStatus, "2"}, {TKVDbTimeInfos::kReason, "chute"}});
    source.SetTime(5, 900);
    Infos.Insert(9);
    Infos.SetTime(9, 1);

    Infos.SetStorageMode(TKVDbCustomTimeInfos::kMemoryOnly);
    testsupport::TraceCapture log;
    // Any mode but writing to both is refused with a trace line, and nothing is copied.
    Infos.CopyAllEx(source);
    EXPECT_EQ(log.Texts().back(), u"TKVDbCustomTimeInfos Error (CopyAllEx) : bad mode");
    EXPECT_EQ(Infos.GetStatus(4), 0);

    Infos.SetStorageMode(TKVDbCustomTimeInfos::kDatabaseAndMemory);
    Infos.CopyAllEx(source);
    EXPECT_EQ(Infos.GetReason(4), u"chute");
    EXPECT_EQ(Infos.GetStatusCount(2), 1);
    EXPECT_EQ(Stored(5, "C_TIME"), "900");
    EXPECT_TRUE(Infos.ReloadCache());
    EXPECT_EQ(Infos.GetStatus(4), 2);
    // Copying adds to the target and does not empty it first, so bib 9, which the source lacks,
    // keeps its time.
    EXPECT_EQ(Infos.GetTime(9), 1);
}

TEST_F(KVDbTimeInfosTest, ColumnsAreReadByPositionWhateverTheirNames) {
    Other().Exec("CREATE TABLE TRENAMED (C_NUM INTEGER NOT NULL, A INTEGER, B INTEGER, C INTEGER, "
                 "PRIMARY KEY(C_NUM));INSERT INTO TRENAMED VALUES(0,1,1,1);"
                 "INSERT INTO TRENAMED VALUES(8,2,4500,'x');"
                 "INSERT INTO TRENAMED VALUES(9,2000000000,0,0)");
    TKVDbTimeInfos renamed(0, "TRENAMED");
    renamed.SetDb(&Db);
    // The first load needs no counter row for the table. The first column is the bib, then A, B
    // and C are taken as status, time and penalty.
    ASSERT_TRUE(renamed.UpdateCache());
    EXPECT_EQ(renamed.GetStatus(8), 2);
    EXPECT_EQ(renamed.GetTime(8), 4500);
    // Values are kept as the text found, so the penalty reads "x" as text and 0 as a number.
    EXPECT_EQ(renamed.GetValueText(8, TKVDbTimeInfos::kPenalty), "x");
    EXPECT_EQ(renamed.GetPenalty(8), 0);
    EXPECT_EQ(renamed.GetReason(8), u"");    // a column the table lacks
    EXPECT_EQ(renamed.GetStatusCount(1), 0); // bib 0 is skipped
    // Loading does not clamp as SetInfo does, so this status is counted under its full value and
    // must not be used as an array index.
    EXPECT_EQ(renamed.GetStatusCount(2000000000), 1);
}

TEST(KVDbTimeInfosDescription, CaptionsStatusTextsAndTheEditDialog) {
    TKVDbTimeInfos infos(0, "T");
    EXPECT_EQ(infos.GetColumnCaption(6), u"Inter 3");
    EXPECT_EQ(infos.GetColumnCaption(14), u"Vitesse 2");
    EXPECT_EQ(infos.GetColumnCaption(25), u"Data4");
    EXPECT_EQ(infos.GetColumnName(21), "C_SPEED9");
    EXPECT_EQ(infos.GetColumnName(31), "");
    EXPECT_EQ(infos.GetStatusText(2), u"Abandon");
    EXPECT_EQ(infos.GetStatusText(4), u"");
    EXPECT_TRUE(infos.IsColumnEditableWhenLocked(TKVDbTimeInfos::kPenalty));
    EXPECT_FALSE(infos.IsColumnEditableWhenLocked(TKVDbTimeInfos::kTime));

    // As long as no dialog maker is set there is nothing to build, and the result is null.
    EXPECT_EQ(infos.NewEditDialog(3, nullptr, true), nullptr);
    struct TDialog : TKVTimeInfosDialog {
        explicit TDialog(std::string& log) : Log(log) {}
        void Lock() override { Log += "lock;"; }
        void SelectBib(int bib) override { Log += "bib " + std::to_string(bib) + ";"; }
        void Prepare() override { Log += "prepare;"; }
        std::string& Log;
    };
    std::string log;
    SetTimeInfosDialogMaker([&](bool penaltyAsNumber, TKVDbCustomTimeInfos&, TKVDbCompetitors*) {
        log += penaltyAsNumber ? "number;" : "time;";
        return std::make_unique<TDialog>(log);
    });
    infos.SetPenaltyAsTime();
    EXPECT_NE(infos.NewEditDialog(3, nullptr, true), nullptr);
    // The maker outlives this test unless it is taken back, and its lambda refers to the local
    // log, which would be left dangling.
    SetTimeInfosDialogMaker(nullptr);
    // SetPenaltyAsTime makes the maker receive false, hence "time". The dialog is then locked, as
    // the last argument asked, before the bib is selected and the dialog prepared.
    EXPECT_EQ(log, "time;lock;bib 3;prepare;");
}

} // namespace
