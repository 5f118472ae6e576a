/*
 * Builds a form of three rows, a combo and a check box in each, and turns what was picked into
 * signed field ids. The table is read in the constructor alone: its captions fill the first combo,
 * which is then copied into the other two. GetOrders later works from the controls, top row first,
 * so the row position is the priority.
 */
#include "dialogs/kv_dialog_competitors_orders.h"

#include <array>
#include <utility>

#include "platform/ui/controls/control_builders.h"
#include "racedb/kvdb_competitors.h"
#include "racedb/translation_store.h"

namespace {

// Rows start at 24, 56 and 88; the last combo ends at 109, inside the group's height of 130.
constexpr int kRowTop = 24, kRowStep = 32;

} // namespace

TKVDialogCompetitorsOrders::TKVDialogCompetitorsOrders(TComponent* owner,
                                                       TKVDbCompetitors& competitors)
    : TKVDialog(owner, false, false) {
    SetDesignSize(380, 196);
    SetCaption(GetCommonMessage(361, u"Ordre de tri"));
    GroupBox1 = new TKVGroupBox(this);
    GroupBox1->SetParent(this);
    GroupBox1->SetHeight(130);
    GroupBox1->SetAlign(TAlign::alTop);
    // The arrays hold addresses of the member pointers, so that one loop can both make a control
    // and store it in its member.
    const std::array<std::pair<TKVLabel**, const char16_t*>, 3> labels{
        {{&Label1, u"1."}, {&Label2, u"2."}, {&Label3, u"3."}}};
    const std::array<TKVComboBox**, 3> combos{&ComboBox1, &ComboBox2, &ComboBox3};
    const std::array<TKVCheckBox**, 3> boxes{&CB1, &CB2, &CB3};
    for (size_t i = 0; i < 3; ++i) {
        const int top = kRowTop + kRowStep * static_cast<int>(i);
        TKVLabel* label = *labels[i].first = Place<TKVLabel>(this, GroupBox1, 16, top + 4, 16, 13);
        label->SetCaption(labels[i].second);
        *combos[i] = Place<TKVComboBox>(this, GroupBox1, 40, top, 200, 21);
        TKVCheckBox* box = *boxes[i] = Place<TKVCheckBox>(this, GroupBox1, 256, top + 2, 110, 17);
        box->SetCaption(GetCommonMessage(364, u"Décroissant"));
    }
    Panel1 = new TCustomControl(this);
    Panel1->SetParent(this);
    Panel1->SetHeight(8);
    Panel1->SetAlign(TAlign::alTop);
    Panel1->TabStop = false;
    TKVCompetitorValues fields;
    // The index field is asked for because the first combo is set to it below.
    competitors.GetCaptions(fields, true, false);
    ComboBox1->SetItem(0, GetCommonMessage(44, u"Aucun"));
    for (const auto& [field, caption] : fields)
        ComboBox1->SetItem(field, caption);
    // Copied only once the first combo is complete; an entry added to it later would not reach the
    // others.
    ComboBox2->CopyItems(*ComboBox1);
    ComboBox3->CopyItems(*ComboBox1);
    ComboBox1->SetValue(competitors.GetIndexField());
    ComboBox2->SetValue(0);
    ComboBox3->SetValue(0);
    CreateButtonsOkCancel(this, false, true);
    SetActiveControl(ComboBox1);
}

void TKVDialogCompetitorsOrders::GetOrders(TKVIntList& orders) const {
    orders.Clear();
    const std::array<std::pair<const TKVComboBox*, const TKVCheckBox*>, 3> rows{
        {{ComboBox1, CB1}, {ComboBox2, CB2}, {ComboBox3, CB3}}};
    for (const auto& [combo, box] : rows) {
        const int field = combo->GetValue();
        // The sign carries the direction, which works because 0 is kept for no field. Field 5
        // ticked, then "Aucun", then field 3 unticked gives -5, 3: an empty row leaves no gap.
        if (field != 0) orders.Add(box->Checked() ? -field : field);
    }
}
