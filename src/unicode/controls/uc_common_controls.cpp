/*
 * Overrides the platform date controls with a first-click flag kept per view and dates cut to
 * whole days on reading and writing.
 */
#include "unicode/controls/uc_common_controls.h"

#include <cmath>

void TUcDateTimePicker::ViewCreated() {
    FFirstClickSeen = false;
    // Read before the base call and written back after it, so nothing the base does to the check
    // mark lasts.
    const bool checked = Checked();
    TUcWideControl<TDateTimePicker>::ViewCreated();
    SetChecked(checked);
}

void TUcDateTimePicker::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TUcWideControl<TDateTimePicker>::MouseDown(button, shift, x, y);
    if (button != TMouseButton::mbLeft || !ShowCheckbox() || FFirstClickSeen) return;
    FFirstClickSeen = true;
    DateTimeChanged();
}

TDateTime TUcMonthCalendar::Date() const {
    // 2.75 gives 2 and -1.25 gives -1.
    return std::trunc(TUcWideControl<TMonthCalendar>::Date());
}

void TUcMonthCalendar::SetDate(TDateTime value) {
    TUcWideControl<TMonthCalendar>::SetDate(std::trunc(value));
}
