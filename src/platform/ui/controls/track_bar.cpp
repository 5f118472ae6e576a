/*
 * Keeps the range, position and steps in its own fields and copies them to a QSlider, whose moves
 * come back through SetPosition. Slider, keys and code thus share one path that clamps the value,
 * stores it, shows it and then reports it. The setters keep FMin at or below FMax, which
 * std::clamp requires.
 */
#include "platform/ui/controls/track_bar.h"

#include <QSignalBlocker>
#include <QSlider>
#include <algorithm>
#include <cstdint>

#include "platform/ui/application.h"
#include "platform/ui/qt_view.h"

namespace {

QSlider* SliderView(TWinControl& control) { return static_cast<QSlider*>(WidgetOf(control)); }

} // namespace

TTrackBar::TTrackBar(TComponent* owner) : TWinControl(owner, MakeView<QSlider>()) {
    TabStop = true;
    SetBounds(0, 0, 150, 45);
    // A virtual call made while the base is being built cannot reach this class, so the view is
    // set up here.
    TTrackBar::ViewCreated();
}

void TTrackBar::ViewCreated() {
    ShowRange();
    QObject::connect(SliderView(*this), &QSlider::valueChanged, [this](int value) {
        ui::Guarded(this, [this, value] { SetPosition(value); });
    });
}

void TTrackBar::ShowRange() {
    QSlider* view = SliderView(*this);
    // Unblocked, setRange and setValue could send valueChanged back into SetPosition with the
    // fields only half copied.
    const QSignalBlocker blocker(view);
    view->setOrientation(FOrientation == TTrackBarOrientation::trVertical ? Qt::Vertical
                                                                          : Qt::Horizontal);
    view->setTickPosition(QSlider::TicksBelow);
    view->setRange(FMin, FMax);
    view->setSingleStep(FLineSize);
    view->setPageStep(FPageSize);
    view->setTickInterval(FFrequency);
    view->setValue(FPosition);
}

void TTrackBar::SetMin(int min) {
    FMin = min;
    FMax = std::max(FMax, FMin);
    // SetMin(15) on the default range 0 to 10 raises FMax to 15 and moves the position from 0 to
    // 15, which calls Changed. ShowRange still follows, because SetPosition returns early when the
    // position already fits.
    SetPosition(FPosition);
    ShowRange();
}

void TTrackBar::SetMax(int max) {
    FMax = max;
    FMin = std::min(FMin, FMax);
    SetPosition(FPosition);
    ShowRange();
}

void TTrackBar::SetPosition(int position) {
    position = std::clamp(position, FMin, FMax);
    if (position == FPosition) return;
    FPosition = position;
    ShowRange();
    Changed();
}

void TTrackBar::KeyDown(uint16_t& key, TShiftState shift) {
    TWinControl::KeyDown(key, shift);
    // In 64 bits a step near the ends of int cannot overflow before the clamp below.
    const int64_t position = FPosition;
    int64_t next = position;
    switch (key) {
    case VK_LEFT:
    case VK_UP:
        next = position - FLineSize;
        break;
    case VK_RIGHT:
    case VK_DOWN:
        next = position + FLineSize;
        break;
    case VK_PRIOR:
        next = position - FPageSize;
        break;
    case VK_NEXT:
        next = position + FPageSize;
        break;
    case VK_HOME:
        next = FMin;
        break;
    case VK_END:
        next = FMax;
        break;
    default:
        return;
    }
    key = 0; // the view's own keys would move it otherwise
    SetPosition(static_cast<int>(std::clamp<int64_t>(next, FMin, FMax)));
}

void TTrackBar::SetLineSize(int size) {
    FLineSize = std::max(size, 1);
    ShowRange();
}

void TTrackBar::SetPageSize(int size) {
    FPageSize = std::max(size, 1);
    ShowRange();
}

void TTrackBar::SetFrequency(int frequency) {
    FFrequency = std::max(frequency, 1);
    ShowRange();
}

void TTrackBar::SetOrientation(TTrackBarOrientation orientation) {
    FOrientation = orientation;
    ShowRange();
}
