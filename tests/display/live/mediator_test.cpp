// The mediator follows the live database: which event and heat it loads,
// when it reopens, what a new live directory does, and a locked event file.
#include <gtest/gtest.h>

#include "display/live_board.h"
#include "event/db_time_infos.h"
#include "racedb/kvdb_competitors.h"
#include "racedb/kvdb_parameters.h"
#include "racedb/kvdb_retry.h"
#include "racedb/kvdb_start_list.h"
#include "racedb/timing_program.h"
#include "rankings/kv_classification.h"
#include "support/message_capture.h"
#include "support/trace_capture.h"

namespace {

using testsupport::LiveBoard;

struct LiveCase {
    const char* Name;
    void (*Change)(fixtures::Race&);
    bool Loaded;
};

const LiveCase kLiveCases[] = {
    {"no live database", [](fixtures::Race& r) { r.WriteOnline = false; }, false},
    {"another timing program", [](fixtures::Race& r) { r.Online.Set("SOFTWARE", "ALVESTRO 1.08"); },
     false},
    {"event 0", [](fixtures::Race& r) { r.Online.Set("EVENT", 0); }, false},
    {"missing event", [](fixtures::Race& r) { r.Online.Set("EVENT", 7); }, false},
    {"good", [](fixtures::Race&) {}, true},
};

TEST(LiveEvent, StatesOfTheLiveDirectory) {
    for (const LiveCase& c : kLiveCases) {
        SCOPED_TRACE(c.Name);
        fixtures::Race race = testsupport::LiveRace();
        c.Change(race);
        LiveBoard board(race);
        board.Load("127.0.0.1");
        board.Tick(TMediator::kDbCheckPeriod + 1); // a second check changes nothing
        TMediator& m = board.M();
        EXPECT_EQ(m.GetBoard().EventLoaded, c.Loaded);
        EXPECT_EQ(m.GetBoard().Tables.HeatTimeInfos != nullptr, c.Loaded);
        EXPECT_EQ(m.GetBoard().Tables.TimingParams != nullptr, c.Loaded);
        EXPECT_EQ(m.GetBoard().Tables.ShownClassification != nullptr, c.Loaded);
        if (c.Loaded) {
            EXPECT_EQ(m.GetBoard().CurrentHeat, 2);
            EXPECT_EQ(m.GetBoard().InterCount, 2);
            EXPECT_EQ(m.GetBoard().Tables.HeatStartList->Count(), 30);
            // Choice 2 of the timing parameters: the event ranking over the live heat.
            EXPECT_EQ(m.GetCurrentChoice(), 2);
            EXPECT_NE(m.GetBoard().Tables.HeatClassification, nullptr);
            EXPECT_EQ(m.GetBoard().Tables.ShownClassification->GetItem(1), 15);
        }
        // The feed is wanted whatever the event: the lines name the competitors.
        EXPECT_TRUE(m.GetFeedLink().IsWanted());
    }
}

TEST(LiveEvent, TheRightTimingProgramLoadsAtTheNextCheck) {
    fixtures::Race race = testsupport::LiveRace();
    race.Online.Set("SOFTWARE", "ALVESTRO 1.08");
    LiveBoard board(race);
    board.Load();
    board.Tick();
    ASSERT_FALSE(board.M().GetBoard().EventLoaded);
    board.SetOnline("SOFTWARE", "ALVESTRO 1.09");
    EXPECT_LE(board.TickUntil([&] { return board.M().GetBoard().EventLoaded; }, 20000),
              TMediator::kDbCheckPeriod + 100);
}

TEST(LiveEvent, ChangedLiveDatabaseReopensWithinOneCheck) {
    LiveBoard board;
    board.Load();
    ASSERT_TRUE(board.M().GetBoard().EventLoaded);
    testsupport::FeedLine(board.M(), "F;12;48000000");
    testsupport::FeedLine(board.M(), "S;3");
    board.Tick();
    ASSERT_EQ(board.M().GetBoard().FinishedList.Count(), 1);
    board.SetOnline("HEAT", "1");
    const int64_t took =
        board.TickUntil([&] { return board.M().GetBoard().CurrentHeat == 1; }, 20000);
    EXPECT_GE(took, 0);
    EXPECT_LE(took, TMediator::kDbCheckPeriod + 100);
    EXPECT_TRUE(board.M().GetBoard().EventLoaded);
    EXPECT_EQ(board.M().GetBoard().Tables.HeatStartList->Count(), 60);
    // The reopening empties the finished list and keeps the others.
    EXPECT_EQ(board.M().GetBoard().FinishedList.Count(), 0);
    EXPECT_EQ(board.M().GetBoard().AtStartList.Count(), 1);
}

TEST(LiveEvent, ANewDirectoryLoadsItsOwnEvent) {
    LiveBoard board;
    board.Load();
    ASSERT_EQ(board.M().GetBoard().CurrentHeat, 2);
    // Another live directory, same counters in its live database: event 3, heat 1.
    fixtures::Race other = fixtures::StandardRace();
    other.EventNumber = 3;
    other.Online.Set("EVENT", 3);
    other.Online.Set("HEAT", 1);
    const std::filesystem::path directory = board.Start.Path() / "Other";
    std::filesystem::create_directory(directory);
    fixtures::WriteRace(directory, other);
    board.M().SetEventDirectoryAndServer(directory.u16string(), "");
    const int64_t took = board.TickUntil([&] { return board.M().GetBoard().EventLoaded; }, 30000);
    EXPECT_GE(took, 0);
    EXPECT_EQ(board.M().GetBoard().CurrentHeat, 1);
    EXPECT_EQ(board.Parameters->GetEventNumber(), 3);
}

TEST(LiveEvent, SameDirectoryAndHostChangeNothing) {
    LiveBoard board;
    board.Load("127.0.0.1");
    const int generation = board.M().GetBoard().Generation;
    board.M().SetEventDirectoryAndServer(board.M().GetEventDirectory(), "127.0.0.1");
    EXPECT_EQ(board.M().GetBoard().Generation, generation);
    EXPECT_TRUE(board.M().GetBoard().EventLoaded);
}

TEST(LiveEvent, ChoiceChangeOfTheTimingProgramShowsWithinOnePoll) {
    fixtures::Race race = testsupport::LiveRace();
    race.TimingParameters.Set("TIMING_CURRENT_CLASSIFICATION", 1);
    LiveBoard board(race);
    board.Load();
    ASSERT_EQ(board.M().GetCurrentChoice(), 1);
    EXPECT_EQ(board.M().GetBoard().Tables.HeatClassification, nullptr);
    EXPECT_EQ(board.M().GetBoard().Tables.ShownClassification->GetItem(1), 17); // heat 2 so far
    const int generation = board.M().GetBoard().Generation;
    board.SetTiming("TIMING_CURRENT_CLASSIFICATION", "2");
    const int64_t took = board.TickUntil([&] { return board.M().GetCurrentChoice() == 2; }, 30000);
    EXPECT_GE(took, 0);
    EXPECT_LE(took, TMediator::kReloadPeriod + 100);
    EXPECT_NE(board.M().GetBoard().Tables.HeatClassification, nullptr);
    EXPECT_EQ(board.M().GetBoard().Tables.ShownClassification->GetItem(1), 15); // sum of both heats
    EXPECT_GT(board.M().GetBoard().Generation, generation);
}

TEST(LiveEvent, LockedEventFileDoesNotStopTheTickNorTheFeed) {
    LiveBoard board;
    TScopedRetryBound bound(20);
    testsupport::TimingProgram locker(board.Start.MainFile().string());
    ASSERT_EQ(locker.Exec("BEGIN EXCLUSIVE"), 0);
    board.M().SetEventDirectoryAndServer(board.LiveDirectory(), "");
    for (int i = 0; i < 5; ++i)
        board.Tick(TMediator::kDbCheckPeriod + 1);
    EXPECT_FALSE(board.M().GetBoard().EventLoaded);
    // Lines that need no event are still taken.
    AnsiString line = "S;3;8\n";
    bool stop = false;
    board.M().ParseFeedLine(line, stop);
    EXPECT_EQ(board.M().GetBoard().AtStartList.Count(), 2);
    ASSERT_EQ(locker.Exec("COMMIT"), 0);
    EXPECT_GE(board.TickUntil([&] { return board.M().GetBoard().EventLoaded; }, 25000), 0);
}

// The event file locked from the start: every tick's failure is traced and
// never shown, and the lines of a real feed connection are still taken.
TEST(LiveEvent, LockedEventFileStillReadsTheFeedAndOnlyTraces) {
    LiveBoard board;
    TScopedRetryBound bound(20);
    testsupport::TimingProgram locker(board.Start.MainFile().string());
    ASSERT_EQ(locker.Exec("BEGIN EXCLUSIVE"), 0);
    testsupport::MessageCapture shown;
    testsupport::TraceCapture traces;
    testsupport::LoopbackPeer peer;
    board.Connect(peer);
    EXPECT_FALSE(board.M().GetBoard().EventLoaded);
    board.Tick(TMediator::kDbCheckPeriod + 1); // a check that fails again
    board.Send(peer, "S;3;8\n");
    board.Tick();
    EXPECT_FALSE(board.M().GetBoard().EventLoaded);
    EXPECT_EQ(board.M().GetBoard().AtStartList.Count(), 2);
    EXPECT_FALSE(traces.Texts().empty());
    EXPECT_TRUE(shown.Texts().empty());
    ASSERT_EQ(locker.Exec("COMMIT"), 0);
    EXPECT_GE(board.TickUntil([&] { return board.M().GetBoard().EventLoaded; }, 25000), 0);
}

// A competitor the timing program changes shows once the poll's reload has
// read the table over the next ticks, a share a tick; until then the board
// shows the copy it has, and the ranking is built again once, at the swap.
TEST(LiveEvent, ACompetitorChangeShowsAfterTheReloadSpreadOverTicks) {
    LiveBoard board;
    board.Load();
    TKVDbCompetitors& table = *board.M().GetBoard().Tables.CompetitorTable;
    const int rows = table.GetCount();
    ASSERT_GT(rows, 20);
    const int share = 10;
    table.SetReloadShare(share, 1000);
    const int bib = board.M().GetBoard().Tables.ShownClassification->GetItem(1);
    const int idx = table.GetIdxFromNum(bib);
    const int field = table.GetLastNameField();
    const WideString before = table.GetValue(idx, field);
    fixtures::TimingWrite(board.Start.MainFile(),
                          "UPDATE " + table.GetTableName() + " SET " + table.GetFieldName(field) +
                              " = 'Renamed' WHERE C_IDX = " + std::to_string(idx));
    ASSERT_GE(board.TickUntil([&] { return table.IsCacheReloading(); }, TMediator::kReloadPeriod),
              0);
    const int generation = board.M().GetBoard().Generation;
    // The poll's tick read the first share; the last step finds the end.
    const int steps = rows / share + 1;
    for (int step = 2; step < steps; ++step) {
        board.Tick();
        EXPECT_EQ(table.GetReloadRowsRead(), share);
        EXPECT_EQ(table.GetValue(idx, field), before);
        EXPECT_EQ(board.M().GetBoard().Generation, generation);
    }
    board.Tick();
    EXPECT_FALSE(table.IsCacheReloading());
    EXPECT_EQ(table.GetValue(idx, field), u"Renamed");
    EXPECT_EQ(board.M().GetBoard().Generation, generation + 1);
}

} // namespace
