/*
 * Turns the conditions of a filter into rows of controls and back. The constructor builds the
 * controls, the first showing copies the filter into them through LoadFromFilter, and closing with
 * mrOk writes them back through SaveToFilter. In between, control events refresh the title and the
 * count, which work on a temporary filter, so the caller's filter keeps its old state while the
 * user edits. LoadFromFilter detaches the handlers while it fills the rows, so change events
 * raised by the filling reach nobody. FTitle remembers the last generated title and FLoaded
 * whether the rows already hold the filter.
 */
#include "dialogs/kv_dialog_competitors_filter.h"

#include <filesystem>
#include <memory>
#include <string>

#include "controls/kv_button.h"
#include "controls/kv_combo_box.h"
#include "controls/kv_edit_date.h"
#include "controls/kv_edit_num.h"
#include "controls/kv_label_info.h"
#include "controls/kv_radio_button.h"
#include "dialogs/file_glyphs.h"
#include "dialogs/kv_dialog_msg.h"
#include "dialogs/kv_dialog_open_save.h"
#include "foundation/day_numbers.h"
#include "foundation/file_utils.h"
#include "foundation/int_text.h"
#include "foundation/number_text.h"
#include "foundation/text_utils.h"
#include "platform/rtl/file_io.h"
#include "platform/rtl/plain_numbers.h"
#include "platform/rtl/utf.h"
#include "platform/ui/controls/control_builders.h"
#include "png/png_object.h"
#include "racedb/competitors_filter.h"
#include "racedb/kvdb.h"
#include "racedb/kvdb_competitors.h"
#include "racedb/translation_store.h"

namespace {

using Kinds = TKVDbCompetitors;

// The caption of the operator button is the row's operator state: LoadCondition and OperatorClick
// write one of these texts, SaveToFilter and TitlePart compare with them. A caption that is
// neither "~" nor "<>" is saved as foEquals.
constexpr const char16_t* kEquals = u"=";
constexpr const char16_t* kBeginsWith = u"~";
constexpr const char16_t* kDiffers = u"<>";

// Reads one bound of a range kept as "from|to": "5|12" gives 5 for n = 1 and 12 for n = 2. Text
// that is not a number gives 0.
int32_t Part(const WideString& value, int n) {
    return StrToIntDef(GetWideField(value, n, u"|", u""), 0);
}

WideString FileFilter() { return GetCommonMessage(114, u"Fichier Filtre") + u" (*.flt)|*.flt"; }

// A filter file holds a few short lines; a larger file is no filter.
constexpr uintmax_t kMaxFilterFileBytes = 4 << 20;

// The size is looked up before loading, so an oversized file is not brought into memory. The
// error_code overload reports a missing file without throwing, and the && chain then skips the
// load.
bool ReadFilterFile(const WideString& path, TKVWideStringList& lines) {
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(rtl::ToOsPath(path), error);
    return !error && size <= kMaxFilterFileBytes && LoadWideListFromFile(lines, path);
}

} // namespace

// Keeps pointers to the table and the filter, so both must outlive the dialog. The filter's
// content is not read here but at the first showing.
TKVDialogCompetitorsFilter::TKVDialogCompetitorsFilter(TComponent* owner,
                                                       TKVDbCompetitors& competitors,
                                                       TKVCompetitorsFilter& filter, bool showTitle)
    : TKVDialog(owner, false, false), FShowTitle(showTitle), FFilter(&filter),
      FCompetitors(&competitors) {
    SetDesignSize(603, 258);
    TKVCompetitorValues fields;
    // The map's keys are field numbers and its values captions; MakeRow offers them in the field
    // list of the rows.
    competitors.GetCaptions(fields, true, false);
    GB1 = Place<TKVGroupBox>(this, this, 0, 8, 609, 166);
    RB1 = Place<TKVRadioButton>(this, GB1, 16, 118, 330, 18);
    RB2 = Place<TKVRadioButton>(this, GB1, 16, 138, 330, 18);
    LabelInfoNumber = Place<TKVLabelInfo>(this, this, 8, 180, 145, 25);
    LabelName = Place<TKVLabel>(this, this, 180, 186, 120, 13);
    LabelName->SetAutoSize(false);
    LabelName->SetAlignment(TAlignment::taRightJustify);
    EditName = Place<TKVEditAlpha>(this, this, 304, 182, 296, 21);
    BtnLoad = Place<TKVButton>(this, this, 16, 222, 100, 30);
    BtnSave = Place<TKVButton>(this, this, 120, 222, 100, 30);
    BtnLoad->TabStop = false;
    BtnSave->TabStop = false;
    BtnLoad->SetPngImage(LoadGlyph().get());
    BtnSave->SetPngImage(SaveGlyph().get());
    BtnLoad->OnClick = [this](TObject* sender) { BtnLoadClick(sender); };
    BtnSave->OnClick = [this](TObject* sender) { BtnSaveClick(sender); };
    SetCaption(GetCommonMessage(380, u"Filtre"));
    BtnLoad->SetCaption(GetCommonMessage(4, u"Charger"));
    BtnSave->SetCaption(GetCommonMessage(5, u"Enregistrer"));
    GB1->SetCaption(GetCommonMessage(382, u"Champs et critères"));
    RB1->SetCaption(GetCommonMessage(383, u"Tous les critères doivent être respectés"));
    RB2->SetCaption(GetCommonMessage(384, u"Au moins un des critères doit être respecté"));
    CreateButtonsOkCancel(this, true, true);
    // Without showTitle the title controls are merely hidden. EditName still receives the
    // generated title, and SaveToFilter still stores its text as the filter's name.
    LabelName->SetVisible(false);
    EditName->SetVisible(false);
    if (showTitle) {
        LabelName->SetCaption(GetCommonMessage(381, u"Titre du filtre:"));
        LabelName->SetVisible(true);
        EditName->SetVisible(true);
    }
    RB1->SetChecked(true);
    for (int row = 0; row < kRowCount; ++row)
        MakeRow(row, fields);
    // The controls' change handlers are not attached yet; that happens at the end of
    // LoadFromFilter, once the rows are filled.
    OnShow = [this](TObject* sender) { FormActivate(sender); };
    OnClose = [this](TObject* sender, TCloseAction& action) { FormClose(sender, action); };
}

// The editors for the different kinds of value share the same strip of the row, Choice and Text
// even the same rectangle. ShowRowEditors must therefore hide one set before it shows another.
void TKVDialogCompetitorsFilter::MakeRow(int r, const std::map<int, WideString>& fields) {
    TRow& row = Rows[static_cast<size_t>(r)];
    // Rows stand 32 apart, at 22, 54 and 86, and their labels 3 lower. A fourth row would start at
    // 118, where RB1 stands, so a larger kRowCount needs a new layout.
    const int top = 22 + 32 * r;
    row.Field = Place<TKVComboBox>(this, GB1, 16, top, 270, 21);
    // Item 0 is the blank entry of a row without a condition; saving and title building skip a row
    // whose field is 0.
    row.Field->SetItem(0, u"");
    for (const auto& [field, caption] : fields)
        row.Field->SetItem(field, caption);
    row.Field->SetValue(0);
    row.Operator = Place<TKVButton>(this, GB1, 316, top, 22, 21);
    row.Operator->SetCaption(kEquals);
    row.Choice = Place<TKVComboBox>(this, GB1, 340, top, 246, 21);
    row.Text = Place<TKVComboBoxText>(this, GB1, 340, top, 246, 21);
    row.FromLabel = Place<TKVLabel>(this, GB1, 316, 25 + 32 * r, 20, 13);
    row.FromLabel->SetCaption(GetCommonMessage(147, u"De"));
    row.ToLabel = Place<TKVLabel>(this, GB1, 446, 25 + 32 * r, 20, 13);
    row.ToLabel->SetCaption(GetCommonMessage(148, u"à"));
    row.NumberFrom = Place<TKVEditNum>(this, GB1, 346, top, 90, 21);
    row.NumberTo = Place<TKVEditNum>(this, GB1, 466, top, 90, 21);
    for (TKVEditNum* number : {row.NumberFrom, row.NumberTo}) {
        number->SetDisplayZero(false);
        number->SetValue(0);
    }
    row.DateFrom = Place<TKVEditDate>(this, GB1, 346, top, 90, 21);
    row.DateTo = Place<TKVEditDate>(this, GB1, 466, top, 90, 21);
    // Both dates start at today, so a date field picked in a fresh row gives the range from today
    // to today.
    for (TKVEditDate* date : {row.DateFrom, row.DateTo})
        date->SetValue(GetTodayNumber());
    row.Flag = Place<TKVCheckBox>(this, GB1, 316, top, 17, 17);
    // No title and no count are asked for here: both walk all the rows, and the rows after this
    // one have no controls yet.
    ShowRowEditors(r, 0, false, false);
}

// One list of assignments serves both directions: bind returns a real handler when attaching and
// an empty event when detaching. An editor added to TRow belongs here too, or its changes leave
// the title and the count stale.
void TKVDialogCompetitorsFilter::AttachHandlers(bool attach) {
    const auto bind = [this, attach](auto handler) -> TNotifyEvent {
        if (!attach) return nullptr;
        return [this, handler](TObject* sender) { (this->*handler)(sender); };
    };
    for (TRow& row : Rows) {
        row.Field->OnSelect = bind(&TKVDialogCompetitorsFilter::FieldChange);
        row.Operator->OnClick = bind(&TKVDialogCompetitorsFilter::OperatorClick);
        row.Choice->OnSelect = bind(&TKVDialogCompetitorsFilter::ValueChange);
        row.Text->OnChange = bind(&TKVDialogCompetitorsFilter::ValueChange);
        // The casts give the number and date editors one common type, which the braced list needs
        // for the loop.
        for (TKVCustomEdit* edit :
             {static_cast<TKVCustomEdit*>(row.NumberFrom),
              static_cast<TKVCustomEdit*>(row.NumberTo), static_cast<TKVCustomEdit*>(row.DateFrom),
              static_cast<TKVCustomEdit*>(row.DateTo)})
            edit->OnChange = bind(&TKVDialogCompetitorsFilter::ValueChange);
        row.Flag->OnClick = bind(&TKVDialogCompetitorsFilter::ValueChange);
    }
    RB1->OnClick = bind(&TKVDialogCompetitorsFilter::CombinationClick);
    RB2->OnClick = bind(&TKVDialogCompetitorsFilter::CombinationClick);
}

// Filled once a showing: an activation after a nested box or the file
// chooser must not throw away what the user did meanwhile.
void TKVDialogCompetitorsFilter::FormActivate(TObject* /*sender*/) {
    if (FLoaded) return;
    FLoaded = true;
    LoadFromFilter(*FFilter);
}

void TKVDialogCompetitorsFilter::FormClose(TObject* /*sender*/, TCloseAction& /*action*/) {
    if (ModalResult() == mrOk) SaveToFilter(*FFilter);
    FLoaded = false; // a later showing starts from the filter again
}

// Fills the rows from the filter given, either the caller's own or a temporary one read from a
// file. It works in two passes, first the values and then the visible editors, with the handlers
// detached throughout.
void TKVDialogCompetitorsFilter::LoadFromFilter(const TKVCompetitorsFilter& filter) {
    AttachHandlers(false);
    EditName->SetText(filter.FName);
    // The loaded name counts as the generated title, so BuildTitle may replace it when a condition
    // changes.
    FTitle = filter.FName;
    (filter.FMode == 1 ? RB2 : RB1)->SetChecked(true);
    for (int r = 0; r < kRowCount; ++r) {
        TRow& row = Rows[static_cast<size_t>(r)];
        // Clearing the field first empties the rows that a shorter filter does not reach;
        // otherwise they would keep conditions of the filter shown before.
        row.Field->SetValue(0);
        // Conditions are numbered from 1 and rows from 0, so row 0 takes condition 1.
        const int n = r + 1;
        if (n <= filter.FFields.Count() && filter.FFields.Get(n) != 0)
            LoadCondition(r, filter.FFields.Get(n), filter.FOperations.Get(n),
                          filter.FValues.Get(n));
    }
    // This pass comes after the values because it fills the choice lists, which then select the
    // key that LoadCondition left in Tag. The title comes from the filter and one count follows
    // the loop, hence the two false arguments.
    for (int r = 0; r < kRowCount; ++r)
        ShowRowEditors(r, Rows[static_cast<size_t>(r)].Field->GetValue(), false, false);
    UpdateSelection();
    AttachHandlers(true);
}

// A field the table does not list (a file's field 99) leaves the row empty.
void TKVDialogCompetitorsFilter::LoadCondition(int r, int field, int operation,
                                               const WideString& value) {
    TRow& row = Rows[static_cast<size_t>(r)];
    row.Field->SetValue(field);
    if (row.Field->GetValue() != field) return;
    // Operation 1 gives "~" and 2 gives "<>"; any other number, 0 included, is shown as "=".
    row.Operator->SetCaption(operation == 1 ? kBeginsWith : operation == 2 ? kDiffers : kEquals);
    switch (FCompetitors->GetFieldKind(field)) {
    case Kinds::kKindText:
        row.Text->SetText(value);
        break;
    case Kinds::kKindInteger:
        // The bounds are set before the values, so the values enter under this field's limits and
        // decimals and not those of the field the row held before.
        SetNumberBounds(row, field);
        row.NumberFrom->SetValue(Part(value, 1));
        row.NumberTo->SetValue(Part(value, 2));
        break;
    case Kinds::kKindBoolean:
        row.Flag->SetChecked(value == u"1");
        break;
    case Kinds::kKindDate:
        row.DateFrom->SetValue(Part(value, 1));
        row.DateTo->SetValue(Part(value, 2));
        break;
    case Kinds::kKindChoice:
        // The choice list is not filled with this field's items yet, so the key waits in Tag until
        // ShowRowEditors has added them. Text that is not a number leaves 0, which means that no
        // key is waiting.
        row.Choice->Tag = StrToIntDef(value, 0);
        break;
    default:
        break;
    }
}

void TKVDialogCompetitorsFilter::SetNumberBounds(TRow& row, int field) const {
    for (TKVEditNum* number : {row.NumberFrom, row.NumberTo}) {
        number->SetMinimum(FCompetitors->GetMinValue(field));
        number->SetMaximum(FCompetitors->GetMaxValue(field));
        number->SetDecimal(FCompetitors->GetDecimals(field));
    }
}

void TKVDialogCompetitorsFilter::ShowRowEditors(int r, int field, bool buildTitle, bool update) {
    TRow& row = Rows[static_cast<size_t>(r)];
    // Everything but the field list is hidden first, so each case below has to name just the
    // controls it shows.
    for (TControl* control : std::initializer_list<TControl*>{
             row.Operator, row.Choice, row.Text, row.FromLabel, row.ToLabel, row.NumberFrom,
             row.NumberTo, row.DateFrom, row.DateTo, row.Flag})
        control->SetVisible(false);
    TWinControl* main = nullptr;
    // Field 0 becomes -1, which matches no kind: the row stays without editors and the table is
    // not asked about a field that does not exist.
    switch (field == 0 ? -1 : FCompetitors->GetFieldKind(field)) {
    case Kinds::kKindText: {
        row.Text->SetMaxLength(FCompetitors->GetFieldSize(field));
        TKVWideStringList values;
        FCompetitors->GetDistinctValues(values, field, nullptr);
        // The text is put aside while the suggestions are rebuilt and then set again, so a loaded
        // or typed text stays even when no competitor has that value.
        const WideString text = row.Text->Text();
        row.Text->ClearItems();
        for (int i = 1; i <= values.Count(); ++i)
            row.Text->AddItem(values.Get(i));
        row.Text->SetText(text);
        row.Operator->SetVisible(true);
        row.Text->SetVisible(true);
        main = row.Text;
        break;
    }
    case Kinds::kKindInteger:
        // Needed here as well as in LoadCondition: when the user picks a field, LoadCondition has
        // not run for it.
        SetNumberBounds(row, field);
        row.NumberFrom->SetVisible(true);
        row.NumberTo->SetVisible(true);
        row.FromLabel->SetVisible(true);
        row.ToLabel->SetVisible(true);
        main = row.NumberFrom;
        break;
    case Kinds::kKindBoolean:
        row.Flag->SetVisible(true);
        main = row.Flag;
        break;
    case Kinds::kKindDate:
        row.DateFrom->SetVisible(true);
        row.DateTo->SetVisible(true);
        row.FromLabel->SetVisible(true);
        row.ToLabel->SetVisible(true);
        main = row.DateFrom;
        break;
    case Kinds::kKindChoice: {
        // A Tag of 0 means LoadCondition left no key, so the current selection is kept over the
        // refill. With a loaded key 3, Tag is 3, the items are added, 3 is selected and Tag goes
        // back to 0.
        if (row.Choice->Tag == 0) row.Choice->Tag = row.Choice->GetValue();
        TKVCompetitorValues choices;
        FCompetitors->GetChoices(field, choices);
        row.Choice->ClearItems();
        for (const auto& [key, caption] : choices)
            row.Choice->SetItem(key, caption);
        row.Choice->SetValue(row.Choice->Tag);
        // Cleared once used, or the old key would override a later selection the next time the row
        // is shown.
        row.Choice->Tag = 0;
        row.Operator->SetVisible(true);
        row.Choice->SetVisible(true);
        main = row.Choice;
        break;
    }
    default:
        break;
    }
    // main is null for a row without editors, and a control that cannot take the focus is passed
    // over. After a load the rows are shown in order, so the last filled row that can take it ends
    // up with the focus.
    if (main && main->CanFocus()) main->SetFocus();
    if (buildTitle) BuildTitle();
    if (update) UpdateSelection();
}

// Operators count only where the row shows its operator button (text and
// choice fields): a "<>" left from an earlier text field would otherwise
// turn the range the user sees into "different from its lower bound".
void TKVDialogCompetitorsFilter::SaveToFilter(TKVCompetitorsFilter& filter) const {
    // The target is emptied first, so its previous conditions do not mix with those of the rows.
    filter.Clear();
    filter.SetName(EditName->Text());
    filter.SetMode(RB2->Checked() ? 1 : 0);
    for (const TRow& row : Rows) {
        const int field = row.Field->GetValue();
        // Empty rows leave no gap in the filter: conditions in rows 0 and 2 become conditions 1
        // and 2, and show in rows 0 and 1 at the next load.
        if (field == 0) continue;
        const uint8_t kind = FCompetitors->GetFieldKind(field);
        TKVCompetitorsFilterOperation operation = foEquals;
        if (kind == Kinds::kKindText || kind == Kinds::kKindChoice) {
            if (row.Operator->Caption() == kBeginsWith) operation = foBeginsWith;
            if (row.Operator->Caption() == kDiffers) operation = foDiffers;
        }
        filter.Add(field, operation, ConditionValue(row, field));
    }
}

// Writes the formats that LoadCondition reads: plain text, "from|to" for numbers and dates, "1" or
// "0" for a flag and the key for a choice. Bounds of 5 and 12 give "5|12". A change here needs the
// same change there.
WideString TKVDialogCompetitorsFilter::ConditionValue(const TRow& row, int field) const {
    switch (FCompetitors->GetFieldKind(field)) {
    case Kinds::kKindText:
        return row.Text->Text();
    case Kinds::kKindInteger:
        return rtl::IntToWide(row.NumberFrom->GetValue()) + u"|" +
               rtl::IntToWide(row.NumberTo->GetValue());
    case Kinds::kKindDate:
        return rtl::IntToWide(row.DateFrom->GetValue()) + u"|" +
               rtl::IntToWide(row.DateTo->GetValue());
    case Kinds::kKindBoolean:
        return row.Flag->Checked() ? u"1" : u"0";
    case Kinds::kKindChoice:
        return rtl::IntToWide(row.Choice->GetValue());
    default:
        return u"";
    }
}

// Replaces the title while the edit is empty or still holds the last generated text, so clearing
// the edit brings the automatic title back. Two text fields captioned A and B with the values x
// and y give "A : x / B : y".
void TKVDialogCompetitorsFilter::BuildTitle() {
    if (!EditName->Text().empty() && EditName->Text() != FTitle) return; // typed by the user
    FTitle.clear();
    for (const TRow& row : Rows) {
        const int field = row.Field->GetValue();
        if (field == 0) continue;
        if (!FTitle.empty()) FTitle += u" / ";
        FTitle += row.Field->GetText(field) + u" : " + TitlePart(row, field);
    }
    EditName->SetText(FTitle);
}

WideString TKVDialogCompetitorsFilter::TitlePart(const TRow& row, int field) const {
    // The word between two bounds is taken from the row's own label, so the title uses the same
    // translation as the form.
    const WideString to = u" " + row.ToLabel->Caption() + u" ";
    const int decimals = FCompetitors->GetDecimals(field);
    const auto number = [decimals](int32_t value) {
        return rtl::Utf8ToUtf16(FormatFixed(value, decimals));
    };
    switch (FCompetitors->GetFieldKind(field)) {
    case Kinds::kKindChoice:
        return row.Choice->GetText(row.Choice->GetValue());
    case Kinds::kKindText:
        return (row.Operator->Caption() == kDiffers ? u"<> " : u"") + row.Text->Text();
    case Kinds::kKindInteger:
        return number(row.NumberFrom->GetValue()) + to + number(row.NumberTo->GetValue());
    case Kinds::kKindDate:
        return DayNumberToText(row.DateFrom->GetValue()) + to +
               DayNumberToText(row.DateTo->GetValue());
    case Kinds::kKindBoolean:
        // A flag is named by its field's caption, with "<> " before it when unchecked: a field A
        // gives "A : A" or "A : <> A" in the finished title.
        return (row.Flag->Checked() ? u"" : u"<> ") + row.Field->GetText(field);
    default:
        return u"";
    }
}

// The count reads the table once; while another program holds the
// database locked it shows "?/?" rather than a count that is not one.
void TKVDialogCompetitorsFilter::UpdateSelection() {
    // Counts with a temporary filter filled from the rows, so the figures follow what is on screen
    // before OK has changed anything.
    const std::unique_ptr<TKVCompetitorsFilter> filter(FCompetitors->NewFilter());
    SaveToFilter(*filter);
    // Stays in place when either table read below throws, because counts is assigned after both
    // have succeeded.
    WideString counts = u"?/?";
    try {
        TKVIntList keys;
        FCompetitors->GetIdxListEx(keys, TKVIntList(), filter.get());
        counts = rtl::IntToWide(keys.Count()) + u"/" + rtl::IntToWide(FCompetitors->GetCountEx());
    } catch (const TKVDbException&) {}
    LabelInfoNumber->SetCaption(GetCommonMessage(142, u"Sélection") + u" : " + counts);
}

// Finds the row by comparing its field list with the sender, then swaps the editors and refreshes
// the title and the count in the same call.
void TKVDialogCompetitorsFilter::FieldChange(TObject* sender) {
    for (int r = 0; r < kRowCount; ++r) {
        TRow& row = Rows[static_cast<size_t>(r)];
        if (sender == row.Field) ShowRowEditors(r, row.Field->GetValue(), true, true);
    }
}

// Shared by the value editors of all the rows. The sender does not matter, since the title and the
// count are both rebuilt from every row; the count queries the table at each change.
void TKVDialogCompetitorsFilter::ValueChange(TObject* /*sender*/) {
    BuildTitle();
    UpdateSelection();
}

void TKVDialogCompetitorsFilter::OperatorClick(TObject* sender) {
    auto* button = dynamic_cast<TKVButton*>(sender);
    if (!button) return;
    const WideString caption = button->Caption();
    // Each click moves one step round the circle "=", "~", "<>" and back to "=".
    button->SetCaption(caption == kEquals       ? kBeginsWith
                       : caption == kBeginsWith ? kDiffers
                                                : kEquals);
    BuildTitle();
    UpdateSelection();
}

// The title does not mention how the conditions are combined, so just the count is refreshed.
void TKVDialogCompetitorsFilter::CombinationClick(TObject* /*sender*/) { UpdateSelection(); }

// What was chosen shows in the dialog; the filter itself changes only on OK.
void TKVDialogCompetitorsFilter::BtnLoadClick(TObject* /*sender*/) {
    TKVDialogOpenSave& chooser = *GetOpenSaveDialog();
    if (!chooser.OpenInDirectory(FileFilter())) return;
    TKVWideStringList lines;
    if (!ReadFilterFile(chooser.GetFileName(), lines)) {
        ShowError(GetMessageText("CommonFilter", "FileNotRead",
                                 u"Le fichier de filtre ne peut pas être lu") +
                  u" : " + chooser.GetFileName());
        return;
    }
    // The file's text is parsed into a temporary filter, which may go once LoadFromFilter has
    // copied it into the controls.
    const std::unique_ptr<TKVCompetitorsFilter> loaded(FCompetitors->NewFilter());
    loaded->SetText(JoinWideLines(lines));
    LoadFromFilter(*loaded);
}

// The file is replaced whole or not at all; a failure is reported.
void TKVDialogCompetitorsFilter::BtnSaveClick(TObject* /*sender*/) {
    TKVDialogOpenSave& chooser = *GetOpenSaveDialog();
    chooser.SetDefaultExtension(u"flt"); // asked about under the name it is saved as
    if (!chooser.SaveInDirectory(FileFilter(), true)) return;
    WideString name = chooser.GetFileName();
    // Another extension is kept and the right one added: "a.txt" becomes "a.txt.flt".
    if (ExtractExtension(name) != u"flt") name += u".flt";
    const std::unique_ptr<TKVCompetitorsFilter> saved(FCompetitors->NewFilter());
    // Saves what the rows show now, whether or not the dialog later ends with OK.
    SaveToFilter(*saved);
    TKVWideStringList lines;
    SplitWideLines(lines, saved->GetText());
    if (SaveWideListToFile(lines, name)) return;
    ShowError(GetMessageText("CommonFilter", "FileNotWritten",
                             u"Le fichier de filtre ne peut pas être enregistré") +
              u" : " + name);
}
