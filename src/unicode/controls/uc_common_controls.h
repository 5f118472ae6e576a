#pragma once
// The wide common controls: each is its platform control with the wide
// wiring (TUcWideControl), and the two date controls with their
// corrections: the picker sends one date-time change on the first left
// click after its view is made while its check box shows, and keeps
// Checked when its view is made anew; the calendar's Date is a whole day.
#include "platform/ui/controls/date_controls.h"
#include "platform/ui/controls/page_scroller.h"
#include "platform/ui/controls/progress_bar.h"
#include "platform/ui/controls/std_controls.h"
#include "platform/ui/controls/track_bar.h"
#include "unicode/controls/uc_wide_control.h"

class TUcTrackBar : public TUcWideControl<TTrackBar> {
public:
    using TUcWideControl<TTrackBar>::TUcWideControl;
    WideString ClassName() const override { return u"TUcTrackBar"; }
};

class TUcProgressBar : public TUcWideControl<TProgressBar> {
public:
    using TUcWideControl<TProgressBar>::TUcWideControl;
    WideString ClassName() const override { return u"TUcProgressBar"; }
};

class TUcCustomUpDown : public TUcWideControl<TUpDown> {
public:
    using TUcWideControl<TUpDown>::TUcWideControl;
    WideString ClassName() const override { return u"TUcCustomUpDown"; }
};

class TUcUpDown : public TUcCustomUpDown {
public:
    using TUcCustomUpDown::TUcCustomUpDown;
    WideString ClassName() const override { return u"TUcUpDown"; }
};

class TUcPageScroller : public TUcWideControl<TPageScroller> {
public:
    using TUcWideControl<TPageScroller>::TUcWideControl;
    WideString ClassName() const override { return u"TUcPageScroller"; }
};

class TUcDateTimePicker : public TUcWideControl<TDateTimePicker> {
public:
    using TUcWideControl<TDateTimePicker>::TUcWideControl;
    WideString ClassName() const override { return u"TUcDateTimePicker"; }
    // The platform's, then the first left click's date-time change.
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;

protected:
    // A new view: the first click is awaited again; Checked stays.
    void ViewCreated() override;

private:
    bool FFirstClickSeen = false;
};

class TUcMonthCalendar : public TUcWideControl<TMonthCalendar> {
public:
    using TUcWideControl<TMonthCalendar>::TUcWideControl;
    WideString ClassName() const override { return u"TUcMonthCalendar"; }
    // Whole days: the fraction cut off toward zero.
    TDateTime Date() const override;
    void SetDate(TDateTime value) override;
};
