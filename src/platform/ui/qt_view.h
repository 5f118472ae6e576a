#pragma once
// The Qt side of windowed controls; included by the sources of this folder
// and of controls/ only.
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <utility>

#include "platform/ui/control.h"

// Makes the one QApplication when the program has none yet.
void EnsureWidgetApplication();

struct TWidgetHolder {
    TWidgetHolder(QWidget* widget, std::function<QWidget*()> make);
    TWidgetHolder(const TWidgetHolder&) = delete;
    TWidgetHolder& operator=(const TWidgetHolder&) = delete;
    ~TWidgetHolder();
    QPointer<QWidget> Widget;
    // Makes another view of the same kind (RecreateWnd).
    std::function<QWidget*()> Make;
    static void Paint(TWinControl& control, TCanvas& canvas) { control.PaintWindow(canvas); }
};

inline QString ToQ(const WideString& text) { return QString::fromUtf16(text.data(), text.size()); }
inline WideString FromQ(const QString& text) {
    return WideString(reinterpret_cast<const char16_t*>(text.utf16()),
                      static_cast<size_t>(text.size()));
}

// A view for a control: the application first, then the widget.
template <typename Widget> std::unique_ptr<TWidgetHolder> MakeView() {
    EnsureWidgetApplication();
    return std::make_unique<TWidgetHolder>(new Widget(), [] { return new Widget(); });
}

// A text widget's face and text in the control's colours.
void ShowColors(QWidget& widget, TColor face, TColor text);

// The control of a widget, null when the widget is none of ours.
TWinControl* ControlOfWidget(const QWidget* widget);
QWidget* WidgetOf(TWinControl& control);
TShiftState ShiftOf(Qt::KeyboardModifiers modifiers);
// The keys and the mouse buttons held at a mouse event.
TShiftState MouseShiftOf(const QMouseEvent* event);
// The virtual-key code of a Qt key (0 for a key without one); with the
// keypad modifier, the keypad's own codes.
uint16_t VirtualKeyOf(int qtKey);
uint16_t VirtualKeyOf(int qtKey, Qt::KeyboardModifiers modifiers);
// The Qt key of a virtual-key code (for simulated input); the keypad's
// codes come with the keypad modifier.
int QtKeyOf(uint16_t virtualKey);
bool IsKeypadKey(uint16_t virtualKey);

// The view of controls that paint themselves (forms, panels, grids): paints
// through a canvas over a surface, routes the mouse to the control, or to
// the topmost graphic child under it, with capture from press to release.
class TPaintedWidget : public QWidget {
public:
    TPaintedWidget();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // Keys reach the control through the layer's key path; they stop here.
    void keyPressEvent(QKeyEvent* event) override { event->accept(); }
    void keyReleaseEvent(QKeyEvent* event) override { event->accept(); }
    void wheelEvent(QWheelEvent* event) override;

private:
    TControl* TargetAt(QPoint point);
    static TPoint LocalPoint(const TControl& target, QMouseEvent* event);
    TControl* FCapture = nullptr;
    bool FClicked = false;

public:
    // A control that goes stops receiving the captured mouse.
    void Forget(TControl* control) {
        if (FCapture == control) FCapture = nullptr;
    }
};
