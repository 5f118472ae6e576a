// The competitors table's field answers: used and active fields by profile,
// captions, empty values, limits and the conversion of entered texts.
#include <gtest/gtest.h>

#include <climits>

#include "event/event_tables.h"
#include "platform/rtl/utf.h"
#include "racedb/kvdb_parameters.h"

namespace {

using testsupport::EventTables;

// Each test builds a fixture race, opens it through EventTables and puts its questions to the
// competitors table of that event. The tests with parameters open a race without the table, so
// that opening makes it under one profile of regulation, level and discipline type. The others use
// the standard race and also compare the table's answers with the settings stored in the file.
// Opening comes first in every test, and the caches are switched on only after it.
struct ProfileSettings {
    int Regulation;
    int Level;
    int DisciplineType;
};

// Sets only the level and the discipline type. The regulation is no parameter of the race, so
// callers must also hand settings.Regulation to EventTables. Leaving the table out makes the
// opening create it, and its flags then come from the profile and not from the fixture's rows.
fixtures::Race ProfileRace(const ProfileSettings& settings) {
    fixtures::Race race = testsupport::WithoutCompetitorsTable(fixtures::StandardRace());
    race.Parameters.Set("LEVEL", settings.Level);
    race.Parameters.Set("DISCIPLINE_TYPE", settings.DisciplineType);
    return race;
}

struct FieldCase {
    const char* Name;
    ProfileSettings Settings;
    int Field;
    bool Used;
    bool Active; // in a table made under the profile
};

constexpr ProfileSettings kProfile3{0, 0, 0};  // FFS alpine, level 0
constexpr ProfileSettings kProfile5{41, 0, 0}; // USSA alpine, level 0
constexpr ProfileSettings kProfile7{41, 0, 1}; // nordic, level 0
constexpr ProfileSettings kProfile43{0, 2, 0}; // level 2

// Used and active differ where the profile knows a field but a new table starts with it switched
// off: field 7 is used and active in profile 5, used but inactive in profile 7, and neither in
// profile 3. No row has a field that is active without being used.
const FieldCase kFieldCases[] = {
    {"p5_nat_code", kProfile5, 7, true, true},     {"p5_points27", kProfile5, 27, true, true},
    {"p5_points31", kProfile5, 31, true, true},    {"p7_nat_code", kProfile7, 7, true, false},
    {"p7_points27", kProfile7, 27, true, false},   {"p3_nat_code", kProfile3, 7, false, false},
    {"p3_points27", kProfile3, 27, false, false},  {"p3_bib", kProfile3, 1, true, true},
    {"p3_last_name", kProfile3, 4, true, true},    {"p3_category", kProfile3, 10, true, true},
    {"p3_serie", kProfile3, 11, false, false},     {"p3_info16", kProfile3, 16, true, true},
    {"p3_field17", kProfile3, 17, false, false},   {"p3_field18", kProfile3, 18, false, false},
    {"p3_date19", kProfile3, 19, true, false},     {"p3_date20", kProfile3, 20, false, false},
    {"p3_points21", kProfile3, 21, true, true},    {"p3_full_name", kProfile3, 38, true, true},
    {"p43_category", kProfile43, 10, true, false}, {"p43_points21", kProfile43, 21, true, true},
    {"p43_text32", kProfile43, 32, true, true},    {"p43_info16", kProfile43, 16, true, false},
};

class DbCompetitorFields : public ::testing::TestWithParam<FieldCase> {};

TEST_P(DbCompetitorFields, UsedAndActiveInANewTable) {
    const FieldCase& c = GetParam();
    EventTables event(ProfileRace(c.Settings), c.Settings.Regulation);
    ASSERT_TRUE(event.Open());
    EXPECT_EQ(event.Competitors().IsFieldAvailable(c.Field), c.Used);
    EXPECT_EQ(event.Competitors().IsFieldActive(c.Field), c.Active);
}

INSTANTIATE_TEST_SUITE_P(Profiles, DbCompetitorFields, ::testing::ValuesIn(kFieldCases),
                         [](const auto& field) { return std::string(field.param.Name); });

struct ProfileNoPointsCase {
    const char* Name;
    ProfileSettings Settings;
    const char16_t* EmptyPoints; // GetDefaultValue of 21, TextToValue of ""
    // What TextToValue(21, u"") returns. It is kept apart from the default because the two differ
    // in the freestyle row: the default is an empty text, the entered empty text becomes 0.
    const char16_t* EnteredEmpty;
    int MaxPoints;
};

const ProfileNoPointsCase kNoPointsCases[] = {
    {"alpine_99990", kProfile3, u"99990", u"99990", 99999},
    {"freestyle_0", {0, 0, 11}, u"", u"0", 999999},
};

class DbCompetitorNoPoints : public ::testing::TestWithParam<ProfileNoPointsCase> {};

TEST_P(DbCompetitorNoPoints, EmptyValuesLimitsAndEnteredTexts) {
    const ProfileNoPointsCase& c = GetParam();
    EventTables event(ProfileRace(c.Settings), c.Settings.Regulation);
    ASSERT_TRUE(event.Open());
    TDbCompetitors& table = event.Competitors();
    // Fields 21 and 31 share the profile's empty points, while 26 and 4 have an empty default
    // whatever the profile.
    EXPECT_EQ(table.GetDefaultValue(21), c.EmptyPoints);
    EXPECT_EQ(table.GetDefaultValue(31), c.EmptyPoints);
    EXPECT_EQ(table.GetDefaultValue(26), u"");
    EXPECT_EQ(table.GetDefaultValue(4), u"");
    EXPECT_EQ(table.TextToValue(21, u""), c.EnteredEmpty);
    EXPECT_EQ(table.GetMaxValue(21), c.MaxPoints);
    EXPECT_EQ(table.GetMaxValue(26), INT_MAX);
    EXPECT_EQ(table.GetMaxValue(1), 99999);
    EXPECT_EQ(table.GetMaxValue(8), 2);
    // Field 8 stores 1 for a man and 2 for a woman. Words and single letters of several languages
    // are accepted in either case, and a text that is not recognised gives 0, as the empty one
    // does.
    const std::vector<std::pair<WideString, WideString>> entered{
        {u"Homme", u"1"}, {u"m", u"1"}, {u"dame", u"2"}, {u"Frau", u"2"},
        {u"W", u"2"},     {u"L", u"2"}, {u"x", u"0"},    {u"", u"0"}};
    for (const auto& [text, value] : entered)
        EXPECT_EQ(table.TextToValue(8, text), value) << rtl::Utf16ToUtf8(text);
    // Points are stored in hundredths: 12.5 * 100 = 1250, in both profiles.
    EXPECT_EQ(table.TextToValue(21, u"12.5"), u"1250");
}

INSTANTIATE_TEST_SUITE_P(Events, DbCompetitorNoPoints, ::testing::ValuesIn(kNoPointsCases),
                         [](const auto& event) { return std::string(event.param.Name); });

TEST(DbCompetitorSettings, RefusedAndAcceptedSettings) {
    EventTables event(fixtures::StandardRace());
    ASSERT_TRUE(event.Open());
    TDbCompetitors& table = event.Competitors();
    // The update counter of the settings table. The same value before and after the four calls
    // below shows that a refused change writes no setting, which reading the flags alone would not
    // reveal.
    const std::string counter =
        "SELECT UPDATEVALUE FROM TUPDATEVALUES WHERE TABLENAME = 'TPARAMETERS'";
    const std::string before = event.Stored(counter);
    table.SetFieldActive(4, false);
    table.SetFieldActive(38, false);
    table.SetFieldActive(1, false);
    table.SetCaption(17, u"Dix-sept");
    EXPECT_EQ(event.Stored(counter), before);
    EXPECT_TRUE(table.IsFieldActive(4));
    EXPECT_TRUE(table.IsFieldActive(38));
    // Unlike the caption above, the flag of field 17 is stored, yet the field stays inactive: a
    // stored 1 is not enough to make a field active.
    table.SetFieldActive(17, true);
    EXPECT_EQ(event.Setting("COMPETITORS_INFO_ACTIVE17"), "1");
    EXPECT_FALSE(table.IsFieldActive(17));
    EXPECT_EQ(table.GetCaption(17), u"");
    EXPECT_EQ(table.GetCaption(38), rtl::Utf8ToUtf16(event.Setting("COMPETITORS_INFO_NAME38")));
    EXPECT_FALSE(table.GetCaption(38).empty());
    table.SetFieldActive(5, false);
    EXPECT_FALSE(table.IsFieldActive(38)); // follows the first name
    table.SetCaption(38, u"Nom complet");
    EXPECT_EQ(event.Setting("COMPETITORS_INFO_NAME38"), "Nom complet");
}

TEST(DbCompetitorSettings, AnInsertedCompetitorGetsItsCategory) {
    EventTables event(fixtures::StandardRace());
    ASSERT_TRUE(event.Open());
    TDbCompetitors& table = event.Competitors();
    // No category is given, so the one read back was worked out during Insert from sex 2 and year
    // 2000.
    const int idx =
        table.Insert({{1, u"99"}, {4, u"NOUVELLE"}, {5, u"Anne"}, {8, u"2"}, {9, u"2000"}}, 0);
    EXPECT_EQ(table.GetValue(idx, 10), u"Senior D");
    const int guest = table.GetIdxFromNum(12); // Invité, a named category
    // ComputeCategoryForUpdate adds its result to the map of changes under field 10. Both calls
    // enter the year 2008, so the different results come from the competitors: the guest keeps its
    // category, the inserted one moves from Senior D to Jeune.
    TKVCompetitorValues change{{9, u"2008"}};
    table.ComputeCategoryForUpdate(guest, change);
    EXPECT_EQ(change[10], u"Invité");
    TKVCompetitorValues younger{{9, u"2008"}};
    table.ComputeCategoryForUpdate(idx, younger);
    EXPECT_EQ(younger[10], u"Jeune");
}

// Once the caches are on, the grids' questions are answered from memory: the
// timing program holding the file changes no answer and costs no retry.
TEST(DbCompetitorSettings, PerCellAnswersReadNoFile) {
    EventTables event(fixtures::StandardRace());
    ASSERT_TRUE(event.Open());
    // The settings need their cache as well as the table, since captions and active flags come
    // from them.
    event.Parameters->GetEventParameters()->UseCache(true, true);
    TDbCompetitors& table = event.Competitors();
    table.UseCache(true, true);
    const auto answers = [&] {
        std::vector<WideString> all;
        for (int field = 1; field <= 38; ++field) {
            all.push_back(table.IsFieldActive(field) ? u"1" : u"0");
            all.push_back(table.GetCaption(field));
            all.push_back(table.GetDisplayValue(62, field));
        }
        return all;
    };
    // Each field adds three texts: flag, caption, displayed value. Index 3 * 37 + 2 = 113 skips
    // the 37 fields before field 38 and takes its third text, the full name of C_IDX 62.
    EXPECT_EQ(answers()[3 * 37 + 2], u"SUZUKI Haruto");
    testsupport::ExpectSameAnswersWhileLocked(event.Start.MainFile(), answers);
}

} // namespace
