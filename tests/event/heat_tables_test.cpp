// The per-heat tables of an event: their names by discipline, heat and round,
// the file they live in, a missing table made and loaded, and a table that
// cannot be read giving up within the bound.
#include <gtest/gtest.h>

#include <string>

#include "event/db_time_infos.h"
#include "event/event_tables.h"
#include "fixtures/race.h"
#include "platform/rtl/clock.h"
#include "racedb/kvdb.h"
#include "racedb/kvdb_retry.h"
#include "racedb/kvdb_start_list.h"
#include "racedb/kvdb_time_records.h"
#include "racedb/timing_program.h"

namespace {

using testsupport::EventTables;
using testsupport::QueryValue;

enum class Factory { StartList, LappedList, TimeRecords, TimeInfos };

// One row of the naming test. InterCount is stored as INTER_NUMBER and fixes which point is the
// finish. Argument is passed on for time records and time infos only; the two list factories take
// just the heat.
struct NameCase {
    // Used as the last part of the generated test name, so it must be unique and hold only
    // letters, digits and underscores.
    const char* Label;
    int Discipline;
    int InterCount;
    Factory Kind;
    int Heat;
    int Argument; // point or run
    const char* Table;
};

bool HasTable(const std::filesystem::path& file, const std::string& table) {
    return QueryValue(file, "SELECT name FROM sqlite_master WHERE name = '" + table + "'") == table;
}

// Holds no state: each row builds its own race and event, so a table made for one row cannot
// satisfy another.
class HeatTableNames : public testing::TestWithParam<NameCase> {};

// HEAT_NUMBER 3: round = 3 - heat + 1.
TEST_P(HeatTableNames, EachFactoryNamesItsTableInTheCompanionFile) {
    const NameCase& c = GetParam();
    fixtures::Race race = fixtures::StandardRace();
    // The values go into the race before EventTables is built from it, so the event already has
    // them when it opens.
    race.Parameters.Set("DISCIPLINE", c.Discipline);
    race.Parameters.Set("HEAT_NUMBER", 3);
    race.Parameters.Set("INTER_NUMBER", c.InterCount);
    EventTables event(race);
    ASSERT_TRUE(event.Open());
    TParameters& parameters = *event.Parameters;
    // The call is the step under test. It must return an object and also leave the table behind in
    // the file, which is checked after the switch for whichever factory ran.
    switch (c.Kind) {
    case Factory::StartList:
        EXPECT_NE(parameters.CreateStartList(c.Heat), nullptr);
        break;
    case Factory::LappedList:
        EXPECT_NE(parameters.CreateLappedList(c.Heat), nullptr);
        break;
    case Factory::TimeRecords:
        EXPECT_NE(parameters.CreateTimeRecords(c.Heat, c.Argument), nullptr);
        break;
    case Factory::TimeInfos:
        EXPECT_NE(parameters.CreateTimeInfos(c.Heat, c.Argument), nullptr);
        break;
    }
    EXPECT_TRUE(HasTable(event.Start.CompanionFile(), c.Table));
    // Without this check, a table made in both files would pass.
    EXPECT_FALSE(HasTable(event.Start.MainFile(), c.Table));
}

// With 3 heats, parallel heat 1 is round 3 and gets PARF_HEAT3, while heat 3 gets PARF_HEAT1;
// lapped lists keep the plain heat number even there. A run adds a RUN suffix for discipline 15,
// except run 0, and is ignored by the ski cross rows. For time records, point 0 is the start,
// points up to INTER_NUMBER are intermediates and the next one is the finish: point 3 with two
// intermediates, point 1 with none. Discipline 14 has its own names for records and start lists
// but shares the plain time infos name.
INSTANTIATE_TEST_SUITE_P(
    Events, HeatTableNames,
    testing::Values(
        NameCase{"parallel_start_heat1", 15, 0, Factory::StartList, 1, 0, "TSTARTLIST_PARF_HEAT3"},
        NameCase{"parallel_start_heat3", 15, 0, Factory::StartList, 3, 0, "TSTARTLIST_PARF_HEAT1"},
        NameCase{"parallel_infos_run2", 15, 0, Factory::TimeInfos, 3, 2,
                 "TTIMEINFOS_PARF_HEAT1_RUN2"},
        NameCase{"parallel_infos_run0", 15, 0, Factory::TimeInfos, 3, 0, "TTIMEINFOS_PARF_HEAT1"},
        NameCase{"parallel_lapped", 15, 0, Factory::LappedList, 1, 0, "TLAPPEDLIST_HEAT1"},
        NameCase{"skicross22_infos", 22, 0, Factory::TimeInfos, 2, 5, "TTIMEINFOS_SC_HEAT2"},
        NameCase{"skicross42_infos", 42, 0, Factory::TimeInfos, 2, 5, "TTIMEINFOS_SC_HEAT2"},
        NameCase{"skicross_start", 42, 0, Factory::StartList, 1, 0, "TSTARTLIST_SC_HEAT3"},
        NameCase{"alpine_start", 3, 2, Factory::TimeRecords, 1, 0, "TTIMERECORDS_HEAT1_START"},
        NameCase{"alpine_inter1", 3, 2, Factory::TimeRecords, 1, 1, "TTIMERECORDS_HEAT1_INTER1"},
        NameCase{"alpine_inter2", 3, 2, Factory::TimeRecords, 1, 2, "TTIMERECORDS_HEAT1_INTER2"},
        NameCase{"alpine_finish", 3, 2, Factory::TimeRecords, 1, 3, "TTIMERECORDS_HEAT1_FINISH"},
        NameCase{"alpine_finish_heat3", 3, 0, Factory::TimeRecords, 3, 1,
                 "TTIMERECORDS_HEAT3_FINISH"},
        NameCase{"alpine_infos", 3, 2, Factory::TimeInfos, 3, 4, "TTIMEINFOS_HEAT3"},
        NameCase{"qualification_records", 14, 2, Factory::TimeRecords, 1, 0,
                 "TTIMERECORDS_PARALLELQ1_I0"},
        NameCase{"qualification_start", 14, 2, Factory::StartList, 1, 0, "TSTARTLIST_PARQ_HEAT1"},
        NameCase{"qualification_infos", 14, 2, Factory::TimeInfos, 1, 0, "TTIMEINFOS_HEAT1"},
        NameCase{"cross_country_lapped", 21, 0, Factory::LappedList, 2, 0, "TLAPPEDLIST_HEAT2"}),
    [](const testing::TestParamInfo<NameCase>& c) { return c.param.Label; });

TEST(HeatTables, ParallelAndSkiCrossEventsHaveNoTimeRecords) {
    for (int discipline : {15, 22, 42}) {
        fixtures::Race race = fixtures::StandardRace();
        race.Parameters.Set("DISCIPLINE", discipline);
        EventTables event(race);
        ASSERT_TRUE(event.Open());
        // The result is a null pointer and not an exception, so a caller has to test it before
        // use.
        EXPECT_EQ(event.Parameters->CreateTimeRecords(1, 0), nullptr) << discipline;
    }
}

TEST(HeatTables, TablesAreReadFromTheMainFileWithoutSeparateFiles) {
    fixtures::Race race = fixtures::StandardRace();
    // Turns the companion file off, so the heat tables are looked for in the main file.
    race.Parameters.Set("SEPARATE_FILES", "0");
    EventTables event(race);
    ASSERT_TRUE(event.Open());
    const auto startList = event.Parameters->CreateStartList(1);
    EXPECT_EQ(startList->Count(), 60);
    EXPECT_EQ(startList->GetNum(1), 1);
    const auto infos = event.Parameters->CreateTimeInfos(1, 0);
    EXPECT_EQ(infos->GetStatus(14), 1);
    EXPECT_EQ(event.Parameters->CreateTimeRecords(1, 0)->Count(), 57); // 3 absent
    // Reading from the main file must not leave a second start list in the companion file.
    EXPECT_FALSE(HasTable(event.Start.CompanionFile(), "TSTARTLIST_HEAT1"));
}

TEST(HeatTables, TheLiveHeatIsLoadedWithItsPrecisions) {
    EventTables event(fixtures::StandardRace());
    ASSERT_TRUE(event.Open());
    const auto startList = event.Parameters->CreateStartList(2);
    EXPECT_EQ(startList->Count(), 30);
    // GetNum takes a start position counted from 1. Number 49 starts first in this heat, so
    // position and number are not interchangeable.
    EXPECT_EQ(startList->GetNum(1), 49);
    const auto infos = event.Parameters->CreateTimeInfos(2, 0);
    EXPECT_EQ(infos->GetTimePrecision(), 4);
    EXPECT_EQ(infos->GetSpeedPrecision(), 3);
    EXPECT_EQ(infos->GetStatus(44), 2);
}

TEST(HeatTables, AMissingTableIsMadeEmptyAndLoaded) {
    EventTables event(fixtures::StandardRace());
    ASSERT_TRUE(event.Open());
    // The table has to be absent at first, or finding it at the end would prove nothing.
    ASSERT_FALSE(HasTable(event.Start.CompanionFile(), "TLAPPEDLIST_HEAT1"));
    const auto lapped = event.Parameters->CreateLappedList(1);
    EXPECT_EQ(lapped->Count(), 0);
    // A count of 0 alone could also come from a list that was not loaded; an update value other
    // than -1 is the sign that the load took place.
    EXPECT_NE(lapped->GetCacheUpdateValue(), -1);
    EXPECT_TRUE(HasTable(event.Start.CompanionFile(), "TLAPPEDLIST_HEAT1"));
}

// The timing program holding the companion file: the factory gives up within
// the bound instead of holding the thread for good, for a table to make and
// for one to load.
TEST(HeatTables, ATableThatNeverLoadsRaisesWithinTheBound) {
    EventTables event(fixtures::StandardRace());
    ASSERT_TRUE(event.Open());
    // Elapsed time is read from the fake clock, so the limit checked below does not depend on the
    // speed of the machine.
    rtl::TFakeClock clock;
    rtl::TScopedClock useClock(clock);
    TScopedRetryBound bound(100);
    // A second connection to the same file. Its exclusive transaction keeps the factory out until
    // the COMMIT below.
    testsupport::TimingProgram locker(event.Start.CompanionFile().string());
    ASSERT_EQ(locker.Exec("BEGIN EXCLUSIVE"), 0);
    // Heat 1 has a start list in the standard race, so its table is there to load; heat 3 has
    // none, so its table would have to be made first.
    for (int heat : {1, 3}) {
        const uint64_t start = clock.TickCount64();
        EXPECT_THROW(event.Parameters->CreateStartList(heat), TKVDbException) << heat;
        // Allows two full waits of 100 and 80 on top, 280 in all, counted afresh for each call.
        EXPECT_LE(clock.TickCount64() - start, 2u * 100u + 80u) << heat;
    }
    locker.Exec("COMMIT");
    // The same call works once the lock is gone, so the earlier failure leaves nothing behind that
    // blocks a new attempt. The table is then made and is empty.
    EXPECT_EQ(event.Parameters->CreateStartList(3)->Count(), 0);
}

} // namespace
