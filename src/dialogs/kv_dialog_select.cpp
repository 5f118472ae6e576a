/*
 * Shows a list of titles, with or without dates, in a grid and returns the number of the entry the
 * user picks. Titles and dates stay in the caller's order; a third list, FOrder, says which entry
 * each row shows, so sorting changes FOrder and leaves the numbers handed back untouched.
 * SelectFromList gives the order of calls: SetItems fills the rows, Preselect needs those rows,
 * and ChosenItem is read after the dialog has closed with OK.
 */
#include "dialogs/kv_dialog_select.h"

#include <algorithm>
#include <memory>
#include <string>

#include "dialogs/dialog_images.h"
#include "foundation/day_numbers.h"
#include "foundation/text_utils.h"
#include "platform/rtl/plain_numbers.h"
#include "platform/rtl/utf.h"
#include "png/png_object.h"
#include "racedb/translation_store.h"

namespace {

constexpr int kButtonsHeight = 54;
// Past this many lines a title's row grows no more: it stays within what a
// screen can scroll through.
constexpr int kMaxExtraLines = 1000;

} // namespace

TKVDialogSelect::TKVDialogSelect(TComponent* owner, bool fitHeight)
    : TKVDialog(owner, false, fitHeight) {
    SetDesignSize(520, 491);
    KVImageList1 = new TKVImageList(this);
    for (int i = 0; i < kListMarkCount; ++i) {
        KVImageList1->AddPngImage(ListMark(i));
        KVImageList1->PngImages().GetItem(i)->SetName("Png" + std::to_string(i));
    }
    SubPanel = new TCustomControl(this);
    SubPanel->SetParent(this);
    SubPanel->SetAlign(TAlign::alClient);
    SubPanel->TabStop = false;
    PanelButtons = new TCustomControl(this);
    PanelButtons->SetParent(this);
    PanelButtons->SetHeight(kButtonsHeight);
    PanelButtons->SetAlign(TAlign::alBottom);
    PanelButtons->TabStop = false;
    Grid = new TKVStringGrid(this);
    Grid->SetParent(SubPanel);
    Grid->SetAlign(TAlign::alClient);
    Grid->SetFixedCols(0);
    Grid->SetLeftCol(0);
    Grid->SetColCount(3);
    Grid->SetScrollBars(TScrollStyle::ssVertical);
    Grid->SetOptions(goFixedVertLine | goFixedHorzLine | goHorzLine | goColSizing | goRowSelect |
                     goThumbTracking);
    Grid->ShowAlwaysCaption = true;
    // Widths are set by a column index from 0, while the grid's events count columns from 1: the
    // 364 at index 1 belongs to the titles, which GridGetCell knows as column 2.
    Grid->SetColWidths(0, 39);
    Grid->SetColWidths(1, 364);
    Grid->SetColWidths(2, 96);
    Grid->SetImageList(KVImageList1);
    Grid->OnGetCellTitle = [this](TObject* sender, int col, int row, WideString& text,
                                  TKVGridColType& colType) {
        GridGetCellTitle(sender, col, row, text, colType);
    };
    Grid->OnGetCell = [this](TObject* sender, int col, int row, WideString& text,
                             TKVGridColType& colType) {
        GridGetCell(sender, col, row, text, colType);
    };
    Grid->OnKeyDown = [this](TObject* sender, uint16_t& key, TShiftState shift) {
        GridKeyDown(sender, key, shift);
    };
    Grid->OnDblClickCell = [this](TObject* sender, int col, int row) {
        GridDblClickCell(sender, col, row);
    };
    Grid->OnDblClickTitle = [this](TObject* sender, int col) { GridDblClickTitle(sender, col); };
    CreateButtonsOkCancel(PanelButtons, false, true);
    SetActiveControl(Grid);
}

void TKVDialogSelect::SetItems(const TKVList2<WideString>& titles, const TKVList2<int>& dates) {
    FTitles.clear();
    FDates.clear();
    for (int i = 1; i <= titles.Count(); ++i)
        FTitles.push_back(titles.Get(i));
    for (int i = 1; i <= dates.Count(); ++i)
        FDates.push_back(dates.Get(i));
    // The column count must be settled before AdjustColsToClient fits the widths. A dates list
    // that is shorter than the titles keeps its column, and DateOf gives 0 for the entries without
    // a date.
    if (FDates.empty()) Grid->SetColCount(2);
    BuildRows(0);
    Grid->AdjustColsToClient();
}

int TKVDialogSelect::DateOf(int item) const {
    return item >= 1 && item <= static_cast<int>(FDates.size())
               ? FDates[static_cast<size_t>(item - 1)]
               : 0;
}

// Starts again from 1..n on each call, so one sort never builds on another. With dates 100, 300,
// 300, column 3 gives the order 2, 3, 1. The row heights are set again because they belong to grid
// rows, not to entries, and would otherwise stay behind when the entries move.
void TKVDialogSelect::BuildRows(int sortColumn) {
    FOrder.resize(FTitles.size());
    for (size_t i = 0; i < FOrder.size(); ++i)
        FOrder[i] = static_cast<int>(i) + 1;
    // Newest first; entries of one date keep the list's order.
    if (sortColumn == 3)
        std::stable_sort(FOrder.begin(), FOrder.end(),
                         [this](int a, int b) { return DateOf(a) > DateOf(b); });
    const int fixedRows = Grid->FixedRows();
    Grid->SetRowCount(static_cast<int>(FOrder.size()) + fixedRows);
    for (size_t i = 0; i < FOrder.size(); ++i) {
        const int lines = CountWideLines(FTitles[static_cast<size_t>(FOrder[i] - 1)]);
        // A title of three lines adds 2 x 16 = 32 to the default height; the lower bound keeps a
        // count of 0 lines from shrinking the row.
        const int extra = std::clamp(lines - 1, 0, kMaxExtraLines);
        Grid->SetRowHeights(static_cast<int>(i) + fixedRows, Grid->DefaultRowHeight() + 16 * extra);
    }
}

void TKVDialogSelect::Preselect(int item) {
    const int fixedRows = Grid->FixedRows();
    if (FOrder.empty()) return;
    const auto count = static_cast<int>(FOrder.size());
    // Takes the item number as the row's position, which holds while the rows are in the list's
    // order, as SetItems leaves them.
    const int row = (item < 1 || item > count) ? fixedRows : fixedRows + item - 1;
    Grid->SetRow(row);
    // Half a page above the row puts it in the middle: row 41 with 20 visible rows gives top row
    // 31. Near the start the first data row is the limit.
    Grid->SetTopRow(std::max(fixedRows, row - Grid->VisibleRowCount() / 2));
}

int TKVDialogSelect::ItemOfRow(int row) const {
    if (row < 1 || row > static_cast<int>(FOrder.size())) return 0;
    return FOrder[static_cast<size_t>(row - 1)];
}

int TKVDialogSelect::ChosenItem() const {
    const int row = Grid->Row();
    // Grid->Row() counts the fixed rows too. With one fixed row, grid row 3 is data row 3; with
    // two it would be data row 2.
    if (row < Grid->FixedRows()) return 0;
    return ItemOfRow(row - Grid->FixedRows() + 1);
}

void TKVDialogSelect::GridGetCellTitle(TObject*, int col, int, WideString& text, TKVGridColType&) {
    if (col == 2) text = GetCommonMessage(170, u"Titre");
    if (col == 3) text = GetCommonMessage(46, u"Date");
}

void TKVDialogSelect::GridGetCell(TObject*, int col, int row, WideString& text,
                                  TKVGridColType& colType) {
    const int item = ItemOfRow(row);
    if (item == 0) return;
    if (col == 1) {
        colType = 1;
        TCanvas& canvas = Grid->Canvas();
        canvas.Brush().SetColor(clInfoBk);
        canvas.Font().SetColor(clInfoText);
        canvas.Font().SetName(u"Arial");
        canvas.Font().SetHeight(-13);
        canvas.Font().SetStyle(TFontStyles{TFontStyle::fsBold});
        // The number is the entry's place in the caller's list, not the row's: sorted by date, the
        // first row may well show 3.
        text = rtl::IntToWide(item);
    } else if (col == 2) {
        colType = 6;
        text = FTitles[static_cast<size_t>(item - 1)];
    } else if (col == 3) {
        text = DayNumberToText(DateOf(item));
    }
}

void TKVDialogSelect::GridKeyDown(TObject*, uint16_t& key, TShiftState) {
    if (key == VK_RETURN) SetModalResult(mrOk);
}

void TKVDialogSelect::GridDblClickCell(TObject*, int, int) { SetModalResult(mrOk); }

void TKVDialogSelect::GridDblClickTitle(TObject*, int col) {
    BuildRows(col);
    Grid->Invalidate();
}

int SelectFromList(const WideString& caption, const TKVList2<WideString>& titles,
                   const TKVList2<int>& dates, int preselected) {
    const auto dialog = std::make_unique<TKVDialogSelect>(nullptr, true);
    dialog->SetCaption(caption);
    dialog->SetItems(titles, dates);
    dialog->Preselect(preselected);
    if (dialog->ShowModal() != mrOk) return 0;
    return dialog->ChosenItem();
}
