#pragma once
// TKVDialogStartList: the modal editor of one start list. Row n holds a bib
// (0 an empty row) and a start time (ms of the day, 0 none); the two lists
// are independent, a start time belongs to its row. The operator types bibs
// in the grid, inserts and deletes rows, searches a bib or a name, builds
// the list from the Options menu, and OK writes the whole table back in one
// transaction (only when something changed). A failed write shows why and
// keeps the dialog open with the edits; a repeated bib with empty rows kept
// (duel and heat pairings) is refused with a warning naming it, as the table
// would store the bib once and shift every later row.
#include <cstdint>

#include "controls/kv_button.h"
#include "controls/kv_edit_num.h"
#include "controls/kv_grid_editors.h"
#include "controls/kv_image_list.h"
#include "controls/kv_menus.h"
#include "controls/kv_std_controls.h"
#include "controls/kv_string_grid.h"
#include "dialogs/kv_dialog.h"
#include "dialogs/kv_start_list_commands.h"
#include "dialogs/kv_start_list_rows.h"
#include "foundation/kv_list.h"
#include "unicode/controls/uc_extended_controls.h"

class TKVDbCompetitors;
class TKVDbParameters;
class TKVDbStartList;
class TKVTimingDevice;

// The building commands of the Options menu and the start list from a
// ranked list work on it through TKVStartListEditing and TKVStartListRows.
class TKVDialogStartList : public TKVDialog, public TKVStartListRows, public TKVStartListEditing {
public:
    static constexpr int kCustomEntries = 19;
    // Empty rows offered below a list of free length.
    static constexpr int kFreeRows = 50;

    TKVDialogStartList(TComponent* owner, TKVTimingDevice* timingDevice,
                       TKVDbParameters* importParameters, TKVDbCompetitors* competitors,
                       TKVDbStartList* startList);
    WideString ClassName() const override { return u"TKVDialogStartList"; }

    // Text appended to every cell of columns 1 to 4; empty here.
    virtual WideString GetCellExtra(int col, int row);
    // Opens the start list from a ranked list on the bibs (with their result
    // values when given); it adds its rows to this editor.
    void PrepareFromList(const WideString& caption, const TKVList2<int>& bibs,
                         const TKVList2<int>* values) override;

    void SetGroupSize(int n);
    // A fixed number of rows (0: free length). Bibs beyond it are dropped
    // with their start times, after a warning naming them.
    void SetMaxRows(int n);
    void SetKeepEmptyRows(bool on) { FKeepEmptyRows = on; }
    void UpdateRowCount() override;
    void ClearBibs() override;
    void AppendBibs(const TKVList2<int>& list) override;

    const TKVList2<int>& Bibs() const { return FBibs; }
    const TKVList2<int>& StartTimes() const { return FStartTimes; }
    TKVIntList& Bibs() override { return FBibs; }
    TKVIntList& StartTimes() override { return FStartTimes; }
    TKVDbCompetitors* Competitors() override { return FCompetitors; }
    TKVDbParameters* ImportParameters() override { return FImportParameters; }
    TKVTimingDevice* TimingDevice() override { return FTimingDevice; }
    // The grid's current data row and column, from 1.
    int CurrentRow() override;
    int CurrentCol() const;
    bool StartTimesShown() override { return OptionPrepareStartTime->Visible(); }
    TControl* EditorForm() override { return this; }
    int GroupSize() const { return FGroupSize; }
    int MaxRows() const { return FMaxRows; }
    bool KeepEmptyRows() const { return FKeepEmptyRows; }
    int InfoField() const { return FInfoField; }
    // Whether either list differs from what was loaded.
    bool Changed() const;

    void FormShow();
    void FormCloseQuery(bool& canClose);
    void GridGetCellTitle(int col, WideString& text);
    void GridGetCell(int col, int row, WideString& text);
    void GridDblClickCell(int col);
    void GridLoadValue(int col, int row);
    void GridSaveValue(int col, int row);
    void GridDblClickTitle(int col);
    void EditSearchNumEnter();
    void EditSearchNumChange();
    void EditSearchNameEnter();
    void EditSearchNameChange();
    void OptionInsertClick();
    void OptionDeleteClick();
    void BtnOptionsClick();
    void MenuCustomClick(TObject* sender);
    void OptionDeleteListClick();
    void OptionPrepareStartTimeClick();

    TKVStringGrid* Grid;
    TKVGridNum* GridEditNum;
    TKVGridTime* GridEditStartTime;
    TKVImageList* KVImageList1;
    TUcPanel* Panel2;
    TKVPopupMenu* PopupMenuOptions;
    TKVGroupBox* GroupBox1;
    TKVLabel* LabelSearchNum;
    TKVEditNum* EditSearchNum;
    TUcPanel* Panel1;
    TKVLabel* LabelSearchLastName;
    TKVEditAlpha* EditSearchName;
    TUcPanel* PanelOkCancel;
    TKVButton* BtnOptions;
    TKVButton* BtnAdd;
    TKVButton* KVButton1;
    TUcMenuItem* OptionPrepareWithCompetitors;
    TUcMenuItem* OptionPrepareWithCompetitorsRandom;
    TUcMenuItem* OptionPrepareWithFile;
    TUcMenuItem* OptionInsert;
    TUcMenuItem* OptionDelete;
    TUcMenuItem* OptionInsertCompetitors;
    TUcMenuItem* OptionClimbCompetitors;
    TUcMenuItem* OptionPrepareStartTime;
    TUcMenuItem* OptionTransfertTimingDevice;
    TUcMenuItem* OptionDeleteList;
    TUcMenuItem* MenuCustom[kCustomEntries]; // MenuCustom1 ... MenuCustom19
    TKVGridComboBox* GridEditCompInfo;

protected:
    TKVList2<int> FBibs;
    TKVList2<int> FOriginalBibs;
    TKVList2<int> FStartTimes;
    TKVList2<int> FOriginalStartTimes;
    TKVDbStartList* FStartListTable;
    TKVDbCompetitors* FCompetitors;
    TKVDbParameters* FImportParameters;
    TKVTimingDevice* FTimingDevice;
    int32_t FGroupSize = 1;
    int32_t FMaxRows = 0;
    bool FKeepEmptyRows = false;
    int32_t FInfoField = 0;

private:
    void BuildForm();
    void NameComponents();
    void BuildGrid();
    void BuildMenu();
    TUcMenuItem* AddItem(const char16_t* name, const WideString& caption);
    void SetCaptions();
    void LoadLists();
    void ShowCustomEntries();
    // Colours of columns 1 and 3 by the row's group.
    void SetRowColors(int row);
    void SelectRow(int row);
    // The first bib held by two rows, 0 when none.
    int RepeatedBib() const;
    // Writes the lists; false (with the error shown) when the write failed.
    bool Save();
    // Cuts the lists to the fixed row count, warning about the bibs dropped.
    void CutToMaxRows();
};

// Installs the editor as the one the round managers open.
void InstallStartListDialog();
