/*
 * Checks the writes of a competitor table: inserts, updates, deletes, transponder moves and the
 * conversion of a table to a new layout. Each write passes through the table's own rules, which
 * may fill defaults, refuse a duplicate with an exception or ask the user, before the row is
 * stored and the change counter moves. Tests read rows through a second connection and the counter
 * through Db, so a write that is skipped, doubled or half done shows up. PromptScript stands in
 * for the user's answers, so a scripted question decides which way a write goes. The conversion
 * tests start from an older layout and require either a full conversion or an untouched table.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/rtl/clock.h"
#include "platform/rtl/plain_numbers.h"
#include "racedb/competitor_sql.h"
#include "racedb/kvdb_competitors.h"
#include "racedb/kvdb_retry.h"
#include "racedb/test_competitors.h"
#include "racedb/timing_program.h"
#include "racedb/translation_store.h"
#include "support/prompt_script.h"
#include "support/temp_dir.h"
#include "support/trace_capture.h"

namespace {

using testsupport::PromptScript;
using testsupport::TempDir;
using testsupport::TimingProgram;
using testsupport::TraceCapture;
using testsupport::TTestCompetitors;
using enum testsupport::TTestFieldId;

// The table is created before each test, and Timing, the second connection, reads what actually
// reached the file.
class KVDbCompetitorsWritesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Db.Open(Dir.Wide("race.kvdb"), true));
        Table.SetDb(&Db);
        ASSERT_TRUE(Table.Create());
        Timing = std::make_unique<TimingProgram>(Dir.Narrow("race.kvdb"));
    }

    // The row as "C_IDX|bib|last|first|sex|trans1|trans2", "" when missing.
    std::string Row(int idx) {
        // In SQL, || gives NULL as soon as one operand is NULL, so a complete string also proves
        // that none of these columns was left NULL.
        return Timing->Query("SELECT C_IDX||'|'||C_NUM||'|'||C_LAST_NAME||'|'||C_FIRST_NAME||'|'||"
                             "C_SEX||'|'||C_TRANS1||'|'||C_TRANS2 FROM TCOMPETITORS WHERE C_IDX=" +
                             std::to_string(idx));
    }
    std::string Count() { return Timing->Query("SELECT COUNT(*) FROM TCOMPETITORS"); }
    // The number that UpdateCache relies on; the tests compare it to see whether a write was
    // counted, and counted once.
    int Counter() { return Db.GetUpdateValue("TCOMPETITORS"); }

    TempDir Dir;
    TKVDb Db;
    TTestCompetitors Table;
    std::unique_ptr<TimingProgram> Timing;
};

// Key 0 asks for the next free key, while 40 is taken as given. A full name is cut at its last
// space, so "Van der Berg" gives "Van der" and "Berg"; without a space it all becomes the last
// name and wins over a separate fLast. Fields not given take their defaults, such as sex 1.
TEST_F(KVDbCompetitorsWritesTest, InsertTakesKeysAndDefaultsAndSplitsTheFullName) {
    EXPECT_EQ(Table.Insert({{fFullName, u"Van der Berg"}, {fNum, u"5"}, {fTrans1, u"007"}}, 0), 1);
    EXPECT_EQ(Table.Insert({{fFullName, u"Solo"}, {fLast, u"ignored"}}, 0), 2);
    EXPECT_EQ(Table.Insert({{fLast, u"O'Neil"}}, 40), 40);
    EXPECT_EQ(Row(1), "1|5|Van der|Berg|1|7|");
    EXPECT_EQ(Row(2), "2|0|Solo||1||");
    EXPECT_EQ(Row(40), "40|0|O'Neil||1||");
    EXPECT_EQ(Counter(), 3);
}

TEST_F(KVDbCompetitorsWritesTest, DuplicatesAreRefusedWithTheirMessage) {
    // Row 1 owns a bib, both transponders and a licence for the cases to collide with; row 2 has
    // bib 0.
    Table.Insert({{fNum, u"5"}, {fTrans1, u"100"}, {fTrans2, u"A'1"}, {fLicence, u"L1"}}, 0);
    Table.Insert({{fNum, u"0"}}, 0);
    struct TCase {
        TKVCompetitorValues Values;
        WideString Message;
    };
    // A transponder must be unique across both fields and in its stored form: "00100" offered as
    // the second one collides with the 100 that row 1 holds as its first.
    const TCase cases[] = {
        {{{fNum, u"5"}}, u"Le champ Champ C_NUM est déjà attribué."},
        {{{fNum, u"6"}, {fTrans2, u"00100"}}, u"Le transpondeur 100 est déjà utilisé."},
        {{{fTrans1, u"A'1"}}, u"Le transpondeur A'1 est déjà utilisé."},
    };
    for (const TCase& c : cases) {
        TraceCapture traces;
        try {
            Table.Insert(c.Values, 0);
            ADD_FAILURE() << "no refusal";
        } catch (const TKVDbException& e) {
            EXPECT_EQ(e.GetMessage(), c.Message);
            // No statement is attached to these refusals, unlike an error raised by failing SQL.
            EXPECT_EQ(e.GetSql(), u"");
        }
        EXPECT_EQ(traces.Texts().back(),
                  u"TKVDbCompetitors Error (Exception) : " + c.Message + u" - TCOMPETITORS");
    }
    // Three refusals have left both the rows and the counter where the two accepted inserts put
    // them.
    EXPECT_EQ(Count(), "2");
    EXPECT_EQ(Counter(), 2);
    // Bib 0 and the scrambled licence are not searched; a row keeps its own bib.
    Table.Insert({{fNum, u"0"}, {fLicence, u"L1"}}, 0);
    Table.Update(1, {{fNum, u"5"}, {fTrans1, u"100"}});
    // Row 1 could repeat its own bib 5 just above, but the same bib on row 2 is a duplicate.
    EXPECT_THROW(Table.Update(2, {{fNum, u"5"}}), TKVDbException);
    EXPECT_EQ(Count(), "3");
}

TEST_F(KVDbCompetitorsWritesTest, RefusalsAndTheQuestionAreTranslatedByNumber) {
    // The message store is shared by the whole process. Closing it in a destructor restores the
    // French texts for later tests even if this one stops early, and does so before the fixture's
    // directory goes away.
    struct TClosedAtEnd {
        TClosedAtEnd() = default;
        TClosedAtEnd(const TClosedAtEnd&) = delete;
        TClosedAtEnd& operator=(const TClosedAtEnd&) = delete;
        ~TClosedAtEnd() { GetMessageInstance()->Close(); }
    } closedAtEnd;
    // Has to come before the inserts below, which expect TMESSAGE to exist in the file.
    GetMessageInstance()->Open(Dir.Wide("en.kvlg"), false);
    TimingProgram(Dir.Narrow("en.kvlg"))
        .Exec("INSERT INTO TMESSAGE VALUES ('Common','343','Field %s is taken.'),"
              "('Common','764','Transponder %d is in use.'),"
              "('Common','633','Transponder %d is on bib %d. Give it to bib %d?')");
    Table.Insert({{fNum, u"5"}, {fTrans1, u"100"}}, 0);
    Table.Insert({{fNum, u"7"}}, 0);
    // Turns the exception into its message, with a fixed text when nothing is thrown, so that a
    // missing refusal fails the comparison instead of passing unnoticed.
    auto refusal = [&](const TKVCompetitorValues& values) {
        try {
            Table.Insert(values, 0);
        } catch (const TKVDbException& e) {
            return e.GetMessage();
        }
        return WideString(u"no refusal");
    };
    EXPECT_EQ(refusal({{fNum, u"5"}}), u"Field Champ C_NUM is taken.");
    EXPECT_EQ(refusal({{fTrans2, u"100"}}), u"Transponder 100 is in use.");
    {
        PromptScript script;
        // The three numbers are filled in order: the transponder, the bib of its present holder,
        // and the bib of the row asking for it.
        script.ExpectQuestion(u"Transponder 100 is on bib 5. Give it to bib 7?", false);
        EXPECT_FALSE(Table.AssignTransponder(2, "100"));
    }
}

// Unlike a bib or a transponder, a repeated name does not stop the write. The full name is split
// before the comparison, so "Durand Anne" matches the row stored as two fields.
TEST_F(KVDbCompetitorsWritesTest, ADuplicateNameIsWrittenThenWarnedAbout) {
    Table.Insert({{fLast, u"Durand"}, {fFirst, u"Anne"}}, 0);
    PromptScript script;
    script.ExpectWarning(u"Le champ Nom complet : Durand Anne est déjà attribué.");
    EXPECT_EQ(Table.Insert({{fFullName, u"Durand Anne"}}, 0), 2);
    EXPECT_EQ(Count(), "2");
    // Unchanged names, and no warning asked for: nothing shown.
    Table.Update(1, {{fLast, u"Durand"}, {fNum, u"3"}});
    Table.WarnNames = false;
    Table.Insert({{fLast, u"Durand"}, {fFirst, u"Anne"}}, 0);
    // Still the one warning from the second insert: neither the update nor the insert with
    // WarnNames off added another.
    EXPECT_EQ(script.Asked().size(), 1u);
}

// Key 0 and an empty set of values end early, leaving the counter at 1.
TEST_F(KVDbCompetitorsWritesTest, UpdatesThatWriteNothing) {
    Table.Insert({{fLast, u"Durand"}}, 0);
    Table.Update(0, {{fLast, u"X"}});
    Table.Update(1, {});
    EXPECT_EQ(Counter(), 1);
    // With its single field unavailable, the update changes nothing in the row, yet the counter
    // still moves from 1 to 2.
    Table.Unavailable = fLast;
    Table.Update(1, {{fLast, u"X"}});
    EXPECT_EQ(Row(1), "1|0|Durand||1||");
    EXPECT_EQ(Counter(), 2);
}

// A refused delete leaves the counter alone. DeleteAll does not stop at the row that Delete
// refused, and counts as one change however many rows go.
TEST_F(KVDbCompetitorsWritesTest, DeletesAskTheTableFirst) {
    Table.Insert({{fNum, u"1"}}, 0);
    Table.Insert({{fNum, u"2"}}, 0);
    Table.Undeletable = 1;
    Table.Delete(1);
    EXPECT_EQ(Counter(), 2);
    Table.Delete(2);
    EXPECT_EQ(Count(), "1");
    EXPECT_EQ(Counter(), 3);
    Table.DeleteAll();
    EXPECT_EQ(Count(), "0");
    EXPECT_EQ(Counter(), 4);
}

// The object's own writes move the counter but also bring its caches up to date, so UpdateCache
// finds nothing to do after them.
TEST_F(KVDbCompetitorsWritesTest, OwnWritesKeepTheCachesWithoutReload) {
    for (int bib = 1; bib <= 3; ++bib)
        Table.Insert({{fNum, rtl::IntToWide(bib)}, {fLast, u"Nom"}}, 0);
    Table.UseCache(true, true);
    Table.Insert({{fNum, u"4"}}, 0);
    EXPECT_FALSE(Table.UpdateCache());
    // This uncounted deletion works as a marker: a reload would drop row 1, so the count of 4
    // proves that the insert was added to the cached three rows.
    Timing->Exec("DELETE FROM TCOMPETITORS WHERE C_IDX = 1"); // not counted
    EXPECT_EQ(Table.GetCountEx(), 4);
    EXPECT_EQ(Table.GetIdxFromNumEx(4), 4);
    Table.Update(2, {{fLast, u"Neuf"}});
    EXPECT_EQ(Table.GetValueEx(2, fLast), u"Neuf");
    Table.Delete(3);
    // Four cached rows less the deleted one; the table itself now holds just two.
    EXPECT_EQ(Table.GetCountEx(), 3);
    EXPECT_FALSE(Table.UpdateCache());
    Table.DeleteAll();
    EXPECT_EQ(Table.GetCountEx(), 0);
    EXPECT_EQ(Table.GetValueEx(2, fLast), u"");
}

// Covers a refused move, an accepted move, and the choice of field when the transponder is free.
// An accepted move clears the old holder as well as filling the new one, since a transponder may
// belong to one row at a time.
TEST_F(KVDbCompetitorsWritesTest, TransponderMovesOnlyWhenTheUserAgrees) {
    Table.Insert({{fNum, u"12"}, {fTrans1, u"555"}}, 0);
    Table.Insert({{fNum, u"7"}}, 0);
    const WideString question =
        u"Le transpondeur 555 est affecté au numéro 12. Voulez vous l'affecter au numéro 7 ?";
    {
        PromptScript script;
        script.ExpectQuestion(question, false);
        EXPECT_FALSE(Table.AssignTransponder(2, "555"));
        // After a refusal both rows must be as before: the question comes ahead of any write.
        EXPECT_EQ(Row(1), "1|12|||1|555|");
        EXPECT_EQ(Row(2), "2|7|||1||");
    }
    {
        PromptScript script;
        script.ExpectQuestion(question, true);
        EXPECT_TRUE(Table.AssignTransponder(2, "555"));
        EXPECT_EQ(Row(1), "1|12|||1||");
        EXPECT_EQ(Row(2), "2|7|||1|555|");
    }
    // Expects no question, since the calls that follow are to be settled without the user. Row 2
    // already owns 555, so assigning it again returns false.
    PromptScript none;
    EXPECT_FALSE(Table.AssignTransponder(2, "555"));
    EXPECT_FALSE(Table.AssignTransponder(0, "555"));
    EXPECT_FALSE(Table.AssignTransponder(2, "")); // no transponder to give
    // The first field is taken: the second one receives it, unless inactive.
    EXPECT_TRUE(Table.AssignTransponder(2, "0777"));
    EXPECT_EQ(Row(2), "2|7|||1|555|777");
    // Taken just before the empty assignment, to show that it neither changes the row nor counts
    // as a write.
    const int counter = Counter();
    EXPECT_FALSE(Table.AssignTransponder(2, "")); // both fields full: neither is emptied
    EXPECT_EQ(Row(2), "2|7|||1|555|777");
    EXPECT_EQ(Counter(), counter);
    // With the second field inactive, the first is the one place left, so 999 replaces 888 instead
    // of being stored beside it.
    Table.SetFieldActive(fTrans2, false);
    EXPECT_TRUE(Table.AssignTransponder(1, "888"));
    EXPECT_TRUE(Table.AssignTransponder(1, "999"));
    EXPECT_EQ(Row(1), "1|12|||1|999|");
}

// Look-ups reduce the text to its stored form first, so "00555" finds 555. The question, however,
// repeats the text as it was given, "0555". Without that reduction, row 1 would not be recognised
// as the owner and the move could leave the transponder on two rows.
TEST_F(KVDbCompetitorsWritesTest, ATransponderIsFoundInTheFormItIsStored) {
    Table.Insert({{fNum, u"12"}, {fTrans1, u"0555"}}, 0); // stored as 555
    Table.Insert({{fNum, u"7"}}, 0);
    EXPECT_EQ(Table.GetIdxFromTransponderEx("00555"), 1);
    PromptScript script;
    EXPECT_FALSE(Table.AssignTransponder(1, "0555")); // already its own: no question
    script.ExpectQuestion(
        u"Le transpondeur 0555 est affecté au numéro 12. Voulez vous l'affecter au numéro 7 ?",
        true);
    EXPECT_TRUE(Table.AssignTransponder(2, "0555"));
    EXPECT_EQ(Row(1), "1|12|||1||");
    EXPECT_EQ(Row(2), "2|7|||1|555|");
}

// The two scripted answers are used in order. Accepting returns 1 and carries the added condition
// into the caller's filter; cancelling returns 2. The caller owns the dialog, hence the
// unique_ptr.
TEST_F(KVDbCompetitorsWritesTest, FilterDialogThroughThePrompts) {
    PromptScript script;
    script.ExpectFilter([](TKVCompetitorsFilter& filter) {
        filter.Add(fLast, foBeginsWith, u"D");
        return true;
    });
    script.ExpectFilter([](TKVCompetitorsFilter&) { return false; });
    TKVCompetitorsFilter filter;
    const std::unique_ptr<TKVModalDialog> dialog(Table.NewFilterDialog(filter, true));
    EXPECT_EQ(dialog->ShowModal(), 1);
    EXPECT_FALSE(filter.IsEmpty());
    EXPECT_EQ(dialog->ShowModal(), 2) << "cancelled";
}

// Starts from a file that holds an older layout with two rows, while Table describes the new one.
// Keys 3 and 8 leave gaps on purpose, so a conversion that renumbered rows would be noticed.
class KVDbCompetitorsConvertTest : public KVDbCompetitorsWritesTest {
protected:
    // Does not call the base SetUp, which would create the table in the new layout and leave
    // nothing to convert.
    void SetUp() override {
        ASSERT_TRUE(Db.Open(Dir.Wide("race.kvdb"), true));
        TTestCompetitors old(0, {{"C_NUM", 1, 0, 0, 0, 0, u"0", true},
                                 {"C_NAME", 0, 30},
                                 {"C_FIRST_NAME", 0, 20},
                                 {"C_GONE", 0, 5}});
        old.SetDb(&Db);
        ASSERT_TRUE(old.Create());
        old.Insert({{1, u"5"}, {2, u"Durand"}, {3, u"Anne"}, {4, u"x"}}, 3);
        old.Insert({{1, u"9"}, {2, u"O'Neil"}, {3, u"Sean"}, {4, u"y"}}, 8);
        Timing = std::make_unique<TimingProgram>(Dir.Narrow("race.kvdb"));
        // Kept before any conversion, as the reference for both "changed" and "left untouched".
        OldSchema = Schema();
        Table.SetDb(&Db);
        Table.SetCaption(fBirth, u"Né le");
    }

    bool Convert() {
        // The first list pairs old field numbers with new ones; old field 4, C_GONE, has no pair
        // and its data is dropped. The others give captions, active states and flags, so 2 ends up
        // as the last name, captioned "Nom", active and flagged.
        return Table.ConvertTable({{1, fNum}, {2, fLast}, {3, fFirst}}, {{2, u"Nom"}},
                                  {{1, true}, {2, true}, {3, false}}, {{2, true}});
    }
    std::string Schema() {
        return Timing->Query("SELECT sql FROM sqlite_master WHERE name='TCOMPETITORS'");
    }
    // A failed conversion has to leave the object as well as the file unchanged, so the caption
    // set in SetUp is checked beside the old rows and their C_GONE values.
    void ExpectOldTable() {
        EXPECT_EQ(Schema(), OldSchema);
        EXPECT_EQ(Timing->Query("SELECT group_concat(C_IDX||C_NAME||C_GONE, ',') FROM "
                                "TCOMPETITORS"),
                  "3Durandx,8O'Neily");
        EXPECT_EQ(Table.GetCaption(fBirth), u"Né le");
    }

    std::string OldSchema;
};

TEST_F(KVDbCompetitorsConvertTest, KeepsEveryRowAndKeyInTheNewLayout) {
    // The caches are on beforehand, so the look-ups at the end also show that they match the
    // converted rows.
    Table.UseCache(true, true);
    ASSERT_TRUE(Convert());
    EXPECT_NE(Schema(), OldSchema);
    EXPECT_EQ(Row(3), "3|5|Durand|Anne|1||");
    EXPECT_EQ(Row(8), "8|9|O'Neil|Sean|1||");
    EXPECT_EQ(Timing->Query("SELECT sql FROM sqlite_master WHERE name='I1TCOMPETITORS'"),
              "CREATE INDEX I1TCOMPETITORS ON TCOMPETITORS (C_NUM)");
    EXPECT_EQ(Table.GetCaption(fLast), u"Nom");
    // Fields absent from the lists do not keep their earlier settings: the caption "Né le" falls
    // back to the default and the field becomes inactive.
    EXPECT_EQ(Table.GetCaption(fBirth), u"Champ C_BIRTH");
    EXPECT_TRUE(Table.IsFieldActive(fLast));
    EXPECT_FALSE(Table.IsFieldActive(fFirst));
    EXPECT_FALSE(Table.IsFieldActive(fBirth));
    EXPECT_TRUE(Table.GetFieldFlag(fLast));
    EXPECT_EQ(Table.GetIdxFromNumEx(9), 8);
    EXPECT_EQ(Table.GetCountEx(), 2);
}

TEST_F(KVDbCompetitorsConvertTest, MovesNamesakesWithoutWarningWhileTheFileIsHeld) {
    // Adds a second Durand Anne under another key and bib. An ordinary insert of that name would
    // raise the duplicate warning.
    Timing->Exec("INSERT INTO TCOMPETITORS VALUES (11, 12, 'Durand', 'Anne', 'z')");
    PromptScript script; // a box now would keep the file locked until answered
    ASSERT_TRUE(Convert());
    EXPECT_TRUE(script.Asked().empty());
    EXPECT_EQ(Row(11), "11|12|Durand|Anne|1||");
}

TEST_F(KVDbCompetitorsConvertTest, LeavesTheTableWholeOnAFailureHalfWay) {
    TraceCapture traces;
    // Fails on the second row, when the first has already been moved, so there is partial work to
    // undo.
    Table.FailAtInsert = 2;
    EXPECT_FALSE(Convert());
    ExpectOldTable();
    EXPECT_EQ(traces.Texts().back(),
              u"TKVDbCompetitors Error (ConvertTable) : refused by the test - TCOMPETITORS");

    // Rows that break a uniqueness rule of the new layout.
    Table.FailAtInsert = 0;
    // Gives both rows bib 5: the first can be moved, the second then breaks the uniqueness of bibs
    // and the whole conversion is dropped.
    Timing->Exec("UPDATE TCOMPETITORS SET C_NUM = 5");
    EXPECT_FALSE(Convert());
    EXPECT_EQ(Schema(), OldSchema);
}

// Three reasons to refuse, each without touching the table: a read-only access, a transaction
// already open, and a lock that outlasts the retry bound of 40.
TEST_F(KVDbCompetitorsConvertTest, RefusesReadOnlyTransactionsAndALockThatStays) {
    TTestCompetitors readOnly(TKVDbCustomAccess::kReadOnly);
    readOnly.SetDb(&Db);
    EXPECT_FALSE(readOnly.ConvertTable({{1, fNum}}, {}, {}, {}));
    Db.BeginTransactionEx();
    EXPECT_FALSE(Convert());
    Db.RollbackTransaction();

    rtl::TFakeClock clock;
    rtl::TScopedClock useClock(clock);
    TScopedRetryBound bound(40);
    Timing->Exec("BEGIN EXCLUSIVE");
    EXPECT_FALSE(Convert());
    EXPECT_EQ(clock.TickCount64(), 40u);
    Timing->Exec("COMMIT");
    ExpectOldTable();
}

// A fake clock whose pauses of the retries can let the timing program go on.
class RetryPausingClock : public rtl::TFakeClock {
public:
    // Does nothing by default, so Sleep can call it without testing for an empty function.
    std::function<void()> OnPause = [] {};
    void Sleep(uint32_t milliseconds) override {
        // Runs before the time advances, so whatever it releases is already free when the next
        // attempt starts.
        OnPause();
        TFakeClock::Sleep(milliseconds);
    }
};

// The timing program reads the table at the commit: the commit alone is
// tried again, from the commit, and the rows are not moved a second time.
TEST_F(KVDbCompetitorsConvertTest, ACommitAReaderRefusesIsTriedAgainWithTheWorkKept) {
    RetryPausingClock clock;
    rtl::TScopedClock useClock(clock);
    // Keeps the busy wait short, so that the refused commit soon reaches the pause where the
    // reader is told to stop.
    TScopedBusyWaitBound shortWait(10);
    // In SQLite a reader's shared lock lets another connection prepare its changes but can block
    // the commit, so the conversion gets all the way to that last step.
    Timing->HoldReading("SELECT * FROM TCOMPETITORS");
    clock.OnPause = [&] { Timing->StopReading(); };
    ASSERT_TRUE(Convert());
    // Two rows, two inserts. Restarting the whole conversion after the refused commit would have
    // made four.
    EXPECT_EQ(Table.Inserts, 2) << "each row moved once";
    EXPECT_EQ(Row(3), "3|5|Durand|Anne|1||");
    EXPECT_EQ(Row(8), "8|9|O'Neil|Sean|1||");
}

} // namespace
