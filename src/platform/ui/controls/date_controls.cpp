/*
 * Shows day-number dates in Qt's date widgets and takes a person's choices back. DayOf, TimeOf and
 * DateTimeOf convert between the two forms. The picker pushes its fields to the view through
 * ShowValue with signals blocked, and DateTimeChanged reads the view back when a person edits it.
 * The calendar stores the clicked day, and asks for the days to mark in bold when its view is made
 * and when its page changes.
 */
#include "platform/ui/controls/date_controls.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QTextCharFormat>
#include <algorithm>
#include <cmath>

#include "platform/rtl/civil_date.h"
#include "platform/ui/application.h"
#include "platform/ui/qt_view.h"

namespace {

// The Julian day of day 0.
constexpr qint64 JulianDayZero = 2415019;
// The days of the years 1 to 9999, which the views show.
constexpr double FirstDay = -693593;
constexpr double LastDay = 2958465;

// The time of day is cut off and the day clamped to what the views can show: 2.75 gives day 2,
// Julian day 2415021.
QDate DayOf(TDateTime value) {
    return QDate::fromJulianDay(JulianDayZero +
                                qint64(std::clamp(std::trunc(value), FirstDay, LastDay)));
}

// The fraction counts forward from midnight even for days before day 0: both 1.25 and -1.25 give
// 06:00. The remainder turns a fraction that rounds up to a whole day into midnight.
QTime TimeOf(TDateTime value) {
    const double fraction = std::fabs(value - std::trunc(value));
    return QTime(0, 0).addMSecs(
        static_cast<int>(std::lround(fraction * double(rtl::kMsPerDay)) % rtl::kMsPerDay));
}

// The inverse of the two above. Before day 0 the time is subtracted, so day -1 at 06:00 becomes
// -1.25; adding it would give -0.75, which lies on day 0.
TDateTime DateTimeOf(const QDate& date, const QTime& time) {
    const double day = double(date.toJulianDay() - JulianDayZero);
    const double fraction = QTime(0, 0).msecsTo(time) / double(rtl::kMsPerDay);
    return day < 0 ? day - fraction : day + fraction;
}

// A check box and a date-time edit side by side; presses on either reach
// the control as its mouse presses.
class TPickerView : public QWidget {
public:
    TPickerView() : Check(new QCheckBox(this)), Edit(new QDateTimeEdit(this)) {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(2);
        layout->addWidget(Check);
        layout->addWidget(Edit, 1);
        Check->installEventFilter(this);
        Edit->installEventFilter(this);
        // The edit's inner widgets, such as its text field, receive presses themselves, so they
        // need the filter too.
        for (QWidget* inside : Edit->findChildren<QWidget*>())
            inside->installEventFilter(this);
    }
    QCheckBox* Check;
    QDateTimeEdit* Edit;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::MouseButtonPress) return false;
        TWinControl* control = ControlOfWidget(this);
        auto* press = static_cast<QMouseEvent*>(event);
        if (!control) return false;
        // The press may come from any of the filtered widgets; going through global coordinates
        // gives its place in the whole picker.
        const QPoint p = mapFromGlobal(press->globalPosition().toPoint());
        ui::Guarded(control, [&] {
            control->MouseDown(press->button() == Qt::LeftButton ? TMouseButton::mbLeft
                                                                 : TMouseButton::mbRight,
                               MouseShiftOf(press), p.x(), p.y());
        });
        // Passes the press on, so the check box and the edit still act on it.
        return QWidget::eventFilter(watched, event);
    }
};

TPickerView* PickerView(TWinControl& control) {
    return static_cast<TPickerView*>(WidgetOf(control));
}

QCalendarWidget* CalendarView(TWinControl& control) {
    return static_cast<QCalendarWidget*>(WidgetOf(control));
}

} // namespace

// ---- TDateTimePicker

TDateTimePicker::TDateTimePicker(TComponent* owner) : TWinControl(owner, MakeView<TPickerView>()) {
    TabStop = true;
    SetBounds(0, 0, 186, 21);
    // Called here because the base constructor can't reach this class's override.
    TDateTimePicker::ViewCreated();
}

void TDateTimePicker::ViewCreated() {
    TPickerView* view = PickerView(*this);
    ShowValue();
    // clicked comes from a person's action and not from setChecked, unlike toggled.
    QObject::connect(view->Check, &QCheckBox::clicked,
                     [this] { ui::Guarded(this, [this] { DateTimeChanged(); }); });
    QObject::connect(view->Edit, &QDateTimeEdit::dateTimeChanged,
                     [this] { ui::Guarded(this, [this] { DateTimeChanged(); }); });
}

void TDateTimePicker::ShowValue() {
    TPickerView* view = PickerView(*this);
    // Without the blockers, the setters below would run DateTimeChanged, which would read a
    // half-updated view into the fields and fire OnChange.
    const QSignalBlocker checkBlocker(view->Check), editBlocker(view->Edit);
    view->Check->setVisible(FShowCheckbox);
    view->Check->setChecked(FChecked);
    view->Edit->setEnabled(FChecked || !FShowCheckbox);
    view->Edit->setDisplayFormat(FKind == TDateTimeKind::dtkDate ? "dd/MM/yyyy" : "HH:mm:ss");
    view->Edit->setCalendarPopup(FKind == TDateTimeKind::dtkDate);
    view->Edit->setDateTime(QDateTime(DayOf(FDateTime), TimeOf(FDateTime)));
}

void TDateTimePicker::DateTimeChanged() {
    TPickerView* view = PickerView(*this);
    if (FShowCheckbox) FChecked = view->Check->isChecked();
    view->Edit->setEnabled(FChecked || !FShowCheckbox);
    // An unchecked picker keeps its last value, which is there again when it is next checked.
    if (FChecked) {
        const QDateTime shown = view->Edit->dateTime();
        FDateTime = DateTimeOf(shown.date(), shown.time());
    }
    Change();
}

void TDateTimePicker::SetDateTime(TDateTime value) {
    // NaN and infinity name no day. A finite value is stored as given, even where the view shows
    // it clamped.
    if (!std::isfinite(value)) return;
    FDateTime = value;
    ShowValue();
}

void TDateTimePicker::SetKind(TDateTimeKind kind) {
    FKind = kind;
    ShowValue();
}

void TDateTimePicker::SetShowCheckbox(bool show) {
    FShowCheckbox = show;
    ShowValue();
}

void TDateTimePicker::SetChecked(bool checked) {
    FChecked = checked;
    ShowValue();
}

// ---- TMonthCalendar

TMonthCalendar::TMonthCalendar(TComponent* owner)
    : TWinControl(owner, MakeView<QCalendarWidget>()) {
    TabStop = true;
    SetBounds(0, 0, 225, 160);
    TMonthCalendar::ViewCreated();
}

void TMonthCalendar::ViewCreated() {
    QCalendarWidget* view = CalendarView(*this);
    {
        const QSignalBlocker blocker(view);
        view->setSelectedDate(DayOf(FDate));
    }
    QObject::connect(view, &QCalendarWidget::clicked, [this](QDate date) {
        ui::Guarded(this, [this, date] {
            // A click stores the whole day, so a time of day set through SetDate is dropped.
            FDate = DateTimeOf(date, QTime(0, 0));
            Click();
        });
    });
    QObject::connect(view, &QCalendarWidget::currentPageChanged,
                     [this] { ui::Guarded(this, [this] { GetMonthInfo(); }); });
    GetMonthInfo();
}

void TMonthCalendar::SetDate(TDateTime value) {
    if (!std::isfinite(value)) return;
    FDate = value;
    // Signals stay on here: a day in another month turns the page, and currentPageChanged then has
    // GetMonthInfo mark the new month. clicked isn't emitted, so Click doesn't run.
    CalendarView(*this)->setSelectedDate(DayOf(value));
}

void TMonthCalendar::GetMonthInfo() {
    QCalendarWidget* view = CalendarView(*this);
    const QDate first(view->yearShown(), view->monthShown(), 1);
    uint32_t bold = 0;
    if (OnGetMonthInfo) OnGetMonthInfo(this, static_cast<uint32_t>(view->monthShown()), bold);
    // Bit 0 is the first day, so a mask of 5 marks days 1 and 3. Unmarked days get a plain format,
    // which clears bold left from an earlier call.
    for (int day = 0; day < first.daysInMonth(); ++day) {
        QTextCharFormat format;
        if (bold & (1u << day)) format.setFontWeight(QFont::Bold);
        view->setDateTextFormat(first.addDays(day), format);
    }
}

bool TMonthCalendar::DayBold(TDateTime date) {
    // Read back from the view's formats, so a day in a month that GetMonthInfo hasn't handled yet
    // isn't bold.
    return CalendarView(*this)->dateTextFormat(DayOf(date)).fontWeight() == QFont::Bold;
}
