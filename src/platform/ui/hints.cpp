/*
 * Splits hint texts at their bar, finds the hint that applies to a control, and shows a hint in a
 * small window that takes neither focus nor mouse. A caller measures the text with CalcHintRect,
 * moves the result to its place on the screen and passes it to ActivateHint. Measuring and
 * painting share DrawHintText and the same flags, so both break the text alike.
 */
#include "platform/ui/hints.h"

#include "platform/graphics/colors.h"
#include "platform/graphics/painter_canvas.h"
#include "platform/ui/qt_view.h"

namespace {

constexpr uint32_t kHintTextFlags = DT_LEFT | DT_WORDBREAK | DT_NOPREFIX;

// The hint's view: a window of the tooltip kind, which takes no input.
class THintWidget : public TPaintedWidget {
public:
    THintWidget() {
        setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput);
        setAttribute(Qt::WA_ShowWithoutActivating);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
};

} // namespace

// Without a bar, find gives npos and substr takes the whole text; "Save|Saves the file" gives
// "Save".
WideString GetShortHint(const WideString& hint) { return hint.substr(0, hint.find(u'|')); }

WideString GetLongHint(const WideString& hint) {
    const size_t bar = hint.find(u'|');
    // A bar at the very end gives an empty long hint, not the short one.
    return bar == WideString::npos ? hint : hint.substr(bar + 1);
}

WideString GetHint(const TControl* control) {
    for (const TControl* c = control; c; c = c->Parent())
        if (!c->Hint.empty()) return c->Hint;
    return WideString();
}

THintWindow::THintWindow(TComponent* owner) : TWinControl(owner, MakeView<THintWidget>()) {
    SetColor(clInfoBk);
}

int THintWindow::DrawHintText(TCanvas& canvas, const WideString& text, TRect& rect,
                              uint32_t flags) {
    canvas.Font().Assign(&Font());
    canvas.Font().SetColor(clInfoText);
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    return canvas.DrawText(text, rect, flags);
}

TRect THintWindow::CalcHintRect(int maxWidth, const WideString& hint, const void*) {
    TPainterCanvas canvas(nullptr);
    TRect rect{0, 0, maxWidth, 0};
    DrawHintText(canvas, hint, rect, kHintTextFlags | DT_CALCRECT);
    // Paint starts the text at (2, 2): a text 80 wide gets a window 86 wide, leaving 84 to draw
    // in, so a line that fitted here is not broken again.
    rect.Right += 6;
    rect.Bottom += 2;
    return rect;
}

void THintWindow::ActivateHint(const TRect& rect, const WideString& hint) {
    // Goes through the virtual ActivateHintData, so a class that overrides that one handles both
    // calls.
    ActivateHintData(rect, hint, nullptr);
}

void THintWindow::ActivateHintData(const TRect& rect, const WideString& hint, const void*) {
    SetCaption(hint);
    SetBounds(rect.Left, rect.Top, rect.Width(), rect.Height());
    QWidget* widget = WidgetOf(*this);
    widget->setGeometry(rect.Left, rect.Top, rect.Width(), rect.Height());
    widget->show();
    widget->raise();
    Invalidate();
}

void THintWindow::ReleaseHandle() {
    if (QWidget* widget = WidgetOf(*this)) widget->hide();
}

bool THintWindow::Active() const {
    const QWidget* widget = const_cast<THintWindow*>(this)->Widget().Widget.data();
    return widget && widget->isVisible();
}

void THintWindow::Paint(TCanvas& canvas) {
    // The style is set each time because DrawHintText leaves the brush clear, and both the fill
    // and the frame are drawn with the brush.
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.Brush().SetColor(clInfoBk);
    canvas.FillRect(ClientRect());
    canvas.Brush().SetColor(clInfoText);
    canvas.FrameRect(ClientRect());
    TRect text = ClientRect();
    text.Left += 2;
    text.Top += 2;
    DrawHintText(canvas, Caption(), text, kHintTextFlags);
}
