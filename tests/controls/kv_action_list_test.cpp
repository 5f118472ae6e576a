/*
 * Checks that key presses simulated on a form run the handlers of actions added through the list,
 * that shift state is part of the match, and that the form owns those actions.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "controls/kv_action_list.h"
#include "platform/ui/input.h"
#include "support/modal_script.h"

namespace {

TEST(KVActionList, KeysOfTheFormReachTheActionsItAdds) {
    TForm form(nullptr);
    TKVActionList list(&form);
    std::vector<std::string> ran;
    TUcAction* quit =
        list.AddAction(u"Quitter", VK_ESCAPE, [&](TObject*) { ran.push_back("quit"); });
    list.AddAction(u"", VK_NEXT, [&](TObject*) { ran.push_back("down"); });
    form.Show();

    // Pressed in the reverse of the order added, so the result shows that the key picks the
    // action.
    ui::SimulateKey(form, VK_NEXT);
    ui::SimulateKey(form, VK_ESCAPE);
    ui::SimulateKey(form, VK_NEXT, TShiftState{true, false, false}); // no action has Shift+PgDn
    EXPECT_EQ(ran, (std::vector<std::string>{"down", "quit"}));

    EXPECT_EQ(list.ActionCount(), 2);
    EXPECT_EQ(quit->Owner(), &form);
    EXPECT_EQ(quit->Caption(), u"Quitter");
    EXPECT_EQ(list.FindShortCut(VK_ESCAPE), quit);
    EXPECT_EQ(list.FindShortCut(VK_F1), nullptr);
}

} // namespace
