/*
 * Collects imported texts in one list per offered field. FColumnIds and FColumnValues run in
 * parallel, the id at position k owning list k - 1; AddColumn extends both and ImportValue finds
 * the list by id. The base dialog drives the import and calls the two parameter methods.
 */
#include "dialogs/kv_dialog_import_info.h"

#include "controls/kv_combo_box.h"
#include "controls/kv_edit.h"
#include "dialogs/component_names.h"
#include "foundation/text_utils.h"
#include "platform/ui/controls/control_builders.h"
#include "racedb/kvdb_parameters.h"

TKVDialogImportInfo::TKVDialogImportInfo(TComponent* owner, TKVDbParameters* parameters)
    : TKVDialogImport(owner, parameters) {
    LabelTimeFormat =
        Captioned<TKVLabel>(this, GroupBoxFormat, u"Format des temps :", 392, 24, 124, 13);
    EditTimeFormat = Place<TKVEditAlpha>(this, GroupBoxFormat, 392, 52, 120, 21);
    LabelTimeFormat->SetVisible(false);
    EditTimeFormat->SetVisible(false);
    SetPrefix("INFO");
    NameComponents({{LabelTimeFormat, u"LabelTimeFormat"}, {EditTimeFormat, u"EditTimeFormat"}});
}

void TKVDialogImportInfo::AddColumn(int fieldId, const WideString& caption) {
    // Id 0 stands for an ignored column in the base dialog, so it cannot be offered.
    if (fieldId <= 0 || FColumnIds.Find(fieldId, 1) != 0) return;
    ComboBoxField->SetItem(fieldId, caption);
    FColumnIds.Add(fieldId);
    FColumnValues.emplace_back();
}

void TKVDialogImportInfo::SetTimeFormatLabel(const WideString& caption,
                                             const AnsiString& defaultFormat) {
    LabelTimeFormat->SetCaption(caption + u" :");
    LabelTimeFormat->SetVisible(true);
    EditTimeFormat->SetVisible(true);
    // Fills only an empty entry, so a remembered format is kept whether it was loaded before or is
    // loaded after this call.
    if (EditTimeFormat->Text().empty()) EditTimeFormat->SetText(Utf8ToWide(defaultFormat));
}

AnsiString TKVDialogImportInfo::GetTimeFormat() const { return WideToUtf8(EditTimeFormat->Text()); }

void TKVDialogImportInfo::GetColumnValues(int fieldId, TKVWideStringList& values) const {
    if (fieldId < 1) return;
    const int k = FColumnIds.FindLast(fieldId);
    if (k != 0) values = FColumnValues[static_cast<size_t>(k - 1)];
}

void TKVDialogImportInfo::ImportValue(int fieldId, const WideString& text) {
    const int k = FColumnIds.FindLast(fieldId);
    // A restored mapping may name a field that this opener did not offer; its text is dropped.
    if (k != 0) FColumnValues[static_cast<size_t>(k - 1)].Add(text);
}

// Needs no null check: BuildInterface calls it only with parameters present, as FormClose does
// SaveParameters.
void TKVDialogImportInfo::LoadParameters() {
    const WideString format = mpDbParameters->GetWideValueEx(GetPrefixDbIndex() + "_TIME_FORMAT");
    if (!format.empty()) EditTimeFormat->SetText(format);
}

void TKVDialogImportInfo::SaveParameters() {
    mpDbParameters->SetWideValue(GetPrefixDbIndex() + "_TIME_FORMAT", EditTimeFormat->Text());
}
