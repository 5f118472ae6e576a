/*
 * Edits the stored values of one competitor at a time, in controls tied to table columns by the
 * number in their DBIndex. Work on the controls goes through Bind, which walks the form and its
 * group boxes and applies one operation to each bound control. FShown keeps the text each editor
 * held when last loaded or saved, and only enabled editors that differ from it are written. The
 * caller sets the bibs and any restriction, then calls BuildInterface; until then number changes
 * are ignored. Changing the number or closing the window first saves the edits of FCurrentBib.
 */
#include "dialogs/kv_dialog_time_infos_modify.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "dialogs/kv_dialog_calculator.h"
#include "dialogs/kv_dialog_msg.h"
#include "foundation/kv_time.h"
#include "foundation/text_utils.h"
#include "platform/rtl/plain_numbers.h"
#include "platform/rtl/trace.h"
#include "platform/ui/controls/control_builders.h"
#include "racedb/kvdb.h"
#include "racedb/kvdb_competitors.h"
#include "racedb/kvdb_custom_time_infos.h"
#include "racedb/kvdb_transaction_guard.h"
#include "racedb/translation_store.h"

namespace {

constexpr uint16_t kPageUp = 33;
constexpr uint16_t kPageDown = 34;

// The column a control is bound to; 0 for none.
int ColumnOf(const TKVBinding& binding) {
    const std::string& key = binding.DBIndex();
    // Nine digits at most keep std::stoi within an int, as 999999999 still fits. "13" gives 13,
    // while an empty key or "4a" gives 0.
    if (key.empty() || key.size() > 9 ||
        !std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return 0;
    return std::stoi(key);
}

// Text without a leading number, such as an empty stored value, and numbers too large for an int
// make std::stoi throw; both count as 0.
int IntOf(const AnsiString& text) {
    try {
        return std::stoi(text);
    } catch (const std::exception&) {
        return 0;
    }
}

} // namespace

TKVDialogCustomTimeInfosModify::TKVDialogCustomTimeInfosModify(TComponent* owner,
                                                               TKVDbCustomTimeInfos& timeInfos,
                                                               TKVDbCompetitors* competitors)
    : TKVDialog(owner, false, false), FCompetitors(competitors), FTimeInfos(&timeInfos) {
    SetDesignSize(620, 470);
    GroupBox1 = Place<TKVGroupBox>(this, this, 8, 4, 604, 60);
    LabelNum = Place<TKVLabel>(this, GroupBox1, 12, 26, 80, 13);
    EditNum = Place<TKVEditNum>(this, GroupBox1, 96, 22, 70, 21);
    UDNum = Place<TKVUpDown>(this, GroupBox1, 166, 22, 17, 21);
    LabelInfo = Place<TKVLabelInfo>(this, GroupBox1, 200, 18, 390, 30);
    BtnCancelEdits = Place<TKVButton>(this, this, 8, 432, 100, 30);
    BtnClose = Place<TKVButton>(this, this, 512, 432, 100, 30);
    try {
        timeInfos.VacuumEx();
    } catch (const TKVDbException&) {
        // The database is held (the timing program writes): the empty rows
        // go another time, and the dialog edits what the table holds.
        timeInfos.ReloadCache();
    }
    TKVList2<int> listed;
    timeInfos.ListBibs(listed);
    for (int i = 1; i <= listed.Count(); ++i)
        FBibs.push_back(listed.Get(i));
    // UDNumUp and UDNumDown search this list by halves, so it has to stay in ascending order.
    std::sort(FBibs.begin(), FBibs.end());
    if (competitors)
        LabelNum->SetCaption(competitors->GetCaption(competitors->GetIndexField()) + u" :");
    GroupBox1->SetCaption(GetCommonMessage(300, u"Concurrent"));
    BtnClose->SetCaption(GetCommonMessage(3, u"Fermer"));
    BtnCancelEdits->SetCaption(GetCommonMessage(2, u"Annuler"));
    EditNum->SetDisplayZero(false);
    EditNum->SetMinimum(1);
    EditNum->SetMaximum(kMaxBib);
    // Set before OnChange is connected, so choosing the first bib starts no save or load. An empty
    // table starts at bib 1.
    EditNum->SetValue(FBibs.empty() ? 1 : FBibs.front());
    FCurrentBib = EditNum->GetValue();
    EditNum->OnChange = [this](TObject*) { EditNumChange(); };
    UDNum->OnUp = [this](TObject*) { UDNumUp(); };
    UDNum->OnDown = [this](TObject*) { UDNumDown(); };
    BtnCancelEdits->OnClick = [this](TObject*) { BtnCancelClick(); };
    BtnClose->OnClick = [this](TObject*) { BtnCloseClick(); };
    OnClose = [this](TObject*, TCloseAction& action) { FormClose(action); };
}

// Page Up goes to the previous, smaller bib and Page Down to the next one. These keys are marked
// handled; other keys go on to the base dialog.
void TKVDialogCustomTimeInfosModify::DoShortCut(uint16_t key, bool& handled) {
    if (key == kPageUp || key == kPageDown) {
        key == kPageUp ? UDNumDown() : UDNumUp();
        handled = true;
        return;
    }
    TKVDialog::DoShortCut(key, handled);
}

// The list is taken as given, without sorting, so the caller passes it in ascending order for the
// two searches. The number shown does not change.
void TKVDialogCustomTimeInfosModify::SetBibs(const std::vector<int>& bibs) {
    FBibs = bibs;
    FCurrentBib = EditNum->GetValue();
}

// Bibs already listed are skipped and one sort at the end restores the order: 3, 8 with 5, 8 added
// becomes 3, 5, 8.
void TKVDialogCustomTimeInfosModify::AddBibs(const std::vector<int>& bibs) {
    for (int bib : bibs)
        if (std::find(FBibs.begin(), FBibs.end(), bib) == FBibs.end()) FBibs.push_back(bib);
    std::sort(FBibs.begin(), FBibs.end());
    FCurrentBib = EditNum->GetValue();
}

void TKVDialogCustomTimeInfosModify::SetBib(int bib) {
    if (bib == 0) return;
    // With FReady off, EditNumChange returns at once, so nothing is saved or loaded here;
    // BuildInterface loads the editors for this bib. The former state is put back rather than
    // true, so a form not built yet stays muted.
    const bool ready = std::exchange(FReady, false);
    EditNum->SetValue(bib);
    FReady = ready;
    FCurrentBib = EditNum->GetValue();
}

// The flag makes BuildInterface apply the restriction as well, and the direct call covers a form
// already built. Applying it twice does no harm, because it can only disable an editor.
void TKVDialogCustomTimeInfosModify::SetRestricted() {
    FRestricted = true;
    Bind(*this, TBinding::Restrict, nullptr);
}

// Describe comes before the load so that limits, formats and choices are in place when the values
// arrive. The load also fills FShown; an editor without an entry there counts as changed, so
// comparing has a meaning only after this call. FReady comes last and lets number changes through.
void TKVDialogCustomTimeInfosModify::BuildInterface() {
    FInterfaceBuilt = true;
    Bind(*this, TBinding::Describe, nullptr);
    if (FRestricted) Bind(*this, TBinding::Restrict, nullptr);
    LoadCompetitor();
    FReady = true;
}

void TKVDialogCustomTimeInfosModify::LoadCompetitor() {
    // Runs before the range check, so the editors and FShown are renewed for a bib out of range
    // too.
    Bind(*this, TBinding::Load, nullptr);
    if (FCurrentBib < 1 || FCurrentBib > kMaxBib) {
        LabelInfo->SetCaption(u"");
        return;
    }
    // Stays when there is no competitors table or the bib is not found in it.
    WideString name = u"???";
    if (FCompetitors) {
        const int idx = FCompetitors->GetIdxFromNumEx(FCurrentBib);
        if (idx > 0) name = FCompetitors->GetValue(idx, FCompetitors->GetFieldCount() + 1);
    }
    LabelInfo->SetCaption(rtl::IntToWide(FCurrentBib) + u" - " + name);
}

bool TKVDialogCustomTimeInfosModify::HasChanged() {
    if (FCurrentBib < 1 || FCurrentBib > kMaxBib) return false;
    return Bind(*this, TBinding::Compare, nullptr);
}

bool TKVDialogCustomTimeInfosModify::SaveCompetitor() {
    // No bib in range means nothing to write, which counts as success and lets the caller go on.
    if (FCurrentBib < 1 || FCurrentBib > kMaxBib) return true;
    TCollected values;
    Bind(*this, TBinding::Collect, &values);
    try {
        TKVDbTransactionGuard guard;
        guard.Begin(FTimeInfos);
        // The row comes first, as the values are written to it by bib. One transaction covers
        // both, so a new bib is not stored without its values.
        FTimeInfos->Insert(FCurrentBib);
        for (const auto& [column, text] : values)
            FTimeInfos->SetInfo(FCurrentBib, column, text);
        guard.Commit();
        // Only after the commit: had a failed write reached this, the edits would count as shown
        // and the next attempt would leave them out.
        Bind(*this, TBinding::Keep, nullptr);
    } catch (const TKVDbException& e) {
        // The guard is already destroyed when this handler runs. The reload drops what Insert and
        // SetInfo may have left in the cache from the failed write.
        FTimeInfos->ReloadCache();
        ShowError(e.GetMessage());
        return false;
    }
    return true;
}

void TKVDialogCustomTimeInfosModify::EditNumChange() {
    if (!FReady) return;
    // FCurrentBib is still the former competitor here although the field shows the new number, so
    // the edits are compared and saved under the bib they were typed for.
    if (HasChanged()) {
        if (!SaveCompetitor()) {
            // The edits stay on screen, with the competitor they belong to.
            SelectNumber(FCurrentBib);
            return;
        }
        // A competitor who has just received values joins the list, so the up and down buttons
        // stop there too.
        if (std::find(FBibs.begin(), FBibs.end(), FCurrentBib) == FBibs.end()) {
            FBibs.push_back(FCurrentBib);
            std::sort(FBibs.begin(), FBibs.end());
        }
    }
    // The bib as typed: 0 while the field is emptied or out of range selects
    // nobody (nothing shown, compared or written) until the field, left,
    // shows a bib in range.
    FCurrentBib = EditNum->GetCurrentValue();
    LoadCompetitor();
}

// Changes the number without waking EditNumChange, which would otherwise try the failed save
// again.
void TKVDialogCustomTimeInfosModify::SelectNumber(int bib) {
    const bool ready = std::exchange(FReady, false);
    EditNum->SetValue(bib);
    FReady = ready;
}

void TKVDialogCustomTimeInfosModify::UDNumUp() {
    // The first bib greater than the number shown, which need not be listed: with 3, 8, 12, both 5
    // and 7 lead to 8, and 12 stays. The change is not muted, so EditNumChange saves the old
    // competitor and loads the new one.
    const auto next = std::upper_bound(FBibs.begin(), FBibs.end(), EditNum->GetValue());
    if (next != FBibs.end()) EditNum->SetValue(*next);
}

void TKVDialogCustomTimeInfosModify::UDNumDown() {
    // lower_bound finds the first bib not below the number, so the one before it is strictly
    // smaller: with 3, 8, 12, both 8 and 5 lead to 3. At the first bib, or with an empty list,
    // nothing moves.
    const auto at = std::lower_bound(FBibs.begin(), FBibs.end(), EditNum->GetValue());
    if (at != FBibs.begin()) EditNum->SetValue(*std::prev(at));
}

void TKVDialogCustomTimeInfosModify::FormClose(TCloseAction& action) {
    if (!FInterfaceBuilt)
        TraceText(u"TKVDialogCustomTimeInfosModify Error : BuildInterface not called");
    // A form without changes closes without touching the table. A failed write cancels the
    // closing, so the edits remain on screen.
    if (HasChanged() && !SaveCompetitor()) action = TCloseAction::caNone;
}

bool TKVDialogCustomTimeInfosModify::Bind(TWinControl& container, TBinding operation,
                                          TCollected* collected) {
    bool changed = false;
    // The call stands left of the || so that it runs for each control. The other way round, the
    // first changed editor would end the work and Collect would miss the later ones.
    for (int i = 0; i < container.ControlCount(); ++i)
        changed = BindControl(*container.Controls(i), operation, collected) || changed;
    return changed;
}

AnsiString TKVDialogCustomTimeInfosModify::EditorText(TControl& control) const {
    if (auto* alpha = dynamic_cast<TKVEditAlpha*>(&control)) return WideToUtf8(alpha->Text());
    if (auto* number = dynamic_cast<TKVEditNum*>(&control))
        return std::to_string(number->GetValue());
    if (auto* time = dynamic_cast<TKVEditTime*>(&control)) return std::to_string(time->GetValue());
    if (auto* choice = dynamic_cast<TKVComboBox*>(&control))
        return std::to_string(choice->GetValue());
    return {};
}

// Gives the stored text in the form an editor can hold: alphanumeric text as it is, numbers
// rewritten so that an empty value becomes "0", and times cut to the table's precision.
AnsiString TKVDialogCustomTimeInfosModify::LoadedText(TControl& control, int column) const {
    AnsiString stored = FTimeInfos->GetValueText(FCurrentBib, column);
    if (dynamic_cast<TKVEditAlpha*>(&control)) return stored;
    const int value = IntOf(stored);
    if (dynamic_cast<TKVEditTime*>(&control))
        return std::to_string(TruncateTimeMs(value, FTimeInfos->GetTimePrecision()));
    return std::to_string(value);
}

bool TKVDialogCustomTimeInfosModify::BindControl(TControl& control, TBinding operation,
                                                 TCollected* collected) {
    if (auto* group = dynamic_cast<TKVGroupBox*>(&control))
        return Bind(*group, operation, collected);
    if (auto* label = dynamic_cast<TKVLabel*>(&control)) {
        const int column = ColumnOf(*label);
        // A label only takes its column's caption; the other operations pass it by.
        if (column != 0 && operation == TBinding::Describe)
            label->SetCaption(FTimeInfos->GetColumnCaption(column) + u" :");
        return false;
    }
    auto* binding = dynamic_cast<TKVBinding*>(&control);
    auto* editor = dynamic_cast<TWinControl*>(&control);
    if (!binding || !editor || dynamic_cast<TKVButton*>(&control)) return false;
    const int column = ColumnOf(*binding);
    // An editor for a column the table does not have is left alone by all the operations.
    if (column < 1 || column > FTimeInfos->GetInfoCount()) return false;
    auto* number = dynamic_cast<TKVEditNum*>(&control);
    auto* time = dynamic_cast<TKVEditTime*>(&control);
    auto* choice = dynamic_cast<TKVComboBox*>(&control);
    auto* alpha = dynamic_cast<TKVEditAlpha*>(&control);
    if (!number && !time && !choice && !alpha) return false;
    switch (operation) {
    case TBinding::Describe:
        // Combined with the present state, so an editor disabled earlier is not enabled again
        // here.
        editor->SetEnabled(editor->Enabled() && FTimeInfos->IsColumnEditable(column));
        if (alpha) alpha->SetMaxLength(FTimeInfos->GetColumnSize(column));
        if (number) {
            number->SetDecimal(FTimeInfos->GetColumnDecimals(column));
            number->SetMinimum(FTimeInfos->GetColumnMin(column));
            number->SetMaximum(FTimeInfos->GetColumnMax(column));
        }
        if (time) time->SetTimeFormat(GetTimeMask(FTimeInfos->GetTimePrecision(), true));
        if (choice) {
            std::map<int, WideString> choices;
            FTimeInfos->GetColumnChoices(column, choices);
            for (const auto& [value, text] : choices)
                choice->SetItem(value, text);
        }
        return false;
    case TBinding::Restrict:
        editor->SetEnabled(editor->Enabled() && FTimeInfos->IsColumnEditableWhenLocked(column));
        return false;
    case TBinding::Load: {
        const AnsiString loaded = LoadedText(control, column);
        if (alpha) alpha->SetText(Utf8ToWide(loaded));
        if (number) number->SetValue(IntOf(loaded));
        if (time) time->SetValue(IntOf(loaded));
        if (choice) choice->SetValue(IntOf(loaded));
    }
        [[fallthrough]];
    case TBinding::Keep:
        // Read back from the editor, not from the table, so a value the editor rounds or limits
        // while loading does not look like an edit. The entry is keyed by the control's address.
        FShown[&control] = EditorText(control);
        return false;
    case TBinding::Compare:
    case TBinding::Collect:
        break;
    }
    // A disabled editor is neither compared nor collected, so a locked column is never written
    // from here.
    if (!editor->Enabled()) return false;
    const AnsiString text = EditorText(control);
    const auto shown = FShown.find(&control);
    if (shown != FShown.end() && text == shown->second) return false;
    // Compare passes no map and needs only the result; Collect gathers the changed columns alone,
    // so a save leaves the other columns out.
    if (collected) (*collected)[column] = text;
    return true;
}

TKVDialogTimeInfosModify::TKVDialogTimeInfosModify(TComponent* owner, bool penaltyIsNumber,
                                                   TKVDbCustomTimeInfos& timeInfos,
                                                   TKVDbCompetitors* competitors)
    : TKVDialogCustomTimeInfosModify(owner, timeInfos, competitors) {
    GBInfos = Place<TKVGroupBox>(this, this, 8, 70, 604, 356);
    GBInfos->SetCaption(GetCommonMessage(61, u"Informations"));
    // Twelve rows inside the group, the ninth intermediate time and speed included.
    constexpr int kRow = 27;
    EditStatus = MakeEditor<TKVComboBox>(1, 130, 22, 150);
    KVEditTime1 = MakeEditor<TKVEditTime>(2, 130, 22 + kRow, 110);
    BtnComputeTime = Place<TKVSpeedButton>(this, GBInfos, 244, 22 + kRow, 23, 21);
    BtnComputeTime->SetCaption(u"...");
    BtnComputeTime->OnClick = [this](TObject*) { BtnComputeTimeClick(); };
    EditPenalty = MakeEditor<TKVEditNum>(3, 130, 22 + 2 * kRow, 110);
    EditPenaltyTime = MakeEditor<TKVEditTime>(3, 130, 22 + 2 * kRow, 110);
    // Both penalty editors sit at the same place on column 3. The hidden one loses its DBIndex
    // just below, so ColumnOf gives 0 and Bind skips it; otherwise both would be loaded and could
    // be collected for the same column.
    EditPenalty->SetVisible(penaltyIsNumber);
    EditPenaltyTime->SetVisible(!penaltyIsNumber);
    (penaltyIsNumber ? static_cast<TKVBinding*>(EditPenaltyTime)
                     : static_cast<TKVBinding*>(EditPenalty))
        ->SetDBIndex("");
    // Times take columns 4 to 12 and speeds 13 to 21, side by side on rows 3 to 11. The last row
    // starts at 22 + 11 * 27 = 319 and ends at 340, inside the group's height of 356.
    for (int k = 0; k < 9; ++k) {
        Inters.push_back(MakeEditor<TKVEditTime>(4 + k, 130, 22 + (3 + k) * kRow, 110));
        Speeds.push_back(MakeEditor<TKVEditNum>(13 + k, 430, 22 + (3 + k) * kRow, 110));
    }
    EditReason = MakeEditor<TKVEditAlpha>(30, 430, 22, 160);
    // Columns 1 to 12 go down the left side; from 13 on they go right, beside the matching time:
    // column 13 is on row 3, at 26 + 81 = 107, 4 pixels below the top of its editor. Column 3 has
    // one label for both penalty editors.
    for (int column = 1; column <= 21; ++column)
        MakeLabel(column, column >= 13 ? 300 : 0,
                  26 + (column >= 13 ? column - 10 : column - 1) * kRow);
    MakeLabel(30, 300, 26);
}

TKVLabel* TKVDialogTimeInfosModify::MakeLabel(int column, int left, int top) {
    TKVLabel* label = Place<TKVLabel>(this, GBInfos, left, top, 124, 13);
    label->SetAutoSize(false);
    label->SetAlignment(TAlignment::taRightJustify);
    // Only the column is set here; the caption arrives with Describe in BuildInterface.
    label->SetDBIndex(std::to_string(column));
    return label;
}

// T must be a control that also has a DBIndex, through which Bind later finds its column.
template <typename T>
T* TKVDialogTimeInfosModify::MakeEditor(int column, int left, int top, int width) {
    T* editor = Place<T>(this, GBInfos, left, top, width, 21);
    editor->SetDBIndex(std::to_string(column));
    return editor;
}

void TKVDialogTimeInfosModify::SetRestricted() {
    TKVDialogCustomTimeInfosModify::SetRestricted();
    // The button is not a bound editor, so Restrict does not reach it; left enabled, it could
    // still change the time.
    BtnComputeTime->SetEnabled(false);
}

void TKVDialogTimeInfosModify::BtnComputeTimeClick() {
    const auto calculator = std::make_unique<TKVDialogCalculator>(this);
    if (calculator->ShowModal() != mrOk) return;
    const int32_t difference = calculator->GetDifference();
    // A difference of 0 leaves the time as it was. The value goes only into the editor and is
    // saved later like a typed one.
    if (difference != 0) KVEditTime1->SetValue(difference);
}

// Has to run before a dialog is asked for through the maker. The dialog gets no owner, so the
// returned pointer alone frees it, and calling BuildInterface is left to whoever receives it.
void InstallTimeInfosDialog() {
    SetTimeInfosDialogMaker(
        [](bool penaltyIsNumber, TKVDbCustomTimeInfos& table, TKVDbCompetitors* competitors) {
            return std::unique_ptr<TKVTimeInfosDialog>(std::make_unique<TKVDialogTimeInfosModify>(
                nullptr, penaltyIsNumber, table, competitors));
        });
}
