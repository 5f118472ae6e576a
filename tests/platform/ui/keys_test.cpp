/*
 * Sends simulated keys to a form and checks who gets them: the application's shortcut events come
 * first, then the form's actions, and what those leave goes to the control the key was sent to.
 * BoardForm's actions append their names to Ran, so that vector tells what ran and in which order.
 * Some tests send further keys from inside a handler, while an outer dispatch or ShowModal has yet
 * to return.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/ui/actions.h"
#include "platform/ui/application.h"
#include "platform/ui/form.h"
#include "platform/ui/input.h"
#include "support/modal_script.h"

namespace {

// A form with one action per key of the board, each recording its name.
struct BoardForm {
    // The table order fixes the indices in List: Quit is Actions(0), which a later test disables
    // by number. The actions are freed with List. Their handlers hold this, so a BoardForm must
    // stay where it was built.
    BoardForm() {
        const struct {
            const char* Name;
            TShortCut Key;
        } keys[] = {{"Quit", VK_ESCAPE},
                    {"Parameters", VK_F1},
                    {"PgUp", VK_PRIOR},
                    {"PgDown", VK_NEXT},
                    {"F3", VK_F3},
                    {"F5", VK_F5},
                    {"Edit", ShortCut('E', TShiftState{false, true, true})}};
        for (const auto& key : keys) {
            auto* action = new TAction(&List);
            action->SetShortCut(key.Key);
            action->OnExecute = [this, name = std::string(key.Name)](TObject*) {
                Ran.push_back(name);
            };
        }
        Form.Show();
    }
    TForm Form{nullptr};
    TActionList List{&Form};
    std::vector<std::string> Ran;
};

TEST(Keys, ShortCutsPackShiftCtrlAndAlt) {
    // The key code fills the low byte and the modifiers add bits above it: 'E' is 69, Ctrl 16384
    // and Alt 32768, together 49221. Shift adds 0x2000, hence 0x2041 for 'A'.
    EXPECT_EQ(ShortCut('E', TShiftState{false, true, true}), 49221);
    EXPECT_EQ(ShortCut(VK_F1, {}), 112);
    EXPECT_EQ(ShortCut('A', TShiftState{true, false, false}), 0x2041);
}

TEST(Keys, EachKeyReachesItsAction) {
    BoardForm board;
    const struct {
        uint16_t Key;
        TShiftState Shift;
        const char* Action;
    } cases[] = {
        {VK_ESCAPE, {}, "Quit"},           {VK_F1, {}, "Parameters"}, {VK_PRIOR, {}, "PgUp"},
        {VK_NEXT, {}, "PgDown"},           {VK_F3, {}, "F3"},         {VK_F5, {}, "F5"},
        {'E', {false, true, true}, "Edit"}};
    for (const auto& c : cases) {
        board.Ran.clear();
        ui::SimulateKey(board.Form, c.Key, c.Shift);
        EXPECT_EQ(board.Ran, std::vector<std::string>{c.Action}) << c.Action;
    }
    board.Ran.clear();
    ui::SimulateKey(board.Form, 'E', TShiftState{false, true, false}); // Ctrl+E alone: no action
    // An extra modifier rules a key out as much as a missing one: Shift+F3 is not F3.
    ui::SimulateKey(board.Form, VK_F3, TShiftState{true, false, false});
    EXPECT_TRUE(board.Ran.empty());
}

TEST(Keys, NoneReachesTheMainFormUnderAModalDialog) {
    BoardForm board;
    TForm dialog(nullptr);
    TActionList dialogActions(&dialog);
    TAction escape(&dialogActions);
    escape.SetShortCut(VK_ESCAPE);
    escape.OnExecute = [&](TObject*) { dialog.SetModalResult(mrCancel); };
    testsupport::ModalScript script;
    script.Form([&](TForm&) {
        // These keys go out while ShowModal below is still running. They must be dropped, not kept
        // for later, as Ran is checked after the dialog has closed.
        for (uint16_t key : {VK_F1, VK_F5, VK_PRIOR})
            ui::SimulateKey(board.Form, key);
        ui::SimulateKey(board.Form, VK_ESCAPE); // the main form's window: dropped
        EXPECT_EQ(dialog.ModalResult(), mrNone);
        ui::SimulateKey(dialog, VK_F5); // the dialog has no F5: the main form's stays silent
        ui::SimulateKey(dialog, VK_ESCAPE);
    });
    EXPECT_EQ(dialog.ShowModal(), mrCancel);
    EXPECT_TRUE(board.Ran.empty());
}

TEST(Keys, OnShortCutComesFirstAndMayCancel) {
    BoardForm board;
    std::vector<uint16_t> seen;
    TApplicationEvents events(nullptr);
    events.OnShortCut = [&](TWMKey& message, bool& handled) {
        seen.push_back(message.CharCode);
        handled = message.CharCode == VK_F5;
    };
    ui::SimulateKey(board.Form, VK_F5);
    ui::SimulateKey(board.Form, VK_F3);
    EXPECT_EQ(seen, (std::vector<uint16_t>{VK_F5, VK_F3}));
    EXPECT_EQ(board.Ran, std::vector<std::string>{"F3"});
}

TEST(Keys, ACancelledKeyStaysCancelledPastAKeyDispatchedInsideItsHandler) {
    // The first handler cancels the key, then (as a dialog it opens would)
    // has another key go round before it returns: the second events object
    // sees the inner key only.
    BoardForm board;
    TApplicationEvents first(nullptr);
    TApplicationEvents second(nullptr);
    first.OnShortCut = [&](TWMKey& message, bool&) {
        // Lets the inner F3 through, so the handler does not cancel it or call itself again. F1
        // must stay cancelled although a whole dispatch ran before this handler returned.
        if (message.CharCode != VK_F1) return;
        first.CancelDispatch();
        ui::SimulateKey(board.Form, VK_F3);
    };
    std::vector<uint16_t> seen;
    second.OnShortCut = [&](TWMKey& message, bool&) { seen.push_back(message.CharCode); };
    ui::SimulateKey(board.Form, VK_F1);
    EXPECT_EQ(seen, std::vector<uint16_t>{VK_F3});
}

TEST(Keys, DisabledActionsAndFreedListsTakeNoKey) {
    BoardForm board;
    board.List.Actions(0)->SetEnabled(false); // Esc
    ui::SimulateKey(board.Form, VK_ESCAPE);
    EXPECT_TRUE(board.Ran.empty());
    auto* extra = new TActionList(&board.Form);
    auto* help = new TAction(extra); // freed with its list
    help->SetShortCut(VK_F12);
    int helps = 0;
    help->OnExecute = [&](TObject*) { ++helps; };
    ui::SimulateKey(board.Form, VK_F12);
    delete extra;
    // The same key once the list is gone: a form still holding it would reach a dead action here.
    // The count stays at 1.
    ui::SimulateKey(board.Form, VK_F12);
    EXPECT_EQ(helps, 1);
}

TEST(Keys, KeysTheActionsLeaveReachTheFocusedControl) {
    BoardForm board;
    TCustomControl box(nullptr);
    box.SetParent(&board.Form);
    std::vector<uint16_t> keys;
    box.OnKeyDown = [&](TObject*, uint16_t& key, TShiftState) { keys.push_back(key); };
    // F1 is sent to the box, yet the form's action takes it before OnKeyDown; Left has no action
    // and arrives.
    ui::SimulateKey(box, VK_F1);
    ui::SimulateKey(box, VK_LEFT);
    EXPECT_EQ(keys, std::vector<uint16_t>{VK_LEFT});
    EXPECT_EQ(board.Ran, std::vector<std::string>{"Parameters"});
}

} // namespace
