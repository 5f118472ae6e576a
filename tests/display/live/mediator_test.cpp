// The mediator follows the live database: which event and heat it loads,
// when it reopens, what a new live directory does, and a locked event file.
#include <gtest/gtest.h>

#include "display/editors/ranking_choice.h"
#include "display/grid/grid_titles.h"
#include "display/live_board.h"
#include "display/modules/text_sources.h"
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

// The event ranking (the standard race's own choice 2) ranks the heats the
// event chooses by FINAL_RANKING_USE_HEAT<n>, none unless set: the race as
// written ranks nobody there while its heat ranking under it ranks heat 2.
TEST(LiveEvent, TheEventRankingTakesTheHeatsTheEventChooses) {
    struct UseCase {
        const char* Name;
        int UseHeat1;
        int UseHeat2;
        int Shown;
        int First;
    };
    const UseCase cases[] = {
        {"no heat chosen", 0, 0, 0, 0},
        {"heat 1 only", 1, 0, 52, 60},
        {"the live heat only", 0, 1, 20, 17},
        {"both heats", 1, 1, 20, 15},
    };
    for (const UseCase& c : cases) {
        SCOPED_TRACE(c.Name);
        fixtures::Race race = fixtures::StandardRace();
        if (c.UseHeat1 != 0) race.Parameters.Set("FINAL_RANKING_USE_HEAT1", 1);
        if (c.UseHeat2 != 0) race.Parameters.Set("FINAL_RANKING_USE_HEAT2", 1);
        LiveBoard board(race);
        board.Load();
        TMediator& m = board.M();
        ASSERT_EQ(m.GetCurrentChoice(), 2);
        ASSERT_NE(m.GetBoard().Tables.HeatClassification, nullptr);
        EXPECT_EQ(m.GetBoard().Tables.HeatClassification->GetItem(1), 17);
        const int shown = m.GetBoard().Tables.ShownClassification->GetCount();
        EXPECT_EQ(shown, c.Shown);
        if (shown > 0) {
            EXPECT_EQ(m.GetBoard().Tables.ShownClassification->GetItem(1), c.First);
        }
    }
}

TEST(LiveEvent, FilterOfTheTimingProgram) {
    fixtures::Race race = testsupport::LiveRace();
    race.TimingParameters.Set("TIMING_CURRENT_CLASSIFICATION", 1);
    race.TimingParameters.Set("TIMING_FILTER_ACTIVE", 1);
    const std::string text = "Premiers\\CR\\0\\CR\\1\\CR\\0\\CR\\1|10";
    race.TimingParameters.Set("TIMING_FILTER_COUNT", static_cast<int>(text.size()));
    race.TimingParameters.Set("TIMING_FILTER_LINE1", text);
    LiveBoard board(race);
    board.Load();
    TMediator& m = board.M();
    EXPECT_EQ(m.GetBoard().FilterName, u"Premiers");
    // Heat 2 finishers among bibs 1 to 10: 5 and 10.
    ASSERT_EQ(m.GetBoard().Tables.ShownClassification->GetCount(), 2);
    EXPECT_EQ(m.GetBoard().Tables.ShownClassification->GetItem(1), 5);
    EXPECT_EQ(m.GetBoard().Tables.ShownClassification->GetItem(2), 10);
}

TEST(LiveEvent, TheFirstOfTheWidestZonesWins) {
    fixtures::Race race = testsupport::LiveRace();
    for (int n = 1; n <= 9; ++n)
        race.TimingParameters.Set("LUMENO_ZONE_WIDTH" + std::to_string(n), 0);
    race.TimingParameters.Set("LUMENO_ZONE_COUNT", 2);
    race.TimingParameters.Set("LUMENO_ZONE1", 10);
    race.TimingParameters.Set("LUMENO_ZONE2", 20);
    race.TimingParameters.Set("LUMENO_ZONE_WIDTH1", 300);
    race.TimingParameters.Set("LUMENO_ZONE_WIDTH2", 300);
    LiveBoard board(race);
    board.Load();
    EXPECT_EQ(board.M().GetBoard().WidestZoneCode, 10);
}

// The F5 window as the key sees it, answering what the test set.
class ScriptedChoice : public TRankingChoice {
public:
    int GetSelectedCode() const override { return Code; }
    bool IsFilterActive() const override { return false; }
    WideString GetFilterText() const override { return u""; }
    void SetCompetitorTable(TKVDbCompetitors* table) override { Table = table; }
    void SetChoices(const std::map<int, WideString>& choices) override { Choices = choices; }
    void SetCaption(const WideString& caption) override { Caption = caption; }
    void Show() override {
        ++Shown;
        Code = CodeOnShow;
    }

    int Code = 0;
    int CodeOnShow = 0;
    int Shown = 0;
    TKVDbCompetitors* Table = nullptr;
    std::map<int, WideString> Choices;
    WideString Caption;
};

TEST(LiveEvent, OperatorChoiceThroughTheRankingDialog) {
    const auto made = std::make_unique<ScriptedChoice>();
    ScriptedChoice* dialog = made.get();
    LiveBoard board;
    board.Load();
    TMediator& m = board.M();
    ASSERT_EQ(m.GetCurrentChoice(), 2);
    const WideString eventRanked = GetTextDataSourceValue(m.GetBoard(), 119);
    m.ShowPage(3);
    dialog->CodeOnShow = 3; // intermediate 1
    ShowRankingParametersDialog(m, *dialog);
    EXPECT_EQ(dialog->Shown, 1);
    EXPECT_EQ(dialog->Table, m.GetBoard().Tables.CompetitorTable);
    const std::map<int, WideString> offered = {
        {0, u"= Alvestro"}, {1, u"Manche"}, {2, u"Epreuve"}, {3, u"Inter 1"}, {4, u"Inter 2"}};
    EXPECT_EQ(dialog->Choices, offered);
    EXPECT_EQ(dialog->Caption, u"Classement (F5)");
    EXPECT_EQ(m.GetCurrentChoice(), 3);
    EXPECT_EQ(m.GetBoard().CurrentPage, 1);
    // The texts that name the classification shown follow the choice as the
    // sources give them: the count of the ranked is the intermediate's; the
    // ranking's label stays "Classement" and the time column's title "Temps"
    // (an intermediate ranking ranks by time).
    EXPECT_EQ(eventRanked, u"20");
    EXPECT_EQ(GetTextDataSourceValue(m.GetBoard(), 119), u"21"); // one more passed the intermediate
    EXPECT_EQ(GetTextDataSourceValue(m.GetBoard(), 91), u"Classement");
    EXPECT_EQ(GetGridColumnTitle(m.GetBoard(), gkClassification, 102), u"Temps");
    // The first entry hands the choice back to the timing program.
    dialog->CodeOnShow = 0;
    ShowRankingParametersDialog(m, *dialog);
    EXPECT_EQ(m.GetCurrentChoice(), 2);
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
