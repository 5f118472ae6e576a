/*
 * Takes a start and a finish time and shows the time between them. A change in either edit runs
 * ComputeTime, which asks GetDifference and writes the answer in the label. The difference is not
 * stored: it is worked out from the edits at each call.
 */
#include "dialogs/kv_dialog_calculator.h"

#include "dialogs/component_names.h"
#include "foundation/kv_time.h"
#include "foundation/text_utils.h"
#include "platform/ui/controls/control_builders.h"
#include "racedb/translation_store.h"

TKVDialogCalculator::TKVDialogCalculator(TComponent* owner) : TKVDialog(owner, false, false) {
    SetDesignSize(320, 170);
    SetCaption(u"...");
    const WideString hour = GetCommonMessage(649, u"Heure") + u" - ";
    LabelStartTime = MakeLabel(20, hour + GetCommonMessage(609, u"Départ") + u" :");
    LabelFinishTime = MakeLabel(50, hour + GetCommonMessage(610, u"Arrivée") + u" :");
    LabelTime = MakeLabel(84, GetCommonMessage(640, u"Temps") + u" :");
    EditStartTime = Place<TKVEditTime>(this, this, 170, 16, 120, 21);
    EditFinishTime = Place<TKVEditTime>(this, this, 170, 46, 120, 21);
    LabelInfoTime = Place<TKVLabelInfo>(this, this, 170, 78, 120, 25);
    for (TKVEditTime* edit : {EditStartTime, EditFinishTime}) {
        edit->SetTimeFormat(FTimeMask);
        edit->OnChange = [this](TObject*) { ComputeTime(); };
    }
    // Called after SetDesignSize, since the buttons are placed from the form's client size. OK is
    // not the default button, and Esc cancels.
    CreateButtonsOkCancel(this, false, true);
    SetActiveControl(EditStartTime);
    NameComponents({{LabelStartTime, u"LabelStartTime"},
                    {LabelFinishTime, u"LabelFinishTime"},
                    {LabelTime, u"LabelTime"},
                    {EditStartTime, u"EditStartTime"},
                    {EditFinishTime, u"EditFinishTime"},
                    {LabelInfoTime, u"LabelInfoTime"}});
}

TKVLabel* TKVDialogCalculator::MakeLabel(int top, const WideString& caption) {
    TKVLabel* label = Place<TKVLabel>(this, this, 8, top, 156, 13);
    // A label that sized itself to its caption would lose the fixed 156 px width that the right
    // alignment needs.
    label->SetAutoSize(false);
    label->SetAlignment(TAlignment::taRightJustify);
    label->SetCaption(caption);
    return label;
}

int32_t TKVDialogCalculator::GetDifference() const {
    const int64_t start = EditStartTime->GetValue();
    const int64_t finish = EditFinishTime->GetValue();
    // 0 stands for no result: a time of 0 counts as not entered, and a finish before the start
    // gives no negative value. Values of 1000 and 4500 give 3500; two equal times give 0 too.
    if (start == 0 || finish == 0 || finish < start) return 0;
    return static_cast<int32_t>(finish - start);
}

void TKVDialogCalculator::ComputeTime() {
    // Cleared first, so an earlier result does not stay on show when the difference is 0.
    LabelInfoTime->SetCaption(u"");
    const int32_t difference = GetDifference();
    if (difference != 0)
        LabelInfoTime->SetCaption(Utf8ToWide(FormatTimeMask(difference, FTimeMask.c_str(), true)));
}
