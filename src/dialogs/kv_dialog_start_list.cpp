/*
 * Edits a race's start list as grid rows that hold a bib and a start time. The table is read once
 * into two parallel lists counted from 1, FBibs and FStartTimes, and copies of them are kept to
 * detect changes. The grid's events, the searches and the menu work on these lists in memory, and
 * UpdateRowCount then brings the grid in line with them. The table is written when the dialog
 * closes with OK: FormCloseQuery calls Save, which replaces all its rows in one transaction.
 * InstallStartListDialog registers the dialog with the data layer.
 */
#include "dialogs/kv_dialog_start_list.h"

#include <algorithm>
#include <map>
#include <string>
#include <unordered_set>
#include <utility>

#include "dialogs/dialog_images.h"
#include "dialogs/kv_dialog_competitors_select_field.h"
#include "dialogs/kv_dialog_msg.h"
#include "dialogs/kv_dialog_prepare_start_time.h"
#include "dialogs/kv_dialog_start_list_prepare.h"
#include "dialogs/kv_timing_device.h"
#include "foundation/int_text.h"
#include "foundation/kv_time.h"
#include "foundation/system_utils.h"
#include "foundation/text_utils.h"
#include "platform/rtl/plain_numbers.h"
#include "platform/rtl/utf.h"
#include "platform/ui/controls/control_builders.h"
#include "png/png_object.h"
#include "racedb/kv_parameters.h"
#include "racedb/kvdb.h"
#include "racedb/kvdb_competitors.h"
#include "racedb/kvdb_start_list.h"
#include "racedb/kvdb_transaction_guard.h"
#include "racedb/start_list_dialog.h"
#include "racedb/translation_store.h"

namespace {

constexpr int kClientWidth = 557;
constexpr int kClientHeight = 539;
// The lists' bound: no start list of a race holds more rows.
constexpr int kMaxListRows = 100000;

// A field caption on one line.
WideString OneLine(const WideString& caption) { return KVreplace(caption, u"\r\n", u" / "); }

// The size is the dimension that the alignment leaves free: the width of a panel at the left, the
// height of one at the top or bottom.
TUcPanel* MakePanel(TComponent* owner, TWinControl* parent, TAlign align, int size) {
    auto* panel = new TUcPanel(owner);
    panel->SetParent(parent);
    panel->SetBevelOuter(TBevelCut::bvNone);
    panel->TabStop = false;
    if (align == TAlign::alLeft)
        panel->SetWidth(size);
    else
        panel->SetHeight(size);
    panel->SetAlign(align);
    return panel;
}

// An in-grid editor of a column, hidden until a double click opens it.
template <class T> T* GridEditor(TWinControl* form, TKVDrawGrid* grid, int col) {
    // The editor is a child of the form, not of the grid, and is tied to the grid through SetGrid
    // and ColGrid. The column counts from 1, as in GridLoadValue and GridSaveValue, which move the
    // value between editor and list.
    T* editor = new T(form);
    editor->SetParent(form);
    editor->SetVisible(false);
    editor->SetGrid(grid);
    editor->ColGrid = col;
    return editor;
}

} // namespace

// The pointers are kept, not copied, so what they point to must outlive the dialog; the table, the
// competitors and the timing device may each be null. The order of the steps matters: SetCaptions
// takes its hints from the menu items BuildForm makes, ShowCustomEntries needs those items too,
// and UpdateRowCount needs the lists already loaded.
TKVDialogStartList::TKVDialogStartList(TComponent* owner, TKVTimingDevice* timingDevice,
                                       TKVDbParameters* importParameters,
                                       TKVDbCompetitors* competitors, TKVDbStartList* startList)
    : TKVDialog(owner, false, true), FStartListTable(startList), FCompetitors(competitors),
      FImportParameters(importParameters), FTimingDevice(timingDevice) {
    SetName(u"KVDialogStartList");
    SetDesignSize(kClientWidth, kClientHeight);
    if (FStartListTable) FStartListTable->UpdateCache();
    BuildForm();
    SetCaptions();
    OptionTransfertTimingDevice->SetVisible(FTimingDevice && FTimingDevice->CanReceiveStartList());
    CreateButtonsOkCancel(PanelOkCancel, false, true);
    LoadLists();
    ShowCustomEntries();
    UpdateRowCount();
    NameComponents();
    OnShow = [this](TObject*) { FormShow(); };
    OnCloseQuery = [this](TObject*, bool& canClose) { FormCloseQuery(canClose); };
}

// The scripts of dialog-shot and the tests reach the controls by these names.
void TKVDialogStartList::NameComponents() {
    const std::pair<TComponent*, const char16_t*> names[] = {
        {Grid, u"Grid"},
        {GridEditNum, u"GridEditNum"},
        {GridEditStartTime, u"GridEditStartTime"},
        {GridEditCompInfo, u"GridEditCompInfo"},
        {KVImageList1, u"KVImageList1"},
        {Panel1, u"Panel1"},
        {Panel2, u"Panel2"},
        {PanelOkCancel, u"PanelOkCancel"},
        {PopupMenuOptions, u"PopupMenuOptions"},
        {GroupBox1, u"GroupBox1"},
        {LabelSearchNum, u"LabelSearchNum"},
        {EditSearchNum, u"EditSearchNum"},
        {LabelSearchLastName, u"LabelSearchLastName"},
        {EditSearchName, u"EditSearchName"},
        {BtnOptions, u"BtnOptions"},
        {BtnAdd, u"BtnAdd"},
        {KVButton1, u"KVButton1"},
    };
    for (const auto& [component, name] : names)
        component->SetName(name);
}

void TKVDialogStartList::BuildForm() {
    KVImageList1 = new TKVImageList(this);
    // The first image added is number 0, the one GridGetCell asks for with "+BITMAP0" to mark a
    // repeated bib. Another image put before it would change the mark.
    KVImageList1->AddPngImage(ListMark(3));
    GroupBox1 = new TKVGroupBox(this);
    GroupBox1->SetParent(this);
    GroupBox1->SetHeight(52);
    GroupBox1->SetAlign(TAlign::alTop);
    LabelSearchNum = Place<TKVLabel>(this, GroupBox1, 12, 23, 90, 13);
    EditSearchNum = Place<TKVEditNum>(this, GroupBox1, 106, 19, 70, 21);
    EditSearchNum->SetDisplayZero(false);
    LabelSearchLastName = Place<TKVLabel>(this, GroupBox1, 200, 23, 110, 13);
    EditSearchName = Place<TKVEditAlpha>(this, GroupBox1, 314, 19, 220, 21);
    EditSearchNum->OnEnter = [this](TObject*) { EditSearchNumEnter(); };
    EditSearchNum->OnChange = [this](TObject*) { EditSearchNumChange(); };
    EditSearchName->OnEnter = [this](TObject*) { EditSearchNameEnter(); };
    EditSearchName->OnChange = [this](TObject*) { EditSearchNameChange(); };
    Panel1 = MakePanel(this, this, TAlign::alTop, 8);
    PanelOkCancel = MakePanel(this, this, TAlign::alBottom, 54);
    BtnOptions = Place<TKVButton>(this, PanelOkCancel, 8, 10, 100, 30);
    BtnOptions->OnClick = [this](TObject*) { BtnOptionsClick(); };
    Panel2 = MakePanel(this, this, TAlign::alLeft, 41);
    BtnAdd = Place<TKVButton>(this, Panel2, 7, 0, 27, 25);
    KVButton1 = Place<TKVButton>(this, Panel2, 7, 30, 27, 25);
    BtnAdd->SetPngImage(InsertRowGlyph().get());
    KVButton1->SetPngImage(DeleteRowGlyph().get());
    BtnAdd->SetShowHint(true);
    KVButton1->SetShowHint(true);
    BtnAdd->OnClick = [this](TObject*) { OptionInsertClick(); };
    KVButton1->OnClick = [this](TObject*) { OptionDeleteClick(); };
    // The menu comes first because BuildGrid attaches PopupMenuOptions to the grid.
    BuildMenu();
    BuildGrid();
}

void TKVDialogStartList::BuildGrid() {
    Grid = new TKVStringGrid(this);
    Grid->SetParent(this);
    Grid->SetAlign(TAlign::alClient);
    Grid->SetFixedCols(0);
    Grid->SetFixedRows(1);
    Grid->SetColCount(3); // the start-time column 4 is not shown
    Grid->SetDefaultRowHeight(18);
    Grid->SetOptions(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goColSizing |
                     goThumbTracking);
    Grid->SetScrollBars(TScrollStyle::ssBoth);
    Grid->ShowAlwaysCaption = true;
    Grid->DoubleBuffered = true;
    Grid->TabStop = true;
    const int widths[] = {53, 63, 271};
    for (int c = 0; c < 3; ++c)
        Grid->SetColWidths(c, widths[c]);
    // Column types count from 1, like the columns in the events, while the widths above count from
    // 0: width 63 at index 1 and type 6 at column 2 both concern the bibs.
    Grid->SetColType(1, 1);
    Grid->SetColType(2, 6);
    Grid->SetColType(3, 0);
    Grid->SetImageList(KVImageList1);
    Grid->SetPopupMenu(PopupMenuOptions);
    Grid->OnGetCellTitle = [this](TObject*, int col, int, WideString& text, TKVGridColType&) {
        GridGetCellTitle(col, text);
    };
    Grid->OnGetCell = [this](TObject*, int col, int row, WideString& text, TKVGridColType&) {
        GridGetCell(col, row, text);
    };
    Grid->OnDblClickCell = [this](TObject*, int col, int) { GridDblClickCell(col); };
    Grid->OnDblClickTitle = [this](TObject*, int col) { GridDblClickTitle(col); };
    Grid->OnLoadValue = [this](TObject*, int col, int row) { GridLoadValue(col, row); };
    Grid->OnSaveValue = [this](TObject*, int col, int row) { GridSaveValue(col, row); };
    GridEditNum = GridEditor<TKVGridNum>(this, Grid, 2);
    // 0 is allowed because it stands for an empty row throughout the lists: typing it clears a bib
    // without removing the row.
    GridEditNum->SetMinimum(0);
    GridEditNum->SetMaximum(99999);
    GridEditStartTime = GridEditor<TKVGridTime>(this, Grid, 4);
    GridEditStartTime->SetTimeFormat("HHMMSS");
    GridEditCompInfo = GridEditor<TKVGridComboBox>(this, Grid, 4);
    Grid->SetCol(0);
    Grid->SetRow(1);
    SetActiveControl(Grid);
}

// Items appear in the order they are added, so the sequence of calls in BuildMenu is the layout of
// the menu.
TUcMenuItem* TKVDialogStartList::AddItem(const char16_t* name, const WideString& caption) {
    auto* item = new TUcMenuItem(this);
    item->SetName(name);
    item->SetCaption(caption);
    PopupMenuOptions->Items()->Add(item);
    return item;
}

void TKVDialogStartList::BuildMenu() {
    PopupMenuOptions = new TKVPopupMenu(this);
    const WideString prepare = GetCommonMessage(682, u"Préparer avec les concurrents");
    OptionPrepareWithCompetitors = AddItem(u"OptionPrepareWithCompetitors", prepare);
    OptionPrepareWithCompetitorsRandom =
        AddItem(u"OptionPrepareWithCompetitorsRandom",
                prepare + u" (" + GetCommonMessage(363, u"Tirage au sort") + u")");
    AddItem(u"N1", u"-");
    // The custom entries stand in two blocks: the first 15 here, the rest just above the item that
    // clears the list. Both blocks share one array and one run of names, so entry 16 is
    // MenuCustom[15] wherever it stands in the menu.
    for (int i = 0; i < 15; ++i)
        MenuCustom[i] = AddItem((u"MenuCustom" + rtl::IntToWide(i + 1)).c_str(), u"");
    AddItem(u"N6", u"-");
    OptionPrepareWithFile =
        AddItem(u"OptionPrepareWithFile", GetCommonMessage(149, u"Charger à partir d'un fichier"));
    AddItem(u"N5", u"-");
    OptionInsert = AddItem(u"OptionInsert", GetCommonMessage(83, u"Insérer une ligne"));
    OptionDelete = AddItem(u"OptionDelete", GetCommonMessage(84, u"Supprimer une ligne"));
    OptionInsertCompetitors = AddItem(u"OptionInsertCompetitors",
                                      GetCommonMessage(683, u"Insérer un groupe de concurrent"));
    OptionClimbCompetitors = AddItem(u"OptionClimbCompetitors",
                                     GetCommonMessage(684, u"Remonter un groupe de concurrents"));
    AddItem(u"N3", u"-");
    OptionPrepareStartTime =
        AddItem(u"OptionPrepareStartTime", GetCommonMessage(687, u"Préparer les heures de départ"));
    OptionPrepareStartTime->SetVisible(false);
    AddItem(u"N4", u"-");
    OptionTransfertTimingDevice =
        AddItem(u"OptionTransfertTimingDevice",
                GetCommonMessage(698, u"Transférer la liste au chronomètre"));
    AddItem(u"N2", u"-");
    for (int i = 15; i < kCustomEntries; ++i)
        MenuCustom[i] = AddItem((u"MenuCustom" + rtl::IntToWide(i + 1)).c_str(), u"");
    OptionDeleteList = AddItem(u"OptionDeleteList", GetCommonMessage(81, u"Effacer la liste"));
    for (int i = 0; i < kCustomEntries; ++i) {
        // The tag is the entry's number from 1, the one IsCustomStartList and MakeCustomStartList
        // are called with. MenuCustomClick ignores a tag of 0, so the index itself would not do
        // for the first entry.
        MenuCustom[i]->Tag = i + 1;
        MenuCustom[i]->OnClick = [this](TObject* sender) { MenuCustomClick(sender); };
    }
    OptionInsert->OnClick = [this](TObject*) { OptionInsertClick(); };
    OptionDelete->OnClick = [this](TObject*) { OptionDeleteClick(); };
    OptionDeleteList->OnClick = [this](TObject*) { OptionDeleteListClick(); };
    OptionPrepareWithCompetitors->OnClick = [this](TObject*) {
        PrepareWithCompetitors(*this, OptionPrepareWithCompetitors->Caption());
    };
    OptionPrepareWithCompetitorsRandom->OnClick = [this](TObject*) {
        PrepareWithCompetitorsRandom(*this, OptionPrepareWithCompetitorsRandom->Caption());
    };
    OptionPrepareWithFile->OnClick = [this](TObject*) {
        PrepareWithFile(*this, OptionPrepareWithFile->Caption());
    };
    OptionInsertCompetitors->OnClick = [this](TObject*) { InsertCompetitors(*this); };
    OptionClimbCompetitors->OnClick = [this](TObject*) { ClimbCompetitors(*this); };
    OptionTransfertTimingDevice->OnClick = [this](TObject*) { TransfertTimingDevice(*this); };
    OptionPrepareStartTime->OnClick = [this](TObject*) { OptionPrepareStartTimeClick(); };
}

void TKVDialogStartList::SetCaptions() {
    GroupBox1->SetCaption(GetCommonMessage(20, u"Rechercher"));
    BtnOptions->SetCaption(GetCommonMessage(40, u"Options"));
    BtnAdd->Hint = OptionInsert->Caption();
    KVButton1->Hint = OptionDelete->Caption();
    EditSearchNum->SetValue(0);
    if (!FCompetitors) return;
    LabelSearchNum->SetCaption(OneLine(FCompetitors->GetCaption(FCompetitors->GetIndexField())) +
                               u":");
    // Without a last name field there is nothing to search in, so the label and the edit box are
    // hidden together.
    const int lastName = FCompetitors->GetLastNameField();
    if (lastName != 0) {
        LabelSearchLastName->SetCaption(OneLine(FCompetitors->GetCaption(lastName)) + u":");
    } else {
        LabelSearchLastName->SetVisible(false);
        EditSearchName->SetVisible(false);
    }
}

void TKVDialogStartList::LoadLists() {
    FBibs.SetConstraintSize(false);
    FStartTimes.SetConstraintSize(false);
    if (FStartListTable)
        for (int i = 1; i <= FStartListTable->Count(); ++i) {
            FBibs.Add(FStartListTable->GetNum(i));
            FStartTimes.Add(FStartListTable->GetStart(i));
        }
    // The copies are the state Changed compares with. They are taken before the caller can set a
    // row limit, so a list cut by SetMaxRows counts as changed and is saved on OK.
    FOriginalBibs = FBibs;
    FOriginalStartTimes = FStartTimes;
}

void TKVDialogStartList::ShowCustomEntries() {
    TKVParameters* parameters = RegisteredParameters();
    for (int i = 1; i <= kCustomEntries; ++i) {
        TUcMenuItem* item = MenuCustom[i - 1];
        // Without registered parameters every custom entry is hidden; an entry in use gets its
        // caption here, as BuildMenu left it empty.
        const bool active = parameters && parameters->IsCustomStartList(i);
        item->SetVisible(active);
        if (active) item->SetCaption(parameters->GetCustomStartListCaption(i));
    }
}

WideString TKVDialogStartList::GetCellExtra(int, int) { return {}; }

// Opens the prepare dialog on the given bibs, with a result per bib when values are given. Values
// are paired with bibs by position, up to the end of the shorter list: bibs 7, 8, 7 with values
// 10, 20, 30 give 30 for bib 7 and 20 for bib 8. The row count is refreshed however the dialog was
// closed.
void TKVDialogStartList::PrepareFromList(const WideString& caption, const TKVList2<int>& bibs,
                                         const TKVList2<int>* values) {
    TKVDialogStartListPrepare dialog(nullptr, bibs, FCompetitors, this);
    if (values) {
        // A later pair of the same bib replaces the value.
        std::map<int, int> results;
        for (int i = 1; i <= values->Count() && i <= bibs.Count(); ++i)
            results[bibs.Get(i)] = values->Get(i);
        dialog.SetResults(results);
    }
    // The "&" marks the shortcut letter in a menu caption and would show as a plain character in a
    // window title.
    dialog.SetCaption(RemoveAll(caption, u"&"));
    dialog.ShowModal();
    UpdateRowCount();
}

void TKVDialogStartList::SetGroupSize(int n) {
    // At least 1, because GridGetCell divides by the group size for each row it draws.
    FGroupSize = n < 1 ? 1 : n;
    Grid->Invalidate();
}

void TKVDialogStartList::SetMaxRows(int n) {
    // 0 means no fixed size, and a negative number is taken as 0. Any other limit applies at once:
    // a list that is already longer is cut, and the user is told which bibs were lost.
    FMaxRows = n < 0 ? 0 : std::min(n, kMaxListRows);
    UpdateRowCount();
}

// Gathers the bibs past the limit before deleting them, since the warning names them. With a limit
// of 2, the bibs 5, 0, 7, 0, 9 become 5, 0 and the text lists "7, 9"; empty rows go without a
// word.
void TKVDialogStartList::CutToMaxRows() {
    if (FBibs.Count() <= FMaxRows) return;
    WideString dropped;
    for (int n = FMaxRows + 1; n <= FBibs.Count(); ++n)
        if (FBibs.Get(n) != 0)
            dropped += (dropped.empty() ? u"" : u", ") + rtl::IntToWide(FBibs.Get(n));
    // A row's start time goes with its bib.
    while (FBibs.Count() > FMaxRows) {
        // Must run before the bib is deleted, as both lines use the bibs' count as the row number.
        // The time list may be shorter, and then this row has no time to remove.
        if (FStartTimes.Count() >= FBibs.Count()) FStartTimes.Delete(FBibs.Count());
        FBibs.Delete(FBibs.Count());
    }
    if (dropped.empty()) return;
    ShowWarning(KVreplace(GetMessageText("CommonStartList", "RowsCut",
                                         u"La liste a %d lignes : les dossards suivants "
                                         u"n'y trouvent pas place et en sont retirés"),
                          u"%d", rtl::IntToWide(FMaxRows)) +
                u" : " + dropped);
}

// To be called after every change to the lists' length. With a row limit the grid has exactly that
// many data rows; without one it has kFreeRows rows beyond the last bib, where new bibs can be
// typed. The 1 added in both cases is the title row. The grid is redrawn even if the count stays
// the same, as the contents may have changed.
void TKVDialogStartList::UpdateRowCount() {
    // Bounded lists: a typed or appended bib never grows them past a race.
    while (FBibs.Count() > kMaxListRows)
        FBibs.Delete(FBibs.Count());
    while (FStartTimes.Count() > kMaxListRows)
        FStartTimes.Delete(FStartTimes.Count());
    if (FMaxRows != 0) {
        CutToMaxRows();
        if (Grid->RowCount() != FMaxRows + 1) Grid->SetRowCount(FMaxRows + 1);
    } else if (Grid->RowCount() != FBibs.Count() + kFreeRows + 1) {
        Grid->SetRowCount(FBibs.Count() + kFreeRows + 1);
    }
    Grid->Invalidate();
}

void TKVDialogStartList::ClearBibs() {
    FBibs.Clear();
    UpdateRowCount();
}

// Stops quietly at the bound of the lists. Neither this nor ClearBibs touches the start times:
// they keep their rows, and new bibs take the times already there.
void TKVDialogStartList::AppendBibs(const TKVList2<int>& list) {
    for (int i = 1; i <= list.Count() && FBibs.Count() < kMaxListRows; ++i)
        FBibs.Add(list.Get(i));
    UpdateRowCount();
}

bool TKVDialogStartList::Changed() const {
    // Compares the contents, not whether something was edited: a change that is undone by hand
    // leaves the list unchanged.
    return FBibs != FOriginalBibs || FStartTimes != FOriginalStartTimes;
}

void TKVDialogStartList::FormShow() { Grid->AdjustColsToClient(); }

void TKVDialogStartList::GridGetCellTitle(int col, WideString& text) {
    if (col == 1) text = GetCommonMessage(681, u"Ordre");
    if (!FCompetitors) return;
    if (col == 2) text = OneLine(FCompetitors->GetCaption(FCompetitors->GetIndexField()));
    // The field number one past the last is also what GridGetCell reads for this column, so title
    // and cells must be changed together.
    if (col == 3) text = OneLine(FCompetitors->GetCaption(FCompetitors->GetFieldCount() + 1));
    if (col == 4) text = GetCommonMessage(686, u"Heure de départ");
}

void TKVDialogStartList::SetRowColors(int row) {
    TCanvas& canvas = Grid->Canvas();
    // A cell whose brush is already clActiveCaption keeps its colours; otherwise the highlight
    // would be painted over.
    if (canvas.Brush().Color() == clActiveCaption) return;
    canvas.Brush().SetColor(clInfoBk);
    canvas.Font().SetColor(clInfoText);
    // Every second group is shaded: with groups of 3, rows 1 to 3 are plain, rows 4 to 6 darker,
    // rows 7 to 9 plain again. Groups of 1 are not shaded.
    if (FGroupSize >= 2 && ((row - 1) / FGroupSize + 1) % 2 == 0) {
        canvas.Brush().SetColor(MixColors(clInfoBk, MixColors(clBtnShadow, clBtnFace)));
        canvas.Font().SetColor(clInfoText);
    }
}

void TKVDialogStartList::GridGetCell(int col, int row, WideString& text) {
    // The grid has rows past the end of the list, so a missing bib reads as 0 and is drawn as an
    // empty row.
    const int bib = FBibs.Count() >= row ? FBibs.Get(row) : 0;
    if (col == 1) {
        SetRowColors(row);
        // The number stands on the first row of its group alone: with groups of 3, rows 1, 4 and 7
        // show 1, 2 and 3.
        if ((row - 1) % FGroupSize == 0) text = rtl::IntToWide((row - 1) / FGroupSize + 1);
        text += GetCellExtra(1, row);
    } else if (col == 2) {
        if (bib == 0) return;
        // Looks for a second occurrence after the first, whichever row is being drawn, so each row
        // of a repeated bib gets the mark: with 5, 8, 5 both rows 1 and 3 have it.
        const int first = FBibs.Find(bib, 1);
        const bool repeated = first != 0 && FBibs.Find(bib, first + 1) != 0;
        text = rtl::IntToWide(bib) + GetCellExtra(2, row) + (repeated ? u"+BITMAP0" : u"");
    } else if (col == 3) {
        SetRowColors(row);
        if (bib != 0 && FCompetitors) {
            try {
                const int idx = FCompetitors->GetIdxFromNumEx(bib);
                // An index of 0 means that no competitor has this bib; the cell then shows just
                // what GetCellExtra adds.
                if (idx != 0) {
                    text = FCompetitors->GetValueEx(idx, FCompetitors->GetFieldCount() + 1);
                    if (FInfoField != 0) {
                        const WideString info = FCompetitors->GetDisplayValueEx(idx, FInfoField);
                        if (!info.empty()) text += u" (" + info + u" )";
                    }
                }
            } catch (const TKVDbException&) {
                // The cell shows what was read.
            }
        }
        text += GetCellExtra(3, row);
    } else if (col == 4) {
        const int start = FStartTimes.Count() >= row ? FStartTimes.Get(row) : 0;
        if (start != 0)
            text = Utf8ToWide(FormatTimeMask(start, "HHMMSS", true)) + GetCellExtra(4, row);
    }
}

void TKVDialogStartList::GridDblClickCell(int col) {
    if (col == 2) GridEditNum->Active();
    // The start time editor opens if the grid has been given its fourth column; BuildGrid sets
    // three.
    if (col == 4 && Grid->ColCount() >= 4) GridEditStartTime->Active();
}

void TKVDialogStartList::GridLoadValue(int col, int row) {
    if (col == 2) GridEditNum->SetValue(FBibs.Count() >= row ? FBibs.Get(row) : 0);
    if (col == 4)
        GridEditStartTime->SetValue(FStartTimes.Count() >= row ? FStartTimes.Get(row) : 0);
}

void TKVDialogStartList::GridSaveValue(int col, int row) {
    if (col == 2) {
        const int value = GridEditNum->GetValue();
        // A 0 typed past the end is dropped, so leaving a free row empty does not lengthen the
        // list. Within the list it is stored and leaves an empty row in its place.
        if (row <= FBibs.Count() || value != 0) FBibs.Set(row, value);
        UpdateRowCount();
    }
    if (col == 4) FStartTimes.Set(row, GridEditStartTime->GetValue());
}

void TKVDialogStartList::GridDblClickTitle(int col) {
    // A double click on the title of the competitor column chooses a further field, which
    // GridGetCell adds in brackets after the competitor. FInfoField changes on OK alone; 0 means
    // no such field.
    if (col != 3 || !FCompetitors) return;
    TKVDialogCompetitorsSelectField dialog(nullptr, *FCompetitors, FInfoField, false, false, false,
                                           false, u"");
    dialog.SetCaption(GetCommonMessage(60, u"Information"));
    if (dialog.ShowModal() != mrOk) return;
    FInfoField = dialog.GetField();
    UpdateRowCount();
}

// The lists count rows from 1 without the title row, while the grid's Row() includes it. The
// insert and delete commands rely on this conversion and do nothing for a result below 1.
int TKVDialogStartList::CurrentRow() { return Grid->FromAbsRow(Grid->Row()); }

int TKVDialogStartList::CurrentCol() const { return TKVDrawGrid::FromAbsCol(Grid->Col()); }

void TKVDialogStartList::SelectRow(int row) {
    Grid->SetRow(Grid->ToAbsRow(row));
    Grid->SetCol(TKVDrawGrid::ToAbsCol(1));
}

void TKVDialogStartList::EditSearchNumEnter() { EditSearchNum->SetValue(0); }

void TKVDialogStartList::EditSearchNumChange() {
    const int row = FBibs.Find(EditSearchNum->GetValue(), 1);
    // RowCount includes the title row, so the last data row is RowCount - 1: a grid of 11 rows has
    // data rows 1 to 10.
    if (row != 0 && row < Grid->RowCount()) SelectRow(row);
}

void TKVDialogStartList::EditSearchNameEnter() { EditSearchName->SetText(u""); }

void TKVDialogStartList::EditSearchNameChange() {
    if (!FCompetitors) return;
    const int idx =
        FCompetitors->Search(FCompetitors->GetLastNameField(), EditSearchName->Text(), nullptr);
    // Goes from the name to the competitor, from there to the bib and then to the row. No match,
    // or an index field that is not a number, gives 0.
    const int bib =
        idx == 0 ? 0 : StrToIntDef(FCompetitors->GetValue(idx, FCompetitors->GetIndexField()), 0);
    if (bib == 0) return; // no competitor: the selection stays (not on an empty row)
    const int row = FBibs.Find(bib, 1);
    if (row != 0 && row < Grid->RowCount()) SelectRow(row);
}

void TKVDialogStartList::OptionInsertClick() {
    const int row = CurrentRow();
    if (row >= 1) {
        // The current column decides which list is shifted, and the other stays as it is. A row
        // inserted at 3 in the bib column moves the bibs from row 3 down by one, while the start
        // times keep their rows.
        if (CurrentCol() == 2 && FBibs.Count() < kMaxListRows) FBibs.Insert(row, 0);
        if (CurrentCol() == 4 && FStartTimes.Count() < kMaxListRows) FStartTimes.Insert(row, 0);
    }
    UpdateRowCount();
}

void TKVDialogStartList::OptionDeleteClick() {
    const int row = CurrentRow();
    if (row >= 1) {
        // Follows the same column rule as insertion: later bibs move up one row against the start
        // times, which stay put.
        if (CurrentCol() == 2) FBibs.Delete(row);
        if (CurrentCol() == 4) FStartTimes.Delete(row);
    }
    UpdateRowCount();
}

void TKVDialogStartList::BtnOptionsClick() {
    const TPoint at = BtnOptions->ClientToScreen(TPoint{0, BtnOptions->Height()});
    PopupMenuOptions->Popup(at.X, at.Y);
}

void TKVDialogStartList::MenuCustomClick(TObject* sender) {
    auto* item = dynamic_cast<TMenuItem*>(sender);
    TKVParameters* parameters = RegisteredParameters();
    if (!item || item->Tag == 0 || !parameters) return;
    // Works on copies, so that a refusal by MakeCustomStartList leaves the lists on screen as they
    // were.
    TKVList2<int> bibs(FBibs), values, starts(FStartTimes);
    bibs.SetConstraintSize(false);
    starts.SetConstraintSize(false);
    if (!parameters->IsCustomStartList(item->Tag)) return;
    bool openPrepare = false;
    if (!parameters->MakeCustomStartList(item->Tag, FCompetitors, bibs, values, starts,
                                         openPrepare))
        return;
    // In this case the bibs and values go to the prepare dialog, and the start times just made are
    // not used. Otherwise both lists are replaced as a whole.
    if (openPrepare) {
        PrepareFromList(item->Caption(), bibs, &values);
        return;
    }
    FBibs = bibs;
    FStartTimes = starts;
    UpdateRowCount();
}

void TKVDialogStartList::OptionDeleteListClick() {
    if (!ShowQuestionAttention(GetCommonMessage(86, u"Ok pour effacer la liste ?"))) return;
    // Clears the lists in memory; the table keeps its rows until the dialog is closed with OK.
    FBibs.Clear();
    FStartTimes.Clear();
    UpdateRowCount();
}

void TKVDialogStartList::OptionPrepareStartTimeClick() {
    TKVDialogPrepareStartTime dialog(nullptr);
    if (dialog.ShowModal() != mrOk) return;
    int type = 0, first = 0, gap = 0;
    dialog.GetValues(type, first, gap);
    PrepareStartTimes(type, first, gap, CurrentRow(), FBibs, FStartTimes, FCompetitors);
    UpdateRowCount();
}

// Returns the bib whose repetition comes first, reading from the top: 5, 8, 8, 5 gives 8. Empty
// rows do not count as repeats, and 0 means there are none.
int TKVDialogStartList::RepeatedBib() const {
    std::unordered_set<int> seen;
    for (int n = 1; n <= FBibs.Count(); ++n) {
        const int bib = FBibs.Get(n);
        if (bib != 0 && !seen.insert(bib).second) return bib;
    }
    return 0;
}

// Rewrites the whole table and returns whether the dialog may close. Without a table there is
// nothing to write, and that counts as success. The deletion and all the additions share one
// transaction, so that a failure halfway is not committed as a partial list.
bool TKVDialogStartList::Save() {
    if (!FStartListTable) return true;
    // Such a table drops every write in silence: nothing would be saved.
    if (FStartListTable->IsReadOnly()) {
        ShowSaveError(GetMessageText("CommonStartList", "ReadOnly",
                                     u"la liste de départ est ouverte en lecture seule"));
        return false;
    }
    try {
        TKVDbTransactionGuard guard;
        guard.Begin(FStartListTable);
        FStartListTable->DeleteAll();
        for (int n = 1; n <= FBibs.Count(); ++n) {
            const int bib = FBibs.Get(n);
            const int start = FStartTimes.Count() >= n ? FStartTimes.Get(n) : 0;
            // Without FKeepEmptyRows the list closes up: 5, 0, 7 is saved as two rows, and 7 moves
            // up with its own start time. With it, three rows are written and 7 stays third. Times
            // below the last bib row are not saved.
            if (FKeepEmptyRows || bib != 0) FStartListTable->Add(bib, start);
        }
        guard.Commit();
        return true;
    } catch (const TKVDbException& e) {
        // The guard lives inside the try block, so it is already destroyed here, and the cache is
        // refreshed after the transaction has ended. The lists keep the user's edits for another
        // attempt.
        FStartListTable->UpdateCache();
        ShowSaveError(e.GetMessage());
    } catch (const std::exception&) {
        FStartListTable->UpdateCache();
        ShowSaveError(u"Internal error");
    }
    return false;
}

// Decides by the way the dialog was closed. OK writes the list if it differs from the one loaded,
// and a failed Save keeps the dialog open. Any result other than OK and mrAbort is refused with a
// warning while there are changes, so closing the window cannot lose them unnoticed.
void TKVDialogStartList::FormCloseQuery(bool& canClose) {
    canClose = true;
    const TModalResult result = ModalResult();
    if (result == mrOk) {
        if (!Changed()) return;
        if (FKeepEmptyRows) {
            if (const int bib = RepeatedBib(); bib != 0) {
                ShowWarning(KVreplace(GetMessageText("CommonStartList", "RepeatedBib",
                                                     u"Le dossard %d figure plusieurs fois dans "
                                                     u"la liste : corrigez-la avant de "
                                                     u"l'enregistrer"),
                                      u"%d", rtl::IntToWide(bib)));
                canClose = false;
                return;
            }
        }
        canClose = Save();
        return;
    }
    if (result == mrAbort) return; // the Cancel button (3): nothing is saved
    if (Changed()) {
        WarnParametersChanged();
        canClose = false;
    }
}

void InstallStartListDialog() {
    SetStartListDialogRunner([](TKVDbCompetitors& competitors, TKVDbStartList& list,
                                const TKVStartListDialogSettings& settings) {
        // No timing device and no import parameters are passed, so the transfer item stays hidden.
        // The constructor has loaded the list before the settings are applied, hence the warning
        // about cut rows can appear before the dialog itself does.
        TKVDialogStartList dialog(nullptr, nullptr, nullptr, &competitors, &list);
        dialog.SetCaption(settings.Caption);
        dialog.SetGroupSize(settings.GroupSize);
        dialog.SetMaxRows(settings.MaxRows);
        dialog.SetKeepEmptyRows(settings.KeepEmptyRows);
        return static_cast<int>(dialog.ShowModal());
    });
}
