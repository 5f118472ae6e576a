#pragma once
// TKVDialogCalculator: a running time from a start and a finish time of day,
// shown while they are typed. The opener reads both edits after OK; no time
// comes out of a run over midnight (a finish before the start) or of a
// missing start or finish.
#include <cstdint>
#include <string>

#include "controls/kv_edit_time.h"
#include "controls/kv_label_info.h"
#include "controls/kv_std_controls.h"
#include "dialogs/kv_dialog.h"

class TKVDialogCalculator : public TKVDialog {
public:
    explicit TKVDialogCalculator(TComponent* owner);
    WideString ClassName() const override { return u"TKVDialogCalculator"; }

    // finish - start in milliseconds; 0 when either is 0 or the finish is
    // earlier than the start.
    int32_t GetDifference() const;
    // Shows the difference in the info label, nothing when it is 0.
    void ComputeTime();

    TKVLabel* LabelStartTime;
    TKVLabel* LabelFinishTime;
    TKVLabel* LabelTime;
    TKVEditTime* EditStartTime;
    TKVEditTime* EditFinishTime;
    TKVLabelInfo* LabelInfoTime;

private:
    TKVLabel* MakeLabel(int top, const WideString& caption);

    std::string FTimeMask = "HHMMSSdcm";
};
