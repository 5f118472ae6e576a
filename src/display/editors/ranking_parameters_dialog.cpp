/*
 * Holds the operator's classification code and competitor filter, which callers read back through
 * the getters. Filling the list or picking a code runs the same select handler, which decides
 * whether the filter box can be used; ticking that box opens the filter's editor. The table has to
 * be given before a tick can open anything.
 */
#include "display/editors/ranking_parameters_dialog.h"

#include <memory>

#include "controls/kv_combo_box.h"
#include "controls/kv_std_controls.h"
#include "racedb/competitors_filter.h"
#include "racedb/kv_prompts.h"
#include "racedb/kvdb_competitors.h"
#include "racedb/translation_store.h"

TDialogRankingParameters::TDialogRankingParameters(TComponent* owner)
    : TKVDialog(owner, false, false), GB(new TKVGroupBox(this)),
      CBClassification(new TKVComboBox(this)), CBClassificationFilter(new TKVCheckBox(this)) {
    SetClientWidth(300);
    SetClientHeight(140);
    GB->SetParent(this);
    GB->SetBounds(8, 8, 284, 80);
    CBClassification->SetParent(GB);
    CBClassification->SetBounds(12, 20, 260, 21);
    CBClassificationFilter->SetParent(GB);
    CBClassificationFilter->SetBounds(12, 52, 260, 17);
    CBClassificationFilter->SetCaption(u"Appliquer un filtre sur le classement");
    // Both handlers must be set before the constructor returns: TRankingDialogChoice saves them
    // and calls them ahead of its own notification.
    CBClassification->OnSelect = [this](TObject* sender) { CBClassificationSelect(sender); };
    CBClassificationFilter->OnClick = [this](TObject* sender) {
        CBClassificationFilterClick(sender);
    };
    OnShow = [this](TObject* sender) { UcFormShow(sender); };
    // With no choices the code becomes 0, so a new window starts with the filter box unticked and
    // disabled.
    SetClassificationChoices({});
    CreateButtonOk(this, false, true);
    DisableShortCuts();
}

TDialogRankingParameters::~TDialogRankingParameters() = default;

void TDialogRankingParameters::UcFormShow(TObject* /*sender*/) {
    CBClassificationFilter->SetCaption(
        GetCommonMessage(782, u"Appliquer un filtre sur le classement"));
}

// A later table, or null, replaces the pointer but not the filter. After null the filter's text
// can still be read, though ticking the box opens no editor.
void TDialogRankingParameters::SetCompetitorTable(TKVDbCompetitors* table) {
    CompetitorTable = table;
    if (table && !Filter.get()) Filter = SmartPtr<TKVCompetitorsFilter>(table->NewFilter());
}

void TDialogRankingParameters::SetClassificationChoices(const std::map<int, WideString>& choices) {
    // Read before the list is cleared, as the selection belongs to the items. If 3 was selected
    // and only 0, 1 and 2 are now offered, the code becomes 0.
    const int previous = CBClassification->GetValue();
    CBClassification->ClearItems();
    for (const auto& [code, name] : choices)
        CBClassification->SetItem(code, name);
    CBClassification->SetValue(choices.count(previous) != 0 ? previous : 0);
    // Called directly so that the filter box follows the new code without relying on SetValue to
    // raise OnSelect.
    CBClassificationSelect(CBClassification);
}

int TDialogRankingParameters::GetClassification() const { return CBClassification->GetValue(); }

bool TDialogRankingParameters::IsFilterActive() const { return CBClassificationFilter->Checked(); }

// The text is returned even while the box is unticked, so callers check IsFilterActive first, as
// ChoiceOf does.
WideString TDialogRankingParameters::GetFilterText() const {
    return Filter.get() ? Filter->GetText() : WideString();
}

// Going to 0 drops the tick but keeps the filter itself. Going from 2 to 0 and back to 2 therefore
// enables the box again but leaves it unticked.
void TDialogRankingParameters::CBClassificationSelect(TObject* /*sender*/) {
    if (CBClassification->GetValue() != 0) {
        CBClassificationFilter->SetEnabled(true);
        return;
    }
    CBClassificationFilter->SetChecked(false);
    CBClassificationFilter->SetEnabled(false);
}

// The editor opens on ticking only, so changing the filter again takes an untick and a new tick.
// The modal result is ignored: the tick stays however the editor was closed.
void TDialogRankingParameters::CBClassificationFilterClick(TObject* /*sender*/) {
    if (!CBClassificationFilter->Checked() || !CompetitorTable || !Filter.get()) return;
    // The table's filter dialog edits the filter in place.
    const std::unique_ptr<TKVModalDialog> dialog(CompetitorTable->NewFilterDialog(*Filter, true));
    dialog->ShowModal();
}
