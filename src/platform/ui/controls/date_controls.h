#pragma once
// TDateTimePicker: a date or a time to choose, its value a day number with
// the time of day as its fraction (day 0 is 30 December 1899), optionally
// behind a check box (ShowCheckbox) that says whether it holds a value at
// all (Checked). A Qt date-time edit, with a check box beside it, is its
// view. What a person changes fires OnChange; values set in code do not.
// TMonthCalendar: a month to choose a day from (a Qt calendar is its
// view); the days of a month that OnGetMonthInfo marks are shown in bold.
#include <cstdint>
#include <functional>

#include "platform/ui/control.h"

using TDateTime = double;

enum class TDateTimeKind { dtkDate, dtkTime };

class TDateTimePicker : public TWinControl {
public:
    explicit TDateTimePicker(TComponent* owner);
    WideString ClassName() const override { return u"TDateTimePicker"; }

    TDateTime DateTime() const { return FDateTime; }
    void SetDateTime(TDateTime value);
    TDateTimeKind Kind() const { return FKind; }
    void SetKind(TDateTimeKind kind);
    bool ShowCheckbox() const { return FShowCheckbox; }
    void SetShowCheckbox(bool show);
    // Whether the picker holds a value; true at first.
    bool Checked() const { return FChecked; }
    void SetChecked(bool checked);
    TNotifyEvent OnChange;

protected:
    void ViewCreated() override;
    // The view's state taken as a person's change: Checked (when the check
    // box shows) and, when checked, its value; then OnChange.
    void DateTimeChanged();
    virtual void Change() {
        if (OnChange) OnChange(this);
    }

private:
    void ShowValue();
    TDateTime FDateTime = 0;
    TDateTimeKind FKind = TDateTimeKind::dtkDate;
    bool FShowCheckbox = false;
    bool FChecked = true;
};

// The days of the month to show in bold, bit 0 for the first day.
using TOnGetMonthInfoEvent =
    std::function<void(TObject* sender, uint32_t month, uint32_t& monthBoldInfo)>;

class TMonthCalendar : public TWinControl {
public:
    explicit TMonthCalendar(TComponent* owner);
    WideString ClassName() const override { return u"TMonthCalendar"; }

    // As set; the calendar shows its day.
    virtual TDateTime Date() const { return FDate; }
    virtual void SetDate(TDateTime value);
    // Asked for the month shown, when the view is made and when another
    // month comes into view.
    TOnGetMonthInfoEvent OnGetMonthInfo;
    // Whether the day of a date is shown in bold.
    bool DayBold(TDateTime date);

protected:
    void ViewCreated() override;
    // Asks OnGetMonthInfo for the month shown and marks its days.
    void GetMonthInfo();

private:
    TDateTime FDate = 0;
};
