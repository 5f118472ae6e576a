#include "platform/ui/input.h"

#include <QApplication>
#include <QCloseEvent>
#include <QWheelEvent>
#include <QWindow>
// Qt's entry points for input that arrives as the platform's does (through
// its window system interface).
#include <QtTest/qtestkeyboard.h>
#include <QtTest/qtestmouse.h>

#include "platform/ui/form.h"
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

// The platform window of a control's top-level widget, made when the form
// was never shown (a person cannot reach it then, but its keys still go
// the platform's way).
QWindow* WindowOf(QWidget* widget) {
    QWidget* top = widget->window();
    if (!top->windowHandle()) top->winId();
    return top->windowHandle();
}

// The window that receives the mouse at the control's point, and that point in it.
QWidget* MouseWidget(TControl& control, int& x, int& y) {
    if (auto* windowed = dynamic_cast<TWinControl*>(&control)) return WidgetOf(*windowed);
    if (!control.Parent()) return nullptr;
    x += control.Left();
    y += control.Top();
    return WidgetOf(*control.Parent());
}

// The buttons held and the time of the simulated mouse: separate clicks lie
// a second apart, so that only SimulateDoubleClick makes a double click.
Qt::MouseButtons heldButtons;
int mouseTime = 0;

void SendMouse(TControl& control, QEvent::Type type, Qt::MouseButton button, int x, int y,
               TShiftState shift) {
    QWidget* widget = MouseWidget(control, x, y);
    if (!widget) return;
    QWindow* window = WindowOf(widget);
    const QPoint local = widget->mapTo(widget->window(), QPoint(x, y));
    if (type == QEvent::MouseButtonPress) heldButtons |= button;
    if (type == QEvent::MouseButtonRelease) heldButtons &= ~button;
    qt_handleMouseEvent(window, local, widget->mapToGlobal(QPointF(x, y)), heldButtons, button,
                        type, ModifiersOf(shift), mouseTime);
}

void SendKey(QWidget* widget, int key, Qt::KeyboardModifiers modifiers, const QString& text) {
    QWindow* window = WindowOf(widget);
    qt_handleKeyEvent(window, QEvent::KeyPress, key, modifiers, text);
    qt_handleKeyEvent(window, QEvent::KeyRelease, key, modifiers, text);
}

// The control gets the keys as when a person clicks into it or tabs to it;
// a form keeps its focused control.
QWidget* FocusedForKeys(TWinControl& target) {
    QWidget* widget = WidgetOf(target);
    if (widget && !dynamic_cast<TForm*>(&target) && !target.Focused()) target.SetFocus();
    return widget;
}

} // namespace

namespace ui {

void SimulateKey(TWinControl& target, uint16_t virtualKey, TShiftState shift) {
    QWidget* widget = FocusedForKeys(target);
    if (!widget) return;
    Qt::KeyboardModifiers modifiers = ModifiersOf(shift);
    const int key = QtKeyOf(virtualKey);
    if (IsKeypadKey(virtualKey)) modifiers |= Qt::KeypadModifier;
    // The character the key types, as a keyboard gives it with the key.
    QString text;
    if (!shift.Ctrl && !shift.Alt) {
        if (virtualKey >= 'A' && virtualKey <= 'Z')
            text = QChar(shift.Shift ? virtualKey : virtualKey + 32);
        else if (IsKeypadKey(virtualKey) || (virtualKey >= '0' && virtualKey <= '9'))
            text = QChar(key);
    }
    SendKey(widget, key, modifiers, text);
}

void SimulateText(TWinControl& target, const WideString& text) {
    QWidget* widget = FocusedForKeys(target);
    if (!widget) return;
    for (char16_t c : text)
        SendKey(widget, c == 8 ? Qt::Key_Backspace : 0, Qt::NoModifier,
                c == 8 ? QString() : QString(QChar(c)));
}

void SimulateEnter(TWinControl& target) { target.SetFocus(); }

void SimulateWindowClose(TWinControl& form) {
    // What the platform gives the window when the window manager asks it to close.
    QCloseEvent event;
    QCoreApplication::sendEvent(WindowOf(WidgetOf(form)), &event);
}

void SimulateWindowResize(TWinControl& form, int width, int height) {
    // The platform reports the window's new geometry as an event of its own,
    // delivered by the event loop.
    WindowOf(WidgetOf(form))->resize(width, height);
    QCoreApplication::processEvents();
}

void SimulateExit(TWinControl& target) {
    if (!target.Focused()) return;
    TForm* form = ui::ParentForm(&target);
    SimulateKey(*form, VK_TAB);
    // The only control that takes the focus: it leaves for none.
    if (target.Focused()) form->SetActiveControl(nullptr);
}

void SimulateMouseDown(TControl& target, TMouseButton button, int x, int y, TShiftState shift) {
    mouseTime += 1000;
    SendMouse(target, QEvent::MouseButtonPress, QtButton(button), x, y, shift);
}

void SimulateMouseMove(TControl& target, int x, int y, TShiftState shift) {
    SendMouse(target, QEvent::MouseMove, Qt::NoButton, x, y, shift);
}

void SimulateMouseUp(TControl& target, TMouseButton button, int x, int y, TShiftState shift) {
    SendMouse(target, QEvent::MouseButtonRelease, QtButton(button), x, y, shift);
}

void SimulateClick(TControl& target, int x, int y) {
    SimulateMouseDown(target, TMouseButton::mbLeft, x, y);
    SimulateMouseUp(target, TMouseButton::mbLeft, x, y);
}

void SimulateDoubleClick(TControl& target, int x, int y) {
    SimulateClick(target, x, y);
    // The second press within the double-click time: the platform makes it a double click.
    ++mouseTime;
    SendMouse(target, QEvent::MouseButtonPress, Qt::LeftButton, x, y, {});
    SimulateMouseUp(target, TMouseButton::mbLeft, x, y);
}

void SimulateWheel(TWinControl& target, int delta, int x, int y) {
    QWidget* widget = WidgetOf(target);
    if (!widget) return;
    // The window's own event path: blocked windows get nothing, the widget
    // under the point gets the wheel.
    const QPointF local = widget->mapTo(widget->window(), QPointF(x, y));
    QWheelEvent event(local, widget->mapToGlobal(QPointF(x, y)), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(WindowOf(widget), &event);
}

} // namespace ui
