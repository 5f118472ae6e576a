/*
 * Drives InputChoice, the modal box that answers one key of a value-to-text map, with no person
 * present. Each test queues a step on a ModalScript before the call; the step runs while the box
 * is open, reaches it as a TKVDialogEdit and has to end it, because the call returns only then.
 * What the box answered is checked after the call.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "dialogs/kv_dialog_edit.h"
#include "platform/ui/application.h"
#include "platform/ui/input.h"
#include "support/modal_script.h"

namespace {

// A std::map runs in key order, so the list reads Deux, Sept, Quarante whatever the order written
// here: value 7 is item 1 and value 40 is item 2.
const std::map<int32_t, WideString> kItems{{7, u"Sept"}, {2, u"Deux"}, {40, u"Quarante"}};

TEST(InputChoice, AnswersTheChosenItemsValue) {
    const struct {
        const char* Name;
        // A key of the map, not an index. With 0 nothing is selected and OK answers 0; a key the
        // map lacks, such as 5, selects item 0, so OK answers 2.
        int32_t Preselected;
        int Shown;  // the list's item index at first (-1: none)
        int Chosen; // what the person picks (-2: nothing)
        bool Confirm;
        bool Result;
        int32_t Value;
    } cases[] = {
        {"preselected value", 7, 1, -2, true, true, 7},
        {"none preselected", 0, -1, -2, true, true, 0},
        {"absent value shows the first", 5, 0, -2, true, true, 2},
        {"another item picked", 2, 0, 2, true, true, 40},
        {"cancelled", 7, 1, 0, false, false, -1},
    };
    for (const auto& c : cases) {
        testsupport::ModalScript script;
        script.Form([&](TForm& form) {
            auto& box = dynamic_cast<TKVDialogEdit&>(form);
            EXPECT_TRUE(box.CB->Visible());
            EXPECT_FALSE(box.EditNum->Visible());
            EXPECT_EQ(box.CB->Items(), (std::vector<WideString>{u"Deux", u"Sept", u"Quarante"}));
            EXPECT_EQ(box.CB->ItemIndex(), c.Shown) << c.Name;
            if (c.Chosen != -2) box.CB->SetItemIndex(c.Chosen);
            ui::SimulateKey(*box.CB, c.Confirm ? VK_RETURN : VK_ESCAPE);
        });
        // No item has the value -1, so the cancelled case proves that nothing is written back even
        // after item 0 was picked.
        int32_t value = -1;
        EXPECT_EQ(InputChoice(value, u"Colonne :", c.Preselected, kItems), c.Result) << c.Name;
        EXPECT_EQ(value, c.Value) << c.Name;
    }
}

TEST(InputChoice, WidthFitsTheLongestItem) {
    const std::map<int32_t, WideString> items{{1, u"Court"}, {2, std::u16string(50, u'W')}};
    testsupport::ModalScript script;
    script.Form([&](TForm& form) {
        auto& box = dynamic_cast<TKVDialogEdit&>(form);
        const int itemWidth = box.Label->Canvas().TextWidth(items.at(2));
        EXPECT_EQ(box.Width(), std::max(250, itemWidth + 50));
        EXPECT_GT(box.Width(), 250);
        EXPECT_EQ(box.CB->Left() + box.CB->Width(), box.Width() - 12);
        EXPECT_EQ(box.Left(), 10);
        EXPECT_EQ(box.Top(), 20);
        box.BtnOk->Click();
    });
    int32_t value = 0;
    EXPECT_TRUE(InputChoice(value, u"N° :", 1, items, 10, 20));
    EXPECT_EQ(value, 1);
}

TEST(InputChoice, TheBoxKeepsItsKeysFromOtherEventsObjects) {
    testsupport::ModalScript script;
    int seen = 0;
    script.Form([&](TForm& form) {
        // Created while the box is already open; its handler would count the Enter key if the box
        // let it through.
        TApplicationEvents later(nullptr);
        later.OnShortCut = [&](TWMKey&, bool&) { ++seen; };
        ui::SimulateKey(*dynamic_cast<TKVDialogEdit&>(form).CB, VK_RETURN);
    });
    int32_t value = 0;
    EXPECT_TRUE(InputChoice(value, u"N° :", 2, kItems));
    EXPECT_EQ(value, 2);
    EXPECT_EQ(seen, 0);
}

} // namespace
