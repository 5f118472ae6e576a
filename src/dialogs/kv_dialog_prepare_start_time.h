#pragma once
// TKVDialogPrepareStartTime: asks how the start-list editor fills its start
// times: everybody at the first time (mass start), one after the other at a
// fixed gap (interval start), or one of the program's own modes, whose
// offsets its parameters object gives. PrepareStartTimes then fills the
// editor's lists.
//
// Start times are milliseconds of the day: one that would pass midnight
// (a long gap over many rows) goes on into the next day's hours, as the
// timing program's clock does, instead of overflowing.
#include <cstdint>

#include "controls/kv_combo_box.h"
#include "controls/kv_edit_time.h"
#include "dialogs/kv_dialog.h"
#include "foundation/kv_list.h"

class TKVDbCompetitors;

class TKVDialogPrepareStartTime : public TKVDialog {
public:
    // The modes: 0 mass start, 1 interval start, k + 1 the program's own
    // mode k (1 to 9) when it offers it.
    static constexpr int kMassStart = 0;
    static constexpr int kIntervalStart = 1;

    explicit TKVDialogPrepareStartTime(TComponent* owner);
    WideString ClassName() const override { return u"TKVDialogPrepareStartTime"; }

    // The gap counts only for the interval start.
    void ComboBoxTypeSelect(TObject* sender);
    // The mode and the two times in milliseconds.
    void GetValues(int& type, int& firstTime, int& gapTime) const;

    TCustomControl* Panel1;
    TKVGroupBox* GroupBox1;
    TKVLabel* LabelType;
    TKVLabel* LabelFirstTime;
    TKVLabel* LabelGapTime;
    TKVComboBox* ComboBoxType;
    TKVEditTime* EditFirstTime;
    TKVEditTime* EditGapTime;

private:
    // The type box as wide as its longest mode, the dialog widened for it.
    void FitTypes();
};

// Fills the start times of the editor's rows (bibs and start times, row n at
// index n) for a mode, from the current row (from 1) for the mass and the
// interval start, for every row with a bib for the program's own modes.
// Rows without a bib at the end are first taken off both lists; then a
// mode of the program's that it does not offer (or with no parameters
// object registered) changes nothing more.
void PrepareStartTimes(int type, int firstTime, int gapTime, int currentRow, TKVList2<int>& bibs,
                       TKVList2<int>& startTimes, TKVDbCompetitors* competitors);
