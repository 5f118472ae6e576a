// A competitors table converted a part at a time, each part in a transaction
// of its own: what the conversion in one go leaves, whatever the parts and
// the parts undone on the way; the timing program's writes between two parts
// start the copy again; a duplicate of an earlier part is refused.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "racedb/competitors_conversion.h"
#include "racedb/kvdb.h"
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
        : Timing(dir.Narrow(name)) {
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
    void WriteOldTable(const std::string& set) {
        Timing.Exec("UPDATE TCOMPETITORS SET " + set);
        Timing.Exec("UPDATE TUPDATEVALUES SET UPDATEVALUE = UPDATEVALUE + 1 WHERE TABLENAME = "
                    "'TCOMPETITORS'");
    }
    // The table as text: its schema, its index, its rows, its counter, and
    // whether a copy is left.
    std::string Content() {
        return Timing.Query("SELECT group_concat(sql, ';') FROM sqlite_master WHERE tbl_name = "
                            "'TCOMPETITORS'") +
               "\n" +
               Timing.Query("SELECT group_concat(C_IDX||'|'||C_NUM||'|'||C_LAST_NAME||'|'||"
                            "C_FIRST_NAME||'|'||C_TRANS1, ';') FROM (SELECT * FROM TCOMPETITORS "
                            "ORDER BY C_IDX)") +
               "\n" + std::to_string(Db.GetUpdateValue("TCOMPETITORS")) + "\n" +
               Timing.Query("SELECT COUNT(*) FROM sqlite_master WHERE name LIKE '%CONVERTING%'");
    }

    TimingProgram Timing;
    TKVDb Db;
    TTestCompetitors Table;
};

// Each part in its own transaction; the part `undone` is rolled back once
// (the timing program refused it) and taken again.
void ConvertInParts(ConversionFile& file, int undone = 0) {
    TKVCompetitorsConversion conversion(file.Table, kMaps);
    for (int part = 1; part <= 20; ++part) {
        TKVDbTransactionGuard guard;
        guard.Begin(&file.Db);
        const bool replaced = conversion.Step();
        if (part == undone) {
            guard.Rollback();
            conversion.Rollback();
            continue;
        }
        guard.Commit();
        conversion.Commit();
        if (replaced) return;
    }
    ADD_FAILURE() << "not converted in 20 parts";
}

class CompetitorsConversionTest : public ::testing::Test {
protected:
    TempDir Dir;
    ConversionFile InOneGo{Dir, "one.kvdb"};
    ConversionFile InParts{Dir, "parts.kvdb"};

    void SetUp() override {
        ASSERT_TRUE(InOneGo.Table.ConvertTable(kMaps.ColumnToField, kMaps.Captions,
                                               kMaps.ActiveFlags, kMaps.SecondFlags));
    }
};

TEST_F(CompetitorsConversionTest, PartByPartItLeavesWhatTheConversionInOneGoLeaves) {
    for (const int undone : {0, 1, 3, 4}) {
        SCOPED_TRACE(undone);
        ConversionFile file(Dir, "parts" + std::to_string(undone) + ".kvdb");
        // The copy of an earlier conversion that stopped goes.
        file.Timing.Exec("CREATE TABLE TCOMPETITORS_CONVERTING (C_IDX INTEGER)");
        ConvertInParts(file, undone);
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
// copy begins again, and has the write; a table written without end fails.
TEST_F(CompetitorsConversionTest, AWriteOfTheOldTableBetweenPartsStartsTheCopyAgain) {
    TKVCompetitorsConversion conversion(InParts.Table, kMaps);
    const auto part = [&] {
        TKVDbTransactionGuard guard;
        guard.Begin(&InParts.Db);
        const bool replaced = conversion.Step();
        guard.Commit();
        conversion.Commit();
        return replaced;
    };
    part();
    EXPECT_EQ(conversion.GetDone(), 100);
    InParts.WriteOldTable("C_FIRST = 'Anne' WHERE C_IDX = 1001");
    part();
    EXPECT_EQ(conversion.GetDone(), 100) << "from the first row again";
    while (!part()) {}
    EXPECT_EQ(InParts.Timing.Query("SELECT C_FIRST_NAME FROM TCOMPETITORS WHERE C_IDX = 1001"),
              "Anne");

    ConversionFile busy(Dir, "busy.kvdb");
    TKVCompetitorsConversion restarted(busy.Table, kMaps);
    const auto busyPart = [&] {
        TKVDbTransactionGuard guard;
        guard.Begin(&busy.Db);
        restarted.Step();
        guard.Commit();
        restarted.Commit();
    };
    busyPart();
    for (int write = 1; write <= TKVCompetitorsConversion::kMaxRestarts; ++write) {
        busy.WriteOldTable("C_GONE = 'y" + std::to_string(write) + "'");
        busyPart();
    }
    busy.WriteOldTable("C_GONE = 'z'");
    try {
        busyPart();
        ADD_FAILURE() << "no failure";
    } catch (const TKVDbException& failure) {
        EXPECT_EQ(failure.GetMessage(),
                  u"TKVDbCompetitors Error : TCOMPETITORS changed during its conversion");
    }
}

// Rows of different parts with one bib: the later one is refused as Insert
// refuses it, through the copy's index of the rows already copied.
TEST_F(CompetitorsConversionTest, ADuplicateOfAnEarlierPartIsRefused) {
    InParts.Timing.Exec("UPDATE TCOMPETITORS SET C_NUM = 7 WHERE C_IDX = 1240");
    TKVCompetitorsConversion conversion(InParts.Table, kMaps);
    int parts = 0;
    try {
        for (; parts < 5; ++parts) {
            TKVDbTransactionGuard guard;
            guard.Begin(&InParts.Db);
            conversion.Step();
            guard.Commit();
            conversion.Commit();
        }
        ADD_FAILURE() << "no failure";
    } catch (const TKVDbException& failure) {
        EXPECT_EQ(parts, 2);
        EXPECT_EQ(failure.GetMessage(), u"Le champ Champ C_NUM est déjà attribué.");
    }
    EXPECT_EQ(InParts.Timing.Query("SELECT COUNT(*) FROM TCOMPETITORS WHERE C_GONE = 'x'"),
              std::to_string(kOldRows))
        << "the old table whole";
}

} // namespace
