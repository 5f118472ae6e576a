// An event of a timing program before 2.00 on the live board: the question
// in the library's message box, asked once for the run. "Oui" converts the
// event and the board shows it; "Non" keeps it closed without asking again
// at each check of the live directory.
#include <gtest/gtest.h>

#include "dialogs/kv_dialog_msg.h"
#include "dialogs/kv_dialog_prompts.h"
#include "live_board.h"
#include "platform/ui/input.h"
#include "rankings/kv_classification.h"
#include "support/modal_script.h"

namespace {

using testsupport::LiveBoard;

fixtures::Race OldLiveRace() {
    fixtures::Race race = fixtures::VersionedRace("1.5");
    race.Parameters.Set("FINAL_RANKING_USE_HEAT1", 1);
    race.Parameters.Set("FINAL_RANKING_USE_HEAT2", 1);
    return race;
}

TEST(OldEvent, TheAnswerToConvertingHoldsAndYesOpensTheEventOnTheBoard) {
    for (const bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "Oui" : "Non");
        LiveBoard board(OldLiveRace());
        TKVDialogPrompts dialogs;
        TScopedPrompts useDialogs(&dialogs);
        testsupport::ModalScript script;
        script.Form([&](TForm& form) {
            auto& box = dynamic_cast<TKVDialogMsg&>(form);
            EXPECT_EQ(box.Kind(), TKVMsgKind::QuestionAttention);
            EXPECT_TRUE(box.Button2->Focused()) << "the focus on Non";
            TButton& answer = yes ? *box.Button1 : *box.Button2;
            ui::SimulateClick(answer, 10, 10);
        });
        board.Load();
        EXPECT_EQ(board.M().EventLoaded, yes);
        // Later checks of the live directory ask nothing (the script has no
        // step left: a question would fail the test).
        board.TickUntil([] { return false; }, 3 * TMediator::kDbCheckPeriod);
        EXPECT_EQ(board.M().EventLoaded, yes);
        if (yes) {
            ASSERT_NE(board.M().ShownClassification, nullptr);
            EXPECT_EQ(board.M().ShownClassification->GetItem(1), 15);
        }
    }
}

} // namespace
