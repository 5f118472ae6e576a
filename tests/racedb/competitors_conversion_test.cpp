// A competitors table converted a part at a time: what the conversion in one
// go leaves, whatever the parts undone or refused on the way; the timing
// program's writes between two parts carried forward, the replacement put
// off by a write since the copy was checked, an edit storm failing in its
// own words; a duplicate refused naming the value and both competitors, a
// value moving between two competitors passed.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "racedb/competitors_conversion.h"
#include "racedb/conversion_failure.h"
#include "racedb/kvdb.h"
#include "racedb/kvdb_retry.h"
#include "racedb/kvdb_transaction_guard.h"
#include "racedb/test_competitors.h"
#include "racedb/timing_program.h"
#include "support/temp_dir.h"

namespace {

using testsupport::TempDir;
using testsupport::TimingProgram;
using testsupport::TTestCompetitors;
using enum testsupport::TTestFieldId;

constexpr int kOldRows = 250; // three parts

const TKVConversionMaps kMaps{
    {{1, fNum}, {2, fLast}, {3, fFirst}, {5, fTrans1}}, {{2, u"Nom"}}, {{1, true}, {2, true}}, {}};

// An old table in a file of its own: bib, name, first name, a column the new
// layout drops and a transponder; row n under key 1000 + n, bib n.
class ConversionFile {
public:
    explicit ConversionFile(const TempDir& dir, const std::string& name)
        : Path(dir.Narrow(name)), Timing(Path) {
        Timing.Exec("CREATE TABLE TKEYVALUES (TABLENAME CHAR(64) NOT NULL, KEYVALUE INTEGER NOT "
                    "NULL, PRIMARY KEY(TABLENAME))");
        Timing.Exec("CREATE TABLE TUPDATEVALUES (TABLENAME CHAR(64) NOT NULL, UPDATEVALUE INTEGER "
                    "NOT NULL, PRIMARY KEY(TABLENAME))");
        Timing.Exec("CREATE TABLE TCOMPETITORS (C_IDX INTEGER NOT NULL, C_NUM INTEGER, C_NAME "
                    "VARCHAR(60), C_FIRST VARCHAR(40), C_GONE VARCHAR(10), C_TAG VARCHAR(20), "
                    "PRIMARY KEY(C_IDX))");
        Timing.Exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                    std::to_string(kOldRows) +
                    ") INSERT INTO TCOMPETITORS SELECT 1000 + i, i, 'NOM' || i, 'Prénom', 'x', "
                    "'0' || (5000 + i) FROM n");
        Timing.Exec("INSERT INTO TUPDATEVALUES VALUES ('TCOMPETITORS', " +
                    std::to_string(kOldRows) + ")");
        EXPECT_TRUE(Db.Open(dir.Wide(name), false));
        Table.SetDb(&Db);
    }
    // A write of the timing program to the old table, its counter moved.
    void Write(const std::string& sql) {
        ASSERT_EQ(Timing.Exec("BEGIN"), 0);
        ASSERT_EQ(Timing.Exec(sql), 0);
        ASSERT_EQ(Timing.Exec("UPDATE TUPDATEVALUES SET UPDATEVALUE = UPDATEVALUE + 1 WHERE "
                              "TABLENAME = 'TCOMPETITORS'"),
                  0);
        ASSERT_EQ(Timing.Exec("COMMIT"), 0);
    }
    // The table as text: its schema, its index, its rows, its counter, and
    // whether a copy or the old table is left.
    std::string Content() {
        return Timing.Query("SELECT group_concat(sql, ';') FROM sqlite_master WHERE tbl_name = "
                            "'TCOMPETITORS'") +
               "\n" +
               Timing.Query("SELECT group_concat(C_IDX||'|'||C_NUM||'|'||C_LAST_NAME||'|'||"
                            "C_FIRST_NAME||'|'||C_TRANS1, ';') FROM (SELECT * FROM TCOMPETITORS "
                            "ORDER BY C_IDX)") +
               "\n" + std::to_string(Db.GetUpdateValue("TCOMPETITORS")) + "\n" +
               Timing.Query("SELECT COUNT(*) FROM sqlite_master WHERE name LIKE '%CONVERTING%' OR "
                            "name LIKE '%REPLACED%'");
    }

    std::string Path;
    TimingProgram Timing;
    TKVDb Db;
    TTestCompetitors Table;
};

// How a part is taken again: undone with the caller's transaction (each part
// in one), or refused by the timing program's lock (the board's way: the
// copy outside any transaction, the replacement in one of its own).
enum class TUndo { RolledBack, Refused };

// One part the board's way; true once the conversion is done. A failure
// rolls a part that writes the file back, as the board does.
bool BoardPart(ConversionFile& file, TKVCompetitorsConversion& conversion) {
    if (!conversion.NextPartWrites()) return conversion.Step();
    TKVDbTransactionGuard guard;
    try {
        guard.Begin(&file.Db);
        conversion.Step();
        guard.Commit();
    } catch (...) {
        guard.Rollback();
        conversion.Rollback();
        throw;
    }
    conversion.Commit();
    return conversion.IsDone();
}

// One part in a transaction of its own, committed, or undone when asked.
bool PartInTransaction(ConversionFile& file, TKVCompetitorsConversion& conversion, bool undo) {
    TKVDbTransactionGuard guard;
    guard.Begin(&file.Db);
    conversion.Step();
    if (undo) {
        guard.Rollback();
        conversion.Rollback();
        return false;
    }
    guard.Commit();
    conversion.Commit();
    return conversion.IsDone();
}

// A part refused by the timing program's exclusive lock: it raises and
// changes nothing.
void RefusedPart(ConversionFile& file, TKVCompetitorsConversion& conversion) {
    ASSERT_EQ(file.Timing.Exec("BEGIN EXCLUSIVE"), 0);
    {
        TKVDbWaitBudget noWait(0);
        try {
            BoardPart(file, conversion);
            ADD_FAILURE() << "the part went through the lock";
        } catch (const TKVDbException& failure) {
            EXPECT_TRUE(IsBusyOrLocked(failure)) << WideToUtf8(failure.GetMessage());
        }
    }
    ASSERT_EQ(file.Timing.Exec("COMMIT"), 0);
}

// The part `undone` is undone or refused once and taken again. The file is
// not written until the table is replaced: the copy is kept outside it.
void ConvertInParts(ConversionFile& file, int undone, TUndo how) {
    TKVCompetitorsConversion conversion(file.Table, kMaps);
    const std::string before = testsupport::ReadBytes(file.Path);
    for (int part = 1; part <= 20; ++part) {
        if (part == undone && how == TUndo::Refused) RefusedPart(file, conversion);
        const bool done = how == TUndo::Refused
                              ? BoardPart(file, conversion)
                              : PartInTransaction(file, conversion, part == undone);
        if (conversion.IsCopied()) {
            EXPECT_TRUE(testsupport::ReadBytes(file.Path) == before) << "written at part " << part;
        }
        if (done) return;
    }
    ADD_FAILURE() << "not converted in 20 parts";
}

class CompetitorsConversionTest : public ::testing::Test {
protected:
    TempDir Dir;
    ConversionFile InOneGo{Dir, "one.kvdb"};
    ConversionFile InParts{Dir, "parts.kvdb"};

    void SetUp() override { ConvertInOneGo(InOneGo); }
    static void ConvertInOneGo(ConversionFile& file) {
        ASSERT_TRUE(file.Table.ConvertTable(kMaps.ColumnToField, kMaps.Captions, kMaps.ActiveFlags,
                                            kMaps.SecondFlags));
    }
};

TEST_F(CompetitorsConversionTest, PartByPartItLeavesWhatTheConversionInOneGoLeaves) {
    for (const TUndo how : {TUndo::RolledBack, TUndo::Refused})
        for (const int undone : {0, 1, 3, 4}) {
            SCOPED_TRACE(std::to_string(undone) + (how == TUndo::Refused ? " refused" : ""));
            ConversionFile file(Dir, "parts" + std::to_string(undone) +
                                         (how == TUndo::Refused ? "r" : "") + ".kvdb");
            // The copy an earlier board left in the file goes.
            file.Timing.Exec("CREATE TABLE TCOMPETITORS_CONVERTING (C_IDX INTEGER)");
            ConvertInParts(file, undone, how);
            EXPECT_EQ(file.Content(), InOneGo.Content());
            EXPECT_EQ(file.Table.GetCaption(fLast), u"Nom");
            EXPECT_TRUE(file.Table.IsFieldActive(fNum));
            EXPECT_FALSE(file.Table.IsFieldActive(fFirst));
        }
    EXPECT_EQ(InOneGo.Timing.Query("SELECT C_IDX||'|'||C_NUM||'|'||C_LAST_NAME||'|'||C_TRANS1 "
                                   "FROM TCOMPETITORS WHERE C_IDX = 1007"),
              "1007|7|NOM7|5007");
}

// The timing program writes the old table while its rows are copied: the
// copy goes on, and a second pass copies again what the writes touched
// (changed rows behind and ahead, a row gone, a row new); a write once the
// copy was checked puts the replacement off, writing nothing, until the
// copy is checked again. The result: the conversion in one go of the table
// so written.
TEST_F(CompetitorsConversionTest, WritesOfTheOldTableBetweenPartsAreCarriedForward) {
    const std::vector<std::string> edits = {
        "UPDATE TCOMPETITORS SET C_FIRST = 'Anne' WHERE C_IDX = 1001",
        "UPDATE TCOMPETITORS SET C_NAME = 'NOUVEAU', C_NUM = 5 WHERE C_IDX = 1200",
        "UPDATE TCOMPETITORS SET C_NUM = 600 WHERE C_IDX = 1005",
        "DELETE FROM TCOMPETITORS WHERE C_IDX = 1010",
        "INSERT INTO TCOMPETITORS VALUES (1500, 900, 'NOM900', 'Léa', 'x', '09000')"};
    const std::string late = "UPDATE TCOMPETITORS SET C_FIRST = 'Zoé' WHERE C_IDX = 1100";
    TKVCompetitorsConversion conversion(InParts.Table, kMaps);
    BoardPart(InParts, conversion);
    EXPECT_EQ(conversion.GetDone(), 100);
    for (const std::string& edit : edits)
        InParts.Write(edit);
    BoardPart(InParts, conversion);
    EXPECT_EQ(conversion.GetDone(), 200) << "the copy goes on";
    while (!conversion.IsCopied() && conversion.GetPasses() < 5)
        BoardPart(InParts, conversion);
    EXPECT_EQ(conversion.GetPasses(), 2);
    InParts.Write(late);
    const std::string written = InParts.Content();
    EXPECT_FALSE(BoardPart(InParts, conversion));
    EXPECT_EQ(InParts.Content(), written) << "nothing replaced";
    EXPECT_FALSE(conversion.IsCopied());
    for (int part = 0; part < 5 && !conversion.IsDone(); ++part)
        BoardPart(InParts, conversion);
    ASSERT_TRUE(conversion.IsDone());
    EXPECT_EQ(conversion.GetPasses(), 3);

    ConversionFile reference(Dir, "reference.kvdb");
    for (const std::string& edit : edits)
        reference.Write(edit);
    reference.Write(late);
    ConvertInOneGo(reference);
    EXPECT_EQ(InParts.Content(), reference.Content());
    EXPECT_EQ(InParts.Timing.Query("SELECT C_NUM||'|'||C_LAST_NAME||'|'||C_FIRST_NAME FROM "
                                   "TCOMPETITORS WHERE C_IDX IN (1001, 1200, 1500, 1100) ORDER BY "
                                   "C_IDX"),
              "1|NOM1|Anne");
}

// Edits coming slower than a pass and the replacement end the conversion;
// an edit at every part never leaves a pass quiet: after kMaxPasses passes
// the conversion fails, saying why in the organiser's words, the old table
// whole.
TEST_F(CompetitorsConversionTest, EditsAtRacePaceEndTheConversionAndAStormFailsIt) {
    for (const int every : {3, 1}) {
        SCOPED_TRACE(every);
        ConversionFile file(Dir, "storm" + std::to_string(every) + ".kvdb");
        TKVCompetitorsConversion conversion(file.Table, kMaps);
        int part = 0;
        std::string edited; // the last first name the timing program wrote
        try {
            for (; part < 100 && !conversion.IsDone(); ++part) {
                if (part % every == 0 && !conversion.IsReplaced()) {
                    edited = "E" + std::to_string(part);
                    file.Write("UPDATE TCOMPETITORS SET C_FIRST = '" + edited +
                               "' WHERE C_IDX = 1001");
                }
                BoardPart(file, conversion);
            }
            EXPECT_EQ(every, 3) << "converted";
            EXPECT_EQ(conversion.GetPasses(), 2);
            EXPECT_EQ(file.Timing.Query("SELECT C_FIRST_NAME FROM TCOMPETITORS WHERE C_IDX = 1001"),
                      edited);
        } catch (const TKVDbException& failure) {
            EXPECT_EQ(every, 1) << WideToUtf8(failure.GetMessage());
            EXPECT_EQ(failure.GetMessage(), u"le programme de chronométrage a modifié les "
                                            u"concurrents sans arrêt pendant la conversion");
            EXPECT_EQ(conversion.GetPasses(), TKVCompetitorsConversion::kMaxPasses);
            // Parts 0 to 2 copy, then each part ends a pass: the last at
            // part 2 + kMaxPasses - 1.
            EXPECT_EQ(part, 2 + TKVCompetitorsConversion::kMaxPasses - 1);
            EXPECT_EQ(file.Timing.Query("SELECT COUNT(C_GONE) FROM TCOMPETITORS"),
                      std::to_string(kOldRows))
                << "the old table whole";
        }
    }
}

// Two rows with one bib or one transponder: the later one is refused, with
// the value and both competitors (names, and their bibs where the value is
// no bib), through the copy's index of the rows already copied; the old
// table stays whole.
TEST_F(CompetitorsConversionTest, ADuplicateIsRefusedNamingTheValueAndBothCompetitors) {
    struct Case {
        const char* Set;
        const char16_t* Said;
    };
    for (const Case c : {Case{"C_NUM = 7", u"Champ C_NUM 7 est attribué à deux concurrents : "
                                           u"NOM7 Prénom et NOM240 Prénom"},
                         Case{"C_TAG = '05007'",
                              u"Champ C_TRANS1 5007 est attribué à deux concurrents : NOM7 Prénom "
                              u"(Champ C_NUM 7) et NOM240 Prénom (Champ C_NUM 240)"}}) {
        SCOPED_TRACE(c.Set);
        ConversionFile file(Dir, std::string("duplicate") + c.Set[2] + ".kvdb");
        file.Write(std::string("UPDATE TCOMPETITORS SET ") + c.Set + " WHERE C_IDX = 1240");
        TKVCompetitorsConversion conversion(file.Table, kMaps);
        int parts = 0;
        try {
            for (; parts < 5; ++parts)
                BoardPart(file, conversion);
            ADD_FAILURE() << "no failure";
        } catch (const TKVDbException& failure) {
            EXPECT_EQ(parts, 2);
            EXPECT_EQ(failure.GetMessage(), c.Said);
        }
        EXPECT_EQ(file.Timing.Query("SELECT COUNT(*) FROM TCOMPETITORS WHERE C_GONE = 'x'"),
                  std::to_string(kOldRows))
            << "the old table whole";
    }
}

// The timing program moves a bib from a competitor already copied to one
// not yet copied: met in the copy, the value is only passing; the row waits
// for the next pass, and the table converts with the bib moved.
TEST_F(CompetitorsConversionTest, ABibMovedBetweenTwoCompetitorsIsNoDuplicate) {
    TKVCompetitorsConversion conversion(InParts.Table, kMaps);
    BoardPart(InParts, conversion);
    InParts.Write("UPDATE TCOMPETITORS SET C_NUM = 999 WHERE C_IDX = 1007");
    InParts.Write("UPDATE TCOMPETITORS SET C_NUM = 7 WHERE C_IDX = 1240");
    for (int part = 0; part < 10 && !conversion.IsDone(); ++part)
        BoardPart(InParts, conversion);
    ASSERT_TRUE(conversion.IsDone());
    EXPECT_EQ(conversion.GetPasses(), 2) << "the row left out, copied by the next pass";
    EXPECT_EQ(InParts.Timing.Query("SELECT group_concat(C_IDX) FROM (SELECT C_IDX FROM "
                                   "TCOMPETITORS WHERE C_NUM IN (7, 999) ORDER BY C_NUM)"),
              "1240,1007");
}

// Old rows that cannot be deleted after the replacement (a full disk; here
// a trigger that goes with the old table refuses the deletes) leave the
// table converted, the conversion done, and the old rows set aside whole.
TEST_F(CompetitorsConversionTest, OldRowsThatCannotBeDeletedLeaveTheTableConverted) {
    ConversionFile file(Dir, "kept.kvdb");
    const int rows = TKVCompetitorsConversion::kRowsPerClear + kOldRows;
    file.Write("WITH RECURSIVE n(i) AS (SELECT " + std::to_string(kOldRows + 1) +
               " UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(rows) +
               ") INSERT INTO TCOMPETITORS SELECT 1000 + i, i, 'NOM' || i, 'Prénom', 'x', '0' || "
               "(5000 + i) FROM n");
    ASSERT_EQ(file.Timing.Exec("CREATE TRIGGER KEEP BEFORE DELETE ON TCOMPETITORS BEGIN SELECT "
                               "RAISE(ABORT, 'kept'); END"),
              0);
    EXPECT_TRUE(file.Table.ConvertTable(kMaps.ColumnToField, kMaps.Captions, kMaps.ActiveFlags,
                                        kMaps.SecondFlags));
    EXPECT_EQ(file.Timing.Query("SELECT COUNT(*) || ' ' || MAX(C_NUM) || ' ' || C_LAST_NAME FROM "
                                "TCOMPETITORS WHERE C_IDX = 1001"),
              "1 1 NOM1");
    EXPECT_EQ(file.Timing.Query("SELECT COUNT(*) FROM TCOMPETITORS"), std::to_string(rows));
    EXPECT_EQ(file.Timing.Query("SELECT COUNT(*) FROM TCOMPETITORS_REPLACED"),
              std::to_string(rows));
}

} // namespace
