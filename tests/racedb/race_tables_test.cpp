// The heat tables of a race as the timing program writes them, read through
// the table classes: every value lands where the fixture put it.
#include <gtest/gtest.h>

#include <map>

#include "fixtures/race.h"
#include "fixtures/race_writer.h"
#include "racedb/kvdb.h"
#include "racedb/kvdb_editing_format.h"
#include "racedb/kvdb_start_list.h"
#include "racedb/kvdb_time_infos.h"
#include "racedb/kvdb_time_records.h"
#include "support/temp_dir.h"
#include "support/trace_capture.h"

namespace {

TEST(RaceTables, AStandardRacesHeatLoadsThroughTheTableClasses) {
    testsupport::TempDir dir;
    const fixtures::Race race = fixtures::StandardRace();
    fixtures::WriteRace(dir.Path(), race);
    TKVDb db;
    // The name must match the one WriteRace() used, and it depends on whether the race is split
    // into separate files.
    ASSERT_TRUE(db.Open(
        (dir.Path() / fixtures::EventFileName(race.EventNumber, race.SeparateFiles())).u16string(),
        false));
    const fixtures::Heat& heat = race.Heats.front();

    TKVDbStartList startList(0, fixtures::StartListName(1));
    TKVDbTimeInfos infos(0, fixtures::TimeInfosName(1));
    // The finish is the timing point after the last intermediate one: with 2 intermediates it is
    // number 3.
    TKVDbTimeRecords finish(0,
                            fixtures::TimeRecordsName(1, race.InterCount() + 1, race.InterCount()));
    startList.SetDb(&db);
    infos.SetDb(&db);
    finish.SetDb(&db);
    // False is the wanted result, because the fixture has already made these tables. True would
    // mean that a name did not match and a new, empty table was made beside the fixture's.
    ASSERT_FALSE(startList.Create());
    ASSERT_FALSE(infos.Create());
    ASSERT_FALSE(finish.Create());
    ASSERT_TRUE(startList.UpdateCache());
    ASSERT_TRUE(infos.UpdateCache());
    ASSERT_TRUE(finish.UpdateCache());

    ASSERT_EQ(startList.Count(), static_cast<int>(heat.Runs.size()));
    std::map<int, int> statusCounts;
    int finished = 0;
    for (size_t i = 0; i < heat.Runs.size(); ++i) {
        const fixtures::Run& run = heat.Runs[i];
        const int line = static_cast<int>(i) + 1;
        EXPECT_EQ(startList.GetNum(line), run.Bib);
        EXPECT_EQ(startList.GetStart(line), heat.StartOf(i));
        EXPECT_EQ(startList.GetLine(run.Bib), line);
        const int status = infos.GetStatus(run.Bib);
        ++statusCounts[status];
        EXPECT_EQ(infos.GetValueText(run.Bib, TKVDbTimeInfos::kReason), run.Reason);
        // The table class counts its data values from 1, so 8 is the fixture's Data[7].
        EXPECT_EQ(infos.GetData(run.Bib, 8), run.Data[7]);
        // Only finishers are checked for a time and for exactly one indexed line in the finish
        // table.
        if (run.State != fixtures::RunState::Finished) continue;
        ++finished;
        EXPECT_EQ(status, 0);
        EXPECT_EQ(infos.GetTime(run.Bib), run.Time) << run.Bib;
        EXPECT_EQ(finish.GetLineCountOfNum(run.Bib), 1) << run.Bib;
    }
    // Without a single finisher the checks after the continue would not run, and the test would
    // pass without having tested them.
    EXPECT_GT(finished, 0);
    // The table's own totals must match those gathered bib by bib. A status that no run has reads
    // as 0 from the map.
    for (int status = 1; status <= 3; ++status)
        EXPECT_EQ(infos.GetStatusCount(status), statusCounts[status]) << status;
    // A finish time that belongs to no bib is stored with number 0; the fixture keeps these as
    // StrayFinishes.
    int unassigned = 0;
    for (int line = 1; line <= finish.Count(); ++line)
        unassigned += finish.GetNum(line) == 0 ? 1 : 0;
    EXPECT_EQ(unassigned, static_cast<int>(heat.StrayFinishes.size()));
}

// A read-only access skips the CREATE statement, so no class may claim it
// made its table.
TEST(RaceTables, CreateOnAReadOnlyAccessMakesNothingAndSaysSo) {
    testsupport::TempDir dir;
    TKVDb db;
    // The database is opened the same way as in tests where Create() succeeds, so only the access
    // mode can be what stops it here.
    ASSERT_TRUE(db.Open(dir.Wide("race.kvdb"), true));
    constexpr uint8_t kReadOnly = TKVDbCustomAccess::kReadOnly;
    TKVDbStartList startList(kReadOnly, "TSTARTLIST_HEAT1");
    TKVDbTimeInfos infos(kReadOnly, "TTIMEINFOS_HEAT1");
    TKVDbTimeRecords finish(kReadOnly, "TTIMERECORDS_HEAT1_FINISH");
    TKVDbEditingFormat formats(kReadOnly, "TEDITINGFORMATS", "EditingFormats");
    // Each case carries a function that casts the access back to its own class before calling
    // Create(), so the access and the cast in a row must name the same type. The finish table
    // comes twice, once for Create() and once for CreateEx().
    struct Case {
        TKVDbCustomAccess& access;
        const char* table;
        bool (*create)(TKVDbCustomAccess&);
    } const cases[] = {
        {startList, "TSTARTLIST_HEAT1",
         [](TKVDbCustomAccess& a) { return static_cast<TKVDbStartList&>(a).Create(); }},
        {infos, "TTIMEINFOS_HEAT1",
         [](TKVDbCustomAccess& a) { return static_cast<TKVDbTimeInfos&>(a).Create(); }},
        {finish, "TTIMERECORDS_HEAT1_FINISH",
         [](TKVDbCustomAccess& a) { return static_cast<TKVDbTimeRecords&>(a).Create(); }},
        {finish, "TTIMERECORDS_HEAT1_FINISH",
         [](TKVDbCustomAccess& a) { return static_cast<TKVDbTimeRecords&>(a).CreateEx(); }},
        {formats, "TEDITINGFORMATS",
         [](TKVDbCustomAccess& a) { return static_cast<TKVDbEditingFormat&>(a).Create(); }},
    };
    for (const Case& c : cases) {
        c.access.SetDb(&db);
        // A new capture for each case keeps the last text from being one of the case before, and
        // the ASSERT below keeps back() off an empty list.
        testsupport::TraceCapture log;
        EXPECT_FALSE(c.create(c.access)) << c.table;
        ASSERT_FALSE(log.Texts().empty()) << c.table;
        // CreateEx() is expected to log the same words as Create().
        EXPECT_EQ(log.Texts().back(),
                  c.access.GetClassName() + u" Error : call Create on a read-only access");
        EXPECT_FALSE(db.IsTableCreate(c.table)) << c.table;
    }
}

} // namespace
