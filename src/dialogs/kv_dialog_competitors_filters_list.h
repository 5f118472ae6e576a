#pragma once
// TKVDialogCompetitorsFiltersList: edits an ordered list of competitor
// filters that belongs to its opener, showing for each how many items of a
// reference list (bibs, or competitor keys in key mode) it accepts. Filters
// are made one by one with the filter dialog, or all at once from the
// distinct values of a competitor field (one filter per club, per bib...),
// moved up and down, deleted, and saved to or loaded from ".flts" files.
//
// Load and Save act only on a file the chooser gave. A file that is not a
// list, or cannot be read, is reported and the list stays; a failed save is
// reported with its reason, and the list and the file saved before stay.
#include <unordered_map>

#include "controls/kv_action_list.h"
#include "controls/kv_menus.h"
#include "controls/kv_string_grid.h"
#include "dialogs/kv_dialog_parameters.h"
#include "foundation/kv_list.h"
#include "racedb/kvdb_competitors.h"

class TKVDialogCompetitorsFiltersList : public TKVDialogParameters {
public:
    // The list's filters belong to the list's owner; this dialog makes and
    // deletes them. Neither the list nor the table is owned; the reference
    // list is copied.
    TKVDialogCompetitorsFiltersList(TComponent* owner, TKVCompetitorsFilterList* filters,
                                    bool keyMode, const TKVList2<int>& reference,
                                    TKVDbCompetitors* competitors);
    WideString ClassName() const override { return u"TKVDialogCompetitorsFiltersList"; }

    // Row count max(20, filters + 1), repainted.
    virtual void RefreshGrid();
    // How many reference items filter i (from 1) accepts; nothing for an i
    // outside the list.
    virtual void UpdateFilterCount(int i);

    void GridGetCell(TObject* sender, int col, int row, WideString& text, TKVGridColType& colType);
    void ActionNewExecute(TObject* sender);
    void ActionModifyExecute(TObject* sender);
    void ActionDeleteExecute(TObject* sender);
    void ActionUpExecute(TObject* sender);
    void ActionDownExecute(TObject* sender);
    void ActionCreateListExecute(TObject* sender);
    void ActionDeleteListExecute(TObject* sender);
    void ActionLoadExecute(TObject* sender);
    void ActionSaveExecute(TObject* sender);
    void BtnOptionsClick(TObject* sender);

    // The filter on the grid's selected row (from 1); 0 when that row has none.
    int CurrentFilter() const;
    int FilterCount(int i) const { return FCounts.Get(i); }

    TKVStringGrid* Grid;
    TKVButton* BtnNew;
    TKVButton* BtnModify;
    TKVButton* BtnDelete;
    TKVButton* BtnOptions;
    TKVButton* BtnSaveFilters;
    TKVButton* BtnLoadFilters;
    TKVPopupMenu* PopupMenuOptions;
    TKVActionList* ActionList;
    TKVPopupMenu* PopupMenuGrid;
    TKVButton* KVButton2;
    TKVButton* KVButton3;
    TUcAction* ActionNew;
    TUcAction* ActionModify;
    TUcAction* ActionDelete;
    TUcAction* ActionUp;
    TUcAction* ActionDown;
    TUcAction* ActionCreateList;
    TUcAction* ActionDeleteList;
    TUcAction* ActionLoad;
    TUcAction* ActionSave;

private:
    void MakeActions();
    void MakeMenus();
    void MakeButtons();
    void SelectRow(int row);
    void Append(TKVCompetitorsFilter* filter);
    void DeleteAllFilters();
    // One filter per bib, or per distinct value of another field.
    void AppendBibFilters(int field);
    void AppendValueFilters(int field);

    TKVDbCompetitors* FCompetitors;
    TKVCompetitorsFilterList* FFilters;
    TKVList2<int> FReference;
    TKVList2<int> FCounts;
    bool FKeyMode;
    // How often each item occurs in the reference list.
    std::unordered_map<int, int> FReferenceItems;
};
