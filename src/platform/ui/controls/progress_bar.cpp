/*
 * Draws a position between two bounds as the filled share of a Qt progress bar. The setters store
 * their value, clamp the position again and end in ShowPosition, which scales Fraction to the
 * view's fixed range of ViewSteps. The view therefore never learns the real bounds and needs no
 * new range when they change.
 */
#include "platform/ui/controls/progress_bar.h"

#include <QProgressBar>
#include <algorithm>
#include <cmath>

#include "platform/ui/qt_view.h"

namespace {

// The view's own range: the share of the bar in steps of 1/10000, so no
// range of ours is empty or too wide for it.
constexpr int ViewSteps = 10000;

QProgressBar* BarView(TWinControl& control) {
    return static_cast<QProgressBar*>(WidgetOf(control));
}

} // namespace

TProgressBar::TProgressBar(TComponent* owner) : TWinControl(owner, MakeView<QProgressBar>()) {
    SetBounds(0, 0, 150, 16);
    // A virtual call from the base constructor can't reach this class's override, so the first
    // view is set up from here.
    TProgressBar::ViewCreated();
}

void TProgressBar::ViewCreated() {
    QProgressBar* view = BarView(*this);
    view->setRange(0, ViewSteps);
    view->setTextVisible(false);
    view->setOrientation(FOrientation == TProgressBarOrientation::pbVertical ? Qt::Vertical
                                                                             : Qt::Horizontal);
    ShowPosition();
}

void TProgressBar::SetMin(int min) {
    FMin = min;
    SetPosition(FPosition);
}

void TProgressBar::SetMax(int max) {
    FMax = max;
    SetPosition(FPosition);
}

void TProgressBar::SetPosition(int position) {
    FPosition = std::clamp(position, std::min(FMin, FMax), std::max(FMin, FMax));
    ShowPosition();
}

void TProgressBar::StepBy(int delta) {
    // Added in 64 bits, so a large delta can't overflow. With 0 .. 100, 90 plus 10 stays at 100,
    // the next step gives 110 and starts again at 0; a step below Min stops at Min.
    const int64_t next = int64_t{FPosition} + delta;
    SetPosition(next > FMax ? FMin : static_cast<int>(std::max<int64_t>(next, FMin)));
}

void TProgressBar::SetOrientation(TProgressBarOrientation orientation) {
    FOrientation = orientation;
    ViewCreated();
}

double TProgressBar::Fraction() const {
    if (FMax <= FMin) return 0;
    return (double(FPosition) - FMin) / (double(FMax) - FMin);
}

void TProgressBar::ShowPosition() {
    // Position 1 of 0 .. 3 gives 3333 of 10000 steps.
    BarView(*this)->setValue(static_cast<int>(std::lround(Fraction() * ViewSteps)));
}
