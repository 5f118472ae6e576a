// The sort-order dialog: the order list from its three choices, as a person
// makes them.
#include "dialogs/kv_dialog_competitors_orders.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/ui/input.h"
#include "racedb/test_competitors.h"
#include "support/choose_value.h"
#include "support/modal_script.h"

namespace {

using namespace testsupport;

// The click goes through the box's own mouse handling and toggles it, so a second call on the same
// box would clear the tick.
void TickBox(TKVCheckBox& box) { ui::SimulateClick(box, 5, box.Height() / 2); }

std::vector<int> OrdersOf(const TKVDialogCompetitorsOrders& dialog) {
    TKVIntList orders;
    // If GetOrders appended to the list instead of replacing it, 77 would lead the result and no
    // case would match.
    orders.Add(77); // cleared first
    dialog.GetOrders(orders);
    std::vector<int> list;
    for (int i = 1; i <= orders.Count(); ++i)
        list.push_back(orders.Get(i));
    return list;
}

TEST(KVDialogCompetitorsOrders, ChoicesGiveTheOrderList) {
    TTestCompetitors table;
    using OrdersDialog = TKVDialogCompetitorsOrders;
    const struct {
        const char* Name;
        std::function<void(OrdersDialog&)> Act;
        // The sign is the direction and the number is the field: -4 is field 4 descending, 4 would
        // be ascending.
        std::vector<int> Orders;
    } cases[] = {
        {"untouched: the bib ascending", [](OrdersDialog&) {}, {fNum}},
        {"a gap skipped, field 4 descending",
         [](OrdersDialog& d) {
             // Value 0 is "Aucun". It must leave no 0 in the list, so the second choice becomes
             // the first and sole entry.
             ChooseValue(*d.ComboBox1, 0);
             ChooseValue(*d.ComboBox2, 4);
             TickBox(*d.CB2);
         },
         {-4}},
        {"three fields, one field twice",
         [](OrdersDialog& d) {
             // ComboBox1 still holds the bib it starts with, so the tick alone turns fNum into
             // -fNum. The later fNum stays in the list, as duplicates are not merged.
             TickBox(*d.CB1);
             ChooseValue(*d.ComboBox2, fPoints);
             ChooseValue(*d.ComboBox3, fNum);
         },
         {-fNum, fPoints, fNum}},
    };
    for (const auto& c : cases) {
        OrdersDialog dialog(nullptr, table);
        ModalScript script;
        // The answer is queued before ShowModal, which does not return until the form has closed.
        script.Form([&](TForm&) {
            c.Act(dialog);
            ui::SimulateClick(*dialog.BtnOk(), 10, 10);
        });
        EXPECT_EQ(dialog.ShowModal(), mrOk) << c.Name;
        EXPECT_EQ(OrdersOf(dialog), c.Orders) << c.Name;
    }
    OrdersDialog dialog(nullptr, table);
    EXPECT_EQ(dialog.Caption(), u"Ordre de tri");
    EXPECT_EQ(dialog.CB3->Caption(), u"Décroissant");
    EXPECT_EQ(dialog.ComboBox1->Items()[0], u"Aucun");
    // The expected values are 0 for "Aucun", then the ids from fNum to fTrans2 without a gap, the
    // same in the three boxes.
    std::vector<int32_t> fields{0};
    for (int field = fNum; field <= fTrans2; ++field)
        fields.push_back(field);
    for (const TKVComboBox* combo : {dialog.ComboBox1, dialog.ComboBox2, dialog.ComboBox3})
        EXPECT_EQ(combo->Values(), fields);
    ModalScript script;
    script.Form([](TForm& form) { ui::SimulateKey(form, VK_ESCAPE); });
    EXPECT_EQ(dialog.ShowModal(), mrCancel);
}

} // namespace
