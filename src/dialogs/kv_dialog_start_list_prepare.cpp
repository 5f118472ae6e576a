/*
 * Keeps two lists of bibs: FRanked, as given at construction and only read afterwards, and
 * FSelected, which either filter button cuts afresh from it, so a new filter replaces the former
 * result instead of narrowing it. UpdateCounts follows each filter dialog and proposes the whole
 * selection again. BtnSaveClick cuts the two typed counts to what the selection holds, has
 * RowsToAdd put the rows in order, passes them to the editor and ends with the tie check.
 * Positions in these lists count from 1.
 */
#include "dialogs/kv_dialog_start_list_prepare.h"

#include <algorithm>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "dialogs/component_names.h"
#include "dialogs/kv_dialog_competitors_filters_list.h"
#include "dialogs/kv_dialog_msg.h"
#include "dialogs/list_glyphs.h"
#include "foundation/text_utils.h"
#include "platform/rtl/plain_numbers.h"
#include "platform/rtl/utf.h"
#include "platform/ui/controls/control_builders.h"
#include "png/png_object.h"
#include "racedb/competitors_filter.h"
#include "racedb/kv_prompts.h"
#include "racedb/translation_store.h"

namespace {

// Bands from the top down, each placed below the one before.
TCustomControl* PrepareSpacer(TKVDialogStartListPrepare* form, int top, int height) {
    auto* panel = Place<TCustomControl>(form, form, 0, top, form->ClientWidth(), height);
    panel->SetAlign(TAlign::alTop);
    panel->TabStop = false;
    return panel;
}

TKVGroupBox* PrepareBox(TKVDialogStartListPrepare* form, int top, int height) {
    auto* box = Place<TKVGroupBox>(form, form, 0, top, form->ClientWidth(), height);
    box->SetAlign(TAlign::alTop);
    return box;
}

TKVLabel* PrepareLabel(TKVDialogStartListPrepare* form, TWinControl* parent, int top,
                       const WideString& caption) {
    TKVLabel* label = Place<TKVLabel>(form, parent, 8, top, 128, 13);
    // With a fixed width of 128 from x = 8, right alignment ends each caption at 136, 8 pixels
    // before the fields at 144.
    label->SetAutoSize(false);
    label->SetAlignment(TAlignment::taRightJustify);
    label->SetCaption(caption);
    return label;
}

// The maximum is only a wide bound for typing; BtnSaveClick cuts the value to the size of the
// selection.
TKVEditNum* PrepareCountEdit(TKVDialogStartListPrepare* form, TWinControl* parent, int top) {
    TKVEditNum* edit = Place<TKVEditNum>(form, parent, 144, top, 80, 21);
    edit->SetMinimum(0);
    edit->SetMaximum(999999);
    edit->SetValue(0);
    return edit;
}

} // namespace

// Order and repeats come from source, and accepted only decides membership: source 7, 3, 7, 5 with
// accepted 5, 7 gives 7, 7, 5. The set is filled before out is cleared, but source is read after
// it, so out must not be the same list as source.
void KeepAcceptedBibs(const TKVList2<int>& source, const TKVList2<int>& accepted,
                      TKVList2<int>& out) {
    std::unordered_set<int> kept;
    for (int i = 1; i <= accepted.Count(); ++i)
        kept.insert(accepted.Get(i));
    out.Clear();
    for (int i = 1; i <= source.Count(); ++i)
        if (kept.count(source.Get(i)) != 0) out.Add(source.Get(i));
}

// competitors must not be null, as the initialiser list already asks it for a filter. Both lists
// start as copies of bibs, so everyone is selected until a filter dialog is accepted.
TKVDialogStartListPrepare::TKVDialogStartListPrepare(TComponent* owner, const TKVList2<int>& bibs,
                                                     TKVDbCompetitors* competitors,
                                                     TKVStartListRows* startListDialog)
    : TKVDialog(owner, false, false), FStartListDialog(startListDialog), FCompetitors(competitors),
      FFilter(competitors->NewFilter()), FRanked(bibs), FSelected(bibs) {
    SetDesignSize(371, 273);
    Panel1 = PrepareSpacer(this, 0, 8);
    GroupBox1 = PrepareBox(this, 8, 90);
    GroupBox1->SetCaption(GetCommonMessage(142, u"Sélection"));
    LabelRanked = PrepareLabel(this, GroupBox1, 28, GetCommonMessage(662, u"Classés") + u" :");
    LabelInfoRanked = Place<TKVLabelInfo>(this, GroupBox1, 144, 22, 80, 25);
    LabelSelected =
        PrepareLabel(this, GroupBox1, 60, GetCommonMessage(669, u"Sélectionnés") + u" :");
    LabelInfoSelected = Place<TKVLabelInfo>(this, GroupBox1, 144, 54, 80, 25);
    BtnFilter =
        Captioned<TKVButton>(this, GroupBox1, GetCommonMessage(380, u"Filtre"), 240, 20, 100, 30);
    BtnFilters = Place<TKVButton>(this, GroupBox1, 240, 54, 100, 30);
    BtnFilters->SetPngImage(FiltersGlyph().get());
    BtnFilters->Hint = GetCommonMessage(386, u"Liste des filtres");
    BtnFilters->SetShowHint(true);
    Panel2 = PrepareSpacer(this, 98, 8);
    GroupBox2 = PrepareBox(this, 106, 110);
    GroupBox2->SetCaption(GetCommonMessage(40, u"Options"));
    LabelQualified =
        PrepareLabel(this, GroupBox2, 28, GetCommonMessage(669, u"Sélectionnés") + u" :");
    EditQualified = PrepareCountEdit(this, GroupBox2, 24);
    LabelBibo = PrepareLabel(this, GroupBox2, 56, GetCommonMessage(685, u"Bibo") + u" :");
    EditBibo = PrepareCountEdit(this, GroupBox2, 52);
    CheckBoxAddAfter = Captioned<TKVCheckBox>(
        this, GroupBox2, GetCommonMessage(10, u"Ajouter à la suite"), 144, 82, 210, 17);
    CheckBoxAddAfter->SetChecked(true);
    BtnSave = Captioned<TKVButton>(this, this, GetCommonMessage(9, u"Ajouter"), 139, 229, 100, 30);
    BtnCancel = Captioned<TKVButton>(this, this, GetCommonMessage(3, u"Fermer"), 247, 229, 100, 30);
    // Closing gives mrOk because it takes nothing back: rows already added stay in the editor.
    BtnCancel->ModalResult = mrOk;
    BtnFilter->OnClick = [this](TObject* sender) { BtnFilterClick(sender); };
    BtnFilters->OnClick = [this](TObject* sender) { BtnFiltersClick(sender); };
    BtnSave->OnClick = [this](TObject* sender) { BtnSaveClick(sender); };
    // Has to follow the creation of both count labels and EditQualified, which it fills.
    UpdateCounts();
    NameComponents({{GroupBox1, u"GroupBox1"},
                    {Panel1, u"Panel1"},
                    {LabelRanked, u"LabelRanked"},
                    {LabelSelected, u"LabelSelected"},
                    {LabelInfoRanked, u"LabelInfoRanked"},
                    {LabelInfoSelected, u"LabelInfoSelected"},
                    {BtnFilter, u"BtnFilter"},
                    {Panel2, u"Panel2"},
                    {GroupBox2, u"GroupBox2"},
                    {LabelQualified, u"LabelQualified"},
                    {EditQualified, u"EditQualified"},
                    {LabelBibo, u"LabelBibo"},
                    {EditBibo, u"EditBibo"},
                    {BtnSave, u"BtnSave"},
                    {BtnCancel, u"BtnCancel"},
                    {CheckBoxAddAfter, u"CheckBoxAddAfter"},
                    {BtnFilters, u"BtnFilters"}});
}

// The list gives its filters as plain pointers, so they are deleted here one by one; FFilter is
// freed by its smart pointer.
TKVDialogStartListPrepare::~TKVDialogStartListPrepare() {
    for (int i = 1; i <= FFilters.Count(); ++i)
        delete FFilters.Get(i);
}

// Until this is called the map is empty and WarnTie finds nothing to compare, so it stays silent.
void TKVDialogStartListPrepare::SetResults(const std::map<int, int>& results) {
    FResults = results;
}

// A number typed in EditQualified is replaced, even after a cancelled filter dialog. EditBibo
// keeps its number, which BtnSaveClick cuts when the selection has become shorter.
void TKVDialogStartListPrepare::UpdateCounts() {
    LabelInfoRanked->SetCaption(rtl::IntToWide(FRanked.Count()));
    LabelInfoSelected->SetCaption(rtl::IntToWide(FSelected.Count()));
    EditQualified->SetValue(FSelected.Count());
}

void TKVDialogStartListPrepare::BtnFilterClick(TObject* /*sender*/) {
    const std::unique_ptr<TKVModalDialog> dialog(FCompetitors->NewFilterDialog(*FFilter, false));
    if (dialog->ShowModal() == mrOk) {
        TKVIntList accepted;
        // Only membership is taken from this answer; KeepAcceptedBibs restores the ranked order.
        FCompetitors->GetNumList(accepted, TKVIntList(), FFilter.get());
        KeepAcceptedBibs(FRanked, accepted, FSelected);
    }
    UpdateCounts();
}

// The union of the filters' selections, grouped filter by filter, each group
// in ranked order, a bib only once. The ranked places of each bib are found
// once, so a filter costs its own bibs, not a walk of the whole ranking: a
// filter per bib of thousands of bibs stays quick.
void TKVDialogStartListPrepare::BtnFiltersClick(TObject* /*sender*/) {
    TKVIntList all;
    FCompetitors->GetNumList(all, TKVIntList(), nullptr);
    const auto dialog = std::make_unique<TKVDialogCompetitorsFiltersList>(nullptr, &FFilters, false,
                                                                          all, FCompetitors);
    if (dialog->ShowModal() == mrOk) {
        std::unordered_map<int, std::vector<int>> places;
        for (int i = 1; i <= FRanked.Count(); ++i)
            places[FRanked.Get(i)].push_back(i);
        // Cleared only after OK, so cancelling keeps the former selection. OK with no filter in
        // the list leaves the selection empty.
        FSelected.Clear();
        std::unordered_set<int> taken;
        // With the ranking 12, 5, 9, 7, a first filter accepting 9 and 12 gives places 1 and 3, so
        // 12, 9. A second one accepting 7 and 9 gives places 3 and 4; 9 is already taken and only
        // 7 follows. The selection is 12, 9, 7.
        for (int k = 1; k <= FFilters.Count(); ++k) {
            TKVIntList accepted;
            FCompetitors->GetNumList(accepted, TKVIntList(), FFilters.Get(k));
            std::vector<int> part;
            for (int i = 1; i <= accepted.Count(); ++i)
                if (const auto found = places.find(accepted.Get(i)); found != places.end())
                    part.insert(part.end(), found->second.begin(), found->second.end());
            // Sorting places, not bibs, is what gives the ranked order. The next step drops the
            // places repeated when the filter's answer names a bib twice.
            std::sort(part.begin(), part.end());
            part.erase(std::unique(part.begin(), part.end()), part.end());
            for (int place : part)
                if (taken.insert(FRanked.Get(place)).second) FSelected.Add(FRanked.Get(place));
        }
    }
    UpdateCounts();
}

// Needs bibo <= qualified <= the size of the selection, since neither loop checks a position. With
// 4, 8, 15, 16, 23 selected, qualified 4 and bibo 3, the rows are 15, 8, 4, then 16. A bibo of 0
// or 1 leaves the order as it is.
TKVList2<int> TKVDialogStartListPrepare::RowsToAdd(int qualified, int bibo) const {
    TKVList2<int> rows;
    for (int i = bibo; i >= 1; --i)
        rows.Add(FSelected.Get(i));
    for (int i = bibo + 1; i <= qualified; ++i)
        rows.Add(FSelected.Get(i));
    return rows;
}

void TKVDialogStartListPrepare::BtnSaveClick(TObject* /*sender*/) {
    const int selected = FSelected.Count();
    // The limits keep RowsToAdd inside the list: with 10 selected, a typed 30 becomes 10. A bibo
    // of 15 with 5 qualified becomes 5, so the reversed part never brings in more competitors than
    // were asked for.
    const int qualified = std::min(EditQualified->GetValue(), selected);
    const int bibo = std::min({EditBibo->GetValue(), selected, qualified});
    const TKVList2<int> rows = RowsToAdd(qualified, bibo);
    if (!CheckBoxAddAfter->Checked()) FStartListDialog->ClearBibs();
    FStartListDialog->AppendBibs(rows);
    // Comes after the rows are added: the warning informs the operator and holds nothing back.
    WarnTie(bibo);
}

// The last reversed place tied with the next one: who starts first among
// them depends on how the tie was broken.
void TKVDialogStartListPrepare::WarnTie(int bibo) {
    // A tie needs a reversed place and one after it. The next place is looked up in the whole
    // selection, so it counts even when it lies beyond the qualified number. With bibo 3, equal
    // values at places 3 and 4 give the warning for place 3.
    if (bibo == 0 || bibo >= FSelected.Count()) return;
    const auto last = FResults.find(FSelected.Get(bibo));
    const auto next = FResults.find(FSelected.Get(bibo + 1));
    // A bib without a result value cannot be called tied, so it gives no warning.
    if (last == FResults.end() || next == FResults.end() || last->second != next->second) return;
    ShowWarning(
        KVreplace(GetCommonMessage(703, u"Attention aux égalités à la place %d pour le bibo"),
                  u"%d", rtl::IntToWide(bibo)));
}
