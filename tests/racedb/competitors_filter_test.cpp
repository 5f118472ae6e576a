/*
 * Checks how a filter made of a name, a mode and a list of criteria turns into text and into an
 * SQL condition, and that it survives a trip through a file. The table-driven tests load each case
 * into one shared filter object, so they also depend on SetText, and on the Clear inside Fill,
 * dropping what the case before left behind.
 */
#include "racedb/competitors_filter.h"

#include <gtest/gtest.h>

#include <vector>

#include "foundation/file_utils.h"
#include "foundation/scramblers.h"
#include "foundation/text_utils.h"
#include "racedb/kvdb_query.h"
#include "racedb/test_competitors.h"
#include "support/temp_dir.h"

namespace {

using testsupport::ReadBytes;
using testsupport::TempDir;
using testsupport::TTestCompetitors;
using enum testsupport::TTestFieldId;

struct TCriterion {
    int Field;
    TKVCompetitorsFilterOperation Operation;
    WideString Value;
};

void Fill(TKVCompetitorsFilter& filter, const std::vector<TCriterion>& criteria, int8_t mode) {
    filter.Clear();
    filter.SetMode(mode);
    for (const TCriterion& c : criteria)
        filter.Add(c.Field, c.Operation, c.Value);
}

TEST(CompetitorsFilterTest, EmptyFilter) {
    TTestCompetitors table;
    TKVCompetitorsFilter filter;
    filter.SetName(u"Tous");
    // A filter can hold a criterion and still give no SQL, as here with field 0, so IsEmpty does
    // not tell whether a condition will come out.
    filter.Add(0, foEquals, u"x");
    EXPECT_FALSE(filter.IsEmpty());
    EXPECT_EQ(filter.BuildSqlWhere(table, false), "");
    filter.Clear();
    EXPECT_TRUE(filter.IsEmpty());
    EXPECT_EQ(filter.GetText(), u"\r\n0");
}

TEST(CompetitorsFilterTest, TextForms) {
    struct TCase {
        WideString Text;
        WideString Name;
        int8_t Mode;
        int Criteria;
        WideString Written;
    };
    // The text is a name line, a mode line, then three lines per criterion, the value last. A
    // missing or non-numeric mode reads as 0, and 258 becomes 2 (258 - 256) in the 8-bit mode.
    // Text that stops before the value, as after 4 and 1, still gives a criterion, with an empty
    // value. An empty line where a criterion should start leaves no criteria, even with lines
    // after it.
    const TCase cases[] = {
        {u"A\r\n1", u"A", 1, 0, u"A\r\n1"},
        {u"A", u"A", 0, 0, u"A\r\n0"},
        {u"\r\nx\r\n4\r\n9\r\nD", u"", 0, 1, u"\r\n0\r\n4\r\n9\r\nD"},
        {u"N\r\n258\r\n4\r\n1", u"N", 2, 1, u"N\r\n2\r\n4\r\n1\r\n"},
        {u"N\r\n0\r\n\r\n4\r\n1\r\nD", u"N", 0, 0, u"N\r\n0"},
        {u"Lettre D et années 90\r\n0\r\n2\r\n1\r\nD\r\n5\r\n0\r\n1990|1999",
         u"Lettre D et années 90", 0, 2,
         u"Lettre D et années 90\r\n0\r\n2\r\n1\r\nD\r\n5\r\n0\r\n1990|1999"},
    };
    TKVCompetitorsFilter filter;
    for (const TCase& c : cases) {
        filter.SetText(c.Text);
        EXPECT_EQ(filter.GetName(), c.Name);
        EXPECT_EQ(filter.FMode, c.Mode);
        EXPECT_EQ(filter.FFields.Count(), c.Criteria);
        EXPECT_EQ(filter.GetText(), c.Written);
    }
}

TEST(CompetitorsFilterTest, SqlConditions) {
    struct TCase {
        std::vector<TCriterion> Criteria;
        int8_t Mode;
        bool CaseInsensitive;
        AnsiString Expected;
    };
    // Licences are compared in scrambled form, so the expected text needs the same scrambling; the
    // case itself adds the outer quotes.
    const AnsiString scrambled = QuoteSqlWideText(ScrambleWideText(u"Lic", u"\x0E\x05\x0B"));
    // Mode 0 joins conditions with AND, mode 1 with OR. Criteria that give no condition are left
    // out, so a filter made only of them yields an empty string. The points value 1990|1999
    // becomes two bounds, while foDiffers with 5|9 compares with 5 alone.
    const TCase cases[] = {
        {{{fLast, foBeginsWith, u"D"}, {fPoints, foEquals, u"1990|1999"}},
         0,
         false,
         "(C_LAST_NAME LIKE 'D%') AND (C_POINTS >= '1990' AND C_POINTS <= '1999')"},
        {{{fLast, foBeginsWith, u"D"}, {fPoints, foEquals, u"1990|1999"}},
         1,
         false,
         "(C_LAST_NAME LIKE 'D%') OR (C_POINTS >= '1990' AND C_POINTS <= '1999')"},
        {{{fLast, foEquals, u"O'Neil"}}, 0, false, "(C_LAST_NAME = 'O''Neil')"},
        {{{fLast, foBeginsWith, u"Du"}}, 0, true, "(LOWER(C_LAST_NAME) LIKE 'du%')"},
        {{{fFirst, foDiffers, u"ÉLODIE"}}, 0, true, "(LOWER(C_FIRST_NAME) <> 'élodie')"},
        {{{fLicence, foEquals, u"Lic"}}, 0, false, "(C_LICENCE = '" + scrambled + "')"},
        {{{fPoints, foEquals, u"5|"}}, 0, false, "(C_POINTS >= '5' AND C_POINTS <= '0')"},
        {{{fPoints, foEquals, u"abc"}}, 0, false, "(C_POINTS = '0')"},
        {{{fPoints, foDiffers, u"5|9"}}, 0, false, "(C_POINTS <> '5')"},
        {{{fBirth, foEquals, u"36925"}}, 0, false, "(C_BIRTH = '36925')"},
        {{{fSex, foDiffers, u"2"}}, 0, false, "(C_SEX <> '2')"},
        {{{fPaid, foEquals, u"1"}}, 0, false, "(C_PAID = '1')"},
        {{{fPaid, foDiffers, u"1"},
          {fPoints, foBeginsWith, u"1"},
          {fBirth, foBeginsWith, u"1"},
          {fSex, foBeginsWith, u"1"},
          {fPaid, foBeginsWith, u"1"},
          {fBest, foEquals, u"1000"},
          {fNote, foEquals, u"x"}},
         0,
         false,
         ""},
        {{{fSex, foEquals, u"1"}, {fPaid, foEquals, u"0"}, {fNum, foEquals, u"3"}},
         2,
         false,
         "(C_SEX = '1')"},
    };
    TTestCompetitors table;
    TKVCompetitorsFilter filter;
    for (const TCase& c : cases) {
        Fill(filter, c.Criteria, c.Mode);
        EXPECT_EQ(filter.BuildSqlWhere(table, c.CaseInsensitive), c.Expected);
    }
}

TEST(CompetitorsFilterTest, FilterFileRoundTrip) {
    TempDir dir;
    TKVCompetitorsFilter filter;
    Fill(filter, {{fLast, foBeginsWith, u"D"}}, 1);
    filter.SetName(u"Dé");
    TKVWideStringList lines;
    SplitWideLines(lines, filter.GetText());
    ASSERT_TRUE(SaveWideListToFile(lines, dir.Wide("d.flt")));
    const std::string crlf("\r\0\n\0", 4);
    // The file is little-endian UTF-16 and its last line is ended too. The literal is split after
    // \xFE because the hex escape would otherwise take in the D; the explicit lengths keep the
    // zero bytes.
    EXPECT_EQ(ReadBytes(dir.Path() / "d.flt"),
              std::string("\xFF\xFE"
                          "D\0\xE9\0",
                          6) +
                  crlf + std::string("1\0", 2) + crlf + std::string("2\0", 2) + crlf +
                  std::string("1\0", 2) + crlf + std::string("D\0", 2) + crlf);

    TKVWideStringList read;
    ASSERT_TRUE(LoadWideListFromFile(read, dir.Wide("d.flt")));
    TKVCompetitorsFilter loaded;
    loaded.SetText(JoinWideLines(read));
    EXPECT_EQ(loaded.GetText(), filter.GetText());
}

} // namespace
