/*
 * Builds a form around one combo whose entries carry field ids as values, and wraps it in a
 * function that runs it modally. The constructor passes the table and the filter flags to
 * FillFields and then selects the wanted field. SelectCompetitorsField uses its in-out argument
 * twice, as the field shown first and as the place for the answer.
 */
#include "dialogs/kv_dialog_competitors_select_field.h"

#include <memory>

#include "racedb/kvdb_competitors.h"
#include "racedb/translation_store.h"

TKVDialogCompetitorsSelectField::TKVDialogCompetitorsSelectField(
    TComponent* owner, TKVDbCompetitors& competitors, int32_t preselected, bool withIndexField,
    bool withNameField, bool onlyNonText, bool markRecommended, const WideString& prompt)
    : TKVDialog(owner, false, false) {
    SetDesignSize(347, 149);
    SetCaption(u"");
    Panel1 = new TCustomControl(this);
    Panel1->SetParent(this);
    Panel1->SetHeight(8);
    Panel1->SetAlign(TAlign::alTop);
    Panel1->TabStop = false;
    GroupBox1 = new TKVGroupBox(this);
    GroupBox1->SetParent(this);
    GroupBox1->SetHeight(81);
    GroupBox1->SetAlign(TAlign::alTop);
    GroupBox1->SetCaption(prompt.empty() ? GetCommonMessage(341, u"Sélection du champ") : prompt);
    ComboBox = new TKVComboBox(this);
    ComboBox->SetParent(GroupBox1);
    ComboBox->SetBounds(40, 32, 270, 21);
    CreateButtonsOkCancel(this, false, true);
    // The entries must be there before the value is set, since the preselected field is looked up
    // among them.
    FillFields(competitors, withIndexField, withNameField, onlyNonText, markRecommended);
    ComboBox->SetValue(preselected);
    SetActiveControl(ComboBox);
}

void TKVDialogCompetitorsSelectField::FillFields(TKVDbCompetitors& competitors, bool withIndexField,
                                                 bool withNameField, bool onlyNonText,
                                                 bool markRecommended) {
    TKVCompetitorValues fields;
    competitors.GetCaptions(fields, withIndexField, withNameField);
    // Added outside the loop, so the list has this entry even when the filter below rejects every
    // field.
    ComboBox->SetItem(0, GetCommonMessage(44, u"Aucun"));
    const WideString recommended = u" (" + GetCommonMessage(349, u"Recommandé") + u")";
    const int indexField = competitors.GetIndexField();
    for (const auto& [field, caption] : fields) {
        if (onlyNonText && competitors.GetFieldKind(field) == TKVDbCompetitors::kKindText) continue;
        // The index field gets no mark even if it is an identifying one. With identifying fields 1
        // and 4 and index field 1, only 4 gets the suffix.
        const bool mark =
            markRecommended && competitors.IsIdentifyingField(field) && field != indexField;
        ComboBox->SetItem(field, mark ? caption + recommended : caption);
    }
}

int32_t TKVDialogCompetitorsSelectField::GetField() const { return ComboBox->GetValue(); }

bool SelectCompetitorsField(const WideString& prompt, TKVDbCompetitors& competitors,
                            const TKVFieldChoiceOptions& options, int& field) {
    // The dialog has no owner, so the unique_ptr is what frees it, on both ways out.
    const auto dialog = std::make_unique<TKVDialogCompetitorsSelectField>(
        nullptr, competitors, field, options.WithIndexField, options.WithNameField,
        options.OnlyNonText, options.MarkRecommended, prompt);
    if (dialog->ShowModal() != mrOk) return false;
    // OK with "Aucun" selected also returns true, with field set to 0, so a caller has to handle 0
    // as an answer.
    field = dialog->GetField();
    return true;
}
