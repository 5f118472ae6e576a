#pragma once
// TKVDialogCompetitorsOrders: up to three competitor fields, each ascending
// or descending (its box ticked), by which a list of competitors is sorted.
// GetOrders gives the choice as the order list the competitors table's list
// queries take: field ids by priority, negative for descending, the combos
// left at "Aucun" skipped. It opens on the index field (the bib), ascending.
#include "controls/kv_combo_box.h"
#include "controls/kv_std_controls.h"
#include "dialogs/kv_dialog.h"
#include "foundation/kv_list.h"

class TKVDbCompetitors;

class TKVDialogCompetitorsOrders : public TKVDialog {
public:
    // The table gives the fields; it is not kept.
    TKVDialogCompetitorsOrders(TComponent* owner, TKVDbCompetitors& competitors);
    WideString ClassName() const override { return u"TKVDialogCompetitorsOrders"; }

    // The list cleared, then the chosen fields in order.
    void GetOrders(TKVIntList& orders) const;

    TKVGroupBox* GroupBox1;
    TKVLabel* Label1;
    TKVComboBox* ComboBox1;
    TKVComboBox* ComboBox2;
    TKVLabel* Label2;
    TKVComboBox* ComboBox3;
    TKVLabel* Label3;
    TCustomControl* Panel1;
    TKVCheckBox* CB1;
    TKVCheckBox* CB2;
    TKVCheckBox* CB3;
};
