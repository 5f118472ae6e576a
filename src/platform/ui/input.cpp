#include "platform/ui/input.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include "platform/ui/qt_view.h"

namespace {

Qt::KeyboardModifiers ModifiersOf(TShiftState shift) {
    Qt::KeyboardModifiers modifiers;
    if (shift.Shift) modifiers |= Qt::ShiftModifier;
    if (shift.Ctrl) modifiers |= Qt::ControlModifier;
    if (shift.Alt) modifiers |= Qt::AltModifier;
    return modifiers;
}

Qt::MouseButton QtButton(TMouseButton button) {
    if (button == TMouseButton::mbRight) return Qt::RightButton;
    if (button == TMouseButton::mbMiddle) return Qt::MiddleButton;
    return Qt::LeftButton;
}

// The window that receives the mouse at the control's point, and that point in it.
QWidget* MouseTarget(TControl& control, int& x, int& y) {
    if (auto* windowed = dynamic_cast<TWinControl*>(&control)) return WidgetOf(*windowed);
    if (!control.Parent()) return nullptr;
    x += control.Left();
    y += control.Top();
    return WidgetOf(*control.Parent());
}

void SendMouse(TControl& control, QEvent::Type type, Qt::MouseButton button,
               Qt::MouseButtons buttons, int x, int y, TShiftState shift) {
    QWidget* widget = MouseTarget(control, x, y);
    if (!widget) return;
    const QPointF local(x, y);
    QMouseEvent event(type, local, widget->mapToGlobal(local), button, buttons, ModifiersOf(shift));
    QApplication::sendEvent(widget, &event);
}

} // namespace

namespace ui {

void SimulateKey(TWinControl& target, uint16_t virtualKey, TShiftState shift) {
    QWidget* widget = WidgetOf(target);
    if (!widget) return;
    const int key = QtKeyOf(virtualKey);
    QString text;
    if (virtualKey >= 'A' && virtualKey <= 'Z' && !shift.Ctrl && !shift.Alt)
        text = QChar(shift.Shift ? virtualKey : virtualKey + 32);
    QKeyEvent press(QEvent::KeyPress, key, ModifiersOf(shift), text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, ModifiersOf(shift), text);
    QApplication::sendEvent(widget, &release);
}

void SimulateText(TWinControl& target, const WideString& text) {
    QWidget* widget = WidgetOf(target);
    if (!widget) return;
    for (char16_t c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(c)));
        QApplication::sendEvent(widget, &press);
    }
}

void SimulateEnter(TWinControl& target) {
    if (QWidget* widget = WidgetOf(target)) {
        QFocusEvent event(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(widget, &event);
    }
}

void SimulateExit(TWinControl& target) {
    if (QWidget* widget = WidgetOf(target)) {
        QFocusEvent event(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(widget, &event);
    }
}

void SimulateMouseDown(TControl& target, TMouseButton button, int x, int y, TShiftState shift) {
    SendMouse(target, QEvent::MouseButtonPress, QtButton(button), QtButton(button), x, y, shift);
}

void SimulateDoubleClick(TControl& target, int x, int y) {
    SimulateClick(target, x, y);
    SendMouse(target, QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, x, y, {});
    SimulateMouseUp(target, TMouseButton::mbLeft, x, y);
}

void SimulateMouseMove(TControl& target, int x, int y, TShiftState shift) {
    SendMouse(target, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, x, y, shift);
}

void SimulateMouseUp(TControl& target, TMouseButton button, int x, int y, TShiftState shift) {
    SendMouse(target, QEvent::MouseButtonRelease, QtButton(button), Qt::NoButton, x, y, shift);
}

void SimulateWheel(TWinControl& target, int delta, int x, int y) {
    QWidget* widget = WidgetOf(target);
    if (!widget) return;
    const QPointF local(x, y);
    QWheelEvent event(local, widget->mapToGlobal(local), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

void SimulateClick(TControl& target, int x, int y) {
    SimulateMouseDown(target, TMouseButton::mbLeft, x, y);
    SimulateMouseUp(target, TMouseButton::mbLeft, x, y);
}

} // namespace ui
