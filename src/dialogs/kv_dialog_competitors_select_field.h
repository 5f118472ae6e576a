#pragma once
// TKVDialogCompetitorsSelectField: asks for one field of a competitors
// table in a drop-down list: "Aucun" (0) first, then the table's fields in
// the order of their ids, the identifying fields other than the index
// field marked " (Recommandé)" when asked. The caller shows it and reads
// GetField when it ended with OK.
#include <cstdint>

#include "controls/kv_combo_box.h"
#include "controls/kv_std_controls.h"
#include "dialogs/kv_dialog.h"
#include "racedb/kv_prompts.h"

class TKVDbCompetitors;

class TKVDialogCompetitorsSelectField : public TKVDialog {
public:
    // An empty prompt shows "Sélection du champ"; a preselected field that
    // is not listed selects the first entry.
    TKVDialogCompetitorsSelectField(TComponent* owner, TKVDbCompetitors& competitors,
                                    int32_t preselected, bool withIndexField, bool withNameField,
                                    bool onlyNonText, bool markRecommended,
                                    const WideString& prompt);
    WideString ClassName() const override { return u"TKVDialogCompetitorsSelectField"; }

    // The chosen field; 0 for "Aucun" or none chosen.
    int32_t GetField() const;

    TCustomControl* Panel1;
    TKVGroupBox* GroupBox1;
    TKVComboBox* ComboBox;

private:
    void FillFields(TKVDbCompetitors& competitors, bool withIndexField, bool withNameField,
                    bool onlyNonText, bool markRecommended);
};

// The dialog shown modally: true and the field on OK, field unchanged
// otherwise.
bool SelectCompetitorsField(const WideString& prompt, TKVDbCompetitors& competitors,
                            const TKVFieldChoiceOptions& options, int& field);
