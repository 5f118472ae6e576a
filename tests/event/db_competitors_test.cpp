// The event's competitors table: made when missing, converted from the 1.xx
// and 2.00 layouts, and the field answers of the grids.
#include "event/db_competitors.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "event/event_tables.h"
#include "fixtures/competitor_layouts.h"
#include "fixtures/database_dump.h"
#include "fixtures/table_schemas.h"
#include "fixtures/timing_write.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/utf.h"
#include "racedb/kvdb.h"
#include "racedb/kvdb_parameters.h"
#include "racedb/kvdb_retry.h"
#include "racedb/timing_program.h"
#include "support/prompt_script.h"
#include "support/trace_capture.h"

namespace {

using testsupport::EventTables;
using testsupport::kConvertQuestion;
using testsupport::QueryRows;

// Opens races whose competitors table is missing, in an old layout or already current, and
// compares the resulting file with what the fixtures say it must hold. Opening the event is what
// makes or converts the table, so each test prepares the file first and opens it afterwards. The
// helpers below bring stored rows and fixture rows to the same text form, cells joined by "|", so
// that whole tables compare at once. The failure tests dump the database before and after, which
// covers settings as well as rows.
const char kSettingsSql[] =
    "SELECT C_PARAM, C_VALUE FROM TPARAMETERS WHERE C_PARAM LIKE 'COMPETITORS_INFO_%' OR "
    "C_PARAM = 'COMPETITORS_FORMAT_VERSION' ";

// The field settings of a race's parameters, as kSettingsSql lists them.
std::vector<std::string> SettingsOf(const fixtures::ParameterRows& parameters) {
    std::vector<std::string> rows;
    for (const auto& [key, value] : parameters.Rows())
        if (key.rfind("COMPETITORS_INFO_", 0) == 0 || key == "COMPETITORS_FORMAT_VERSION")
            rows.push_back(key + "|" + value);
    // The order of the parameters is not part of the comparison: StoredSettings sorts its rows in
    // the same way, as kSettingsSql has no ORDER BY.
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Every row of TCOMPETITORS in C_IDX order, NULL read as the empty text.
std::vector<std::string> CompetitorRows(const std::filesystem::path& file) {
    std::string sql = "SELECT C_IDX";
    for (int field = 1; field <= 37; ++field) {
        // Serves only to name the columns, so it needs neither parameters nor settings nor a
        // database. Field numbers thus stay tied to column names in one place, the table class.
        TDbCompetitors names(0, "T", nullptr, nullptr);
        sql += ", IFNULL(" + names.GetFieldName(field) + ", '')";
    }
    return QueryRows(file, sql + " FROM TCOMPETITORS ORDER BY C_IDX");
}

// Builds the rows that CompetitorRows must return for the race, from the fixture's data and
// without reading a file.
std::vector<std::string> ExpectedRows(const fixtures::Race& race) {
    std::vector<std::vector<std::string>> rows = fixtures::CompetitorsTable(race).Rows;
    // The keys are texts here and must be compared as numbers to match ORDER BY C_IDX: as texts,
    // "304" would come before "62".
    std::sort(rows.begin(), rows.end(),
              [](const auto& a, const auto& b) { return std::stoi(a[0]) < std::stoi(b[0]); });
    std::vector<std::string> joined;
    for (const auto& row : rows) {
        std::string text;
        for (size_t c = 0; c < row.size(); ++c)
            text += (c ? "|" : "") + row[c];
        joined.push_back(text);
    }
    return joined;
}

// The settings actually in the file, in the form and order of SettingsOf, so that the two vectors
// can be compared directly.
std::vector<std::string> StoredSettings(const std::filesystem::path& file) {
    std::vector<std::string> rows = QueryRows(file, kSettingsSql);
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Used on the captured trace: the number of times the conversion message appears tells how often a
// conversion was started.
int Count(const std::vector<WideString>& texts, const WideString& text) {
    return static_cast<int>(std::count(texts.begin(), texts.end(), text));
}

TEST(DbCompetitorsCreate, AMissingTableIsMadeWithTheSchemaSettingsAndMarkOfTheTimingProgram) {
    EventTables event(testsupport::WithoutCompetitorsTable(fixtures::StandardRace()));
    ASSERT_TRUE(event.Open());
    EXPECT_EQ(event.Stored("SELECT sql FROM sqlite_master WHERE name = 'TCOMPETITORS'"),
              fixtures::CompetitorsSql());
    EXPECT_EQ(event.Stored("SELECT sql FROM sqlite_master WHERE name = 'I1TCOMPETITORS'"),
              fixtures::CompetitorsIndexSql());
    // The expected settings come from the complete standard race, so the new table must bring the
    // same captions, flags and format version as a race that had its table from the start.
    EXPECT_EQ(StoredSettings(event.Start.MainFile()),
              SettingsOf(fixtures::StandardRace().Parameters));
    EXPECT_EQ(event.Setting("COMPETITORS_FORMAT_VERSION"), "2.04");
    // Create reports whether it made something. The table exists and is current after the opening,
    // so a second call returns false.
    EXPECT_FALSE(event.Competitors().Create());
}

TEST(DbCompetitorsCreate, ATeamEventsTableHasNoIndexAndItsTeamsTableGetsItsCaptions) {
    fixtures::Race race = testsupport::WithoutCompetitorsTable(fixtures::TeamRace());
    // The teams table is left out as well, so one opening has to make both tables.
    race.OmittedTables.insert("TTEAMS");
    EventTables event(race);
    ASSERT_TRUE(event.Open());
    EXPECT_EQ(event.Stored("SELECT sql FROM sqlite_master WHERE name = 'TCOMPETITORS'"),
              fixtures::CompetitorsSql());
    // Counts the indexes by the table they belong to and not by name, so an index under another
    // name would be noticed too.
    EXPECT_EQ(event.Stored("SELECT COUNT(*) FROM sqlite_master WHERE tbl_name = 'TCOMPETITORS' "
                           "AND type = 'index'"),
              "0");
    EXPECT_EQ(event.Stored("SELECT sql FROM sqlite_master WHERE name = 'TTEAMS'"),
              fixtures::TeamsSql());
    EXPECT_EQ(event.Stored("SELECT sql FROM sqlite_master WHERE name = 'I1TTEAMS'"),
              fixtures::TeamsIndexSql());
    // Without an index there is no index field, hence 0. Several members can share a bib in a team
    // event, which is why field 1 is inactive, but IsUnique still answers true for it.
    EXPECT_EQ(event.Competitors().GetIndexField(), 0);
    EXPECT_FALSE(event.Competitors().IsFieldActive(1));
    EXPECT_TRUE(event.Competitors().IsUnique(1));
    // An empty caption is a stored setting too and is checked like the others. The member captions
    // count from 1 while their fields start at 11, so "Concurrent 8" belongs to field 18.
    const std::vector<std::pair<int, std::string>> captions{
        {1, "Dos."}, {2, "Equipe"},        {3, ""},
        {7, ""},     {8, "Divers 1"},      {9, "Divers 2"},
        {10, ""},    {11, "Concurrent 1"}, {18, "Concurrent 8"}};
    for (const auto& [field, caption] : captions)
        EXPECT_EQ(event.Setting("TEAMS_INFO_NAME" + std::to_string(field)), caption) << field;
    EXPECT_EQ(event.Setting("TEAMS_INFO_ACTIVE8"), "0");
    EXPECT_EQ(event.Setting("TEAMS_INFO_ACTIVE9"), "0");
}

// The fields that tell competitors apart: bib (not in a team event), both
// transponders, code and national code.
TEST(DbCompetitorsFields, IdentifyingFields) {
    EventTables single(fixtures::StandardRace());
    ASSERT_TRUE(single.Open());
    EventTables team(fixtures::TeamRace());
    ASSERT_TRUE(team.Open());
    // The range goes one past both ends of the fields 1 to 38, so that numbers which are no field
    // must answer false.
    for (int field = 0; field <= 39; ++field) {
        // Leaves 1, 2, 3, 6 and 7. Fields 4 and 5 are the last and first name, which two
        // competitors may share.
        const bool identifying = field >= 1 && field <= 7 && field != 4 && field != 5;
        EXPECT_EQ(single.Competitors().IsIdentifyingField(field), identifying) << field;
        EXPECT_EQ(team.Competitors().IsIdentifyingField(field), identifying && field != 1) << field;
    }
}

// One old layout and the message that its conversion traces. The message names the source version,
// so it also proves that the layout was recognised and not merely converted.
struct CompetitorLayoutCase {
    const char* Name;
    fixtures::CompetitorLayout Layout;
    const char* Trace;
};

class DbCompetitorsConvert : public ::testing::TestWithParam<CompetitorLayoutCase> {
protected:
    // The standard race with the same values, stored in the old layout. Because only the layout
    // differs, the unchanged standard race serves as the expected result after the conversion.
    static fixtures::Race Old() {
        fixtures::Race race = fixtures::StandardRace();
        race.Layout = GetParam().Layout;
        return race;
    }
};

TEST_P(DbCompetitorsConvert, EveryRowComesBackInTheCurrentLayoutUnderItsKey) {
    EventTables event(Old());
    testsupport::TraceCapture log;
    ASSERT_TRUE(event.Open());
    // The message must appear exactly once: none would mean that no conversion ran, two that it
    // was started again.
    EXPECT_EQ(Count(log.Texts(), rtl::Utf8ToUtf16(GetParam().Trace)), 1);
    EXPECT_EQ(event.Stored("SELECT sql FROM sqlite_master WHERE name = 'TCOMPETITORS'"),
              fixtures::CompetitorsSql());
    EXPECT_EQ(CompetitorRows(event.Start.MainFile()), ExpectedRows(fixtures::StandardRace()));
    EXPECT_EQ(StoredSettings(event.Start.MainFile()),
              SettingsOf(fixtures::StandardRace().Parameters));
    // Closing first makes the next Open read the file anew. The count stays at 1, so the stored
    // format version was enough to keep the converted table from being converted again.
    event.Parameters->CloseEvent();
    ASSERT_TRUE(event.Open());
    EXPECT_EQ(Count(log.Texts(), rtl::Utf8ToUtf16(GetParam().Trace)), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, DbCompetitorsConvert,
    ::testing::Values(CompetitorLayoutCase{"v1xx", fixtures::CompetitorLayout::Version1xx,
                                           "TDbCompetitors Information : convert 1.xx to 2.04"},
                      CompetitorLayoutCase{"v200", fixtures::CompetitorLayout::Version200,
                                           "TDbCompetitors Information : convert 2.00 to 2.04"}),
    [](const auto& layout) { return std::string(layout.param.Name); });

struct MoveCase {
    fixtures::CompetitorLayout Layout;
    int Bib;
    // Null when the old layout has no source for the new column. Such a move is skipped before the
    // conversion and checked only afterwards, where the new column must read as empty.
    const char* OldColumn; // where the value was
    const char* Column;    // where it is now
    const char* Value;
};

// Bib 2 is C_IDX 7, D'ARAGON Noël, transponder 200114, man; bib 1 is C_IDX 62.
const MoveCase kMoves[] = {
    {fixtures::CompetitorLayout::Version1xx, 2, "C_OLD02", "C_LAST_NAME", "D'ARAGON"},
    {fixtures::CompetitorLayout::Version1xx, 2, "C_OLD04", "C_TRANSPONDER1", "200114"},
    {fixtures::CompetitorLayout::Version1xx, 2, "C_OLD06", "C_SEX", "1"},
    {fixtures::CompetitorLayout::Version1xx, 1, "C_OLD28", "C_I18", "dossard1@ecrins.fr"},
    {fixtures::CompetitorLayout::Version200, 2, "C_OLD07", "C_SEX", "1"},
    {fixtures::CompetitorLayout::Version200, 2, "C_OLD04", "C_LAST_NAME", "D'ARAGON"},
    {fixtures::CompetitorLayout::Version200, 1, "C_OLD28", "C_I18", "dossard1@ecrins.fr"},
    {fixtures::CompetitorLayout::Version200, 2, nullptr, "C_NAT_CODE", ""},
};

TEST(DbCompetitorsConvertMoves, ValuesMoveToTheirNewColumns) {
    // Each layout gets a race of its own, because a file can be converted only once. The moves of
    // the other layout are skipped in both loops.
    for (const fixtures::CompetitorLayout layout :
         {fixtures::CompetitorLayout::Version1xx, fixtures::CompetitorLayout::Version200}) {
        fixtures::Race race = fixtures::StandardRace();
        race.Layout = layout;
        EventTables event(race);
        for (const MoveCase& move : kMoves) {
            if (move.Layout != layout || !move.OldColumn) continue;
            // The old columns must be read before the opening, as the conversion replaces them.
            // Both old layouts keep the bib in C_OLD01; afterwards the same competitor is found by
            // C_NUM.
            EXPECT_EQ(event.Stored(std::string("SELECT ") + move.OldColumn +
                                   " FROM TCOMPETITORS WHERE C_OLD01 = '" +
                                   std::to_string(move.Bib) + "'"),
                      move.Value)
                << move.OldColumn;
        }
        ASSERT_TRUE(event.Open());
        for (const MoveCase& move : kMoves) {
            if (move.Layout != layout) continue;
            const std::string where =
                " FROM TCOMPETITORS WHERE C_NUM = " + std::to_string(move.Bib);
            EXPECT_EQ(event.Stored(std::string("SELECT IFNULL(") + move.Column + ", '')" + where),
                      move.Value)
                << move.Column;
        }
        // Bib 1 keeps key 62. Other tables refer to competitors by C_IDX, as the members in TTEAMS
        // do, so new numbers would break those links.
        EXPECT_EQ(event.Stored("SELECT C_IDX FROM TCOMPETITORS WHERE C_NUM = 1"), "62");
        EXPECT_NE(event.Setting("COMPETITORS_INFO_NAME18"), "Ancien courriel");
    }
}

// A conversion moves values and computes none: a category the event's
// categories would replace (by sex and year) or empty (no match) stays.
TEST(DbCompetitorsConvertMoves, StoredCategoriesAreKept) {
    for (const fixtures::CompetitorLayout layout :
         {fixtures::CompetitorLayout::Version1xx, fixtures::CompetitorLayout::Version200}) {
        fixtures::Race race = fixtures::StandardRace();
        race.Layout = layout;
        race.Competitors[0].Category = "Coach"; // "Senior H" by sex and year
        race.Competitors[1].Category = "Vet";
        race.Competitors[1].Year = 1850; // no category matches
        EventTables event(race);
        ASSERT_TRUE(event.Open());
        // The rows are looked up by C_IDX, which a conversion leaves alone. The first shows that a
        // category is not replaced, the second that it is not emptied.
        for (int at : {0, 1})
            EXPECT_EQ(event.Stored("SELECT C_CATEGORY FROM TCOMPETITORS WHERE C_IDX = " +
                                   std::to_string(race.Competitors[at].Idx)),
                      race.Competitors[at].Category);
    }
}

// Captions and flags of the old positions reach the new fields, 28 after 18.
TEST(DbCompetitorsConvertMoves, CaptionsAndFlagsFollowTheirFields) {
    fixtures::Race race = fixtures::StandardRace();
    race.Layout = fixtures::CompetitorLayout::Version1xx;
    EventTables event(race);
    const std::string mark = "UPDATE TPARAMETERS SET C_VALUE = ";
    // The settings are changed in the file before its first opening, under the old positions. Old
    // 2 becomes field 4, old 5 becomes field 6 and old 4 becomes field 2, which is why the checks
    // below use other numbers than the updates.
    fixtures::TimingWrite(event.Start.MainFile(),
                          mark + "'Nom de famille' WHERE C_PARAM = 'COMPETITORS_INFO_NAME2'; " +
                              mark + "'0' WHERE C_PARAM = 'COMPETITORS_INFO_ACTIVE5'; " + mark +
                              "'1' WHERE C_PARAM = 'COMPETITORS_INFO_ACTIVE4'");
    ASSERT_TRUE(event.Open());
    EXPECT_EQ(event.Competitors().GetCaption(4), u"Nom de famille");
    EXPECT_FALSE(event.Competitors().IsFieldActive(6));
    // Checked in the file and again through the table, so both the stored flag and the answer
    // given from it must have moved.
    EXPECT_EQ(event.Setting("COMPETITORS_INFO_ACTIVE2"), "1");
    EXPECT_TRUE(event.Competitors().IsFieldActive(2));
}

TEST(DbCompetitorsConvertFailure, AReadLockKeepsEverythingAndTheNextOpeningConvertsOnce) {
    fixtures::Race race = fixtures::StandardRace();
    race.Layout = fixtures::CompetitorLayout::Version1xx;
    EventTables event(race);
    const std::string before = fixtures::DumpDatabase(event.Start.MainFile());
    testsupport::TraceCapture log;
    {
        // The clock and the retry bound are replaced for this block only. The openings after it
        // run with the normal ones again.
        rtl::TFakeClock clock;
        rtl::TScopedClock useClock(clock);
        TScopedRetryBound bound(20);
        testsupport::TimingProgram reader(event.Start.MainFile().string());
        // An unfinished read by another connection blocks the conversion's write, so the opening
        // gives up with an exception and leaves the event closed.
        reader.HoldReading("SELECT * FROM TCOMPETITORS");
        EXPECT_THROW(event.Open(), TKVDbException);
        EXPECT_FALSE(event.Parameters->IsEventOpen());
        // The read has to end before the file is dumped and opened again below.
        reader.StopReading();
    }
    EXPECT_EQ(fixtures::DumpDatabase(event.Start.MainFile()), before);
    const WideString converting = u"TDbCompetitors Information : convert 1.xx to 2.04";
    // The message may come more than once while the access is retried, so only a minimum is
    // required here. The number is kept as the base for the exact check below.
    const int failed = Count(log.Texts(), converting);
    EXPECT_GE(failed, 1);
    // The first opening converts, the second finds the current version. Together they add exactly
    // one message, hence failed + 1.
    ASSERT_TRUE(event.Open());
    ASSERT_TRUE(event.Open());
    EXPECT_EQ(Count(log.Texts(), converting), failed + 1);
    EXPECT_EQ(CompetitorRows(event.Start.MainFile()), ExpectedRows(fixtures::StandardRace()));
    EXPECT_EQ(event.Setting("COMPETITORS_FORMAT_VERSION"), "2.04");
}

TEST(DbCompetitorsConvertQuestion, AnEventBelow2IsConvertedOnlyWhenTheUserAgrees) {
    EventTables event(fixtures::VersionedRace(""));
    const std::string before = fixtures::DumpDatabase(event.Start.MainFile());
    {
        testsupport::PromptScript user;
        // The user declines. The opening then returns false without raising, unlike the failures
        // above, and the file must be identical to the earlier dump.
        user.ExpectQuestionAttention(kConvertQuestion, false);
        EXPECT_FALSE(event.Open());
    }
    EXPECT_FALSE(event.Parameters->IsEventOpen());
    EXPECT_EQ(fixtures::DumpDatabase(event.Start.MainFile()), before);
    {
        // The answer holds for the run: the board reopens the live event
        // every ten seconds and must not ask again each time.
        testsupport::PromptScript user;
        // No question is announced to this script, so both openings must return false on the
        // strength of the earlier refusal.
        EXPECT_FALSE(event.Open());
        EXPECT_FALSE(event.Open());
    }
    EXPECT_EQ(fixtures::DumpDatabase(event.Start.MainFile()), before);
    // The refusal is remembered by the parameters object and not in the file, as the unchanged
    // dump shows. A new object therefore starts without an answer.
    event.Parameters = std::make_unique<TParameters>(); // the next run asks again
    {
        testsupport::PromptScript user;
        user.ExpectQuestionAttention(kConvertQuestion, true);
        EXPECT_TRUE(event.Open());
        // Only one question is announced, so the second opening must succeed without asking again.
        EXPECT_TRUE(event.Open());
    }
    EXPECT_EQ(CompetitorRows(event.Start.MainFile()), ExpectedRows(fixtures::StandardRace()));
}

// A refused row rolls the conversion back; the field settings that the
// table had are not written again after the rollback.
TEST(DbCompetitorsConvertFailure, ADuplicateCodeChangesAndMarksNothing) {
    fixtures::Race race = fixtures::StandardRace();
    race.Layout = fixtures::CompetitorLayout::Version1xx;
    // Two competitors with the same code can be stored in the old layout, but the current one
    // refuses the second row. The failure thus comes while rows are being moved and not before the
    // conversion starts.
    race.Competitors[1].Code = race.Competitors[0].Code;
    EventTables event(race);
    const std::string before = fixtures::DumpDatabase(event.Start.MainFile());
    EXPECT_THROW(event.Open(), TKVDbException);
    EXPECT_FALSE(event.Parameters->IsEventOpen());
    // The dump includes TPARAMETERS, so this also shows that the format version was not raised for
    // a table that is still in the old layout.
    EXPECT_EQ(fixtures::DumpDatabase(event.Start.MainFile()), before);
}

// A settings table on which the timing program holds the format key.
class LockedFormatKey : public TKVDbParameters {
public:
    LockedFormatKey() : TKVDbParameters(0, "TPARAMETERS", "Parameters") {}
    // Raises for the format key alone and passes all other keys on, so a failure can only come
    // from reading the version.
    AnsiString GetValueEx(const AnsiString& key) override {
        if (key == "COMPETITORS_FORMAT_VERSION")
            throw TKVDbException(u"SELECT", u"The database file is locked");
        return TKVDbParameters::GetValueEx(key);
    }
};

TEST(DbCompetitorsConvertFailure, AFormatKeyThatCannotBeReadRaisesAndConvertsNothing) {
    EventTables event(fixtures::StandardRace());
    // The event is opened normally first, so the table is current and the dump below shows a
    // finished state. Only the separate table object made later meets the locked key.
    ASSERT_TRUE(event.Open());
    const std::string before = fixtures::DumpDatabase(event.Start.MainFile());
    rtl::TFakeClock clock;
    rtl::TScopedClock useClock(clock);
    TScopedRetryBound bound(20);
    LockedFormatKey settings;
    // Both objects use the open event's database. The settings object is passed to the table by
    // hand, so that its version check goes through the override.
    settings.SetDb(event.Parameters->GetEventDb());
    TDbCompetitors table(0, "TCOMPETITORS", event.Parameters.get(), &settings);
    table.SetDb(event.Parameters->GetEventDb());
    // The error must reach the caller. Taking a version that could not be read for a missing one
    // would start a conversion of a table that is already current.
    EXPECT_THROW(table.Create(), TKVDbException);
    EXPECT_EQ(fixtures::DumpDatabase(event.Start.MainFile()), before);
}

} // namespace

namespace {

// A read-only access refuses the conversion: it raises and writes nothing.
TEST(DbCompetitorsConvertFailure, AReadOnlyAccessRefusesTheConversionAndWritesNothing) {
    fixtures::Race race = fixtures::StandardRace();
    race.Layout = fixtures::CompetitorLayout::Version1xx;
    EventTables event(race);
    const std::string before = fixtures::DumpDatabase(event.Start.MainFile());
    TKVDb db;
    // The file is opened directly with false, which gives the read-only access. Opening the event
    // instead would convert the table with a writable one.
    ASSERT_TRUE(db.Open(rtl::Utf8ToUtf16(event.Start.MainFile().string()), false));
    TKVDbParameters settings(1, "TPARAMETERS", "Parameters");
    settings.SetDb(&db);
    TDbCompetitors table(1, "TCOMPETITORS", event.Parameters.get(), &settings);
    table.SetDb(&db);
    // The table is in the old layout, so Create has to convert and cannot: it must raise and not
    // return as if nothing were to be done.
    EXPECT_THROW(table.Create(), TKVDbException);
    EXPECT_EQ(fixtures::DumpDatabase(event.Start.MainFile()), before);
}

// A format key that is not a decimal number (a number too large for the
// parser reads as 0, a tail after the digits is dropped) says nothing about
// an old layout: converting would move every value of a current table into
// the wrong column. The table is left as it is.
TEST(DbCompetitorsConvert, AnUnreadableFormatVersionLeavesTheTableAsItIs) {
    // Each text fails in its own way: too large for the parser, a letter after the digits, an
    // exponent out of range, a second point, a letter in front. Each one gets a fresh race, so no
    // case sees the changes of another.
    for (const char* version : {"99999999999", "2.04b", "1e999", "2.0.4", "v2"}) {
        EventTables event(fixtures::StandardRace());
        fixtures::TimingWrite(event.Start.MainFile(),
                              std::string("UPDATE TPARAMETERS SET C_VALUE = '") + version +
                                  "' WHERE C_PARAM = 'COMPETITORS_FORMAT_VERSION'");
        const std::string before = fixtures::DumpDatabase(event.Start.MainFile());
        ASSERT_TRUE(event.Open()) << version;
        // The dumps are compared inside EXPECT_TRUE, so a failure prints the version concerned and
        // not two whole databases.
        EXPECT_TRUE(fixtures::DumpDatabase(event.Start.MainFile()) == before) << version;
    }
}

} // namespace
