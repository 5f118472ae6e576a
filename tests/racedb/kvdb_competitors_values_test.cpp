/*
 * Checks the three forms a competitor value takes: text typed by a user, the raw value kept in a
 * column, and the text shown again. TextToValue leads from the first to the second, ValueToSql
 * turns a raw value into text fit for a statement, and GetDisplayValueEx leads from a stored row
 * back to the screen. IsDefault compares raw values with the defaults of their fields. Apart from
 * the display test, which needs stored rows, the tables here work without a database.
 */
#include <gtest/gtest.h>

#include "foundation/scramblers.h"
#include "foundation/text_utils.h"
#include "racedb/kvdb_competitors.h"
#include "racedb/kvdb_query.h"
#include "racedb/test_competitors.h"
#include "support/temp_dir.h"

namespace {

using testsupport::AddRow;
using testsupport::TempDir;
using testsupport::TTestCompetitors;
using enum testsupport::TTestFieldId;

// Has to agree with the key the test table uses for licences, since the tests scramble their
// expected and stored licences with it themselves.
const WideString kKey = u"\x0E\x05\x0B";

struct TConversion {
    int Field;
    WideString Input;
    WideString Expected;
};

// Points are held in hundredths, rounded and kept between 0 and 100000: "12,345" gives 1234.5,
// hence 1235, and "5000" would give 500000, hence 100000. Dates are read day first into a day
// number, 3 February 2001 being 36925. An unknown sex text passes through unchanged, whereas an
// unreadable date becomes 0.
TEST(KVDbCompetitorsValuesTest, TextToValueByKind) {
    TTestCompetitors table;
    const TConversion cases[] = {
        {fLast, u" Durand ", u" Durand "},
        {fPoints, u"12,345", u"1235"},
        {fPoints, u"12.5", u"1250"},
        {fPoints, u"-3", u"0"},
        {fPoints, u"5000", u"100000"},
        {fNum, u"999999", u"999999"},
        {fBirth, u"03/02/2001", u"36925"},
        {fBirth, u"pas une date", u"0"},
        {fBest, u"61000", u"61000"},
        {fSex, u"Dame", u"2"},
        {fSex, u"Autre", u"Autre"},
        {fPaid, u"x", u"1"},
        {fPaid, u"O", u"1"},
        {fPaid, u"yes", u"0"},
        {fLicence, u"AB12", u"AB12"},
        {fNote, u"libre", u"libre"},
    };
    for (const TConversion& c : cases)
        EXPECT_EQ(table.TextToValue(c.Field, c.Input), c.Expected)
            << c.Field << " " << WideToUtf8(c.Input);
}

// Raw values are forced into range again here, whatever TextToValue did before: 200000 points
// become 100000 and a paid value becomes 0 or 1. An all-digit transponder loses its leading zeros,
// while "A7" stays text. The note yields nothing because it has no column.
TEST(KVDbCompetitorsValuesTest, ValueToSqlByKind) {
    TTestCompetitors table;
    const WideString apostrophes(21, u'\'');
    const TConversion cases[] = {
        {fLast, u"O'Neil", u"O''Neil"},
        // Cut to the 20 characters of the field before the quotes double.
        {fLast, apostrophes, WideString(40, u'\'')},
        {fFirst, u"Léa", u"Léa"},
        {fTrans1, u"00123", u"123"},
        {fTrans2, u"", u""},
        {fTrans2, u"A7", u"A7"},
        {fPaid, u"7", u"1"},
        {fPaid, u"-1", u"0"},
        {fPoints, u"abc", u"0"},
        {fPoints, u"200000", u"100000"},
        {fNum, u"abc", u"0"},
        {fBirth, u"-5", u"-5"},
        {fBest, u"61000", u"61000"},
        {fSex, u"2", u"2"},
        {fNote, u"x", u""},
    };
    for (const TConversion& c : cases)
        EXPECT_EQ(table.ValueToSql(c.Field, c.Input), WideToUtf8(c.Expected))
            << c.Field << " " << WideToUtf8(c.Input);
    // The order matters: scramble, cut to 8 characters, then double the quotes. Quoting before the
    // cut could split a doubled quote and end the SQL text early.
    EXPECT_EQ(table.ValueToSql(fLicence, u"O'CONNOR-1"),
              QuoteSqlWideText(LeftWideText(ScrambleWideText(u"O'CONNOR-1", kKey), 8)));
}

// AddRow receives raw values, so the licence is scrambled beforehand. The best time is in
// thousandths of a second: 63450 is 63.45 seconds, shown as 1:03.45.
TEST(KVDbCompetitorsValuesTest, DisplayValuesOfStoredRows) {
    TempDir dir;
    TKVDb db;
    ASSERT_TRUE(db.Open(dir.Wide("race.kvdb"), true));
    TTestCompetitors table;
    table.SetDb(&db);
    ASSERT_TRUE(table.Create());
    AddRow(db, table, 1,
           {{fNum, u"5"},
            {fPoints, u"1250"},
            {fBirth, u"36925"},
            {fBest, u"63450"},
            {fSex, u"2"},
            {fPaid, u"1"},
            {fLicence, ScrambleWideText(u"Lic-7", kKey)}});
    // Row 2 holds the zeros and a sex code without a label. Bib and birth date show 0 as blank,
    // but points, which have decimals, show "0,00".
    AddRow(db, table, 2, {{fNum, u"0"}, {fPoints, u"0"}, {fBirth, u"0"}, {fSex, u"9"}});
    struct TCase {
        int Idx;
        int Field;
        WideString Expected;
    };
    const TCase cases[] = {
        {1, fNum, u"5"},
        {2, fNum, u""}, // 0 without decimals
        {1, fPoints, u"12,50"},
        {2, fPoints, u"0,00"},
        {1, fBirth, u"03/02/2001"},
        {2, fBirth, u""},
        {1, fBest, u"    1:03.45"}, // leading zero units blanked
        {1, fSex, u"Dame"},
        {2, fSex, u""},
        {1, fPaid, u"X"},
        {2, fPaid, u""},
        {1, fLicence, u"Lic-7"},
        {1, fNote, u""},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(table.GetDisplayValueEx(c.Idx, c.Field), c.Expected) << c.Idx << " " << c.Field;
}

// Numbers are compared by value, so "01" equals the default sex 1 and "abc" counts as 0 points;
// blank text equals empty text. The note has no column and cannot make a row differ, and one
// differing field is enough for false.
TEST(KVDbCompetitorsValuesTest, IsDefaultComparesByKind) {
    TTestCompetitors table;
    struct TCase {
        TKVCompetitorValues Values;
        bool Expected;
    };
    const TCase cases[] = {
        {{}, true},
        {{{fLast, u"   "}}, true},
        {{{fLast, u"A"}}, false},
        {{{fSex, u"01"}, {fPoints, u"abc"}}, true},
        {{{fSex, u"2"}}, false},
        {{{fNote, u"x"}}, true},
        {{{fLicence, u" "}, {fPaid, u"1"}}, false},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(table.IsDefault(c.Values), c.Expected) << c.Values.size();
}

} // namespace
