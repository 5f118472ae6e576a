/*
 * Lets a person choose a start mode, a first time and a gap, and computes start times for the rows
 * of a list. The dialog only collects values, which GetValues hands out; PrepareStartTimes is a
 * separate function that works on the lists alone. The two agree on the mode numbers: 0 and 1 are
 * built in, and from 2 on the number less one is a mode of the registered parameters object.
 */
#include "dialogs/kv_dialog_prepare_start_time.h"

#include <algorithm>
#include <map>

#include "dialogs/component_names.h"
#include "platform/ui/controls/control_builders.h"
#include "racedb/kv_parameters.h"
#include "racedb/translation_store.h"

#include "platform/rtl/civil_date.h"

namespace {

constexpr int kCustomModes = 9;

// A time of day from any count of milliseconds: past midnight it goes on
// into the next day's hours.
int TimeOfDay(int64_t milliseconds) {
    // The remainder of a negative number is negative in C++, so a day is added and the remainder
    // taken again: -1000 gives 86399000, or 23:59:59. A count of one day and 5000 ms gives 5000.
    return static_cast<int>(((milliseconds % rtl::kMsPerDay) + rtl::kMsPerDay) % rtl::kMsPerDay);
}

TKVLabel* StartTimeLabel(TKVDialogPrepareStartTime* form, int top, const WideString& caption) {
    // The fixed width ends the right-aligned captions at 198, 8 px before the edits at 206.
    TKVLabel* label = Place<TKVLabel>(form, form->GroupBox1, 8, top, 190, 13);
    label->SetAutoSize(false);
    label->SetAlignment(TAlignment::taRightJustify);
    label->SetCaption(caption + u" :");
    return label;
}

TKVEditTime* StartTimeEdit(TKVDialogPrepareStartTime* form, int top) {
    TKVEditTime* edit = Place<TKVEditTime>(form, form->GroupBox1, 206, top, 90, 21);
    edit->SetTimeFormat("HHMMSS");
    edit->SetValue(0);
    return edit;
}

// The trailing rows without a bib leave both lists.
void TrimEmptyRows(TKVList2<int>& bibs, TKVList2<int>& startTimes) {
    // The lists count from 1, so Get(Count()) is the last row. Bibs 12, 0, 7, 0, 0 become 12, 0,
    // 7: a gap inside the list stays.
    while (bibs.Count() > 0 && bibs.Get(bibs.Count()) == 0) {
        // The start times may be the shorter list. Their row goes first, while bibs.Count() still
        // names it.
        if (startTimes.Count() >= bibs.Count()) startTimes.Delete(bibs.Count());
        bibs.Delete(bibs.Count());
    }
}

void PrepareCustomStartTimes(int mode, int firstTime, TKVList2<int>& bibs,
                             TKVList2<int>& startTimes, TKVDbCompetitors* competitors) {
    TKVParameters* parameters = RegisteredParameters();
    if (!parameters || !parameters->IsCustomStartTime(mode)) return;
    std::map<int, int> offsets;
    TKVIntList given = bibs;
    parameters->MakeCustomStartTimes(mode, competitors, given, offsets);
    for (int n = 1; n <= bibs.Count(); ++n) {
        const int bib = bibs.Get(n);
        // An empty row between others keeps the start time it had.
        if (bib == 0) continue;
        // Offsets are keyed by bib, not by row. A bib without one gets 0; an offset of 90000 on a
        // first time of 36000000 (10:00:00) gives 36090000 (10:01:30).
        const auto found = offsets.find(bib);
        startTimes.Set(n,
                       found == offsets.end() ? 0 : TimeOfDay(int64_t{found->second} + firstTime));
    }
}

} // namespace

TKVDialogPrepareStartTime::TKVDialogPrepareStartTime(TComponent* owner)
    : TKVDialog(owner, false, false) {
    SetDesignSize(334, 176);
    SetCaption(GetCommonMessage(687, u"Préparer les heures de départ"));
    Panel1 = Place<TCustomControl>(this, this, 0, 0, ClientWidth(), 8);
    Panel1->SetAlign(TAlign::alTop);
    Panel1->TabStop = false;
    GroupBox1 = Place<TKVGroupBox>(this, this, 0, 8, ClientWidth(), 110);
    GroupBox1->SetAlign(TAlign::alTop);
    LabelType = StartTimeLabel(this, 22, GetCommonMessage(603, u"Type"));
    LabelFirstTime = StartTimeLabel(this, 52, GetCommonMessage(688, u"Heure de départ du premier"));
    LabelGapTime = StartTimeLabel(this, 80, GetCommonMessage(692, u"Ecart entre les départs"));
    ComboBoxType = Place<TKVComboBox>(this, GroupBox1, 206, 18, 120, 21);
    ComboBoxType->SetItem(kMassStart, GetCommonMessage(689, u"Départ en masse"));
    ComboBoxType->SetItem(kIntervalStart, GetCommonMessage(690, u"Départ échelonné"));
    // Own mode k is entered under the value k + 1, which PrepareStartTimes turns back into k.
    // Modes not offered leave their value unused, so the numbers of the others do not shift.
    if (TKVParameters* parameters = RegisteredParameters())
        for (int mode = 1; mode <= kCustomModes; ++mode)
            if (parameters->IsCustomStartTime(mode))
                ComboBoxType->SetItem(mode + 1, parameters->GetCustomStartTimeCaption(mode));
    ComboBoxType->SetValue(kMassStart);
    // Runs once all modes are entered, because the width depends on the longest caption.
    FitTypes();
    ComboBoxType->OnSelect = [this](TObject* sender) { ComboBoxTypeSelect(sender); };
    EditFirstTime = StartTimeEdit(this, 48);
    EditGapTime = StartTimeEdit(this, 76);
    CreateButtonsOkCancel(this, false, true);
    // Needs EditGapTime to exist. It puts the gap box in step with the preset mass start, that is,
    // disabled.
    ComboBoxTypeSelect(this);
    NameComponents({{Panel1, u"Panel1"},
                    {GroupBox1, u"GroupBox1"},
                    {LabelType, u"LabelType"},
                    {LabelFirstTime, u"LabelFirstTime"},
                    {LabelGapTime, u"LabelGapTime"},
                    {ComboBoxType, u"ComboBoxType"},
                    {EditFirstTime, u"EditFirstTime"},
                    {EditGapTime, u"EditGapTime"}});
}

void TKVDialogPrepareStartTime::FitTypes() {
    constexpr int kRightMargin = 8;
    ComboBoxType->SetWidth(ComboBoxType->FittingWidth());
    const int right = ComboBoxType->Left() + ComboBoxType->Width() + kRightMargin;
    // A type box 160 px wide needs 206 + 160 + 8 = 374, so the dialog grows to that; it is not
    // made narrower for short captions.
    if (right > ClientWidth()) SetDesignSize(right, Height());
}

void TKVDialogPrepareStartTime::ComboBoxTypeSelect(TObject* /*sender*/) {
    EditGapTime->SetEnabled(ComboBoxType->GetValue() == kIntervalStart);
}

void TKVDialogPrepareStartTime::GetValues(int& type, int& firstTime, int& gapTime) const {
    type = ComboBoxType->GetValue();
    firstTime = EditFirstTime->GetValue();
    // Handed out even while the box is disabled; PrepareStartTimes uses the gap for the interval
    // start only.
    gapTime = EditGapTime->GetValue();
}

void PrepareStartTimes(int type, int firstTime, int gapTime, int currentRow, TKVList2<int>& bibs,
                       TKVList2<int>& startTimes, TKVDbCompetitors* competitors) {
    // Comes first because the remaining bib count is the last row filled in every mode.
    TrimEmptyRows(bibs, startTimes);
    if (type >= 2)
        return PrepareCustomStartTimes(type - 1, firstTime, bibs, startTimes, competitors);
    // The first time belongs to the current row, and rows above it stay as they are. From row 3
    // with 36000000 and a gap of 30000, row 5 gets 2 * 30000 + 36000000 = 36060000. Unlike the
    // program's own modes, these two also fill empty rows between bibs. The product is 64-bit, so
    // a long list cannot overflow it.
    const int first = std::max(currentRow, 1);
    for (int n = first; n <= bibs.Count(); ++n)
        startTimes.Set(n, type == TKVDialogPrepareStartTime::kMassStart
                              ? firstTime
                              : TimeOfDay(int64_t{n - first} * gapTime + firstTime));
}
