/*
 * Keeps a range, a position and two step sizes in its own fields and mirrors them to a Qt scroll
 * bar. Keys and setters go through SetParams, which clamps, stores, shows and then calls Change. A
 * move made in the view arrives through valueChanged, which stores the value and calls Change
 * itself. FShowing keeps the first path from being taken for the second.
 */
#include "platform/ui/controls/scroll_bar.h"

#include <QScopedValueRollback>
#include <QScrollBar>
#include <algorithm>
#include <cstdint>

#include "platform/ui/application.h"
#include "platform/ui/qt_view.h"

namespace {

QScrollBar* ScrollBarView(TWinControl& control) {
    return static_cast<QScrollBar*>(WidgetOf(control));
}

} // namespace

TScrollBar::TScrollBar(TComponent* owner) : TWinControl(owner, MakeView<QScrollBar>()) {
    TabStop = true;
    SetBounds(0, 0, 121, 17);
    TScrollBar::ViewCreated();
}

void TScrollBar::ViewCreated() {
    ShowParams();
    QObject::connect(ScrollBarView(*this), &QScrollBar::valueChanged, [this](int value) {
        if (FShowing || value == FPosition) return;
        FPosition = value;
        ui::Guarded(this, [this] { Change(); });
    });
}

void TScrollBar::SetKind(TScrollBarKind kind) {
    if (kind == FKind) return;
    FKind = kind;
    // Width and height trade places, so a bar of 121 by 17 turns into one of 17 by 121.
    SetBounds(Left(), Top(), Height(), Width());
    ShowParams();
}

void TScrollBar::SetParams(int position, int min, int max) {
    max = std::max(min, max);
    position = std::clamp(position, min, max);
    const bool moved = position != FPosition;
    FMin = min;
    FMax = max;
    FPosition = position;
    ShowParams();
    // Comes last, so a handler that reads the bar finds the new values in the fields and in the
    // view.
    if (moved) Change();
}

void TScrollBar::SetSmallChange(int change) {
    FSmallChange = std::max(1, change);
    ShowParams();
}

void TScrollBar::SetLargeChange(int change) {
    FLargeChange = std::max(1, change);
    ShowParams();
}

void TScrollBar::ShowParams() {
    // setRange may move the view's old value into the new range and signal it. Without the flag
    // the handler would store that value in FPosition before setValue reads it.
    const QScopedValueRollback<bool> ours(FShowing, true);
    QScrollBar* view = ScrollBarView(*this);
    view->setOrientation(FKind == TScrollBarKind::sbVertical ? Qt::Vertical : Qt::Horizontal);
    view->setRange(FMin, FMax);
    view->setValue(FPosition);
    view->setSingleStep(FSmallChange);
    view->setPageStep(FLargeChange);
}

void TScrollBar::KeyDown(uint16_t& key, TShiftState shift) {
    TWinControl::KeyDown(key, shift);
    // In 64 bits, so a large step from a position near the end of int can't overflow before the
    // clamp.
    int64_t target = FPosition;
    switch (key) {
    case VK_LEFT:
    case VK_UP:
        target -= FSmallChange;
        break;
    case VK_RIGHT:
    case VK_DOWN:
        target += FSmallChange;
        break;
    case VK_PRIOR:
        target -= FLargeChange;
        break;
    case VK_NEXT:
        target += FLargeChange;
        break;
    case VK_HOME:
        target = FMin;
        break;
    case VK_END:
        target = FMax;
        break;
    default:
        return;
    }
    key = 0; // ours, not the view's
    SetPosition(static_cast<int>(std::clamp<int64_t>(target, FMin, FMax)));
}

void TScrollBar::Change() {
    if (OnChange) OnChange(this);
}
