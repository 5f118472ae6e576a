/*
 * Shows the caller's list of filters in a grid, with the number of reference items each filter
 * accepts, and lets the user add, edit, move, delete, load and save them. Buttons, menus and
 * shortcut keys lead to the same actions. An action changes FFilters and the counts in FCounts at
 * the same index, then refreshes the grid, which asks GridGetCell for its texts. Changes go
 * straight into the caller's list, and filters taken out of it are deleted here. Filters and
 * counts are numbered from 1, the grid's current row from 0.
 */
#include "dialogs/kv_dialog_competitors_filters_list.h"

#include <algorithm>
#include <memory>
#include <string>
#include <unordered_set>
#include <utility>

#include "dialogs/component_names.h"
#include "dialogs/file_glyphs.h"
#include "dialogs/kv_dialog_competitors_select_field.h"
#include "dialogs/kv_dialog_msg.h"
#include "dialogs/kv_dialog_open_save.h"
#include "dialogs/kv_filters_list_file.h"
#include "dialogs/list_glyphs.h"
#include "foundation/day_numbers.h"
#include "foundation/file_utils.h"
#include "foundation/int_text.h"
#include "foundation/number_text.h"
#include "platform/rtl/plain_numbers.h"
#include "platform/rtl/utf.h"
#include "platform/ui/controls/control_builders.h"
#include "png/png_object.h"
#include "racedb/competitors_filter.h"
#include "racedb/kv_prompts.h"
#include "racedb/translation_store.h"

namespace {

using Kinds = TKVDbCompetitors;

WideString FiltersFileFilter() {
    return GetCommonMessage(110, u"Fichier liste de filtres") + u" (*.flts)|*.flts";
}

// The item takes its caption and its handler from the action. The menu is its owner and frees it.
void AddMenuItem(TKVPopupMenu* menu, TAction* action) {
    auto* item = new TUcMenuItem(menu);
    item->SetAction(action);
    menu->Items()->Add(item);
}

} // namespace

// Neither the filter list nor the table is owned, so both must outlive the dialog. The counts are
// computed here once for the filters already in the list, at the cost of a table query per filter.
TKVDialogCompetitorsFiltersList::TKVDialogCompetitorsFiltersList(TComponent* owner,
                                                                 TKVCompetitorsFilterList* filters,
                                                                 bool keyMode,
                                                                 const TKVList2<int>& reference,
                                                                 TKVDbCompetitors* competitors)
    : TKVDialogParameters(owner, nullptr, false, false), FCompetitors(competitors),
      FFilters(filters), FReference(reference), FKeyMode(keyMode) {
    SetDesignSize(477, 319);
    // FCounts starts empty and is filled by index, in the loop below and in Append, so its size
    // limit has to be lifted first.
    FCounts.SetConstraintSize(false);
    // Tallies how often each item occurs in the reference: 7, 7, 9 gives 2 for 7 and 1 for 9.
    // UpdateFilterCount then needs a look-up per item instead of a walk through the list.
    for (int i = 1; i <= FReference.Count(); ++i)
        ++FReferenceItems[FReference.Get(i)];
    Grid = Place<TKVStringGrid>(this, this, 8, 8, 353, 259);
    Grid->SetColCount(3);
    // There is no heading row, so grid row 0 shows the first filter.
    Grid->SetFixedRows(0);
    Grid->SetFixedCols(0);
    Grid->SetColWidths(0, 32);
    Grid->SetColWidths(1, 234);
    // Widths are set by columns numbered from 0, while SetColType and GridGetCell number them from
    // 1: the count column is 2 here and 3 there.
    Grid->SetColWidths(2, 66);
    Grid->SetOptions(Grid->Options() | goRowSelect);
    Grid->SetColType(3, 1);
    Grid->ShowAlwaysCaption = true;
    Grid->OnGetCell = [this](TObject* sender, int col, int row, WideString& text,
                             TKVGridColType& colType) {
        GridGetCell(sender, col, row, text, colType);
    };
    // The clicked cell is ignored, because the action works on the grid's current row.
    Grid->OnDblClickCell = [this](TObject* sender, int, int) { ActionModifyExecute(sender); };
    // The actions come first, since the buttons and menus are built from them; the grid's popup
    // menu can be set once MakeMenus has run.
    MakeActions();
    MakeButtons();
    MakeMenus();
    Grid->SetPopupMenu(PopupMenuGrid);
    for (int i = 1; i <= FFilters->Count(); ++i)
        UpdateFilterCount(i);
    RefreshGrid();
    CreateButtonOk(this, false, true);
    SetCaption(GetCommonMessage(386, u"Liste des filtres"));
    SetActiveControl(Grid);
    NameComponents({{Grid, u"Grid"},
                    {BtnNew, u"BtnNew"},
                    {BtnModify, u"BtnModify"},
                    {BtnDelete, u"BtnDelete"},
                    {BtnOptions, u"BtnOptions"},
                    {BtnSaveFilters, u"BtnSaveFilters"},
                    {BtnLoadFilters, u"BtnLoadFilters"},
                    {PopupMenuOptions, u"PopupMenuOptions"},
                    {ActionList, u"ActionList"},
                    {PopupMenuGrid, u"PopupMenuGrid"},
                    {KVButton2, u"KVButton2"},
                    {KVButton3, u"KVButton3"}});
}

void TKVDialogCompetitorsFiltersList::MakeActions() {
    ActionList = new TKVActionList(this);
    // Wraps a member function of this dialog as an event handler, so the list below can name the
    // methods directly. A shortcut of 0 means that the action has no key.
    const auto run = [this](void (TKVDialogCompetitorsFiltersList::*handler)(TObject*)) {
        return [this, handler](TObject* sender) { (this->*handler)(sender); };
    };
    using Self = TKVDialogCompetitorsFiltersList;
    ActionNew = ActionList->AddAction(GetCommonMessage(6, u"Nouveau") + u" (F1)", VK_F1,
                                      run(&Self::ActionNewExecute));
    ActionModify = ActionList->AddAction(GetCommonMessage(7, u"Modifier") + u" (F2)", VK_F2,
                                         run(&Self::ActionModifyExecute));
    ActionDelete = ActionList->AddAction(GetCommonMessage(11, u"Supprimer"), 0,
                                         run(&Self::ActionDeleteExecute));
    ActionUp = ActionList->AddAction(GetCommonMessage(87, u"Remonter la ligne"), 0,
                                     run(&Self::ActionUpExecute));
    ActionDown = ActionList->AddAction(GetCommonMessage(88, u"Descendre la ligne"), 0,
                                       run(&Self::ActionDownExecute));
    ActionCreateList =
        ActionList->AddAction(GetCommonMessage(352, u"Créer la liste suivant un champ concurrent"),
                              0, run(&Self::ActionCreateListExecute));
    ActionDeleteList = ActionList->AddAction(GetCommonMessage(81, u"Effacer la liste"), 0,
                                             run(&Self::ActionDeleteListExecute));
    ActionLoad =
        ActionList->AddAction(GetCommonMessage(4, u"Charger"), 0, run(&Self::ActionLoadExecute));
    ActionSave = ActionList->AddAction(GetCommonMessage(5, u"Enregistrer"), 0,
                                       run(&Self::ActionSaveExecute));
}

void TKVDialogCompetitorsFiltersList::MakeButtons() {
    BtnNew = Place<TKVButton>(this, this, 369, 8, 100, 30);
    BtnModify = Place<TKVButton>(this, this, 369, 42, 100, 30);
    BtnDelete = Place<TKVButton>(this, this, 369, 76, 100, 30);
    KVButton2 = Place<TKVButton>(this, this, 369, 118, 48, 30);
    KVButton3 = Place<TKVButton>(this, this, 421, 118, 48, 30);
    BtnOptions =
        Captioned<TKVButton>(this, this, GetCommonMessage(40, u"Options"), 369, 160, 100, 30);
    BtnSaveFilters = Place<TKVButton>(this, this, 8, 275, 110, 30);
    BtnLoadFilters = Place<TKVButton>(this, this, 122, 275, 110, 30);
    BtnNew->SetAction(ActionNew);
    BtnModify->SetAction(ActionModify);
    BtnDelete->SetAction(ActionDelete);
    BtnSaveFilters->SetAction(ActionSave);
    BtnLoadFilters->SetAction(ActionLoad);
    BtnSaveFilters->SetPngImage(SaveGlyph().get());
    BtnLoadFilters->SetPngImage(LoadGlyph().get());
    // The arrows run their actions and name them in their hints.
    KVButton2->SetPngImage(UpGlyph().get());
    KVButton3->SetPngImage(DownGlyph().get());
    for (auto [button, action] :
         {std::pair{KVButton2, ActionUp}, std::pair{KVButton3, ActionDown}}) {
        button->Hint = action->Caption();
        button->SetShowHint(true);
        // The init-capture copies the pointer into the handler: a structured binding cannot be
        // captured by its plain name in C++17.
        button->OnClick = [action = action](TObject*) { action->Execute(); };
    }
    BtnOptions->OnClick = [this](TObject* sender) { BtnOptionsClick(sender); };
}

void TKVDialogCompetitorsFiltersList::MakeMenus() {
    PopupMenuOptions = new TKVPopupMenu(this);
    for (TAction* action : {ActionUp, ActionDown, ActionCreateList, ActionDeleteList})
        AddMenuItem(PopupMenuOptions, action);
    PopupMenuGrid = new TKVPopupMenu(this);
    for (TAction* action : {ActionNew, ActionModify, ActionDelete, ActionUp, ActionDown,
                            ActionCreateList, ActionDeleteList})
        AddMenuItem(PopupMenuGrid, action);
}

void TKVDialogCompetitorsFiltersList::RefreshGrid() {
    // Keeps at least 20 rows, and one blank row after the last filter in a longer list: 3 filters
    // give 20 rows, 25 give 26. GridGetCell leaves the surplus rows empty and CurrentFilter
    // returns 0 for them.
    Grid->SetRowCount(std::max(20, FFilters->Count() + 1));
    Grid->Invalidate();
}

// The reference items counted through the accepted ones: each accepted
// item costs one look-up, so a filter per bib of thousands of bibs costs no
// walk of the whole reference list per filter.
void TKVDialogCompetitorsFiltersList::UpdateFilterCount(int i) {
    if (i < 1 || i > FFilters->Count()) return;
    TKVIntList accepted;
    // FKeyMode says what the reference list holds, record indexes or competitor numbers. The
    // accepted list must be of the same kind, or the look-ups below would compare unlike numbers.
    if (FKeyMode)
        FCompetitors->GetIdxList(accepted, TKVIntList(), FFilters->Get(i));
    else
        FCompetitors->GetNumList(accepted, TKVIntList(), FFilters->Get(i));
    std::unordered_set<int> counted;
    int count = 0;
    for (int k = 1; k <= accepted.Count(); ++k) {
        const int item = accepted.Get(k);
        // An item the table returns twice counts once, while its repeats in the reference still
        // count. With a tally of 2 for 7 and 1 for 9, accepted items 7, 7, 9 give 3; without this
        // test they would give 5.
        if (!counted.insert(item).second) continue;
        if (const auto found = FReferenceItems.find(item); found != FReferenceItems.end())
            count += found->second;
    }
    FCounts.Set(i, count);
}

void TKVDialogCompetitorsFiltersList::GridGetCell(TObject* /*sender*/, int col, int row,
                                                  WideString& text, TKVGridColType& colType) {
    // The blank rows below the filters are asked for too and keep the text the grid passed in.
    if (row < 1 || row > FFilters->Count()) return;
    if (col == 1) text = rtl::IntToWide(row);
    if (col == 2) text = FFilters->Get(row)->GetName();
    if (col != 3) return;
    // Reads as accepted items over the whole reference, repeats included in both figures, so "3/3"
    // means that the filter accepts every reference item.
    text = rtl::IntToWide(FCounts.Get(row)) + u"/" + rtl::IntToWide(FReference.Count());
    colType = 1;
}

// Turns the grid row into a filter number, or 0 on a blank row, which the actions take as nothing
// to do. With 3 filters, row 2 gives 3 and row 3 gives 0.
int TKVDialogCompetitorsFiltersList::CurrentFilter() const {
    const int i = Grid->Row() + 1;
    return i >= 1 && i <= FFilters->Count() ? i : 0;
}

void TKVDialogCompetitorsFiltersList::SelectRow(int row) {
    // std::clamp needs an upper bound that is not below the lower one; RefreshGrid sees to that by
    // keeping at least 20 rows.
    Grid->SetRow(std::clamp(row, 0, Grid->RowCount() - 1));
}

// The list takes over the filter, which is later deleted by ActionDeleteExecute or
// DeleteAllFilters unless the caller disposes of it.
void TKVDialogCompetitorsFiltersList::Append(TKVCompetitorsFilter* filter) {
    FFilters->Add(filter);
    // The count gets its place before the table is read, so both lists keep the same length even
    // if the query throws.
    FCounts.Set(FFilters->Count(), 0);
    UpdateFilterCount(FFilters->Count());
}

void TKVDialogCompetitorsFiltersList::DeleteAllFilters() {
    // The list holds plain pointers, so the filters are deleted before Clear drops them.
    for (int i = 1; i <= FFilters->Count(); ++i)
        delete FFilters->Get(i);
    FFilters->Clear();
    FCounts.Clear();
}

void TKVDialogCompetitorsFiltersList::ActionNewExecute(TObject* /*sender*/) {
    // Declared before the dialog, which edits this filter by reference, so the dialog is destroyed
    // first. Any result but mrOk leaves the filter to the unique_ptr, which deletes it.
    std::unique_ptr<TKVCompetitorsFilter> filter(FCompetitors->NewFilter());
    const std::unique_ptr<TKVModalDialog> dialog(FCompetitors->NewFilterDialog(*filter, true));
    if (dialog->ShowModal() != mrOk) return;
    // Ownership passes to the list here, after OK.
    Append(filter.release());
    RefreshGrid();
}

void TKVDialogCompetitorsFiltersList::ActionModifyExecute(TObject* /*sender*/) {
    const int i = CurrentFilter();
    if (i == 0) return;
    const std::unique_ptr<TKVModalDialog> dialog(
        FCompetitors->NewFilterDialog(*FFilters->Get(i), true));
    // The result is not needed: the dialog edits the listed filter in place and leaves it alone
    // unless it ends with OK. Recounting after a cancel just gives the current count again.
    dialog->ShowModal();
    UpdateFilterCount(i);
    RefreshGrid();
}

void TKVDialogCompetitorsFiltersList::ActionDeleteExecute(TObject* /*sender*/) {
    const int i = CurrentFilter();
    if (i == 0) return;
    delete FFilters->Get(i);
    // The same index leaves both lists, so the following filters keep their own counts as they
    // move up.
    FFilters->Delete(i);
    FCounts.Delete(i);
    RefreshGrid();
}

void TKVDialogCompetitorsFiltersList::ActionUpExecute(TObject* /*sender*/) {
    const int i = CurrentFilter();
    // Covers both the first filter and the 0 of a blank row.
    if (i <= 1) return;
    FFilters->Swap(i, i - 1);
    FCounts.Swap(i, i - 1);
    // The selection moves with the filter, so repeated clicks carry the same one further up.
    SelectRow(Grid->Row() - 1);
    RefreshGrid();
}

void TKVDialogCompetitorsFiltersList::ActionDownExecute(TObject* /*sender*/) {
    const int i = CurrentFilter();
    // The 0 of a blank row needs its own test here, because it is below the count and would pass
    // the second one.
    if (i == 0 || i >= FFilters->Count()) return;
    FFilters->Swap(i, i + 1);
    FCounts.Swap(i, i + 1);
    SelectRow(Grid->Row() + 1);
    RefreshGrid();
}

void TKVDialogCompetitorsFiltersList::ActionDeleteListExecute(TObject* /*sender*/) {
    if (!ShowQuestionAttention(GetCommonMessage(86, u"Ok pour effacer la liste ?"))) return;
    DeleteAllFilters();
    RefreshGrid();
    SelectRow(0);
}

void TKVDialogCompetitorsFiltersList::BtnOptionsClick(TObject* /*sender*/) {
    // The menu opens at the button's lower left corner; Popup takes screen coordinates, so the
    // point is converted from the button's own.
    const TPoint at = BtnOptions->ClientToScreen(TPoint{0, BtnOptions->Height()});
    PopupMenuOptions->Popup(at.X, at.Y);
}

void TKVDialogCompetitorsFiltersList::ActionCreateListExecute(TObject* /*sender*/) {
    // Created without an owner, so the unique_ptr alone deletes the dialog.
    const auto choice = std::make_unique<TKVDialogCompetitorsSelectField>(
        nullptr, *FCompetitors, 0, true, false, false, false, u"");
    choice->SetCaption(ActionCreateList->Caption());
    if (choice->ShowModal() != mrOk || choice->GetField() == 0) return;
    const int field = choice->GetField();
    // Moves to the last filter present before the new ones are added: with 4 filters that is row
    // 3, with none row 0. It has to run before the appending changes the count.
    SelectRow(std::max(0, FFilters->Count() - 1));
    // The index field gets one filter per competitor number, named with more than the number;
    // other fields get one filter per distinct value.
    if (field == FCompetitors->GetIndexField())
        AppendBibFilters(field);
    else
        AppendValueFilters(field);
    RefreshGrid();
}

void TKVDialogCompetitorsFiltersList::AppendBibFilters(int field) {
    TKVIntList order;
    // Sorting by the field itself puts the new filters in the order of the numbers.
    order.Add(field);
    TKVIntList bibs;
    FCompetitors->GetNumList(bibs, order, nullptr);
    // Asks for the value numbered just past the table's own fields, which is put behind the number
    // in the filter's name.
    const int fullName = FCompetitors->GetFieldCount() + 1;
    for (int k = 1; k <= bibs.Count(); ++k) {
        const WideString bib = rtl::IntToWide(bibs.Get(k));
        std::unique_ptr<TKVCompetitorsFilter> filter(FCompetitors->NewFilter());
        filter->SetName(bib + u"  " +
                        FCompetitors->GetValue(FCompetitors->GetIdxFromNum(bibs.Get(k)), fullName));
        // A single number is written as a range with equal bounds, the form the filter dialog uses
        // for whole numbers: 12 becomes "12|12".
        filter->Add(field, foEquals, bib + u"|" + bib);
        Append(filter.release());
    }
}

// Time, boolean and scrambled fields give filters without name or
// condition, which accept every competitor.
void TKVDialogCompetitorsFiltersList::AppendValueFilters(int field) {
    TKVWideStringList values;
    FCompetitors->GetDistinctValues(values, field, nullptr);
    TKVCompetitorValues choices;
    // The captions of the choices are fetched once before the loop, and just for the kind of field
    // that uses them.
    if (FCompetitors->GetFieldKind(field) == Kinds::kKindChoice)
        FCompetitors->GetChoices(field, choices);
    for (int k = 1; k <= values.Count(); ++k) {
        const WideString value = values.Get(k);
        // Serves the name and the choice look-up; the conditions keep the value's own text. Text
        // that is not a number gives 0.
        const int number = StrToIntDef(value, 0);
        std::unique_ptr<TKVCompetitorsFilter> filter(FCompetitors->NewFilter());
        switch (FCompetitors->GetFieldKind(field)) {
        case Kinds::kKindText:
            filter->SetName(value);
            filter->Add(field, foEquals, value);
            break;
        case Kinds::kKindInteger:
            filter->SetName(
                rtl::Utf8ToUtf16(FormatFixed(number, FCompetitors->GetDecimals(field))));
            // The condition takes the raw value as both bounds; the decimals appear in the name
            // alone.
            filter->Add(field, foEquals, value + u"|" + value);
            break;
        case Kinds::kKindDate:
            filter->SetName(DayNumberToText(number));
            filter->Add(field, foEquals, value + u"|" + value);
            break;
        case Kinds::kKindChoice: {
            const auto found = choices.find(number);
            // A key that has no caption among the choices gives a filter with an empty name, but
            // its condition still selects that key.
            filter->SetName(found == choices.end() ? WideString() : found->second);
            filter->Add(field, foEquals, value);
            break;
        }
        default:
            break;
        }
        Append(filter.release());
    }
}

// Only a file the chooser gave is read, and the list changes only when it
// is one: a cancelled chooser or a file that is no list keeps the filters.
void TKVDialogCompetitorsFiltersList::ActionLoadExecute(TObject* /*sender*/) {
    TKVDialogOpenSave& chooser = *GetOpenSaveDialog();
    if (!chooser.OpenInDirectory(FiltersFileFilter())) return;
    const WideString name = chooser.GetFileName();
    // The file is read into a list of its own, so both failure cases can return with the present
    // filters untouched.
    TKVCompetitorsFilterList loaded;
    switch (ReadFiltersList(name, *FCompetitors, loaded)) {
    case TKVFiltersListRead::Read:
        break;
    case TKVFiltersListRead::NotRead:
        ShowError(GetMessageText("CommonFilter", "ListNotRead",
                                 u"La liste de filtres ne peut pas être lue") +
                  u" : " + name);
        return;
    case TKVFiltersListRead::NotAList:
        ShowError(GetMessageText("CommonFilter", "NotAList",
                                 u"Ce fichier n'est pas une liste de filtres") +
                  u" : " + name);
        return;
    }
    // The old filters go after the new list has been read successfully, not before.
    DeleteAllFilters();
    // Append hands the filter pointers over to FFilters and counts each one; from then on they
    // belong to that list and not to the temporary one.
    for (int i = 1; i <= loaded.Count(); ++i)
        Append(loaded.Get(i));
    RefreshGrid();
}

// Only to a name the chooser gave; the file is replaced whole or not at
// all, and a failure says why.
void TKVDialogCompetitorsFiltersList::ActionSaveExecute(TObject* /*sender*/) {
    TKVDialogOpenSave& chooser = *GetOpenSaveDialog();
    chooser.SetDefaultExtension(u"flts");
    if (!chooser.SaveInDirectory(FiltersFileFilter(), true)) return;
    WideString name = chooser.GetFileName();
    // Another extension is kept and the right one added: "a.txt" becomes "a.txt.flts". The message
    // below then names the file that was really tried.
    if (ExtractExtension(name) != u"flts") name += u".flts";
    WideString why;
    // On failure, why holds the reason, which goes in brackets behind the file name.
    if (WriteFiltersList(name, *FFilters, why)) return;
    ShowError(GetMessageText("CommonFilter", "ListNotWritten",
                             u"La liste de filtres ne peut pas être enregistrée") +
              u" : " + name + u" (" + why + u")");
}
