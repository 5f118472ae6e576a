/*
 * Checks the reads of the competitors table against six known rows: lookups, prefix searches,
 * sorted and filtered lists, and distinct values, with the cache on or off. The fixture opens one
 * database file twice, once for the table and once for a timing program that changes or locks it
 * behind the table's back. The last test uses that second connection to show how the public reads
 * wait for a lock and what they answer when it stays.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "foundation/scramblers.h"
#include "platform/rtl/clock.h"
#include "racedb/kvdb_competitors.h"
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

// The project's lists count from 1, so the loop runs up to and including Count().
std::vector<int> Items(const TKVIntList& list) {
    std::vector<int> items;
    for (int i = 1; i <= list.Count(); ++i)
        items.push_back(list.Get(i));
    return items;
}

// Both ends are included, and low above high gives an empty vector.
std::vector<int> Range(int low, int high) {
    std::vector<int> items;
    for (int i = low; i <= high; ++i)
        items.push_back(i);
    return items;
}

// The traces of the table itself, without the engine's.
std::vector<WideString> OwnTraces(const TraceCapture& traces) {
    std::vector<WideString> own;
    for (const WideString& text : traces.Texts())
        if (text.starts_with(u"TKVDbCompetitors")) own.push_back(text);
    return own;
}

// A negative field number sorts that field downwards, as in -fNum.
TKVIntList Sort(std::initializer_list<int> fields) {
    TKVIntList sort;
    for (const int field : fields)
        sort.Add(field);
    return sort;
}

class KVDbCompetitorsReadsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The order matters: the table needs its database before Create, the rows need the table,
        // and the timing program opens the file by name once it is filled.
        ASSERT_TRUE(Db.Open(Dir.Wide("race.kvdb"), true));
        Table.SetDb(&Db);
        ASSERT_TRUE(Table.Create());
        // The licence is stored scrambled, while the tests search and expect the plain text L1.
        AddRow(Db, Table, 1,
               {{fNum, u"5"},
                {fLast, u"Durand"},
                {fFirst, u"Anne"},
                {fSex, u"2"},
                {fPaid, u"1"},
                {fTrans1, u"100"},
                {fLicence, ScrambleWideText(u"L1", u"\x0E\x05\x0B")}});
        AddRow(Db, Table, 2,
               {{fNum, u"7"}, {fLast, u"Martin"}, {fFirst, u"Paul"}, {fTrans2, u"200"}});
        AddRow(Db, Table, 3, {{fNum, u"9"}, {fLast, u"Durand"}, {fFirst, u"Alice"}, {fSex, u"1"}});
        // Bib 0 means the row shows up in key lists but is left out of bib lists.
        AddRow(Db, Table, 4, {{fNum, u"0"}, {fLast, u"Petit"}, {fFirst, u"Léa"}});
        // The apostrophe checks that a searched value cannot break the SQL text.
        AddRow(Db, Table, 5, {{fNum, u"12"}, {fLast, u"O'Neil"}, {fFirst, u"Sean"}});
        // Without a first name the full name still keeps its separator and reads as "Roux ".
        AddRow(Db, Table, 6, {{fNum, u"14"}, {fLast, u"Roux"}});
        Timing = std::make_unique<TimingProgram>(Dir.Narrow("race.kvdb"));
    }

    // Members are destroyed in reverse order, so declaring the directory first lets both
    // connections close before it goes.
    TempDir Dir;
    TKVDb Db;
    TTestCompetitors Table;
    std::unique_ptr<TimingProgram> Timing;
};

TEST_F(KVDbCompetitorsReadsTest, FindsByFieldValueInTheDefaultOrder) {
    EXPECT_EQ(Table.FindIdxEx(fLast, u""), 0);
    EXPECT_EQ(Table.FindIdxEx(fFullName + 1, u"Durand"), 0);
    EXPECT_EQ(Table.FindIdxEx(fNote, u"x"), 0);
    // Rows 1 and 3 are both Durand. The default order goes on to the first name, so Alice in row 3
    // comes before Anne.
    EXPECT_EQ(Table.FindIdxEx(fLast, u"Durand"), 3);
    EXPECT_EQ(Table.FindIdxEx(fLast, u"O'Neil"), 5);
    EXPECT_EQ(Table.FindIdxEx(fFullName, u"Durand Anne"), 1);
    EXPECT_EQ(Table.FindIdxEx(fLicence, u"L1"), 1);
    EXPECT_EQ(Table.FindIdx2Ex(fLast, u"Durand", fFirst, u"Anne"), 1);
    // A pair whose field is 0 or unknown drops out, and the other pair decides alone.
    EXPECT_EQ(Table.FindIdx2Ex(0, u"", fFirst, u"Paul"), 2);
    EXPECT_EQ(Table.FindIdx2Ex(fLast, u"Martin", 99, u""), 2);

    EXPECT_EQ(Table.BuildDefaultOrderBy(0), " ORDER BY C_LAST_NAME, C_FIRST_NAME");
    // The requested field moves to the front and is not repeated behind.
    EXPECT_EQ(Table.BuildDefaultOrderBy(fFirst), " ORDER BY C_FIRST_NAME, C_LAST_NAME");
    // A sort field of 0 is left out, and with both at 0 the whole clause disappears.
    Table.SortField1 = 0;
    EXPECT_EQ(Table.BuildDefaultOrderBy(0), " ORDER BY C_FIRST_NAME");
    Table.SortField2 = 0;
    EXPECT_EQ(Table.BuildDefaultOrderBy(0), "");
}

TEST(KVDbCompetitorsNamesTest, AFullNameNeedsBothNameColumns) {
    TempDir dir;
    TKVDb db;
    ASSERT_TRUE(db.Open(dir.Wide("race.kvdb"), true));
    // The first name is a field without column: there is no full name to search.
    TTestCompetitors table(0, {{"C_NUM", 1}, {"C_LAST_NAME", 0, 20}, {"C_FIRST_NAME", 7}});
    // Takes the field without column out of the default order, which could not name it in SQL.
    table.SortField2 = 0;
    table.SetDb(&db);
    ASSERT_TRUE(table.Create());
    AddRow(db, table, 1, {{fNum, u"5"}, {fLast, u"Durand"}});
    // The full name is numbered one past the table's own fields. This table has fewer than the
    // fixture's, so fFullName would be the wrong number.
    const int fullName = table.GetFieldCount() + 1;
    EXPECT_EQ(table.FindIdxEx(fullName, u"Durand "), 0);
    EXPECT_EQ(table.SearchEx(fullName, u"Du", nullptr), 0);
    EXPECT_EQ(table.FindIdxEx(fLast, u"Durand"), 1);
    // Reading still works where searching does not: the missing first name is joined as empty
    // text.
    EXPECT_EQ(table.GetValueEx(1, fullName), u"Durand ");
}

TEST_F(KVDbCompetitorsReadsTest, BibsAndTranspondersFromTheCache) {
    Table.UseCache(true, false);
    EXPECT_EQ(Table.GetIdxFromNumEx(7), 2);
    EXPECT_EQ(Table.GetIdxFromNumEx(99), 0);
    EXPECT_EQ(Table.GetIdxFromTransponderEx("100"), 1);
    EXPECT_EQ(Table.GetIdxFromTransponderEx("200"), 2); // by the second transponder
    EXPECT_EQ(Table.GetIdxFromTransponderEx(""), 0);
    EXPECT_EQ(Table.GetIdxFromTransponderEx("300"), 0);
    // The timing program changes them without counting: the cache answers.
    Timing->Exec("UPDATE TCOMPETITORS SET C_NUM = 99, C_TRANS1 = '300' WHERE C_IDX = 1");
    // The new bib and transponder are in the database but not in memory, and the old transponder
    // still finds row 1.
    EXPECT_EQ(Table.GetIdxFromNumEx(99), 0);
    EXPECT_EQ(Table.GetIdxFromTransponderEx("300"), 0);
    EXPECT_EQ(Table.GetIdxFromTransponderEx("100"), 1);
    EXPECT_TRUE(Table.Exists(2));
    EXPECT_FALSE(Table.Exists(0));
    EXPECT_FALSE(Table.Exists(98));
}

TEST_F(KVDbCompetitorsReadsTest, ValueReadsWithAndWithoutCache) {
    struct TCase {
        int Idx;
        int Field;
        WideString Expected;
    };
    // Row 98 does not exist: a plain field reads as empty, while the full name is the bare
    // separator between two empty names.
    const TCase cases[] = {
        {1, fLast, u"Durand"},    {1, fFullName, u"Durand Anne"},
        {6, fFullName, u"Roux "}, {1, fSex, u"2"},
        {98, fLast, u""},         {98, fFullName, u" "},
        {1, fNote, u""},          {1, fTrans2, u""},
        {1, fFullName + 1, u""},
    };
    // The same expectations run in both modes, so a cached answer may not differ from a direct
    // one.
    for (const bool cacheOn : {false, true}) {
        Table.UseCache(cacheOn, false);
        for (const TCase& c : cases)
            EXPECT_EQ(Table.GetValueEx(c.Idx, c.Field), c.Expected)
                << cacheOn << " " << c.Idx << " " << c.Field;
        EXPECT_EQ(Table.GetNumEx(2), 7);
        EXPECT_EQ(Table.GetIntValueEx(3, fSex), 1);
        EXPECT_TRUE(Table.GetBoolValueEx(1, fPaid));
        EXPECT_FALSE(Table.GetBoolValueEx(2, fPaid));
        EXPECT_EQ(Table.GetCountEx(), 6);
    }
}

TEST_F(KVDbCompetitorsReadsTest, SearchesFromWhatWasTyped) {
    TKVCompetitorsFilter women;
    women.Add(fSex, foEquals, u"2");
    EXPECT_EQ(Table.SearchEx(fLast, u"Ma", nullptr), 2);
    // Both Durands match "Durand A", and Alice in row 3 sorts first. With the filter only Anne in
    // row 1 is left.
    EXPECT_EQ(Table.SearchEx(fFullName, u"Durand A", nullptr), 3);
    EXPECT_EQ(Table.SearchEx(fFullName, u"Durand A", &women), 1);
    EXPECT_EQ(Table.SearchEx(fLicence, u"L", nullptr), 1);
    // Finds the nearest bib at or above the number: 6 leads to bib 7 in row 2, and 15 lies beyond
    // the highest bib, 14.
    EXPECT_EQ(Table.SearchNumEx(6, nullptr), 2);
    EXPECT_EQ(Table.SearchNumEx(1, &women), 1);
    EXPECT_EQ(Table.SearchNumEx(15, nullptr), 0);
    EXPECT_EQ(Table.SearchEx(fNote, u"x", nullptr), 0);
    TraceCapture traces;
    EXPECT_EQ(Table.SearchEx(fPaid, u"1", nullptr), 0);
    EXPECT_EQ(Table.Search(fPaid, u"1", nullptr), 0);
    EXPECT_TRUE(traces.Texts().empty()); // no statement failed
}

TEST_F(KVDbCompetitorsReadsTest, KeyListsSortedAndFiltered) {
    TKVIntList out;
    // Bibs downwards are 14, 12, 9, 7, 5, 0, which gives the rows below.
    Table.GetIdxListEx(out, Sort({-fNum, fFullName}), nullptr);
    EXPECT_EQ(Items(out), (std::vector<int>{6, 5, 3, 2, 1, 4}));
    // The trailing 0 adds no sort key.
    Table.GetIdxListEx(out, Sort({fFullName, 0}), nullptr);
    EXPECT_EQ(Items(out), (std::vector<int>{3, 1, 2, 5, 4, 6}));

    TKVCompetitorsFilter du;
    du.Add(fLast, foBeginsWith, u"Du");
    // The minus sign turns the first name round as well, so Anne comes before Alice.
    Table.GetIdxListEx(out, Sort({-fFullName}), &du);
    EXPECT_EQ(Items(out), (std::vector<int>{1, 3}));

    TKVCompetitorsFilter women, martin;
    women.Add(fSex, foEquals, u"2");
    martin.Add(fLast, foEquals, u"Martin");
    TKVCompetitorsFilterList filters;
    filters.Add(&women);
    // A null filter in the list is passed over. If it matched everybody, mode 1 would return all
    // six rows.
    filters.Add(nullptr);
    filters.Add(&martin);
    Table.GetIdxListEx(out, Sort({fNum}), filters, 1);
    EXPECT_EQ(Items(out), (std::vector<int>{1, 2}));
    // Mode 0 wants every filter to match, and no row is both a woman and a Martin.
    Table.GetIdxListEx(out, Sort({fNum}), filters, 0);
    EXPECT_EQ(Items(out), (std::vector<int>{}));
    Table.GetNumListEx(out, Sort({fNum}), filters, 1);
    EXPECT_EQ(Items(out), (std::vector<int>{5, 7}));
}

TEST_F(KVDbCompetitorsReadsTest, BibListsAndTheRangeShortcut) {
    TKVIntList out;
    Table.GetNumListEx(out, Sort({fNum}), nullptr);
    EXPECT_EQ(Items(out), (std::vector<int>{5, 7, 9, 12, 14}));

    struct TCase {
        const char* Name;
        int8_t Mode;
        std::vector<std::pair<int, WideString>> Lines;
        std::vector<int> Expected;
    };
    // A filter made only of bib ranges is answered from the numbers themselves, so bibs that no
    // row holds appear too. Each bib comes once, at the first range that names it: after 10-12,
    // 1-3 and 5-6, the range 2|11 adds only 4, 7, 8 and 9, and 4|9 adds nothing. The last three
    // cases return only bibs found in rows.
    const TCase cases[] = {
        {"backward range", 0, {{fNum, u"5|3"}}, {}},
        {"any of two", 1, {{fNum, u"1|10"}, {fNum, u"5|15"}}, Range(1, 15)},
        {"all of two", 0, {{fNum, u"1|10"}, {fNum, u"5|15"}}, Range(5, 10)},
        {"low raised to 1", 0, {{fNum, u"-4|3"}, {0, u""}}, Range(1, 3)},
        {"inner range first",
         1,
         {{fNum, u"5|6"}, {fNum, u"1|10"}},
         {5, 6, 1, 2, 3, 4, 7, 8, 9, 10}},
        {"gaps between earlier ranges",
         1,
         {{fNum, u"10|12"}, {fNum, u"1|3"}, {fNum, u"5|6"}, {fNum, u"2|11"}, {fNum, u"4|9"}},
         {10, 11, 12, 1, 2, 3, 5, 6, 4, 7, 8, 9}},
        // Not only ranges of bibs: the table answers.
        {"single bib", 0, {{fNum, u"7"}}, {7}},
        {"bib and name", 0, {{fNum, u"1|10"}, {fLast, u"Durand"}}, {5, 9}},
        {"huge range", 0, {{fNum, u"1|2000000000"}}, {5, 7, 9, 12, 14}},
    };
    for (const TCase& c : cases) {
        TKVCompetitorsFilter filter;
        // Mode 0 keeps what all lines share and mode 1 what any line allows: 1|10 with 5|15 gives
        // 5 to 10, or 1 to 15.
        filter.SetMode(c.Mode);
        for (const auto& [field, value] : c.Lines)
            filter.Add(field, foEquals, value);
        // The sort list is empty, so the expected order is the one the read itself produces.
        Table.GetNumListEx(out, TKVIntList(), &filter);
        EXPECT_EQ(Items(out), c.Expected) << c.Name;
    }

    // A range with foDiffers does not take the shortcut: the result holds only bibs of existing
    // rows, without 5.
    TKVCompetitorsFilter differs;
    differs.Add(fNum, foDiffers, u"5|5");
    Table.GetNumListEx(out, TKVIntList(), &differs);
    EXPECT_EQ(Items(out), (std::vector<int>{7, 9, 12, 14}));
}

TEST_F(KVDbCompetitorsReadsTest, DistinctValues) {
    TKVWideStringList out;
    Table.GetDistinctValuesEx(out, fLast, nullptr);
    // Six rows give five names because Durand occurs twice.
    EXPECT_EQ(out.Count(), 5);
    EXPECT_EQ(out.Get(1), u"Durand");
    EXPECT_EQ(out.Get(5), u"Roux");
    TKVCompetitorsFilter women;
    women.Add(fSex, foEquals, u"2");
    Table.GetDistinctValuesEx(out, fLast, &women);
    EXPECT_EQ(out.Count(), 1);
    // The list still holds a value from the call before, so a count of 0 also shows that it is
    // emptied first.
    Table.GetDistinctValuesEx(out, fLicence, nullptr);
    EXPECT_EQ(out.Count(), 0);
    Table.GetDistinctValuesEx(out, fFullName, nullptr);
    EXPECT_EQ(out.Count(), 0);
}

TEST_F(KVDbCompetitorsReadsTest, PublicReadsRetryALockAFewTimesThenAnswerNeutrally) {
    // The waits between tries move this clock instead of real time, which makes their total exact
    // to check.
    rtl::TFakeClock clock;
    rtl::TScopedClock useClock(clock);
    TraceCapture traces;
    Timing->Exec("BEGIN EXCLUSIVE");
    // Filled beforehand to show that a read that gives up hands back an empty list, not the old
    // entries.
    TKVIntList out = Sort({1, 2});
    Table.GetIdxList(out, Sort({fNum}), nullptr);
    EXPECT_EQ(out.Count(), 0);
    EXPECT_EQ(clock.TickCount64(), 225u);
    EXPECT_EQ(Table.GetValue(1, fLast), u"");
    // The clock runs on from the first read, so the second one waited 300 on top of 225.
    EXPECT_EQ(clock.TickCount64(), 225u + 300u);
    // One warning for each read that gave up, not one for each try.
    EXPECT_EQ(OwnTraces(traces),
              (std::vector<WideString>{
                  u"TKVDbCompetitors Warning (GetIdxList) : The database file is locked - "
                  u"TCOMPETITORS",
                  u"TKVDbCompetitors Warning (GetValue) : The database file is locked - "
                  u"TCOMPETITORS"}));
    Timing->Exec("COMMIT");
    EXPECT_EQ(Table.GetValue(1, fLast), u"Durand");

    // A failure that is not the lock is not tried again.
    Timing->Exec("DROP TABLE TCOMPETITORS");
    EXPECT_EQ(Table.GetCount(), 0);
    // Still the 525 reached under the lock, so the missing table caused no wait.
    EXPECT_EQ(clock.TickCount64(), 525u);
}

} // namespace
