// The board's keys: F5's ranking window and its filter, F3's bib box, and the keys while its
// live event waits for its conversion.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "controls/kv_string_grid.h"
#include "dialogs/kv_dialog_edit.h"
#include "dialogs/kv_dialog_msg.h"
#include "display/editors/ranking_choice.h"
#include "display/editors/ranking_parameters_dialog.h"
#include "display/live/conversion_texts.h"
#include "display/live/mediator.h"
#include "display/live_board.h"
#include "display/main_window_support.h"
#include "display/modules/display_grid.h"
#include "event/event_tables.h"
#include "foundation/text_utils.h"
#include "platform/ui/application.h"
#include "platform/ui/input.h"
#include "platform/ui/timer.h"
#include "rankings/kv_classification.h"
#include "support/prompt_script.h"

namespace {

class MainWindowKeys : public testsupport::MainWindowFixture {
protected:
    // The standard race with its live heat ranked (20 finished).
    void OpenOnTheLiveHeat(std::initializer_list<std::u16string> more = {}) {
        fixtures::Race race = fixtures::StandardRace();
        race.TimingParameters.Set("TIMING_CURRENT_CLASSIFICATION", 1);
        WriteLiveRace(race, more);
        Open();
        ASSERT_TRUE(TickUntil([&] { return Mediator().GetBoard().EventLoaded; }, 1000));
    }
    void Key(uint16_t key) { ui::SimulateKey(*Form, key); }
    int Count() { return Mediator().GetBoard().Tables.ShownClassification->GetCount(); }
};

// What the main window's F5 window was asked.
class TRecordingChoice : public TRankingChoice {
public:
    explicit TRecordingChoice(int& shown) : FShown(shown) {}
    int GetSelectedCode() const override { return 0; }
    bool IsFilterActive() const override { return false; }
    WideString GetFilterText() const override { return u""; }
    void SetCompetitorTable(TKVDbCompetitors*) override {}
    void SetChoices(const std::map<int, WideString>&) override {}
    void SetCaption(const WideString&) override {}
    void Show() override { ++FShown; }

private:
    int& FShown;
};

TEST_F(MainWindowKeys, PageUpOnPageOneRestartsTheFirstPageTime) {
    OpenOnTheLiveHeat({u"RANKING_PAGE1_DURATION=7000", u"RANKING_PAGE_DURATION=3000"});
    TMediator& m = Mediator();
    Clock.Advance(4000);
    const int counter = m.GetBoard().GridCounters[0];
    Key(VK_PRIOR);
    EXPECT_EQ(m.GetBoard().CurrentPage, 1);
    EXPECT_EQ(m.GetBoard().NextPageTime, GetTickCount() + 7000);
    EXPECT_EQ(m.GetBoard().GridCounters[0], counter + 1);
    Key(VK_NEXT);
    EXPECT_EQ(m.GetBoard().CurrentPage, 2);
    EXPECT_EQ(m.GetBoard().NextPageTime, GetTickCount() + 3000);
    EXPECT_EQ(m.GetBoard().GridCounters[0], counter + 2);
}

TEST_F(MainWindowKeys, PageDownWithoutEventStaysOnPageOne) {
    WriteUserIni({});
    Open();
    Key(VK_NEXT);
    EXPECT_EQ(Mediator().GetBoard().CurrentPage, 1);
    EXPECT_EQ(Mediator().GetBoard().NextPageTime, GetTickCount() + 10000);
}

TEST_F(MainWindowKeys, PageDownReachesTheEmptyPageAfterTwentyThenTheTurnWraps) {
    OpenOnTheLiveHeat();
    TMediator& m = Mediator();
    ASSERT_EQ(Count(), 20);
    ASSERT_EQ(m.GetBoard().RowsPerPage, 10);
    for (int expected : {2, 3, 3}) {
        Key(VK_NEXT);
        EXPECT_EQ(m.GetBoard().CurrentPage, expected);
    }
    EXPECT_TRUE(TickUntil([&] { return m.GetBoard().CurrentPage != 3; }, 10200));
    EXPECT_EQ(m.GetBoard().CurrentPage, 1);
}

TEST_F(MainWindowKeys, SpeakerModeGoesBackToPageOneAtTheNextTick) {
    OpenOnTheLiveHeat({u"MODE_SPEAKER=1"});
    Key(VK_NEXT);
    EXPECT_EQ(Mediator().GetBoard().CurrentPage, 2);
    Clock.Advance(100);
    Form->TimerTimer(nullptr);
    EXPECT_EQ(Mediator().GetBoard().CurrentPage, 1);
}

TEST_F(MainWindowKeys, F3AsksNothingOutsideSpeakerModeOrWithoutEvent) {
    // A modal box here would fail the test: no script answers it.
    OpenOnTheLiveHeat();
    const int counter = Mediator().GetBoard().GridCounters[0];
    Key(VK_F3);
    EXPECT_EQ(Mediator().GetBoard().FoundBib, 0);
    EXPECT_EQ(Mediator().GetBoard().GridCounters[0], counter);
    Close();
    WriteUserIni({u"MODE_SPEAKER=1"});
    Open();
    Key(VK_F3);
    EXPECT_EQ(Mediator().GetBoard().FoundBib, 0);
}

// Speaker mode on the live heat with grids of three kinds: two of the
// classification, one of the start list (which also scrolls in speaker mode).
class MainWindowFind : public MainWindowKeys {
protected:
    void SetUp() override {
        OpenOnTheLiveHeat({u"MODE_SPEAKER=1"});
        for (int kind : {gkClassification, gkStartList, gkClassification}) {
            auto* grid = new TDisplayGrid(*Form);
            grid->GridType = kind;
            grid->SetParent(Form.get());
            grid->GetGrid().SetBounds(0, 0, 400, 130);
            grid->GetGrid().SetFixedRows(1);
            grid->Show();
            Form->GetModules().Add(grid);
        }
        Clock.Advance(100);
        Form->TimerTimer(nullptr); // the grids take the speaker rows
        ASSERT_GT(Grid(1).RowCount(), 20);
    }
    TCustomDrawGrid& Grid(int i) {
        return static_cast<TDisplayGrid*>(Form->GetModules().Get(i))->GetGrid();
    }
    // Answers the F3 box with the bib.
    void Find(int bib) {
        testsupport::ModalScript script;
        script.Form([&](TForm& box) {
            auto* edit = dynamic_cast<TKVDialogEdit*>(&box);
            ASSERT_NE(edit, nullptr);
            EXPECT_EQ(edit->Label->Caption(), u"N° :");
            edit->EditNum->SetText(Utf8ToWide(std::to_string(bib)));
            edit->SetModalResult(mrOk);
        });
        Key(VK_F3);
    }
};

TEST_F(MainWindowFind, ARankedBibScrollsOnlyTheClassificationGrids) {
    const int bib = Mediator().GetBoard().Tables.ShownClassification->GetItem(18);
    const int counter = Mediator().GetBoard().GridCounters[0];
    Find(bib);
    EXPECT_EQ(Mediator().GetBoard().FoundBib, bib);
    EXPECT_EQ(Mediator().GetBoard().GridCounters[0], counter + 1);
    EXPECT_GT(Grid(1).TopRow(), 1);
    EXPECT_EQ(Grid(3).TopRow(), Grid(1).TopRow());
    EXPECT_EQ(Grid(2).TopRow(), 1);
}

TEST_F(MainWindowFind, AnUnrankedBibScrollsNothingButRepaints) {
    const int counter = Mediator().GetBoard().GridCounters[0];
    Find(30); // on course: not ranked yet
    EXPECT_EQ(Mediator().GetBoard().FoundBib, 30);
    EXPECT_EQ(Mediator().GetBoard().GridCounters[0], counter + 1);
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(Grid(i).TopRow(), 1) << i;
}

// The box opens over the board's middle, wherever the board stands: at a
// monitor's top left, smaller than the monitor, the monitor's middle is off
// it; on each monitor (a board often stands on a second one, beside the
// operator's); a board mostly past the rightmost monitor's edge has its box
// inside that monitor. The run with two monitors (CMakeLists.txt) says how
// many it gives.
TEST_F(MainWindowFind, TheBoxOpensOverTheBoard) {
    if (const char* monitors = std::getenv("LUMENO_TEST_MONITORS")) {
        ASSERT_EQ(Screen->MonitorCount(), std::atoi(monitors));
    }
    const auto boxOfF3 = [&] {
        TRect box{};
        testsupport::ModalScript script;
        script.Form([&](TForm& form) {
            box = form.BoundsRect();
            form.SetModalResult(mrCancel);
        });
        Key(VK_F3);
        return box;
    };
    for (int i = 0; i < Screen->MonitorCount(); ++i) {
        SCOPED_TRACE(i);
        const TRect monitor = Screen->MonitorRect(i);
        Form->SetBounds(monitor.Left, monitor.Top, monitor.Width() / 2, monitor.Height() / 2);
        const TRect box = boxOfF3();
        const TPoint board = Form->ClientToScreen(TPoint{0, 0});
        EXPECT_NEAR((box.Left + box.Right) / 2, board.X + Form->Width() / 2, 1);
        EXPECT_NEAR((box.Top + box.Bottom) / 2, board.Y + Form->Height() / 2, 1);
    }
    TRect rightmost = Screen->MonitorRect(0);
    for (int i = 1; i < Screen->MonitorCount(); ++i)
        if (Screen->MonitorRect(i).Right > rightmost.Right) rightmost = Screen->MonitorRect(i);
    Form->SetBounds(rightmost.Right - 100, rightmost.Top, 800, 600);
    const TRect box = boxOfF3();
    EXPECT_EQ(box.Right, rightmost.Right);
    EXPECT_GE(box.Left, rightmost.Left);
}

TEST_F(MainWindowFind, CancelKeepsTheLastBib) {
    Find(7);
    testsupport::ModalScript script;
    script.Form([](TForm& box) {
        EXPECT_EQ(dynamic_cast<TKVDialogEdit&>(box).EditNum->Text(), u"7");
        box.SetModalResult(mrCancel);
    });
    const int counter = Mediator().GetBoard().GridCounters[0];
    Key(VK_F3);
    EXPECT_EQ(Mediator().GetBoard().FoundBib, 7);
    EXPECT_EQ(Mediator().GetBoard().GridCounters[0], counter);
}

// Closed, the F5 window turns to page 1, which a speaker grid shows at its
// top: the classification chosen shows from its first rank.
TEST_F(MainWindowFind, F5ScrollsTheClassificationGridsToTheTop) {
    Find(Mediator().GetBoard().Tables.ShownClassification->GetItem(18));
    ASSERT_GT(Grid(1).TopRow(), 1);
    testsupport::ModalScript script;
    script.Form([](TForm& choice) { choice.SetModalResult(mrOk); });
    Key(VK_F5);
    EXPECT_EQ(Grid(1).TopRow(), 1);
    EXPECT_EQ(Grid(3).TopRow(), 1);
}

TEST_F(MainWindowKeys, F5OpensTheChoiceButNotOnAParallelEvent) {
    int shown = 0;
    const struct {
        fixtures::Race Race;
        int Shown;
    } cases[] = {{fixtures::StandardRace(), 1}, {fixtures::ParallelRace(), 0}};
    for (const auto& c : cases) {
        shown = 0;
        WriteLiveRace(c.Race);
        Open();
        Form->SetRankingChoice(std::make_unique<TRecordingChoice>(shown));
        ASSERT_TRUE(TickUntil([&] { return Mediator().GetBoard().EventLoaded; }, 1000));
        EXPECT_EQ(Mediator().GetBoard().IsParallel, c.Shown == 0);
        Key(VK_F5);
        EXPECT_EQ(shown, c.Shown);
        Close();
    }
}

} // namespace

namespace {

class KeyCommands : public testsupport::MainWindowFixture {};

// F5 while the old live event is converted, or waits to be tried again after
// its conversion failed (two competitors with one bib): a box over the board
// says that the choice comes once the event is converted, and the board goes
// on converting behind it, instead of the F5 window. Once the event is
// converted and loaded, F5 opens its window.
TEST_F(KeyCommands, F5DuringAConversionSaysWhyTheChoiceWaits) {
    for (const bool failing : {false, true}) {
        SCOPED_TRACE(failing ? "failed, to be tried again" : "converting");
        testsupport::PromptScript user;
        user.ExpectQuestionAttention(testsupport::kConvertQuestion, true);
        fixtures::Race race = fixtures::VersionedRace("1.5", fixtures::StandardRace());
        if (failing) race.Competitors[1].Bib = race.Competitors[0].Bib;
        WriteLiveRace(race);
        Open();
        Form->Timer->SetEnabled(false); // the test runs the ticks
        const TBoardState& board = Mediator().GetBoard();
        ASSERT_TRUE(TickUntil(
            [&] { return failing ? !board.ConversionFailure.empty() : board.ConvertingEvent; },
            2 * TMediator::kDbCheckPeriod));
        // Each part of the conversion takes a tick's whole share of it.
        testsupport::SteppingClock slowParts(TMediator::kConversionBudgetMs);
        slowParts.SetTick(Clock.TickCount64());
        rtl::TScopedClock useSlowParts(slowParts);
        const TRect monitor = Screen->MonitorRect(0);
        Form->SetBounds(monitor.Left, monitor.Top, monitor.Width() / 2, monitor.Height() / 2);

        testsupport::ModalScript script;
        script.Form([&](TForm& form) {
            auto* message = dynamic_cast<TKVDialogMsg*>(&form);
            ASSERT_NE(message, nullptr) << "not the F5 window";
            TKVDialogMsg& box = *message;
            EXPECT_EQ(box.Kind(), TKVMsgKind::Information);
            EXPECT_EQ(box.StaticText->Caption(), u"Le choix du classement (F5) sera possible une "
                                                 u"fois la conversion de l'épreuve terminée.");
            const TRect at = box.BoundsRect();
            const TPoint origin = Form->ClientToScreen(TPoint{0, 0});
            EXPECT_NEAR((at.Left + at.Right) / 2, origin.X + Form->Width() / 2, 1);
            EXPECT_NEAR((at.Top + at.Bottom) / 2, origin.Y + Form->Height() / 2, 1);
            if (!failing) {
                const WideString before = ConversionTitle(board);
                Form->TimerTimer(nullptr);
                EXPECT_NE(ConversionTitle(board), before) << "the board converts behind the box";
            }
            EXPECT_FALSE(Form->TickBusy());
            box.SetModalResult(mrOk);
        });
        ui::SimulateKey(*Form, VK_F5);
        EXPECT_EQ(script.Remaining(), 0u);
        if (!failing) {
            for (int ticks = 0; ticks < 100 && !board.EventLoaded; ++ticks)
                Form->TimerTimer(nullptr);
            ASSERT_TRUE(board.EventLoaded);
            script.Form([](TForm& form) {
                EXPECT_NE(dynamic_cast<TDialogRankingParameters*>(&form), nullptr);
                form.SetModalResult(mrOk);
            });
            ui::SimulateKey(*Form, VK_F5);
            EXPECT_EQ(script.Remaining(), 0u);
        }
        Close();
    }
}

} // namespace
