// The board's keys while its live event waits for its conversion.
#include <gtest/gtest.h>

#include "dialogs/kv_dialog_msg.h"
#include "display/editors/ranking_parameters_dialog.h"
#include "display/live/conversion_texts.h"
#include "display/live_board.h"
#include "display/main_window_support.h"
#include "event/event_tables.h"
#include "platform/ui/application.h"
#include "platform/ui/input.h"
#include "platform/ui/timer.h"
#include "support/prompt_script.h"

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
