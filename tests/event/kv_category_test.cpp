/*
 * Exercises an in-memory copy of forty competitor categories against a parameters table in a
 * temporary database. Writers store the category values and then an update stamp; Load rebuilds
 * the copy when the stored stamp differs from the one it last took, and GetCategory answers from
 * the copy alone. A change therefore shows only after the stamp has moved and Load has run again.
 * ClearCategories and CopyCategories work on the table and move the stamp themselves, so a loaded
 * copy follows at its next Load.
 */
#include "event/kv_category.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/rtl/clock.h"
#include "racedb/kvdb.h"
#include "racedb/kvdb_parameters.h"
#include "racedb/kvdb_retry.h"
#include "racedb/timing_program.h"
#include "support/temp_dir.h"
#include "support/trace_capture.h"

namespace {

// One category as the tests write it. Sex 0 fits either sex, 1 and 2 fit only themselves, and -1
// marks a category chosen by its name, with the years left at 0. First and Last both belong to the
// range.
struct Category {
    int Number;
    int Sex;
    int First;
    int Last;
    std::u16string Name;
};

class KVCategoryTest : public ::testing::Test {
protected:
    // The order matters: the table needs its database before it can be created, and Categories
    // reads through the table.
    void SetUp() override {
        ASSERT_TRUE(Db.Open(Dir.Wide("event.kvdb"), true));
        Table.SetDb(&Db);
        Table.Create();
        Categories.SetParameters(&Table);
    }
    void Write(std::initializer_list<Category> categories, int stamp) {
        for (const Category& c : categories) {
            const std::string head = "COMPETITORS_CATEGORY" + std::to_string(c.Number);
            Table.SetIntValue(head + "_SEX", c.Sex);
            Table.SetIntValue(head + "_YEAR_MIN", c.First);
            Table.SetIntValue(head + "_YEAR_MAX", c.Last);
            Table.SetWideValue(head + "_NAME", c.Name);
        }
        // Written last, so the values are already in place when the new stamp appears. Categories
        // not in the list keep what the table held.
        Table.SetIntValue("COMPETITORS_CATEGORY_UPDATE", stamp);
    }

    // Declared first and so destroyed last, after the database inside the directory.
    testsupport::TempDir Dir;
    TKVDb Db;
    TKVDbParameters Table{0, "TPARAMETERS", "Parameters"};
    TKVCategory Categories;
};

TEST_F(KVCategoryTest, MatchesBySexAndYearsAndNamedCategoriesByName) {
    Write({{1, 1, 2000, 2005, u"U21 H"},
           {2, 2, 2000, 2005, u"U21 D"},
           {3, 0, 1900, 1999, u"Senior"},
           {4, -1, 0, 0, u"Invité"},
           {5, 0, 2000, 2010, u"Jeune"}},
          1);
    Categories.Load();
    struct Case {
        int Sex;
        int Year;
        std::u16string Text;
        std::u16string Expected;
    };
    // Sex 1 in 2003 fits both U21 H and Jeune, and the lower number wins. Sex 0 fits only
    // categories open to both, so the same year gives Jeune. Names are compared with case: Invité
    // selects the named category, while invité is passed over and the years decide. Sex 1 in 2011
    // fits nothing and gives an empty string.
    const Case cases[] = {
        {2, 2003, u"", u"U21 D"},        {1, 1980, u"", u"Senior"},
        {1, 2010, u"", u"Jeune"},        {1, 2011, u"", u""},
        {2, 1900, u"", u"Senior"},       {1, 1999, u"", u"Senior"},
        {1, 2000, u"", u"U21 H"},        {2, 2005, u"U21 D", u"U21 D"},
        {1, 2003, u"Invité", u"Invité"}, {1, 2003, u"invité", u"U21 H"},
        {0, 2003, u"", u"Jeune"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Categories.GetCategory(c.Sex, c.Year, c.Text), c.Expected)
            << c.Sex << " " << c.Year;
    EXPECT_FALSE(Categories.IsEmpty());
}

TEST_F(KVCategoryTest, NamedCategoriesComeFirstHighestNumberFirst) {
    Write({{1, 0, 0, 1, u"1"},
           {2, 0, 0, 2, u"2"},
           {3, -1, 0, 0, u"3"},
           {4, 0, 0, 4, u"4"},
           {5, -1, 0, 0, u"5"},
           {6, 0, 0, 6, u"6"},
           {7, 0, 0, 7, u"7"}},
          1);
    Categories.Load();
    const TKVList2<WideString>& names = Categories.GetNames();
    // The list has its full length whatever is stored; entries without a category are empty names.
    ASSERT_EQ(names.Count(), 40);
    std::u16string order;
    for (int i = 1; i <= names.Count(); ++i)
        order += names[i] + u" ";
    // Seven names are followed by 33 empty ones, each adding only its space, which makes 40. The
    // named categories 5 and 3 run downwards, the others upwards.
    EXPECT_EQ(order, u"5 3 1 2 4 6 7 " + std::u16string(33, u' '));
    // The first entry that matches wins: year 3 fits 4, 6 and 7.
    EXPECT_EQ(Categories.GetCategory(1, 3, u""), u"4");
    EXPECT_EQ(Categories.GetCategory(1, 3, u"3"), u"3");
}

TEST_F(KVCategoryTest, TheCopyIsRebuiltOnlyWhenTheStampMoves) {
    testsupport::TraceCapture log;
    EXPECT_TRUE(Categories.IsEmpty());
    EXPECT_EQ(Categories.GetCategory(1, 2000, u""), u"");
    // One message comes from IsEmpty and one from GetCategory: asking before the first Load is
    // reported in the trace but still gets an empty answer.
    EXPECT_EQ(log.Texts(), (std::vector<std::u16string>{u"TKVCategory Error : mUpdate == -1",
                                                        u"TKVCategory Error : mUpdate == -1"}));
    Write({{1, 0, 1900, 2100, u"Open"}}, 3);
    Categories.Load();
    EXPECT_EQ(Categories.GetCategory(1, 2000, u""), u"Open");
    // The name changes but the stamp stays at 3, so Load keeps the old copy. A writer that leaves
    // the stamp alone goes unnoticed.
    Write({{1, 0, 1900, 2100, u"Renamed"}}, 3);
    Categories.Load();
    EXPECT_EQ(Categories.GetCategory(1, 2000, u""), u"Open");
    Table.SetIntValue("COMPETITORS_CATEGORY_UPDATE", 4);
    Categories.Load();
    EXPECT_EQ(Categories.GetCategory(1, 2000, u""), u"Renamed");
    // A new prefix drops the copy at once, before any Load. The table holds nothing under TEAMS,
    // so the Load that follows gives an empty copy.
    Categories.SetPrefix("TEAMS");
    EXPECT_EQ(Categories.GetCategory(1, 2000, u""), u"");
    Categories.Load();
    EXPECT_TRUE(Categories.IsEmpty());
}

// Any stored stamp, -1 included, gives a loaded copy; a writer's raise of it
// is seen at the next Load.
TEST_F(KVCategoryTest, AStampOfMinusOneLoadsLikeAnyOther) {
    // The trace of a copy not yet loaded also speaks of -1, so this checks that a stored -1 is not
    // mistaken for that state.
    Write({{1, 0, 1900, 2100, u"Open"}}, -1);
    Categories.Load();
    EXPECT_EQ(Categories.GetCategory(1, 2000, u""), u"Open");
    EXPECT_FALSE(Categories.IsEmpty());
    Write({{1, 0, 1900, 2100, u"Renamed"}}, 0);
    Categories.Load();
    EXPECT_EQ(Categories.GetCategory(1, 2000, u""), u"Renamed");
}

// The stamp moves on from the largest value as 32-bit counters do, so the
// next Load still sees a change.
TEST_F(KVCategoryTest, TheLargestStampMovesOnToTheSmallest) {
    Write({{1, 0, 1900, 2100, u"Open"}}, 2147483647);
    Categories.Load();
    Db.BeginTransactionEx();
    ClearCategories(&Table, "COMPETITORS");
    Db.CommitTransactionEx();
    // 2147483647 plus 1 wraps to the smallest 32-bit value. Load looks for a different stamp, not
    // a larger one, so the wrapped value still triggers a rebuild.
    EXPECT_EQ(Table.GetValueEx("COMPETITORS_CATEGORY_UPDATE"), "-2147483648");
    Categories.Load();
    EXPECT_TRUE(Categories.IsEmpty());
}

TEST_F(KVCategoryTest, ALockedTableLeavesTheCopyForTheNextLoad) {
    Write({{1, 0, 1900, 2100, u"Open"}}, 5);
    Categories.Load();
    // Retries run against the fake clock with a bound of 20, so the blocked Load gives up without
    // depending on real time.
    rtl::TFakeClock clock;
    rtl::TScopedClock useClock(clock);
    TScopedRetryBound bound(20);
    testsupport::TraceCapture log;
    testsupport::TimingProgram other(Dir.Narrow("event.kvdb"));
    // Both updates stay uncommitted while the file is locked, so the Load below meets the lock
    // instead of reading either version.
    other.Exec("BEGIN EXCLUSIVE");
    other.Exec("UPDATE TPARAMETERS SET C_VALUE = 'Renamed' WHERE C_PARAM = "
               "'COMPETITORS_CATEGORY1_NAME'");
    other.Exec(
        "UPDATE TPARAMETERS SET C_VALUE = '6' WHERE C_PARAM = 'COMPETITORS_CATEGORY_UPDATE'");
    Categories.Load();
    // The failed Load keeps the names and also the old stamp, 5. Had it already taken 6, the Load
    // after the COMMIT would see no difference and Open would stay. The failure is only traced,
    // not thrown.
    EXPECT_EQ(Categories.GetCategory(1, 2000, u""), u"Open");
    EXPECT_EQ(log.Texts().back(), u"TKVCategory Error (Load) : The database file is locked");
    other.Exec("COMMIT");
    Categories.Load();
    EXPECT_EQ(Categories.GetCategory(1, 2000, u""), u"Renamed");
}

TEST_F(KVCategoryTest, ClearAndCopyWriteFortyCategoriesAndRaiseTheStamp) {
    // The first and the last of the forty numbers are filled, so a copy that stops short would be
    // noticed.
    Write({{1, 1, 2000, 2005, u"U21 H"}, {40, -1, 0, 0, u"Invité"}}, 7);
    TKVDb otherDb;
    ASSERT_TRUE(otherDb.Open(Dir.Wide("categories.kvdb"), true));
    TKVDbParameters other(0, "TPARAMETERS", "Parameters");
    other.SetDb(&otherDb);
    other.Create();
    other.SetIntValue("COMPETITORS_CATEGORY_UPDATE", 20);

    CopyCategories(&Table, &other, "COMPETITORS");
    // The target's own stamp goes from 20 to 21; the source's 7 is not carried over. Readers of
    // the target thus see a change whatever stamp the source had.
    EXPECT_EQ(other.GetIntValue("COMPETITORS_CATEGORY_UPDATE", 0), 21);
    EXPECT_EQ(other.GetIntValue("COMPETITORS_CATEGORY1_YEAR_MAX", 0), 2005);
    EXPECT_EQ(other.GetWideValue("COMPETITORS_CATEGORY40_NAME"), u"Invité");
    EXPECT_EQ(other.GetIntValue("COMPETITORS_CATEGORY40_SEX", 0), -1);

    ClearCategories(&Table, "COMPETITORS");
    // Up by one from 7, which also shows that the copy above left the source's stamp alone.
    EXPECT_EQ(Table.GetIntValue("COMPETITORS_CATEGORY_UPDATE", 0), 8);
    for (int n = 1; n <= 40; ++n) {
        const std::string head = "COMPETITORS_CATEGORY" + std::to_string(n);
        // Read as text on purpose: GetIntValue with a default of 0 could not tell a stored 0 from
        // a missing value.
        EXPECT_EQ(Table.GetValueEx(head + "_SEX"), "0") << n;
        EXPECT_EQ(Table.GetValueEx(head + "_YEAR_MIN"), "0") << n;
        EXPECT_EQ(Table.GetValueEx(head + "_YEAR_MAX"), "0") << n;
        EXPECT_EQ(Table.GetValueEx(head + "_NAME"), "") << n;
    }
    Categories.Load();
    EXPECT_TRUE(Categories.IsEmpty());
}

} // namespace
