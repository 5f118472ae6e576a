/*
 * Tests running SQL through a query object and reading its result, along with the helpers that
 * quote text and names for SQL. One way of reading stores the whole result, whose rows and columns
 * are then fetched by numbers counted from one; the other hands rows to a callback from a
 * statement that stays prepared on the connection. Statements alive on the connection are counted
 * through SQLite itself, which shows whether they are released, reused or dropped.
 */
#include "racedb/kvdb_query.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "racedb/kvdb.h"
#include "racedb/sqlite_statement.h"
#include "support/temp_dir.h"
#include "support/trace_capture.h"

namespace {

// The table starts empty so that a test can look at a result without rows; the others call
// AddRows, whose second row has a NULL name.
class KVDbQueryTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Db.Open(Dir.Wide("race.kvdb"), true));
        Db.Execute("CREATE TABLE T(ID INTEGER, NAME TEXT)");
        Query.SetDb(&Db);
    }
    void AddRows() {
        Db.Execute("INSERT INTO T VALUES(1, 'M\xC3\xBCller')");
        Db.Execute("INSERT INTO T VALUES(2, NULL)");
        Db.Execute("INSERT INTO T VALUES(3, 'Z')");
    }

    testsupport::TempDir Dir;
    TKVDb Db;
    TKVDbQuery Query;
};

TEST_F(KVDbQueryTest, ASelectWithoutRowsStillGivesItsColumns) {
    // The second argument asks for the column names. Run again with false, the list is emptied, so
    // names from an earlier query never describe a later result.
    Query.ExecuteEx("SELECT ID, NAME FROM T", true);
    EXPECT_EQ(Query.GetRowCount(), 0);
    EXPECT_EQ(Query.GetColumnCount(), 2);
    ASSERT_EQ(Query.FColumnNames.Count(), 2);
    EXPECT_EQ(Query.FColumnNames.Get(1), "ID");
    EXPECT_EQ(Query.FColumnNames.Get(2), "NAME");
    Query.ExecuteEx("SELECT ID, NAME FROM T", false);
    EXPECT_EQ(Query.FColumnNames.Count(), 0);
}

TEST_F(KVDbQueryTest, RowsAndColumnsCountFromOne) {
    AddRows();
    Query.ExecuteEx("SELECT ID, NAME FROM T ORDER BY ID");
    ASSERT_EQ(Query.GetRowCount(), 3);
    EXPECT_EQ(Query.GetField(1, 1), "1");
    EXPECT_EQ(Query.GetField(1, 2), "M\xC3\xBCller");
    EXPECT_EQ(Query.GetWideField(1, 2), u"Müller");
    // NULL reads as an empty string, and no trace tells the two apart.
    EXPECT_EQ(Query.GetField(2, 2), "");
    EXPECT_EQ(Query.GetField(3, 2), "Z");
}

TEST_F(KVDbQueryTest, FieldsOutOfRangeAreEmpty) {
    AddRows();
    Query.ExecuteEx("SELECT ID, NAME FROM T");
    // The row is checked before the column: {0, 0} is wrong in both and reports only the row. With
    // three rows and two columns, 4 and 3 are the first numbers past the end.
    const struct {
        int row;
        int column;
        const char16_t* trace;
    } kCases[] = {{0, 1, u"TKVDbQuery Warning : GetField - incorrect row"},
                  {4, 1, u"TKVDbQuery Warning : GetField - incorrect row"},
                  {0, 0, u"TKVDbQuery Warning : GetField - incorrect row"},
                  {1, 0, u"TKVDbQuery Warning : GetField - incorrect col"},
                  {1, 3, u"TKVDbQuery Warning : GetField - incorrect col"}};
    for (const auto& c : kCases) {
        testsupport::TraceCapture log;
        EXPECT_EQ(Query.GetField(c.row, c.column), "") << c.row << "," << c.column;
        EXPECT_EQ(log.Texts(), std::vector<std::u16string>{c.trace}) << c.row << "," << c.column;
    }
}

TEST_F(KVDbQueryTest, WithoutAnOpenConnectionTheResultIsEmpty) {
    AddRows();
    Query.ExecuteEx("SELECT ID FROM T");
    Db.Close();
    testsupport::TraceCapture log;
    // The connection closed after a successful query. Running again clears the earlier rows
    // instead of leaving them to be taken for the new result.
    Query.ExecuteEx("SELECT ID FROM T");
    EXPECT_EQ(Query.GetRowCount(), 0);
    EXPECT_EQ(Query.GetColumnCount(), 0);

    TKVDbQuery unset;
    unset.ExecuteEx("SELECT 1");
    EXPECT_EQ(unset.GetRowCount(), 0);
    EXPECT_EQ(log.Texts(), (std::vector<std::u16string>{
                               u"TKVDbQuery Error : ExecuteEx - mpDb not open in Execute",
                               u"TKVDbQuery Error : ExecuteEx - mpDb not initialized in Execute"}));
}

TEST_F(KVDbQueryTest, AFailingStatementThrowsAndKeepsTheRowsReadBefore) {
    AddRows();
    // This statement fails while it is prepared, so no row was read and the count is 0.
    EXPECT_THROW(Query.ExecuteEx("SELECT X FROM NOWHERE"), TKVDbException);
    EXPECT_EQ(Query.GetRowCount(), 0);

    // For ID 3 the sum is 3 - 9223372036854775807 - 4 = -9223372036854775808, which has no
    // positive counterpart in 64 bits. The error comes while stepping, after two good rows.
    try {
        // abs() of the smallest integer overflows when the third row is reached.
        Query.ExecuteEx(
            "SELECT CASE WHEN ID = 3 THEN abs(ID - 9223372036854775807 - 4) ELSE ID END "
            "FROM T");
        ADD_FAILURE() << "no exception";
    } catch (const TKVDbException& e) {
        EXPECT_EQ(e.GetMessage(), u"SQL error or missing database");
    }
    // Rows read before the error stay available, so a caller that catches the exception must not
    // take them for a full result.
    EXPECT_EQ(Query.GetRowCount(), 2);
    EXPECT_EQ(Query.GetField(2, 1), "2");
    // No statement is left on the connection: the failing one was finalized although an exception
    // was thrown.
    EXPECT_EQ(sqlite3_next_stmt(Db.GetHandle(), nullptr), nullptr);
}

// The statements counted alive on the connection.
int LiveStatements(const TKVDb& db) {
    // Passing null asks SQLite for the first statement not yet finalized, and passing a statement
    // asks for the one after it.
    int count = 0;
    for (sqlite3_stmt* s = sqlite3_next_stmt(db.GetHandle(), nullptr); s;
         s = sqlite3_next_stmt(db.GetHandle(), s))
        ++count;
    return count;
}

TEST_F(KVDbQueryTest, AKeptStatementIsPreparedOnceAndHoldsNoLockAfterItsRead) {
    AddRows();
    const AnsiString sql = "SELECT ID, NAME FROM T WHERE ID > ?1 ORDER BY ID LIMIT ?2";
    // The two numbers are bound to ?1 and ?2, so the SQL text stays the same from call to call and
    // the statement can be reused. The cells are views and are copied at once. Returning false
    // ends the read; the default of 99 is more than the rows here.
    const auto read = [&](int64_t after, int64_t limit, size_t stopAt = 99) {
        std::vector<std::string> rows;
        Query.ReadKeptRowsEx(sql, {after, limit}, [&](const std::vector<std::string_view>& cells) {
            rows.push_back(std::string(cells[0]) + "|" + std::string(cells[1]));
            return rows.size() < stopAt;
        });
        return rows;
    };
    EXPECT_EQ(read(0, 2), (std::vector<std::string>{"1|M\xC3\xBCller", "2|"}));
    EXPECT_EQ(read(1, 5), (std::vector<std::string>{"2|", "3|Z"}));
    // Two reads with different bounds left one statement, so the second reused the first.
    EXPECT_EQ(LiveStatements(Db), 1);
    // Stopped after its first row, the read leaves the file free for the
    // other program's writes.
    EXPECT_EQ(read(0, 5, 1).size(), 1u);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(Dir.Narrow("race.kvdb").c_str(), &other), SQLITE_OK);
    // The exclusive lock is granted only if no read lock remains on the file, so this would fail
    // if the stopped statement had not been reset.
    EXPECT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE; COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    // The table made again with another layout: the kept statement follows.
    Db.Execute("DROP TABLE T");
    Db.Execute("CREATE TABLE T(ID INTEGER, NAME TEXT, CLUB TEXT)");
    Db.Execute("INSERT INTO T VALUES(7, 'Y', 'C')");
    EXPECT_EQ(read(0, 5), (std::vector<std::string>{"7|Y"}));
    sqlite3_close(other);
    // Closing drops the kept statements, so the connection really closes.
    Db.Close();
    EXPECT_TRUE(Db.Open(Dir.Wide("race.kvdb"), false));
    // The kept statement belonged to the closed connection, so the same SQL must be prepared again
    // on the new one.
    EXPECT_EQ(read(0, 5), (std::vector<std::string>{"7|Y"}));
}

// More kept statements than are kept, run while a kept read is under way:
// the one being read stays.
TEST_F(KVDbQueryTest, KeptStatementsBeyondTheBoundSpareTheReadUnderWay) {
    constexpr int kKept = static_cast<int>(racedb::TStatementCache::kMaxStatements);
    AddRows();
    int rows = 0;
    Query.ReadKeptRowsEx("SELECT ID FROM T ORDER BY ID", {},
                         [&](const std::vector<std::string_view>& cells) {
                             // The number checked on the next line shows that the outer read goes
                             // on from row to row and is neither restarted nor lost.
                             ++rows;
                             EXPECT_EQ(cells[0], std::to_string(rows));
                             // Each name is new, TABLE100 onwards for the first row and TABLE200
                             // onwards for the second. Twice the bound in each row forces older
                             // statements out while the outer one is in use.
                             for (int table = 0; table < 2 * kKept; ++table)
                                 Db.GetUpdateValue("TABLE" + std::to_string(rows * 100 + table));
                             return true;
                         });
    EXPECT_EQ(rows, 3);
    // One more than the bound is allowed for the statement being read, which can't be dropped to
    // make room.
    EXPECT_LE(LiveStatements(Db), kKept + 1);
}

// Quotes already doubled are doubled again, '' becoming '''', so a text must go through the
// function just once. The surrounding quotes are left to the caller.
TEST(QuoteSql, EveryApostropheIsDoubled) {
    const struct {
        const char* text;
        const char* quoted;
    } kCases[] = {
        {"", ""}, {"plain", "plain"}, {"''", "''''"}, {"l'eau", "l''eau"}, {"'a'", "''a''"}};
    for (const auto& c : kCases)
        EXPECT_EQ(QuoteSqlText(c.text), c.quoted) << c.text;
    EXPECT_EQ(QuoteSqlWideText(u"l'été"), "l''\xC3\xA9t\xC3\xA9");
}

// A name is left bare only when it is a plain identifier: a reserved word, a leading digit, a
// space, a hyphen or an empty name brings quotes. Inner double quotes are doubled, so the last
// case remains one name and doesn't end the statement.
TEST(QuoteSql, NamesArePlainOrQuotedIdentifiers) {
    const struct {
        const char* name;
        const char* quoted;
    } kCases[] = {{"TPARAMS", "TPARAMS"},
                  {"I1TCOMP_2", "I1TCOMP_2"},
                  {"ORDER", "\"ORDER\""},
                  {"T PARAMS", "\"T PARAMS\""},
                  {"T-2026", "\"T-2026\""},
                  {"2026", "\"2026\""},
                  {"a\"b", "\"a\"\"b\""},
                  {"", "\"\""},
                  {"X; DROP TABLE T", "\"X; DROP TABLE T\""}};
    for (const auto& c : kCases)
        EXPECT_EQ(QuoteSqlName(c.name), c.quoted) << c.name;
}

} // namespace
