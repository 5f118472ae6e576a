#pragma once
// TKVDialogSelect: picks one entry of a list of titles (several lines each,
// a "+BITMAP" suffix naming a mark of its image list), with a date each or
// none, in a numbered grid. A double click on the date's title sorts the
// rows newest first, on another title back in the list's order; Enter or a
// double click on a row chooses it. SelectFromList shows it.
#include <cstdint>
#include <vector>

#include "controls/kv_image_list.h"
#include "controls/kv_string_grid.h"
#include "dialogs/kv_dialog.h"
#include "foundation/kv_list.h"

class TKVDialogSelect : public TKVDialog {
public:
    TKVDialogSelect(TComponent* owner, bool fitHeight);
    WideString ClassName() const override { return u"TKVDialogSelect"; }

    TCustomControl* SubPanel;
    TKVStringGrid* Grid;
    TCustomControl* PanelButtons;
    TKVImageList* KVImageList1;

    // The entries, unsorted, and the preselected one (from 1; any other
    // number selects the first row), scrolled to the middle.
    void SetItems(const TKVList2<WideString>& titles, const TKVList2<int>& dates);
    void Preselect(int item);
    // The rows again, sorted by that column (3: the date, newest first; any
    // other: the list's order).
    void BuildRows(int sortColumn);
    // The item of the current row (from 1); 0 on the title row or without rows.
    int ChosenItem() const;
    // The item a data row (from 1) shows.
    int ItemOfRow(int row) const;

    void GridGetCellTitle(TObject* sender, int col, int row, WideString& text,
                          TKVGridColType& colType);
    void GridGetCell(TObject* sender, int col, int row, WideString& text, TKVGridColType& colType);
    void GridKeyDown(TObject* sender, uint16_t& key, TShiftState shift);
    void GridDblClickCell(TObject* sender, int col, int row);
    void GridDblClickTitle(TObject* sender, int col);

private:
    int DateOf(int item) const;

    std::vector<WideString> FTitles;
    std::vector<int> FDates;
    std::vector<int> FOrder;
};

// The chosen item's number in titles (from 1); 0 when cancelled or when no
// item row is chosen. An empty dates list shows no date column.
int SelectFromList(const WideString& caption, const TKVList2<WideString>& titles,
                   const TKVList2<int>& dates, int preselected);
