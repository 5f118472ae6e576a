// The timing parameters: defaults and grid layout of a new table, an existing
// table left as it is, and a table made with its defaults or not at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "event/event_tables.h"
#include "fixtures/race.h"
#include "fixtures/timing_write.h"
#include "racedb/kvdb.h"
#include "racedb/kvdb_parameters.h"
#include "racedb/kvdb_retry.h"
#include "racedb/timing_program.h"
#include "support/temp_dir.h"

namespace {

using testsupport::EventTables;
using testsupport::QueryRows;
using testsupport::QueryValue;

// The rows are queried without ORDER BY, so their order carries no meaning. Comparing sorted
// copies makes the order irrelevant, while a missing, extra or doubled row still shows.
std::vector<std::string> Sorted(std::vector<std::string> rows) {
    std::sort(rows.begin(), rows.end());
    return rows;
}

// The rows are read from the main file itself rather than through event.Parameters, so a
// comparison covers what was really stored. Each row comes as its columns joined by "|", the form
// in which the expected rows are built too.
std::vector<std::string> StoredRows(const EventTables& event, const std::string& table) {
    return Sorted(QueryRows(event.Start.MainFile(), "SELECT C_PARAM, C_VALUE FROM " + table));
}

// Without the table of any discipline: a test may make the event parallel.
fixtures::Race WithoutTimingParameters(fixtures::Race race) {
    // All three tables go, since CreateTimingParameters leaves an existing table alone: one left
    // behind for the discipline a case switches to would be read instead of made.
    race.OmittedTables.insert({"TTIMEPARAMETERS", "TTIMEPARAMETERS_PAR", "TTIMEPARAMETERS_SC"});
    return race;
}

// The zones of a table as "code/width/align" from 1 to LUMENO_ZONE_COUNT.
std::vector<std::string> Zones(TKVDbParameters& table) {
    std::vector<std::string> zones;
    // The default of -1 keeps a missing count apart from a stored 0. Either way the loop does not
    // run and the result is empty.
    const int count = table.GetIntValue("LUMENO_ZONE_COUNT", -1);
    for (int i = 1; i <= count; ++i) {
        const std::string n = std::to_string(i);
        // A key that is missing appears as -1 in the text, for example "101/-1/1", so an
        // incomplete zone fails the comparison instead of passing for a default.
        zones.push_back(std::to_string(table.GetIntValue("LUMENO_ZONE" + n, -1)) + "/" +
                        std::to_string(table.GetIntValue("LUMENO_ZONE_WIDTH" + n, -1)) + "/" +
                        std::to_string(table.GetIntValue("LUMENO_ZONE_ALIGN" + n, -1)));
    }
    return zones;
}

TEST(TimingParameters, TheStandardRaceGetsExactlyTheTimingProgramsDefaults) {
    // The race is kept whole here and only a copy loses its tables, because its own
    // TimingParameters rows are what the new table is measured against.
    const fixtures::Race race = fixtures::StandardRace();
    EventTables event(WithoutTimingParameters(race));
    ASSERT_TRUE(event.Open());
    event.Parameters->CreateTimingParameters();
    std::vector<std::string> expected;
    for (const auto& [key, value] : race.TimingParameters.Rows())
        expected.push_back(key + "|" + value);
    // The comparison covers the full set of rows: a key too many fails just as a wrong value does.
    EXPECT_EQ(StoredRows(event, "TTIMEPARAMETERS"), Sorted(expected));
}

// One event and the grid expected for it. Make builds the race inside the test body, so each case
// starts from a fresh one, and Keys are then set over its parameters. The remaining fields are the
// expected table name, zones and two of the display settings.
struct TimingLayoutCase {
    const char* Label;
    fixtures::Race (*Make)();
    std::vector<std::pair<std::string, std::string>> Keys;
    const char* Table;
    std::vector<std::string> Zones;
    bool SquareNextTime;
    int Classification;
};

fixtures::Race Standard() { return WithoutTimingParameters(fixtures::StandardRace()); }
fixtures::Race Team() { return WithoutTimingParameters(fixtures::TeamRace()); }
fixtures::Race Relay() { return WithoutTimingParameters(fixtures::RelayRace()); }

// The zones that open the grid of an individual event whose category column is in use. With
// COMPETITORS_INFO_ACTIVE10 at 0, or at level 2, the cases expect the last two to be gone, not
// just one of them.
const std::vector<std::string> kIndividual = {"101/5/1", "1/5/1", "38/24/0", "10/10/2", "161/5/0"};

// The first list is taken by value, so kIndividual stays as it is for the next case.
// Then(kIndividual, {"102/10/2", "103/10/2"}) gives seven zones, the added ones last; order
// matters, since zones are compared by position.
std::vector<std::string> Then(std::vector<std::string> first,
                              std::initializer_list<const char*> more) {
    first.insert(first.end(), more.begin(), more.end());
    return first;
}

class TimingLayouts : public testing::TestWithParam<TimingLayoutCase> {};

TEST_P(TimingLayouts, ANewTableGetsTheLayoutOfItsEvent) {
    const TimingLayoutCase& c = GetParam();
    fixtures::Race race = c.Make();
    // The keys must be set before EventTables takes the race, as the layout is chosen from the
    // event's parameters when the table is made.
    for (const auto& [key, value] : c.Keys)
        race.Parameters.Set(key, value);
    EventTables event(race);
    ASSERT_TRUE(event.Open());
    const auto table = event.Parameters->CreateTimingParameters();
    EXPECT_EQ(table->GetTableName(), c.Table);
    EXPECT_EQ(Zones(*table), c.Zones);
    // The default passed is the opposite of the value expected, so a key that was never written
    // fails the test in both directions.
    EXPECT_EQ(table->GetBoolValue("TIMING_DISPLAY_SQUARE_NEXT_TIME", !c.SquareNextTime),
              c.SquareNextTime);
    // No case expects 0, so here and in the two bib checks the default of 0 reveals a key that is
    // missing.
    EXPECT_EQ(table->GetIntValue("TIMING_CURRENT_CLASSIFICATION", 0), c.Classification);
    EXPECT_EQ(table->GetIntValue("TIMING_FORERUNNERS_FIRST_BIB", 0), 901);
    EXPECT_EQ(table->GetIntValue("TIMING_FORERUNNERS_LAST_BIB", 0), 909);
}

// The cases change few keys at a time to show what each one moves. Every intermediate adds a zone
// ahead of 102: none with INTER_NUMBER 0, 201 with 1, 201 and 202 with 2, which the standard race
// has when no key is set. Level 2 adds 131 at the end. Team and relay events take 2/12/0 in place
// of 38/24/0, and the biathlon cases put 122/8/2 before the intermediates. The labels become part
// of the test names, so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Events, TimingLayouts,
    testing::Values(
        TimingLayoutCase{"alpine_no_inter",
                         Standard,
                         {{"INTER_NUMBER", "0"}},
                         "TTIMEPARAMETERS",
                         Then(kIndividual, {"102/10/2", "103/10/2"}),
                         true,
                         2},
        TimingLayoutCase{"alpine_two_inters",
                         Standard,
                         {},
                         "TTIMEPARAMETERS",
                         Then(kIndividual, {"201/10/2", "202/10/2", "102/10/2", "103/10/2"}),
                         true,
                         2},
        TimingLayoutCase{"category_not_in_use",
                         Standard,
                         {{"INTER_NUMBER", "0"}, {"COMPETITORS_INFO_ACTIVE10", "0"}},
                         "TTIMEPARAMETERS",
                         {"101/5/1", "1/5/1", "38/24/0", "102/10/2", "103/10/2"},
                         true,
                         2},
        TimingLayoutCase{
            "level_2",
            Standard,
            {{"LEVEL", "2"}, {"INTER_NUMBER", "1"}},
            "TTIMEPARAMETERS",
            {"101/5/1", "1/5/1", "38/24/0", "201/10/2", "102/10/2", "103/10/2", "131/10/2"},
            true,
            1},
        TimingLayoutCase{"speed",
                         Standard,
                         {{"DISCIPLINE", "11"}, {"INTER_NUMBER", "0"}},
                         "TTIMEPARAMETERS",
                         Then(kIndividual, {"102/10/2", "103/10/2"}),
                         true,
                         2},
        TimingLayoutCase{"parallel",
                         Standard,
                         {{"DISCIPLINE", "15"}},
                         "TTIMEPARAMETERS_PAR",
                         {"1/5/1", "38/24/0", "101/10/1"},
                         true,
                         2},
        TimingLayoutCase{"skicross",
                         Standard,
                         {{"DISCIPLINE", "42"}},
                         "TTIMEPARAMETERS_SC",
                         {"1/5/1", "38/24/0", "101/10/1"},
                         true,
                         2},
        TimingLayoutCase{
            "cross_country_team",
            Team,
            {},
            "TTIMEPARAMETERS",
            {"101/5/1", "1/5/1", "2/12/0", "201/10/2", "202/10/2", "102/10/2", "103/10/2"},
            false,
            1},
        TimingLayoutCase{"cross_country_individual",
                         Standard,
                         {{"DISCIPLINE_TYPE", "1"}, {"DISCIPLINE", "21"}, {"INTER_NUMBER", "0"}},
                         "TTIMEPARAMETERS",
                         Then(kIndividual, {"102/10/2", "103/10/2"}),
                         false,
                         1},
        TimingLayoutCase{"biathlon_individual",
                         Standard,
                         {{"DISCIPLINE", "31"}, {"INTER_NUMBER", "0"}},
                         "TTIMEPARAMETERS",
                         Then(kIndividual, {"122/8/2", "102/10/2", "103/10/2"}),
                         true,
                         1},
        TimingLayoutCase{"biathlon_relay_level_2",
                         Relay,
                         {{"LEVEL", "2"}, {"INTER_NUMBER", "1"}},
                         "TTIMEPARAMETERS",
                         {"101/5/1", "1/5/1", "2/12/0", "122/8/2", "201/10/2", "102/10/2",
                          "103/10/2", "131/10/2"},
                         false,
                         1}),
    [](const testing::TestParamInfo<TimingLayoutCase>& c) { return c.param.Label; });

// Parallel and ski-cross events as the timing program leaves them: their own
// table is read, its columns those the operator chose, and nothing is made.
TEST(TimingParameters, ARoundEventReadsTheTableOfItsDiscipline) {
    // These races keep their tables, and the zones expected differ from those a new table gets: a
    // new ski-cross table starts with 1/5/1, the stored one with 101/6/1. Defaults written over
    // the stored layout would therefore show.
    const struct {
        fixtures::Race (*Make)();
        const char* Table;
        std::vector<std::string> Zones;
    } cases[] = {
        {fixtures::ParallelRace,
         "TTIMEPARAMETERS_PAR",
         {"1/5/1", "38/24/0", "121/10/2", "122/10/2", "101/10/1"}},
        {fixtures::SkiCrossRace, "TTIMEPARAMETERS_SC", {"101/6/1", "1/5/1", "38/24/0", "12/6/1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Table);
        EventTables event(c.Make());
        ASSERT_TRUE(event.Open());
        // The bytes are taken after Open, so that only what CreateTimingParameters does can make a
        // difference.
        const std::string before = testsupport::ReadBytes(event.Start.MainFile());
        const auto table = event.Parameters->CreateTimingParameters();
        EXPECT_EQ(table->GetTableName(), c.Table);
        EXPECT_EQ(Zones(*table), c.Zones);
        EXPECT_EQ(testsupport::ReadBytes(event.Start.MainFile()), before);
    }
}

TEST(TimingParameters, AnExistingTableIsLeftAsItIsEvenWithKeysMissing) {
    EventTables event(fixtures::StandardRace());
    // The pattern also matches LUMENO_ZONE_COUNT and the width and align keys, so the whole grid
    // goes while the other timing keys stay.
    fixtures::TimingWrite(event.Start.MainFile(),
                          "DELETE FROM TTIMEPARAMETERS WHERE C_PARAM LIKE 'LUMENO_ZONE%'");
    ASSERT_TRUE(event.Open());
    const std::string before = testsupport::ReadBytes(event.Start.MainFile());
    const auto table = event.Parameters->CreateTimingParameters();
    // Getting back the default of -1 shows that the missing count was not filled in, and the next
    // check that the keys still present are read.
    EXPECT_EQ(table->GetIntValue("LUMENO_ZONE_COUNT", -1), -1);
    EXPECT_EQ(table->GetIntValue("TIMING_CURRENT_CLASSIFICATION", 0), 2);
    EXPECT_EQ(testsupport::ReadBytes(event.Start.MainFile()), before);
}

// The timing program reading meanwhile: the table cannot be written, and it
// is not left empty either; the next call makes it whole.
TEST(TimingParameters, AReadLockHeldMeanwhileLeavesNoTable) {
    EventTables event(WithoutTimingParameters(fixtures::StandardRace()));
    ASSERT_TRUE(event.Open());
    {
        testsupport::TimingProgram reader(event.Start.MainFile().string());
        // SQLite locks the database file as a whole, so reading TPARAMETERS is enough to hold up a
        // write to another table.
        reader.HoldReading("SELECT * FROM TPARAMETERS");
        EXPECT_THROW(event.Parameters->CreateTimingParameters(), TKVDbException);
        // The reading has to end before the second call below, which needs to write to the same
        // file.
        reader.StopReading();
    }
    // The schema is asked rather than the rows, because a table created but left empty would count
    // as existing and never get its defaults.
    EXPECT_EQ(QueryValue(event.Start.MainFile(),
                         "SELECT COUNT(*) FROM sqlite_master WHERE name = 'TTIMEPARAMETERS'"),
              "0");
    // The same event object is used again, so the failed attempt must leave nothing behind in it
    // either. Nine zones are the five of kIndividual, two intermediates, 102 and 103.
    EXPECT_EQ(event.Parameters->CreateTimingParameters()->GetIntValue("LUMENO_ZONE_COUNT", 0), 9);
}

// A damaged intermediate count would write a column per intermediate, billions
// of keys in one transaction: the table is refused and not made.
TEST(TimingParameters, AHugeIntermediateCountMakesNoTable) {
    fixtures::Race race = WithoutTimingParameters(fixtures::StandardRace());
    // The largest signed 32-bit value is still a well-formed number, so the refusal has to come
    // from its size and not from its form.
    race.Parameters.Set("INTER_NUMBER", 2147483647);
    EventTables event(race);
    ASSERT_TRUE(event.Open());
    EXPECT_THROW(event.Parameters->CreateTimingParameters(), TKVDbException);
    EXPECT_EQ(event.Stored("SELECT COUNT(*) FROM sqlite_master WHERE name = 'TTIMEPARAMETERS'"),
              "0");
}

} // namespace
