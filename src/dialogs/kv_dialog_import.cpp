/*
 * Turns lines of text into fields, previews the first ones in a grid and sends the mapped ones to
 * a derived dialog's virtual methods. LoadFile and BtnPasteClick fill FLines and FLineBytes;
 * SplitLine cuts a line on demand by the current format controls, through the FPreview cache for
 * the grid and directly for RunImport. FMapping holds a field id per column, 0 meaning ignored:
 * the combo box writes it, the grid titles show it and ImportLine follows it. BuildInterface
 * restores the saved settings after construction and FormClose writes them back. A non-zero
 * FCurrentLine blocks a second import and a close.
 */
#include "dialogs/kv_dialog_import.h"

#include <algorithm>
#include <string>
#include <utility>

#include "controls/kv_combo_box.h"
#include "controls/kv_edit.h"
#include "controls/kv_edit_num.h"
#include "controls/kv_label_info.h"
#include "controls/kv_memo.h"
#include "controls/kv_string_grid.h"
#include "dialogs/component_names.h"
#include "dialogs/import_lines.h"
#include "dialogs/kv_dialog_msg.h"
#include "dialogs/kv_dialog_open_save.h"
#include "foundation/file_utils.h"
#include "foundation/int_text.h"
#include "foundation/text_utils.h"
#include "platform/rtl/plain_numbers.h"
#include "platform/rtl/trace.h"
#include "platform/ui/application.h"
#include "platform/ui/controls/control_builders.h"
#include "platform/ui/controls/progress_bar.h"
#include "racedb/kvdb.h"
#include "racedb/kvdb_parameters.h"
#include "racedb/translation_store.h"
#include "unicode/controls/uc_clipboard.h"

namespace {

// Data rows only; the grid gets one more row for its titles.
constexpr int kPreviewRows = 7;
// MemoInfos starts at 436, the design height, and is 120 high, so growing the form by 130 uncovers
// it with a margin of 10.
constexpr int kDetailsHeight = 130;
// The position of a character here is the value of its item in ComboBoxFieldSeparator, and that
// value is what the settings store. Reordering the list would change the meaning of settings
// already saved; BuildFormatBox holds the captions in the same order.
constexpr char16_t kSeparators[] = u"\t;,|:";
constexpr int kSeparatorCount = 5;
// A preview cell shows this many units of its text at most: far more than
// its column, widened to fit, can hold on a screen.
constexpr size_t kPreviewUnits = 256;

WideString IgnoredField(int column) {
    return KVreplace(GetCommonMessage(342, u"Ignorer le champ %d"), u"%d", rtl::IntToWide(column));
}

// Keeps the form disabled while an import runs and marks its end whatever
// happens: the progress lets pending events run, and a click or a close
// would otherwise start the import again inside itself or free the form.
class TImportRunning {
public:
    TImportRunning(TKVDialog& form, int& currentLine) : FForm(form), FCurrentLine(currentLine) {
        FForm.SetEnabled(false);
    }
    // A copy would have its own destructor, which would enable the form and zero the line while
    // the import still runs.
    TImportRunning(const TImportRunning&) = delete;
    TImportRunning& operator=(const TImportRunning&) = delete;
    ~TImportRunning() {
        FCurrentLine = 0;
        FForm.SetEnabled(true);
    }

private:
    // Both are references to the dialog and its own FCurrentLine, so the guard must end before the
    // dialog does; as a local of RunImport it does.
    TKVDialog& FForm;
    int& FCurrentLine;
};

} // namespace

// The control pointers have no value until the Build methods run, so these come before
// NameComponents, and a derived constructor can then place its own controls in the boxes. The
// parameters may be null: the dialog then works without remembered settings.
TKVDialogImport::TKVDialogImport(TComponent* owner, TKVDbParameters* parameters)
    : TKVDialog(owner, false, false), mpDbParameters(parameters) {
    SetDesignSize(540, 436);
    BuildFileBox();
    BuildFormatBox();
    BuildFieldBox();
    BuildFooter();
    NameComponents({{GroupBoxFile, u"GroupBoxFile"},
                    {EditFile, u"EditFile"},
                    {BtnFile, u"BtnFile"},
                    {BtnPaste, u"BtnPaste"},
                    {GroupBoxFormat, u"GroupBoxFormat"},
                    {LabelCodage, u"LabelCodage"},
                    {CBCodage, u"CBCodage"},
                    {LabelSep, u"LabelSep"},
                    {ComboBoxFieldSeparator, u"ComboBoxFieldSeparator"},
                    {LabelDel, u"LabelDel"},
                    {CheckBoxFieldDelimitor, u"CheckBoxFieldDelimitor"},
                    {LabelHeader, u"LabelHeader"},
                    {EditLinesHeader, u"EditLinesHeader"},
                    {KVUpDown1, u"KVUpDown1"},
                    {GroupBoxField, u"GroupBoxField"},
                    {LabelField, u"LabelField"},
                    {ComboBoxField, u"ComboBoxField"},
                    {Grid, u"Grid"},
                    {ProgressBar, u"ProgressBar"},
                    {LabelInfos, u"LabelInfos"},
                    {BtnDetails, u"BtnDetails"},
                    {BtnImport, u"BtnImport"},
                    {BtnClose, u"BtnClose"},
                    {MemoInfos, u"MemoInfos"}});
    FMapping.SetConstraintSize(false);
    OnCloseQuery = [this](TObject*, bool& canClose) { FormCloseQuery(canClose); };
    OnClose = [this](TObject*, TCloseAction&) { FormClose(); };
}

void TKVDialogImport::BuildFileBox() {
    GroupBoxFile =
        Captioned<TKVGroupBox>(this, this, GetCommonMessage(100, u"Fichier"), 8, 4, 524, 54);
    EditFile = Place<TKVEditAlpha>(this, GroupBoxFile, 12, 22, 372, 21);
    BtnFile = Captioned<TKVButton>(this, GroupBoxFile, u"...", 388, 20, 30, 25);
    BtnPaste =
        Captioned<TKVButton>(this, GroupBoxFile, GetCommonMessage(16, u"Coller"), 424, 20, 90, 25);
    EditFile->OnChange = [this](TObject*) { EditFileChange(); };
    BtnFile->OnClick = [this](TObject*) { BtnFileClick(); };
    BtnPaste->OnClick = [this](TObject*) { BtnPasteClick(); };
}

void TKVDialogImport::BuildFormatBox() {
    GroupBoxFormat =
        Captioned<TKVGroupBox>(this, this, GetCommonMessage(160, u"Format"), 8, 62, 524, 90);
    // Three columns: the encoding and the separator, the delimiter and the
    // header lines, and room at the right for a derived dialog's entry.
    LabelCodage = Captioned<TKVLabel>(
        this, GroupBoxFormat, GetCommonMessage(151, u"Codage fichier") + u" :", 12, 24, 110, 13);
    CBCodage = Place<TKVComboBox>(this, GroupBoxFormat, 124, 20, 80, 21);
    LabelSep =
        Captioned<TKVLabel>(this, GroupBoxFormat,
                            GetCommonMessage(143, u"Séparateur de champ") + u" :", 12, 56, 110, 13);
    ComboBoxFieldSeparator = Place<TKVComboBox>(this, GroupBoxFormat, 124, 52, 80, 21);
    LabelDel = Captioned<TKVLabel>(this, GroupBoxFormat,
                                   GetCommonMessage(144, u"Délimiteur de champ") + u" :", 212, 24,
                                   110, 13);
    CheckBoxFieldDelimitor = Place<TKVCheckBox>(this, GroupBoxFormat, 324, 22, 17, 17);
    LabelHeader = Captioned<TKVLabel>(
        this, GroupBoxFormat, GetCommonMessage(145, u"Lignes entête") + u" :", 212, 56, 110, 13);
    EditLinesHeader = Place<TKVEditNum>(this, GroupBoxFormat, 324, 52, 40, 21);
    KVUpDown1 = Place<TKVUpDown>(this, GroupBoxFormat, 364, 52, 17, 21);
    KVUpDown1->SetAssociateEdit(EditLinesHeader);
    EditLinesHeader->SetMinimum(0);
    EditLinesHeader->SetMaximum(99);
    for (const auto& [value, text] :
         {std::pair{icAnsi, u"ANSI"}, std::pair{icUtf8, u"UTF8"}, std::pair{icUnicode, u"UNICODE"}})
        CBCodage->SetItem(value, text);
    CBCodage->SetValue(icUnicode);
    const char16_t* separators[kSeparatorCount] = {u"<tab>", u"<;>", u"<,>", u"<|>", u"<:>"};
    for (int value = 0; value < kSeparatorCount; ++value)
        ComboBoxFieldSeparator->SetItem(value, separators[value]);
    ComboBoxFieldSeparator->SetValue(0);
    // Comes after the items are filled in, since the fitting width depends on them.
    FitFormatBoxes();
    CheckBoxFieldDelimitor->SetChecked(false);
    // The handlers are attached once the initial values are set: AdjustColumnWidths works on Grid,
    // which BuildFieldBox creates only after this method.
    EditLinesHeader->OnChange = [this](TObject*) { AdjustColumnWidths(); };
    CBCodage->OnSelect = [this](TObject*) { AdjustColumnWidths(); };
    ComboBoxFieldSeparator->OnSelect = [this](TObject*) { AdjustColumnWidths(); };
    CheckBoxFieldDelimitor->OnClick = [this](TObject*) { AdjustColumnWidths(); };
    GroupBoxFormat->SetVisible(false);
}

// Both boxes start 80 wide. If the longer item needs 95, both become 95 and the second column
// moves by 15, LabelDel from 212 to 227 for instance. When 80 is enough nothing changes, so the
// boxes do not shrink.
void TKVDialogImport::FitFormatBoxes() {
    const int width = std::max(CBCodage->FittingWidth(), ComboBoxFieldSeparator->FittingWidth());
    const int grown = width - CBCodage->Width();
    if (grown <= 0) return;
    for (TKVComboBox* box : {CBCodage, ComboBoxFieldSeparator})
        box->SetWidth(width);
    // The second column moves right by as much.
    for (TControl* control : std::initializer_list<TControl*>{
             LabelDel, CheckBoxFieldDelimitor, LabelHeader, EditLinesHeader, KVUpDown1})
        control->SetLeft(control->Left() + grown);
}

void TKVDialogImport::BuildFieldBox() {
    GroupBoxField = Captioned<TKVGroupBox>(
        this, this, GetCommonMessage(146, u"Correspondance des données"), 8, 156, 524, 228);
    LabelField = Captioned<TKVLabel>(this, GroupBoxField, GetCommonMessage(340, u"Champ") + u" :",
                                     12, 24, 80, 13);
    ComboBoxField = Place<TKVComboBox>(this, GroupBoxField, 96, 20, 240, 21);
    // Value 0 is the "ignored" choice and shares its number with an unmapped column in FMapping,
    // so target fields need ids other than 0. GridClickTitle rewrites the caption with the number
    // of the selected column.
    ComboBoxField->SetItem(0, IgnoredField(1));
    ComboBoxField->OnSelect = [this](TObject*) { ComboBoxFieldSelect(); };
    Grid = Place<TKVStringGrid>(this, GroupBoxField, 12, 50, 500, 168);
    Grid->SetFixedCols(0);
    Grid->SetColCount(kImportColumns);
    Grid->SetRowCount(kPreviewRows + 1);
    Grid->SetFixedRows(1);
    Grid->SetDefaultColWidth(110);
    Grid->SetDefaultRowHeight(18);
    Grid->SetScrollBars(TScrollStyle::ssHorizontal);
    Grid->OnGetCellTitle = [this](TObject*, int col, int, WideString& text, TKVGridColType&) {
        GridGetCellTitle(col, text);
    };
    Grid->OnGetCell = [this](TObject*, int col, int row, WideString& text, TKVGridColType&) {
        GridGetCell(col, row, text);
    };
    Grid->OnClickTitle = [this](TObject*, int col) { GridClickTitle(col); };
    Grid->OnClickCell = [this](TObject*, int col, int row) { GridClickCell(col, row); };
    GroupBoxField->SetVisible(false);
}

// ProgressBar and LabelInfos share the same spot at the left: BtnImportClick shows the bar while
// lines are read and the label once the result is known, so the two must not be visible together.
void TKVDialogImport::BuildFooter() {
    ProgressBar = Place<TProgressBar>(this, this, 8, 398, 200, 25);
    ProgressBar->SetMin(0);
    ProgressBar->SetMax(100);
    LabelInfos = Place<TKVLabelInfo>(this, this, 8, 398, 160, 25);
    BtnDetails = Captioned<TKVButton>(this, this, GetCommonMessage(42, u"Détails") + u"  >>", 172,
                                      396, 90, 30);
    BtnImport =
        Captioned<TKVButton>(this, this, GetCommonMessage(140, u"Importer"), 324, 396, 100, 30);
    BtnClose = Captioned<TKVButton>(this, this, GetCommonMessage(3, u"Fermer"), 432, 396, 100, 30);
    MemoInfos = Place<TKVMemo>(this, this, 8, 436, 524, 120);
    MemoInfos->SetReadOnly(true);
    BtnDetails->OnClick = [this](TObject*) { BtnDetailsClick(); };
    BtnImport->OnClick = [this](TObject*) { BtnImportClick(); };
    BtnClose->OnClick = [this](TObject*) { BtnCloseClick(); };
    for (TControl* hidden :
         std::initializer_list<TControl*>{BtnImport, LabelInfos, BtnDetails, ProgressBar})
        hidden->SetVisible(false);
}

AnsiString TKVDialogImport::GetPrefixDbIndex() const {
    if (!FPrefix.empty()) return FPrefix;
    TraceText(u"TKVDialogImport Error (getprefixdbindex) : no index defined");
    return "IMPORT";
}

// Without parameters the controls keep the constructor's choices and every column starts as
// ignored. With them, a key that is absent gives 0 or false, and LoadParameters reads a derived
// dialog's own settings inside the same try.
void TKVDialogImport::BuildInterface() {
    FInterfaceBuilt = true;
    WideString mapping;
    if (!mpDbParameters) {
        TraceText(u"TKVDialogImport Warning : mpDbParameters is NULL");
    } else {
        const AnsiString prefix = GetPrefixDbIndex();
        try {
            CBCodage->SetValue(mpDbParameters->GetIntValueEx(prefix + "_IMPORT_CODAGE", 0));
            ComboBoxFieldSeparator->SetValue(
                mpDbParameters->GetIntValueEx(prefix + "_IMPORT_SEPARATOR", 0));
            EditLinesHeader->SetValue(
                mpDbParameters->GetIntValueEx(prefix + "_IMPORT_LINES_HEADER", 0));
            CheckBoxFieldDelimitor->SetChecked(
                mpDbParameters->GetBoolValueEx(prefix + "_IMPORT_DELIMITOR", false));
            mapping = mpDbParameters->GetWideValueEx(prefix + "_IMPORT_FIELDS");
            LoadParameters();
        } catch (const TKVDbException&) {
            // A failed read, even in LoadParameters, drops the whole mapping, so all columns
            // become ignored; controls set before the failure keep what they were given.
            mapping.clear();
        }
    }
    // Reverses MappingText: "3;0;7;" maps column 1 to field 3, leaves column 2 ignored and maps
    // column 3 to field 7. A piece that is missing or not a number becomes 0, so an empty text
    // clears the mapping.
    for (int i = 1; i <= kImportColumns; ++i)
        FMapping.Set(i, StrToIntDef(GetWideField(mapping, i, u";", u""), 0));
}

void TKVDialogImport::FormCloseQuery(bool& canClose) {
    // The progress of an import lets pending events run: a close then would
    // free the form under the import.
    if (FCurrentLine != 0) canClose = false;
}

// Writes ignored columns as 0 too, since a field id is found again by its position in the text.
WideString TKVDialogImport::MappingText() const {
    WideString text;
    for (int i = 1; i <= kImportColumns; ++i)
        text += rtl::IntToWide(FMapping.Get(i)) + u";";
    return text;
}

// Saves under the prefix in force at this moment, so SetPrefix has to be called before
// BuildInterface for both to use the same keys. If BuildInterface was left out, a trace is written
// but the saving goes on, replacing stored settings with what the controls hold.
void TKVDialogImport::FormClose() {
    if (!FInterfaceBuilt) TraceText(u"TKVDialogImport Error : BuildInterface not called");
    if (!mpDbParameters) return;
    const AnsiString prefix = GetPrefixDbIndex();
    try {
        mpDbParameters->SetIntValue(prefix + "_IMPORT_CODAGE", CBCodage->GetValue());
        mpDbParameters->SetIntValue(prefix + "_IMPORT_SEPARATOR",
                                    ComboBoxFieldSeparator->GetValue());
        mpDbParameters->SetIntValue(prefix + "_IMPORT_LINES_HEADER", EditLinesHeader->GetValue());
        mpDbParameters->SetBoolValue(prefix + "_IMPORT_DELIMITOR",
                                     CheckBoxFieldDelimitor->Checked());
        mpDbParameters->SetWideValue(prefix + "_IMPORT_FIELDS", MappingText());
        SaveParameters();
    } catch (const TKVDbException&) {}
}

// Runs on each change of the text, so a half-typed path simply names no existing file and the
// table already loaded stays.
void TKVDialogImport::EditFileChange() {
    LoadFile();
    AdjustColumnWidths();
}

void TKVDialogImport::LoadFile() {
    const WideString name = EditFile->Text();
    if (!IsExistingFile(name)) return;
    // The file is read into a local list, so a refused one leaves the previous table and its bytes
    // as they were.
    TKVWideStringList lines;
    TImportRead read = ReadImportFile(name, lines);
    if (!read.Ok) {
        ShowRefused(read.Error);
        return;
    }
    // The two members are replaced together: entry i of FLineBytes belongs to line i + 1 of
    // FLines, and SplitLine relies on that.
    FLines = lines;
    FLineBytes = std::move(read.LineBytes);
    if (read.TabSeparated) {
        // A spreadsheet's cells come as the text they are: read 8-bit, as a
        // text file may have been before, they would lose every letter
        // beyond ASCII.
        ComboBoxFieldSeparator->SetValue(0);
        CBCodage->SetValue(icUnicode);
    }
    ShowTable();
}

void TKVDialogImport::ShowRefused(const WideString& reason) {
    ShowError(KVreplace(
        GetMessageText("KVDialogImport", "Refused", u"Le tableau ne peut pas être importé : %s"),
        u"%s", reason));
}

void TKVDialogImport::ShowTable() {
    // The cache is keyed by line number and format, neither of which tells one table from another;
    // without this the grid would show fields of the previous table.
    FPreview.clear();
    GroupBoxFormat->SetVisible(true);
    GroupBoxField->SetVisible(true);
    BtnImport->SetVisible(true);
    // Selecting column 1 also sets the combo box to that column's mapping and measures the new
    // texts.
    GridClickTitle(1);
}

// Only puts the chosen name into EditFile; the loading is done by EditFileChange, the handler of
// that box's OnChange.
void TKVDialogImport::BtnFileClick() {
    TKVDialogOpenSave& chooser = *GetOpenSaveDialog();
    const WideString filter =
        GetCommonMessage(104, u"Fichier Texte ou Excel") +
        u" (*.xls, *.xlsx, *.ods, *.csv, *.txt)|*.xls;*.xlsx;*.ods;*.csv;*.txt|" +
        GetCommonMessage(102, u"Tous les fichiers") + u" (*.*)|*.*";
    if (chooser.Open(filter)) EditFile->SetText(chooser.GetFileName());
}

void TKVDialogImport::BtnPasteClick() {
    if (!UcClipboard().HasText()) return;
    TKVWideStringList lines;
    const TImportRead read = SplitImportText(UcClipboard().GetAsWideText(), lines);
    if (!read.Ok) {
        ShowRefused(read.Error);
        return;
    }
    FLines = lines;
    // Pasted text has no file bytes. Those of an earlier file would otherwise be passed to
    // SplitLine beside lines they do not belong to.
    FLineBytes.clear();
    ShowTable();
    AdjustColumnWidths();
}

std::vector<WideString> TKVDialogImport::SplitLine(int index) const {
    const int separator = ComboBoxFieldSeparator->GetValue();
    // The separator is checked because it indexes kSeparators, and its value may come from a
    // stored setting. A bad separator or a line outside the table gives no fields, which callers
    // treat as an empty line.
    if (index < 1 || index > FLines.Count() || separator < 0 || separator >= kSeparatorCount)
        return {};
    const size_t line = static_cast<size_t>(index) - 1;
    // FLines counts from 1 and FLineBytes from 0. A null pointer tells the splitter that only the
    // decoded text is available.
    return SplitImportFields(FLines.Get(index), kSeparators[separator],
                             CheckBoxFieldDelimitor->Checked(), CBCodage->GetValue(),
                             line < FLineBytes.size() ? &FLineBytes[line] : nullptr);
}

const std::vector<WideString>& TKVDialogImport::PreviewFields(int index) {
    // Packs the three choices into one number: encoding value 2, separator 3 and the delimiter on
    // give 2031. The separator's five values and the 0 or 1 of the delimiter keep the parts from
    // overlapping. The header line count is left out because entries are keyed by line number in
    // the whole table, which it does not change.
    const int format = CBCodage->GetValue() * 1000 + ComboBoxFieldSeparator->GetValue() * 10 +
                       (CheckBoxFieldDelimitor->Checked() ? 1 : 0);
    if (format != FPreviewFormat) {
        FPreview.clear();
        FPreviewFormat = format;
    }
    // The returned reference points into the map: adding other lines leaves it valid, but a format
    // change or a new table clears the map and ends it.
    auto found = FPreview.find(index);
    if (found == FPreview.end()) found = FPreview.emplace(index, SplitLine(index)).first;
    return found->second;
}

WideString TKVDialogImport::GetCellText(int row, int column) {
    if (column < 1 || column >= kImportColumns || row < 1) return {};
    const int index = EditLinesHeader->GetValue() + row;
    if (FLines.Count() < index) return {};
    const std::vector<WideString>& fields = PreviewFields(index);
    // Lines may have fewer fields than the grid has columns; the missing ones read as empty.
    return column <= static_cast<int>(fields.size()) ? fields[column - 1] : WideString();
}

WideString TKVDialogImport::PreviewText(int row, int column) {
    WideString text = GetCellText(row, column);
    if (text.size() <= kPreviewUnits) return text;
    size_t end = kPreviewUnits;
    // A high surrogate in the last place would lose its low half in the cut, so the text then ends
    // at 255 units instead of 256.
    if (text[end - 1] >= 0xD800 && text[end - 1] <= 0xDBFF) --end; // not half a pair
    text.resize(end);
    return text;
}

void TKVDialogImport::AdjustColumnWidths() {
    for (int c = 0; c < kImportColumns; ++c) {
        // 110 is the least width. A widest text of 90 pixels leaves the column at 110, one of 200
        // makes it 205.
        int width = 110;
        for (int row = 1; row < Grid->RowCount(); ++row)
            width = std::max(width, Grid->CanvasTextWidth(PreviewText(row, c + 1)) + 5);
        // Column widths are indexed from 0, while cells, mapping and selection count columns from
        // 1.
        Grid->SetColWidths(c, width);
    }
    // The repaint is needed even when no width changed: callers also use this method to show a new
    // mapping, selection or format.
    Grid->Invalidate();
}

void TKVDialogImport::GridGetCell(int column, int row, WideString& text) {
    if (FLines.Count() == 0) return;
    text = PreviewText(row, column);
    const bool selected = column == FSelectedColumn;
    Grid->Canvas().Brush().SetColor(selected ? clActiveCaption : clWindow);
    Grid->Canvas().Font().SetColor(selected ? clCaptionText : clWindowText);
}

void TKVDialogImport::GridGetCellTitle(int column, WideString& text) {
    if (FLines.Count() == 0) return;
    TCanvas& canvas = Grid->Canvas();
    const int field = FMapping.Get(column);
    if (field == 0) {
        canvas.Brush().SetColor(clBtnFace);
        canvas.Font().SetColor(clWindowText);
        text = IgnoredField(column);
        return;
    }
    canvas.Brush().SetColor(clInfoBk);
    // The first and last columns holding the field are the same when it is mapped once. With field
    // 4 on columns 2 and 6 they differ, and both titles turn red. This is a warning on screen:
    // ImportLine still sends both values.
    const bool once = FMapping.Find(field, 1) == FMapping.FindLast(field);
    canvas.Font().SetColor(once ? clInfoText : clRed);
    text = ComboBoxField->GetText(field);
}

void TKVDialogImport::GridClickTitle(int column) {
    if (column == 0) return;
    FSelectedColumn = column;
    // The caption is renewed before the value is chosen, so an ignored column appears in the box
    // under its own number.
    ComboBoxField->SetItem(0, IgnoredField(column));
    ComboBoxField->SetValue(FMapping.Get(column));
    AdjustColumnWidths();
}

void TKVDialogImport::GridClickCell(int column, int) { GridClickTitle(column); }

void TKVDialogImport::ComboBoxFieldSelect() {
    // Column 0 means that none is selected yet, and there is then no mapping entry to change.
    if (FSelectedColumn != 0) FMapping.Set(FSelectedColumn, ComboBoxField->GetValue());
    AdjustColumnWidths();
}

void TKVDialogImport::BtnImportClick() {
    // Stops an Importer event that arrives through ProcessMessages while RunImport is inside its
    // loop.
    if (FCurrentLine != 0) return;
    FCurrentLine = 0;
    // BtnDetailsClick is a toggle, so it is called only when the details are open, to fold them
    // before the memo is emptied.
    if (FDetailsShown) BtnDetailsClick();
    MemoInfos->Lines().Clear();
    LabelInfos->SetVisible(false);
    BtnDetails->SetVisible(false);
    ProgressBar->SetPosition(0);
    ProgressBar->SetVisible(true);
    BeginImport();
    RunImport();
    ProgressBar->SetVisible(false);
    LabelInfos->SetVisible(true);
    // The count is taken before EndImport, so a derived dialog must have put its messages in
    // MemoInfos by the last EndLine for the details button to appear.
    BtnDetails->SetVisible(MemoInfos->Lines().GetCount() > 0);
    FCurrentLine = 0;
    EndImport();
    if (BtnClose->CanFocus()) BtnClose->SetFocus();
}

// Ignored columns do not count: a line whose only text lies in them is skipped and enters neither
// number of the result. The limit of kImportColumns - 1 is the last column that the preview and
// ImportLine handle as well.
bool TKVDialogImport::LineHasData(const std::vector<WideString>& fields) const {
    const int count = std::min<int>(static_cast<int>(fields.size()), kImportColumns - 1);
    for (int j = 1; j <= count; ++j)
        if (FMapping.Get(j) != 0 && !fields[j - 1].empty()) return true;
    return false;
}

// Each mapped column gets its ImportValue call, from left to right and between BeginLine and
// EndLine, even when the line is too short; the text is then empty. Receivers can therefore count
// on the same calls for every imported line.
void TKVDialogImport::ImportLine(const std::vector<WideString>& fields, int& imported) {
    BeginLine();
    for (int j = 1; j < kImportColumns; ++j)
        if (FMapping.Get(j) != 0)
            ImportValue(FMapping.Get(j),
                        j <= static_cast<int>(fields.size()) ? fields[j - 1] : WideString());
    if (EndLine()) ++imported;
}

void TKVDialogImport::RunImport() {
    const int header = EditLinesHeader->GetValue();
    // Zero or negative when the header takes up the whole table: the loop is then skipped, the
    // division by n is not reached and the result reads 0/0.
    const int n = FLines.Count() - header;
    int read = 0, imported = 0, shown = 0;
    {
        TImportRunning guard(*this, FCurrentLine);
        for (int i = 1; i <= n; ++i) {
            FCurrentLine = header + i;
            // Uses SplitLine rather than PreviewFields, whose cache would end up holding the
            // fields of the entire table.
            const std::vector<WideString> fields = SplitLine(FCurrentLine);
            if (LineHasData(fields)) {
                ++read;
                ImportLine(fields, imported);
            }
            // The pending events run at each new percent only: a hundred times
            // however long the table.
            const int percent = static_cast<int>(static_cast<int64_t>(i) * 100 / n);
            if (percent == shown) continue;
            shown = percent;
            ProgressBar->SetPosition(percent);
            Application->ProcessMessages();
        }
    }
    // Reads as imported/read: 18/20 means that 20 lines had data in mapped columns and EndLine
    // returned true for 18 of them.
    LabelInfos->SetCaption(GetCommonMessage(141, u"Importation") + u" : " +
                           rtl::IntToWide(imported) + u"/" + rtl::IntToWide(read));
}

void TKVDialogImport::BtnDetailsClick() {
    FDetailsShown = !FDetailsShown;
    // Adds or takes away the same amount, so FDetailsShown must match the current height for the
    // form to return to its size.
    SetHeight(Height() + (FDetailsShown ? kDetailsHeight : -kDetailsHeight));
}

void TKVDialogImport::BtnCloseClick() { Close(); }
