// A module dialog opened over the running board: the main window's timer
// keeps refreshing the modules behind the modal dialog, and each change of
// the dialog shows on the board at once.
#include <gtest/gtest.h>

#include "controls/kv_edit_num.h"
#include "dialog_driver.h"
#include "display/editors/layout_commands.h"
#include "display/editors/module_parameters_dialog.h"
#include "display/editors/text_parameters_dialog.h"
#include "display/main_window_support.h"
#include "display/modules/display_text.h"
#include "display/modules/module_factory.h"
#include "platform/net/event_loop.h"

namespace {

class ModuleDialogOnTheBoard : public testsupport::MainWindowFixture {};

TEST_F(ModuleDialogOnTheBoard, TheBoardTicksBehindTheDialogAndShowsEachChange) {
    WriteUserIni({});
    TMainForm& board = Open();
    auto* clock = new TDisplayText(board);
    clock->SetParent(&board);
    clock->GetLabel().SetBounds(10, 10, 200, 30);
    clock->SetDisplayType(1); // the PC clock
    clock->Show();
    board.GetModules().Add(clock);
    testsupport::ModalScript script;
    bool ticked = false;
    bool typedShown = false;
    bool clockBack = false;
    script.Form([&](TForm& form) {
        auto& dialog = dynamic_cast<TDialogDisplayTextParameters&>(form);
        const WideString shown = clock->GetLabel().Caption();
        Clock.Advance(3000);
        ticked = net::PumpUntil([&] { return clock->GetLabel().Caption() != shown; }, 20000);
        dialog.EditX->SetValue(120);
        // A typed caption shows until the bound source writes over it.
        dialog.EditText->SetText(u"Départ");
        typedShown = clock->GetLabel().Caption() == u"Départ";
        clockBack = net::PumpUntil([&] { return clock->GetLabel().Caption() != u"Départ"; }, 20000);
        testsupport::ClickOk(form);
    });
    clock->Edit();
    EXPECT_TRUE(ticked);
    EXPECT_TRUE(typedShown);
    EXPECT_TRUE(clockBack);
    EXPECT_EQ(clock->GetLabel().Left(), 120);
}

// The largest size the position editors take, on every kind of module: the
// board goes on painting and ticking, with no error box.
TEST_F(ModuleDialogOnTheBoard, TheLargestSizeOfEachKindNeitherCrashesNorStopsTheBoard) {
    WriteUserIni({});
    TMainForm& board = Open();
    board.Show();
    CountTicks();
    for (const int code : {1, 2, 3, 11}) {
        SCOPED_TRACE(code);
        AppendModule(board, CreateDisplayModule(code, board));
        TDisplayModule* module = board.GetModules().Get(board.GetModules().Count());
        testsupport::ModalScript script;
        script.Form([&](TForm& form) {
            auto& dialog = dynamic_cast<TDialogModuleParameters&>(form);
            dialog.EditWidth->SetValue(99999);
            dialog.EditHeight->SetValue(99999);
            dialog.EditX->SetValue(-99999);
            Clock.Advance(3000);
            EXPECT_TRUE(PumpTicks(2)) << "the board stopped behind the dialog";
            testsupport::ClickOk(form);
        });
        module->Edit();
        EXPECT_TRUE(PumpTicks(2)) << "the board stopped after the dialog";
    }
}

} // namespace
