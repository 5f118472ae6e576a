#pragma once
// TKVDialogStartListPrepare: turns an ordered list of bibs (a ranking, a
// sorted or drawn list, a list read from a file) into rows of the start-list
// editor. The operator narrows the list with one filter or with a list of
// filters, chooses how many of the selected competitors go in ("qualified")
// and how many of the first ones start in reversed order ("Bibo"), and adds
// them after the editor's rows or in place of them, as often as wanted
// before closing. Given result values, it warns when the last reversed
// place is tied with the next one.
//
// The rows go straight into the editor at each "Ajouter" (through its
// TKVStartListRows side); they are saved only by the editor's OK.
#include <map>

#include "controls/kv_edit_num.h"
#include "controls/kv_label_info.h"
#include "dialogs/kv_dialog.h"
#include "dialogs/kv_start_list_rows.h"
#include "foundation/kv_list.h"
#include "foundation/smart_ptr.h"
#include "racedb/kvdb_competitors.h"

class TKVCompetitorsFilter;

// Clears out, then appends in source order every item of source that
// accepted holds.
void KeepAcceptedBibs(const TKVList2<int>& source, const TKVList2<int>& accepted,
                      TKVList2<int>& out);

class TKVDialogStartListPrepare : public TKVDialog {
public:
    // Neither the table nor the start-list editor is owned.
    TKVDialogStartListPrepare(TComponent* owner, const TKVList2<int>& bibs,
                              TKVDbCompetitors* competitors, TKVStartListRows* startListDialog);
    TKVDialogStartListPrepare(const TKVDialogStartListPrepare&) = delete;
    TKVDialogStartListPrepare& operator=(const TKVDialogStartListPrepare&) = delete;
    ~TKVDialogStartListPrepare() override;
    WideString ClassName() const override { return u"TKVDialogStartListPrepare"; }

    // Bib -> result value, for the tie warning.
    void SetResults(const std::map<int, int>& results);
    // Shows both counts; the qualified count becomes the whole selection.
    void UpdateCounts();

    void BtnFilterClick(TObject* sender);
    void BtnFiltersClick(TObject* sender);
    void BtnSaveClick(TObject* sender);

    const TKVList2<int>& Selected() const { return FSelected; }

    TKVGroupBox* GroupBox1;
    TCustomControl* Panel1;
    TKVLabel* LabelRanked;
    TKVLabel* LabelSelected;
    TKVLabelInfo* LabelInfoRanked;
    TKVLabelInfo* LabelInfoSelected;
    TKVButton* BtnFilter;
    TCustomControl* Panel2;
    TKVGroupBox* GroupBox2;
    TKVLabel* LabelQualified;
    TKVEditNum* EditQualified;
    TKVLabel* LabelBibo;
    TKVEditNum* EditBibo;
    TKVButton* BtnSave;
    TKVButton* BtnCancel;
    TKVCheckBox* CheckBoxAddAfter;
    TKVButton* BtnFilters;

private:
    // The rows of one "Ajouter": the first b selected reversed, then the
    // rest of the first q in order.
    TKVList2<int> RowsToAdd(int qualified, int bibo) const;
    void WarnTie(int bibo);

    TKVStartListRows* FStartListDialog;
    TKVDbCompetitors* FCompetitors;
    SmartPtr<TKVCompetitorsFilter> FFilter;
    TKVCompetitorsFilterList FFilters; // owned with their filters
    TKVList2<int> FRanked;
    TKVList2<int> FSelected;
    std::map<int, int> FResults;
};
