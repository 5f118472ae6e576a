/*
 * Checks how a competitor table creates itself in an SQLite file and how its caches follow
 * changes. A second connection, Timing, opens the same file to plant rows, hold locks and read
 * back what was really written, so a result never rests on the tested object's own word. Db keeps
 * a change counter for the table, and UpdateCache compares it to decide whether memory is stale.
 * Rows changed without moving that counter therefore stay unseen, which several tests use to tell
 * a cached answer from a fresh one. Refusals are checked twice, by the returned false and by the
 * traced text.
 */
#include "racedb/kvdb_competitors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "platform/rtl/clock.h"
#include "racedb/kvdb_retry.h"
#include "racedb/test_competitors.h"
#include "racedb/timing_program.h"
#include "support/temp_dir.h"
#include "support/trace_capture.h"

namespace {

using testsupport::AddRow;
using testsupport::TempDir;
using testsupport::TimingProgram;
using testsupport::TraceCapture;
using testsupport::TTestCompetitors;
using enum testsupport::TTestFieldId;

// Looks for an exact, whole-text match anywhere in the capture, so other traces before or after it
// do not disturb a test.
bool Traced(const TraceCapture& traces, const WideString& text) {
    const auto& texts = traces.Texts();
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// Leaves the table uncreated: Table is bound to an open database, and each test decides when, or
// whether, Create runs.
class KVDbCompetitorsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Db.Open(Dir.Wide("race.kvdb"), true));
        Table.SetDb(&Db);
        Timing = std::make_unique<TimingProgram>(Dir.Narrow("race.kvdb"));
    }

    // Row 3 carries bib 0, which stands for "no bib": looking up 0 must give key 0, not 3.
    void AddThree() {
        ASSERT_TRUE(Table.Create());
        AddRow(Db, Table, 1, {{fNum, u"5"}, {fLast, u"Durand"}, {fFirst, u"Anne"}});
        AddRow(Db, Table, 2, {{fNum, u"7"}, {fLast, u"Martin"}, {fFirst, u"Paul"}});
        AddRow(Db, Table, 3, {{fNum, u"0"}, {fLast, u"Petit"}, {fFirst, u"Léa"}});
    }

    // Reads the stored CREATE statement through the second connection. A missing object gives "",
    // which is how the tests prove that nothing was created.
    std::string Schema(const std::string& name) {
        return Timing->Query("SELECT sql FROM sqlite_master WHERE name='" + name + "'");
    }

    TempDir Dir;
    TKVDb Db;
    std::unique_ptr<TimingProgram> Timing;
    TTestCompetitors Table;
};

TEST_F(KVDbCompetitorsTest, CreateMakesTheTableAndOnlyTheBibIndexOnce) {
    ASSERT_TRUE(Table.Create());
    // The declared widths are twice the character limits applied when values are written:
    // VARCHAR(40) for a last name cut to 20, VARCHAR(16) for a licence cut to 8.
    EXPECT_EQ(Schema("TCOMPETITORS"),
              "CREATE TABLE TCOMPETITORS (C_IDX INTEGER NOT NULL, C_NUM INTEGER, C_LAST_NAME "
              "VARCHAR(40), C_FIRST_NAME VARCHAR(40), C_BIRTH INTEGER, C_POINTS INTEGER, C_BEST "
              "INTEGER, C_SEX INTEGER, C_PAID INTEGER, C_LICENCE VARCHAR(16), C_TRANS1 "
              "VARCHAR(20), C_TRANS2 VARCHAR(20), PRIMARY KEY(C_IDX))");
    EXPECT_EQ(Schema("I1TCOMPETITORS"), "CREATE INDEX I1TCOMPETITORS ON TCOMPETITORS (C_NUM)");
    // One index is enough to count because SQLite uses an INTEGER primary key as the row id and
    // builds no automatic index for it.
    EXPECT_EQ(Timing->Query("SELECT COUNT(*) FROM sqlite_master WHERE type='index' AND "
                            "tbl_name='TCOMPETITORS'"),
              "1");
    EXPECT_EQ(Table.CreateHookCalls, 1);

    // This row would vanish if the second Create dropped and rebuilt the table; the count of 1
    // below shows that it returns false and leaves the data alone.
    Timing->Exec("INSERT INTO TCOMPETITORS (C_IDX) VALUES (1)");
    EXPECT_FALSE(Table.Create());
    EXPECT_EQ(Timing->Query("SELECT COUNT(*) FROM TCOMPETITORS"), "1");
    EXPECT_EQ(Table.CreateHookCalls, 1);
}

TEST_F(KVDbCompetitorsTest, CreateRefusesInsideATransaction) {
    TraceCapture traces;
    Db.BeginTransactionEx();
    EXPECT_FALSE(Table.Create());
    Db.RollbackTransaction();
    EXPECT_TRUE(
        Traced(traces, u"TKVDbCompetitors Error : call Create with a transaction - TCOMPETITORS"));
    EXPECT_EQ(Schema("TCOMPETITORS"), "");
}

TEST_F(KVDbCompetitorsTest, CreateOnAReadOnlyAccessMakesNothingAndSaysSo) {
    TTestCompetitors readOnly(TKVDbCustomAccess::kReadOnly);
    readOnly.SetDb(&Db);
    TraceCapture traces;
    EXPECT_FALSE(readOnly.Create());
    EXPECT_EQ(readOnly.CreateHookCalls, 0);
    EXPECT_EQ(Schema("TCOMPETITORS"), "");
    EXPECT_TRUE(Traced(traces, u"TKVDbCompetitors Error : call Create on a read-only access - "
                               u"TCOMPETITORS"));
}

TEST_F(KVDbCompetitorsTest, CreateGivesUpOnALockThatStays) {
    // Time moves on this clock only when the code sleeps, so the retries reach their bound of 40
    // without a real wait and the total can be compared exactly.
    rtl::TFakeClock clock;
    rtl::TScopedClock useClock(clock);
    TraceCapture traces;
    TScopedRetryBound bound(40);
    // Held by the other connection until its COMMIT, so no retry in between can succeed.
    Timing->Exec("BEGIN EXCLUSIVE");
    EXPECT_FALSE(Table.Create());
    EXPECT_EQ(clock.TickCount64(), 40u);
    EXPECT_TRUE(Traced(traces, u"TKVDbCompetitors Error (Create) : The database file is locked - "
                               u"TCOMPETITORS"));
    Timing->Exec("COMMIT");
    // The same object succeeds once the lock is gone: giving up left no transaction open on Db.
    EXPECT_TRUE(Table.Create());
}

TEST_F(KVDbCompetitorsTest, PreloadAnswersFromMemoryUntilTheCounterMoves) {
    AddThree();
    // The second argument asks for a preload: the three rows are read at once, which counts as the
    // first cache update.
    Table.UseCache(true, true);
    EXPECT_EQ(Table.CacheUpdates, 1);
    // The timing program deletes two rows without counting: nobody notices.
    Timing->Exec("DELETE FROM TCOMPETITORS WHERE C_IDX <> 2");
    EXPECT_EQ(Table.GetCountEx(), 3);
    EXPECT_EQ(Table.GetValueEx(1, fLast), u"Durand");
    EXPECT_EQ(Table.GetIdxFromNumEx(5), 1);
    EXPECT_TRUE(Table.Exists(3));
    // A bib of 0 is not remembered, so its look-up asks the table.
    EXPECT_EQ(Table.GetIdxFromNumEx(0), 0);
    // False because the counter has not moved since the load, even though two rows are gone from
    // the table.
    EXPECT_FALSE(Table.UpdateCache());

    // Moving the counter is what makes the earlier deletion visible: the refresh reloads and the
    // count falls from 3 to 1.
    Db.IncUpdateValue("TCOMPETITORS");
    EXPECT_TRUE(Table.UpdateCache());
    EXPECT_EQ(Table.CacheUpdates, 2);
    EXPECT_EQ(Table.GetCountEx(), 1);
    EXPECT_EQ(Table.GetIdxFromNumEx(5), 0);
    EXPECT_FALSE(Table.Exists(1));
}

TEST_F(KVDbCompetitorsTest, OnDemandCacheRemembersMissesUntilARefreshSeesAChange) {
    AddThree();
    Table.UseCache(true, false);
    // Both questions are asked before the row exists, so that the two misses are what the cache
    // remembers. Row 9 then stays invisible by key and by bib until UpdateCache.
    EXPECT_EQ(Table.GetValueEx(9, fLast), u"");
    EXPECT_EQ(Table.GetIdxFromNumEx(12), 0);
    AddRow(Db, Table, 9, {{fNum, u"12"}, {fLast, u"Roux"}});
    EXPECT_EQ(Table.GetValueEx(9, fLast), u"");
    EXPECT_EQ(Table.GetIdxFromNumEx(12), 0);
    EXPECT_TRUE(Table.UpdateCache());
    EXPECT_EQ(Table.GetValueEx(9, fLast), u"Roux");
    EXPECT_EQ(Table.GetIdxFromNumEx(12), 9);
}

TEST_F(KVDbCompetitorsTest, UpdateCacheRefusesWhenOffOrInATransaction) {
    AddThree();
    TraceCapture traces;
    EXPECT_FALSE(Table.UpdateCache());
    Table.UseCache(true, true);
    // The counter is moved first, so the false that follows comes from the open transaction and
    // not from an unchanged counter.
    Db.IncUpdateValue("TCOMPETITORS");
    Db.BeginTransactionEx();
    EXPECT_FALSE(Table.UpdateCache());
    Db.RollbackTransaction();
    EXPECT_TRUE(Traced(traces, u"TKVDbCompetitors Warning (UpdateCache) : not permit - "
                               u"TCOMPETITORS"));
    EXPECT_TRUE(Traced(
        traces, u"TKVDbCompetitors Error : call UpdateCache with a transaction - TCOMPETITORS"));
}

TEST_F(KVDbCompetitorsTest, UpdateCacheKeepsTheCachesWhenTheCounterCannotBeRead) {
    rtl::TFakeClock clock;
    rtl::TScopedClock useClock(clock);
    AddThree();
    Table.UseCache(true, true);
    Db.IncUpdateValue("TCOMPETITORS");
    Timing->Exec("BEGIN EXCLUSIVE");
    EXPECT_FALSE(Table.UpdateCache());
    // Still answered while the file is locked, so the failed refresh did not empty the cache.
    EXPECT_EQ(Table.GetValue(2, fLast), u"Martin");
    Timing->Exec("COMMIT");
    // The failed attempt must not record the counter as seen, or this call would find no change
    // and the stale rows would stay.
    EXPECT_TRUE(Table.UpdateCache());
}

TEST_F(KVDbCompetitorsTest, CaptionsOfActiveFieldsWithTheBibAndFullNameOnRequest) {
    // Starts after the bib field, leaving the last name as the one active field of the range. The
    // bib and full name then appear only through the two flags of GetCaptions.
    for (int field = 2; field <= fTrans2; ++field)
        Table.SetFieldActive(field, field == fLast);
    Table.SetCaption(fLast, u"Nom");
    TKVCompetitorValues captions;
    Table.GetCaptions(captions, false, false);
    EXPECT_EQ(captions, (TKVCompetitorValues{{fLast, u"Nom"}}));
    Table.GetCaptions(captions, true, true);
    EXPECT_EQ(captions, (TKVCompetitorValues{
                            {fNum, u"Champ C_NUM"}, {fLast, u"Nom"}, {fFullName, u"Nom complet"}}));
}

} // namespace
