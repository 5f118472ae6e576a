// The board end to end, in process and offscreen: the main window on a start
// directory with the built-in model and the standard race (or the parallel
// race) as its live directory, the splash and the settings dialog answered by
// script, the race's feed script served over loopback and read as the fake
// clock moves.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "controls/kv_string_grid.h"
#include "display/editors/main_parameters_dialog.h"
#include "display/grid/grid_cells.h"
#include "display/grid/grid_titles.h"
#include "display/main_window_support.h"
#include "display/modules/display_grid.h"
#include "feed-sim/feed_script.h"
#include "fixtures/feed_script.h"
#include "fixtures/race_writer.h"
#include "foundation/text_utils.h"
#include "netlink/async_socket_layers.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/recording_canvas.h"
#include "platform/net/event_loop.h"
#include "platform/rtl/utf.h"
#include "platform/ui/grab.h"
#include "platform/ui/input.h"
#include "platform/ui/timer.h"
#include "racedb/ini_file.h"
#include "rankings/skicross_manager.h"
#include "support/loopback_peer.h"
#include "support/modal_script.h"
#include "support/prompt_script.h"

namespace {

namespace fs = std::filesystem;

// The grids of the board as text: each grid's kind, its titles, then every
// data row it shows, cells separated by " | ".
std::string DumpGrids(TMainForm& board, TMediator& m) {
    std::string dump;
    TKVList2<TDisplayModule*>& modules = board.GetModules();
    for (int i = 1; i <= modules.Count(); ++i) {
        auto* grid = dynamic_cast<TDisplayGrid*>(modules.Get(i));
        if (!grid) continue;
        dump += WideToUtf8(grid->GetDescription()) + "\n";
        const int columns = m.GetBoard().GetZoneCount();
        for (int column = 1; column <= columns; ++column)
            dump += (column > 1 ? " | " : "") +
                    WideToUtf8(GetGridColumnTitleText(m.GetBoard(), grid->GridType, column));
        dump += "\n";
        for (int row = 1; row < grid->GetGrid().RowCount(); ++row) {
            TRecordingCanvas canvas(FixedTextMetric(6, 10));
            for (int column = 1; column <= columns; ++column)
                dump += (column > 1 ? " | " : "") +
                        WideToUtf8(GetGridContentText(
                            m.GetBoard(), grid->GridType,
                            m.GetBoard().GetZoneCode(grid->GridType, column), row, &canvas));
            dump += "\n";
        }
    }
    return dump;
}

std::string Expected(const std::string& name) {
    std::ifstream in(fs::path(LUMENO_DISPLAY_DATA_DIR) / name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class LiveMainWindow : public testsupport::MainWindowFixture {
protected:
    // The standard race, its event ranking over both heats, as ./run shows it.
    virtual fixtures::Race LiveRace() const {
        fixtures::Race race = fixtures::StandardRace();
        race.Parameters.Set("FINAL_RANKING_USE_HEAT1", 1);
        race.Parameters.Set("FINAL_RANKING_USE_HEAT2", 1);
        return race;
    }
    void SetUp() override {
        TSystemTime now;
        now.Year = 2026;
        now.Month = 2;
        now.Day = 14;
        now.Hour = 13;
        now.Minute = 22;
        now.Second = 30;
        Clock.SetLocalTime(now);
        Clock.SetTick(5000);
        const fixtures::Race race = LiveRace();
        WriteLiveRace(race, {u"SERVER=127.0.0.1"});
        if (!race.Rounds.empty()) fixtures::WriteRace(Start.Events(), fixtures::QualifyingRace());
        fs::copy_file(fs::path(LUMENO_MODELS_DIR) / "default_800_600.dis",
                      Start.File("default_800_600.dis"));
        std::string error;
        ASSERT_TRUE(ParseScript(fixtures::FeedScript(race), Script, error)) << error;
    }
    // The window made as at start, its feed on the peer's port.
    TMainForm& Open() {
        TMainForm& form = MainWindowFixture::Open();
        form.GetMediator().SetFeedPort(Peer.Port());
        return form;
    }

    TFeedState FeedState() { return Mediator().GetFeedLink().Source().State(); }
    void Tick() {
        Clock.Advance(100);
        Form->TimerTimer(nullptr);
    }
    // The event loads at the first check; the feed connects once its host has
    // stayed the same for a second. The race clock starts at the connection.
    void LoadEventAndConnect() {
        Tick();
        ASSERT_TRUE(Mediator().GetBoard().EventLoaded);
        for (int i = 0; i < 11; ++i)
            Tick();
        Peer.Accept();
        ASSERT_TRUE(net::PumpUntil(
            [&] { return Peer.Idle() && FeedState() == TFeedState::Connected; }, 5000));
        ConnectedAt = 48150000 + (static_cast<int64_t>(GetTickCount()) - 5000);
    }
    // Sends the script's lines due by elapsed ms since the connection, as
    // feed-sim does, and waits until the link has them all.
    void SendDue(int64_t elapsed) {
        std::string bytes;
        for (; Next < Script.size() && Due + Script[Next].DelayMs <= elapsed; ++Next) {
            Due += Script[Next].DelayMs;
            bytes += RenderLine(Script[Next].Text, ConnectedAt + Due);
        }
        if (bytes.empty()) return;
        const size_t before = Mediator().GetFeedLink().Source().QueuedBytes();
        Peer.Send(bytes);
        ASSERT_TRUE(net::PumpUntil(
            [&] {
                return Peer.Idle() &&
                       Mediator().GetFeedLink().Source().QueuedBytes() >= before + bytes.size();
            },
            5000));
    }
    // Plays the race up to elapsed ms since the connection.
    void PlayUntil(int64_t elapsed) {
        for (; Played <= elapsed; Played += 100) {
            SendDue(Played);
            Tick();
        }
    }

    testsupport::LoopbackPeer Peer;
    std::vector<TScriptLine> Script;
    size_t Next = 0;
    int64_t Due = 0;
    int64_t Played = 0;
    int64_t ConnectedAt = 0; // race clock at the connection, ms since midnight
};

TEST_F(LiveMainWindow, PlaysTheDemoRace) {
    Open();
    EXPECT_EQ(SettingsDialogs, 1);
    ASSERT_EQ(Form->GetModelName(), u"DEFAULT_800_600");
    // The test ticks by the fake clock: the window's own timer would read the
    // feed while the test waits for the bytes it sent.
    ASSERT_TRUE(Form->Timer->Enabled());
    Form->Timer->SetEnabled(false);

    ASSERT_NO_FATAL_FAILURE(LoadEventAndConnect());

    const struct {
        int64_t At;
        const char* File;
    } moments[] = {{1000, "live_board_1s.txt"},
                   {40000, "live_board_40s.txt"},
                   {180000, "live_board_180s.txt"}};
    for (const auto& moment : moments) {
        PlayUntil(moment.At);
        const std::string dump = DumpGrids(*Form, Mediator());
        if (const char* out = std::getenv("LUMENO_DUMP_DIR"))
            std::ofstream(fs::path(out) / moment.File, std::ios::binary) << dump;
        EXPECT_EQ(dump, Expected(moment.File)) << moment.File;
    }

    // A picture of the board: its size, the navy background, the white rows.
    std::unique_ptr<TBitmap> grab = ui::GrabImage(*Form);
    ASSERT_EQ(grab->Width(), 800);
    ASSERT_EQ(grab->Height(), 600);
    std::set<uint32_t> colours;
    for (int y = 0; y < 600; y += 4)
        for (int x = 0; x < 800; x += 4)
            colours.insert(grab->Surface().Pixel(x, y) & 0xFFFFFF);
    EXPECT_GT(colours.size(), 20u) << "text, grids and background";
    EXPECT_EQ(PixelToColor(grab->Surface().Pixel(795, 595)), clNavy);

    // Esc closes the board and writes user.ini.
    ui::SimulateKey(*Form, VK_ESCAPE);
    Close();
    TKVIniFile ini(Wide("user.ini"));
    EXPECT_EQ(ini.ReadString(u"Parameters", u"SERVER", u""), u"127.0.0.1");
    EXPECT_EQ(ini.ReadString(u"Parameters", u"MODEL_NAME", u""), u"DEFAULT_800_600");
    EXPECT_EQ(ini.ReadString(u"Parameters", u"ONLINE_DIRECTORY", u""),
              Start.Events().u16string() + u"/");
}

} // namespace

namespace {

// Only SERVER set: every other setting takes its default and nothing opens
// (the live directory is empty); once the operator gives the live directory in
// the settings dialog, the event opens and the feed connects to that host.
TEST_F(LiveMainWindow, OnlyTheServerSetConnectsOnceTheEventIsOpen) {
    WriteUserIni({u"SERVER=127.0.0.1"});
    OnSettingsDialog = [&] {
        EXPECT_EQ(Mediator().GetEventDirectory(), u"");
        EXPECT_EQ(Mediator().GetServer(), "127.0.0.1");
        Mediator().SetEventDirectoryAndServer(Start.Events().u16string(), Mediator().GetServer());
    };
    Open();
    Form->Timer->SetEnabled(false);
    EXPECT_EQ(FeedState(), TFeedState::Closed);
    Tick();
    ASSERT_TRUE(Mediator().GetBoard().EventLoaded);
    ASSERT_TRUE(TickUntil([&] { return FeedState() != TFeedState::Closed; }, 2000));
    Peer.Accept();
    EXPECT_TRUE(
        net::PumpUntil([&] { return Peer.Idle() && FeedState() == TFeedState::Connected; }, 5000));
    EXPECT_EQ(Mediator().GetFeedLink().GetConnections(), 1u);
}

} // namespace

namespace {

// The board keeps reading the feed and painting behind the settings dialog:
// lines sent over loopback while the dialog is open show in a grab of the
// board taken inside the dialog's modal loop.
TEST_F(LiveMainWindow, FeedLinesShowOnTheBoardWhileTheSettingsDialogIsOpen) {
    Open();
    Form->Timer->SetEnabled(false);
    ASSERT_NO_FATAL_FAILURE(LoadEventAndConnect());
    const std::string before = DumpGrids(*Form, Mediator());
    std::unique_ptr<TBitmap> grabBefore = ui::GrabImage(*Form);

    OnSettingsDialog = [this] { ShowMainParametersDialog(Window()); };
    testsupport::ModalScript script;
    bool shown = false;
    script.Form([&](TForm& dialog) {
        shown = dynamic_cast<TDialogMainFormParameters*>(&dialog) != nullptr;
        PlayUntil(1000);
        const std::string dump = DumpGrids(*Form, Mediator());
        if (const char* out = std::getenv("LUMENO_DUMP_DIR"))
            std::ofstream(fs::path(out) / "live_board_behind_f1.txt", std::ios::binary) << dump;
        EXPECT_EQ(dump, Expected("live_board_1s.txt"));
        std::unique_ptr<TBitmap> grab = ui::GrabImage(*Form);
        if (const char* out = std::getenv("LUMENO_DUMP_DIR"))
            ui::SaveGrabAsPng(*Form, rtl::Utf8ToUtf16(out) + u"/board_behind_f1.png");
        int changed = 0;
        for (int y = 0; y < 600; y += 2)
            for (int x = 0; x < 800; x += 2)
                changed += grab->Surface().Pixel(x, y) != grabBefore->Surface().Pixel(x, y);
        EXPECT_GT(changed, 100) << "the lines' rows are painted";
        dialog.SetModalResult(mrOk);
    });
    Form->ShowParameters();
    EXPECT_TRUE(shown);
    EXPECT_NE(before, Expected("live_board_1s.txt"));
}

} // namespace

namespace {

// The parallel race live in its final, its qualifying event beside it, and its
// feed as make-race writes it: the board follows the big final's second run.
class LiveParallelWindow : public LiveMainWindow {
protected:
    fixtures::Race LiveRace() const override { return fixtures::ParallelRace(); }
};

TEST_F(LiveParallelWindow, FollowsTheBigFinalsSecondRun) {
    Open();
    Form->Timer->SetEnabled(false);
    ASSERT_NO_FATAL_FAILURE(LoadEventAndConnect());
    ASSERT_TRUE(Mediator().GetBoard().IsParallel);
    std::vector<std::unique_ptr<TBitmap>> grabs;
    for (const auto& [at, file] : {std::pair<int64_t, const char*>{1000, "parallel_board_1s.txt"},
                                   {60000, "parallel_board_60s.txt"}}) {
        PlayUntil(at);
        const std::string dump = DumpGrids(*Form, Mediator());
        if (const char* out = std::getenv("LUMENO_DUMP_DIR"))
            std::ofstream(fs::path(out) / file, std::ios::binary) << dump;
        EXPECT_EQ(dump, Expected(file)) << file;
        grabs.push_back(ui::GrabImage(*Form));
    }
    // The second run's times and the new gap are painted.
    int changed = 0;
    for (int y = 0; y < 600; y += 2)
        for (int x = 0; x < 800; x += 2)
            changed += grabs[0]->Surface().Pixel(x, y) != grabs[1]->Surface().Pixel(x, y);
    EXPECT_GT(changed, 50);
}

// The parallel race whose qualifying event the board has yet to ask for:
// the event ranking, once the timing program chooses it (here chosen inside
// the tick), asks for it in a list inside the tick while the shown ranking
// is gone, the board still saying its event is loaded. The board behind
// that window is refreshed and painted from its round as it stands.
class ParallelQualifyingQuestion : public LiveParallelWindow {
protected:
    fixtures::Race LiveRace() const override {
        fixtures::Race race = fixtures::ParallelRace();
        race.Parameters.Set("PARALLEL_EVENT_QUALIF", 0);
        race.TimingParameters.Set("TIMING_CURRENT_CLASSIFICATION", 1);
        return race;
    }
};

// The list of events, a window over the board; cancelled.
class QualifyingEventWindow : public testsupport::PromptScript {
public:
    std::function<void()> Behind;
    int Shown = 0;
    int SelectFromList(const WideString&, const TKVList2<WideString>&, const TKVList2<int>&,
                       int) override {
        ++Shown;
        testsupport::ModalScript script;
        script.Form([this](TForm& list) {
            Behind();
            list.SetModalResult(mrCancel);
        });
        TForm list(nullptr);
        list.ShowModal();
        return 0;
    }
};

TEST_F(ParallelQualifyingQuestion, TheBoardBehindItIsRefreshedFromItsRound) {
    Open();
    Form->Timer->SetEnabled(false);
    ASSERT_NO_FATAL_FAILURE(LoadEventAndConnect());
    PlayUntil(1000);
    const std::string before = DumpGrids(*Form, Mediator());
    std::string behind;
    QualifyingEventWindow prompts;
    prompts.Behind = [&] {
        ASSERT_TRUE(Mediator().GetBoard().EventLoaded);
        ASSERT_FALSE(Mediator().GetBoard().Tables.ShownClassification);
        Form->WaitTimerTimer(nullptr);
        EXPECT_TRUE(ui::GrabImage(*Form));
        behind = DumpGrids(*Form, Mediator());
    };
    Form->SetTickStep([&](uint32_t) {
        TClassificationChoice eventRanking;
        eventRanking.Code = 2;
        Mediator().ChooseClassification(eventRanking);
        return true;
    });
    Tick();
    EXPECT_EQ(prompts.Shown, 1);
    EXPECT_EQ(behind, before);
    EXPECT_EQ(DumpGrids(*Form, Mediator()), before);
}

} // namespace

namespace {

// The ski-cross race live in its final, its feed as ./run --skicross plays it,
// in a loop: the round's ranking (11 rows) takes two pages of the built-in
// model's grid, which turn every 10 s on the board's own clock. Whichever page
// is on the board when the big final is decided (the operator's Page Up and
// Page Down choose the worst for each page), every page is on the board at
// least 15 s before the loop starts again.
class LiveSkiCrossWindow : public LiveMainWindow {
protected:
    fixtures::Race LiveRace() const override { return fixtures::SkiCrossRace(); }
};

TEST_F(LiveSkiCrossWindow, EveryPageOfTheDecidedFinalStaysFifteenSeconds) {
    Open();
    Form->Timer->SetEnabled(false);
    ASSERT_NO_FATAL_FAILURE(LoadEventAndConnect());
    ASSERT_TRUE(Mediator().GetBoard().IsSkicross);
    // One round of the script: its length, and when the big final's last
    // place comes.
    int64_t length = 0, decided = 0;
    for (const TScriptLine& line : Script) {
        length += line.DelayMs;
        if (line.Text.rfind("I;1;", 0) == 0) decided = length;
    }
    ASSERT_GT(decided, 0);
    const std::vector<TScriptLine> round = Script;
    const struct {
        const char* Name;
        uint16_t Key; // pressed as the final is decided; 0: none
    } cases[] = {{"the pages as they come", 0},
                 {"page 1 just shown", VK_PRIOR},
                 {"page 2 just shown", VK_NEXT}};
    for (size_t loop = 0; loop < std::size(cases); ++loop) {
        SCOPED_TRACE(cases[loop].Name);
        if (loop > 0) Script.insert(Script.end(), round.begin(), round.end());
        const int64_t start = static_cast<int64_t>(loop) * length;
        PlayUntil(start + decided - 100);
        std::map<int, int64_t> seen;
        for (; Played < start + length; Played += 100) {
            SendDue(Played);
            Tick();
            if (Played == start + decided && cases[loop].Key != 0)
                ui::SimulateKey(*Form, cases[loop].Key);
            ++seen[Mediator().GetBoard().CurrentPage];
        }
        EXPECT_EQ(Mediator().GetBoard().RowsPerPage, 9);
        EXPECT_EQ(Mediator().GetBoard().GetGridFilledRows(gkClassification), 11);
        EXPECT_EQ(Mediator().GetBoard().Tables.SkicrossManager->GetPlaceInHeat(4), 1)
            << "the final decided";
        ASSERT_EQ(seen.size(), 2u);
        for (const auto& [page, ticks] : seen)
            EXPECT_GE(ticks * 100, 15000) << "page " << page;
    }
}

} // namespace
