/*
 * Keeps the control tree and each control's state in plain fields, and carries changes over to the
 * Qt widgets that show them. Mouse and paint events reach a TPaintedWidget, which finds its
 * control through a widget property, picks the target where graphic children are concerned and
 * calls it inside ui::Guarded. Painting passes through a TOffsetCanvas for each control, which
 * moves the drawing to its place and clips it. Parents change through SetParent, which has the
 * parent insert or remove the control before telling it that places changed. RecreateWnd swaps the
 * widget under a living control, so widgets are fetched through WidgetOf when needed.
 */
#include "platform/ui/control.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QWheelEvent>
#include <algorithm>
#include <cstdint>
#include <utility>

#include "platform/graphics/graphics_errors.h"
#include "platform/graphics/painter_canvas.h"
#include "platform/ui/action_links.h"
#include "platform/ui/application.h"
#include "platform/ui/form.h"
#include "platform/ui/menus.h"
#include "platform/ui/offset_canvas.h"
#include "platform/ui/qt_view.h"

namespace {

constexpr const char* kControlProperty = "lumenoControl";

// There is no surface behind this canvas: it serves for measuring text between paints.
std::unique_ptr<TCanvas> MakeMeasureCanvas() { return std::make_unique<TPainterCanvas>(nullptr); }

// A view becomes the control's: it finds its control, and takes the focus
// only when the layer gives it (clicks and Tab go through the input filter).
void AdoptView(TWinControl* control, QWidget* view) {
    // Stored as a void* made from a TWinControl*, and ControlOfWidget casts back to exactly that
    // type; storing a pointer to another class here would break the cast.
    view->setProperty(kControlProperty, QVariant::fromValue(static_cast<void*>(control)));
    view->setFocusPolicy(Qt::NoFocus);
}

// Any button other than the right and middle ones is reported as left, but only Qt's real left
// button makes a click in the press and release handlers.
TMouseButton ButtonOf(Qt::MouseButton button) {
    if (button == Qt::RightButton) return TMouseButton::mbRight;
    if (button == Qt::MiddleButton) return TMouseButton::mbMiddle;
    return TMouseButton::mbLeft;
}

} // namespace

// ---- TWidgetHolder and the painted widget

TWidgetHolder::TWidgetHolder(QWidget* widget, std::function<QWidget*()> make)
    : Widget(widget), Make(std::move(make)) {}

TWidgetHolder::~TWidgetHolder() { delete Widget.data(); }

// An unset or cleared property reads as a null pointer, so a view cut off from its control yields
// null and its events are dropped.
TWinControl* ControlOfWidget(const QWidget* widget) {
    if (!widget) return nullptr;
    return static_cast<TWinControl*>(widget->property(kControlProperty).value<void*>());
}

QWidget* WidgetOf(TWinControl& control) { return control.Widget().Widget.data(); }

void ShowColors(QWidget& widget, TColor face, TColor text) {
    const auto qt = [](TColor color) {
        // Red is in the lowest byte, then green, then blue: 0x00FF8000 gives red 0, green 128 and
        // blue 255.
        const auto rgb = static_cast<uint32_t>(ColorToRGB(color));
        return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
    };
    // Starting from the widget's own palette keeps the roles that are not set here.
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Base, qt(face));
    palette.setColor(QPalette::Text, qt(text));
    widget.setPalette(palette);
}

TShiftState ShiftOf(Qt::KeyboardModifiers modifiers) {
    return TShiftState{(modifiers & Qt::ShiftModifier) != 0, (modifiers & Qt::ControlModifier) != 0,
                       (modifiers & Qt::AltModifier) != 0};
}

TShiftState MouseShiftOf(const QMouseEvent* event) {
    TShiftState shift = ShiftOf(event->modifiers());
    // buttons() is the state after the event: a press includes its own button, a release no longer
    // does.
    shift.Left = (event->buttons() & Qt::LeftButton) != 0;
    shift.Right = (event->buttons() & Qt::RightButton) != 0;
    shift.Middle = (event->buttons() & Qt::MiddleButton) != 0;
    return shift;
}

TPaintedWidget::TPaintedWidget() {
    // Qt need not erase the background first, as paintEvent puts an opaque image over what it
    // paints. Mouse tracking brings moves in even with no button held.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
}

// Paints only the exposed part of the widget that can show (Qt's paint
// region is already clipped by the parents and the window), into a surface
// of that size: a control far larger than its window costs what its
// visible part costs.
void TPaintedWidget::paintEvent(QPaintEvent* event) {
    TWinControl* control = ControlOfWidget(this);
    const QRect area = event->rect() & rect();
    if (!control || area.isEmpty()) return;
    // An exposed area larger than any screen (a window sized far past it)
    // paints only a screen-sized top-left part, instead of failing to make
    // its surface inside the event.
    constexpr int32_t kMaxPaintSide = 16384;
    // At 4 bytes a pixel this is 256 MB at most. At the full width of 16384 the height stops at
    // 67108864 / 16384 = 4096; at 4096 wide or less the side limit of 16384 rules.
    constexpr int64_t kMaxPaintPixels = int64_t{1} << 26;
    const int32_t surfaceWidth = std::min(area.width(), kMaxPaintSide);
    // The width is at least 1 here, since an empty area has already returned, so the division is
    // defined.
    const auto surfaceHeight = static_cast<int32_t>(
        std::min<int64_t>({area.height(), kMaxPaintSide, kMaxPaintPixels / surfaceWidth}));
    TSurface surface(surfaceWidth, surfaceHeight);
    TPainterCanvas canvas(&surface);
    {
        // Moves the exposed corner to the surface's (0, 0): with the area at (100, 40), the
        // control's pixel (130, 50) lands on (30, 10).
        TOffsetCanvas exposed(canvas, TPoint{-area.x(), -area.y()}, surface.BoundsRect());
        // What the drawing throws goes to the application instead of out through Qt's event code;
        // the part drawn until then is still shown.
        ui::Guarded(control, [&] { TWidgetHolder::Paint(*control, exposed); });
    }
    canvas.SetSurface(nullptr); // ends the canvas's painter before the pixels are read
    // The image wraps the surface's pixels without copying them, so the surface has to live until
    // drawImage is done. RGB32 ignores the fourth byte of each pixel.
    const QImage image(reinterpret_cast<const uchar*>(surface.Bits()), surface.Width(),
                       surface.Height(), surface.Width() * 4, QImage::Format_RGB32);
    QPainter painter(this);
    painter.drawImage(area.topLeft(), image);
}

TControl* TPaintedWidget::TargetAt(QPoint point) {
    TWinControl* control = ControlOfWidget(this);
    if (!control) return nullptr;
    // Runs from the end because the last child in the list is painted on top. A hidden or disabled
    // child lets the mouse through to what lies beneath it, in the end the control itself.
    // Windowed children are skipped, as they have widgets of their own.
    for (int i = control->ControlCount() - 1; i >= 0; --i) {
        TControl* child = control->Controls(i);
        if (!child->IsWindowed() && child->Visible() && child->Enabled() &&
            child->BoundsRect().Contains(TPoint{point.x(), point.y()}))
            return child;
    }
    return control;
}

// The point of a mouse event in the target's coordinates.
TPoint TPaintedWidget::LocalPoint(const TControl& target, QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    // A windowed target is the owner of this widget, so the point is already its own. A graphic
    // child at Left 50 turns an x of 62 into 12.
    if (target.IsWindowed()) return TPoint{p.x(), p.y()};
    return TPoint{p.x() - target.Left(), p.y() - target.Top()};
}

void TPaintedWidget::mousePressEvent(QMouseEvent* event) {
    // This target gets the moves and the release that follow, even outside its bounds, until the
    // release clears it.
    FCapture = TargetAt(event->position().toPoint());
    if (!FCapture) return;
    // A left press makes the release a click, if it comes inside.
    FClicked = event->button() == Qt::LeftButton;
    TControl* target = FCapture;
    const TPoint p = LocalPoint(*target, event);
    ui::Guarded(target, [&] {
        target->MouseDown(ButtonOf(event->button()), MouseShiftOf(event), p.X, p.Y);
    });
}

void TPaintedWidget::mouseMoveEvent(QMouseEvent* event) {
    TControl* target = FCapture ? FCapture : TargetAt(event->position().toPoint());
    if (!target) return;
    const TPoint p = LocalPoint(*target, event);
    ui::Guarded(target, [&] { target->MouseMove(MouseShiftOf(event), p.X, p.Y); });
}

void TPaintedWidget::mouseReleaseEvent(QMouseEvent* event) {
    TControl* target = FCapture ? FCapture : TargetAt(event->position().toPoint());
    // Both marks are cleared before any handler runs, so events arriving while a handler waits,
    // for example in a dialog it opened, start afresh.
    FCapture = nullptr;
    const bool clicked = std::exchange(FClicked, false) && event->button() == Qt::LeftButton;
    if (!target) return;
    const TPoint p = LocalPoint(*target, event);
    ui::Guarded(target, [&] {
        // Click comes before MouseUp, and only if the release is still over the target: dragging
        // off before letting go cancels it.
        if (clicked && target->ClientRect().Contains(p)) target->Click();
        target->MouseUp(ButtonOf(event->button()), MouseShiftOf(event), p.X, p.Y);
    });
}

// The second press of a double click: the double click, then that press
// with the double-click mark; its release clicks nothing.
void TPaintedWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    FCapture = TargetAt(event->position().toPoint());
    FClicked = false;
    if (!FCapture) return;
    TControl* target = FCapture;
    const TPoint p = LocalPoint(*target, event);
    TShiftState shift = MouseShiftOf(event);
    shift.Double = true;
    ui::Guarded(target, [&] {
        target->DblClick();
        target->MouseDown(ButtonOf(event->button()), shift, p.X, p.Y);
    });
}

void TPaintedWidget::wheelEvent(QWheelEvent* event) {
    TWinControl* control = ControlOfWidget(this);
    if (!control) return;
    const QPoint p = event->position().toPoint();
    ui::Guarded(control, [&] {
        // A wheel the control leaves goes on to the controls around it (a
        // scroll box scrolls the controls it holds).
        TPoint at{p.x(), p.y()};
        for (TWinControl* c = control; c; c = c->Parent()) {
            if (c->MouseWheel(ShiftOf(event->modifiers()), event->angleDelta().y(), at.X, at.Y))
                return;
            // The point moves into the parent's coordinates before the parent is asked: (5, 6) in
            // a control at (20, 30) becomes (25, 36).
            at = TPoint{at.X + c->Left(), at.Y + c->Top()};
        }
    });
}

// ---- TControl

TControl::TControl(TComponent* owner) : TComponent(owner) {
    EnsureWidgetApplication();
    // A change made directly through Font() arrives here too, so callers need not ask for the
    // repaint themselves.
    FFont.OnChange = [this](TObject*) { FontChanged(); };
}

TControl::~TControl() {
    if (!FParent) return;
    // The derived parts are already destroyed, so Remove's cast to TWinControl gives null and it
    // treats this as a plain control. That is why ~TWinControl leaves the form and the tab list
    // itself.
    FParent->Remove(this);
    // The parent's new layout may run handlers: what they throw goes to the
    // application, never out of a destructor.
    TWinControl* parent = std::exchange(FParent, nullptr);
    ui::Guarded(parent, [&] { parent->ControlPlaceChanged(*this); });
}

void TControl::CheckParent(const TWinControl* parent) const {
    for (const TControl* p = parent; p; p = p->FParent)
        if (p == this) throw EInvalidOperation(u"Un contrôle ne peut pas être placé en lui-même");
}

void TControl::SetParent(TWinControl* parent) {
    // Checked before anything changes, so a refused parent leaves the control where it was.
    CheckParent(parent);
    // The same parent given again also passes here: the control goes out and comes back last in
    // the list, on top of its kind.
    if (TWinControl* old = FParent) {
        old->Remove(this);
        FParent = nullptr;
        old->ControlPlaceChanged(*this);
    }
    FParent = parent;
    if (!FParent) return;
    FParent->Insert(this);
    // The anchor distances are measured against the new parent before a layout can use them.
    UpdateAnchorRules();
    if (FAlign != TAlign::alNone) FParent->Realign();
    FParent->ControlPlaceChanged(*this);
}

void TControl::BringToFront() {
    if (!FParent) return;
    std::vector<TControl*>& siblings = FParent->FControls;
    // The list order decides both painting and TargetAt, so last means on top; Qt stacks widgets
    // separately, hence the raise below. The tab order does not change.
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    siblings.push_back(this);
    if (auto* windowed = dynamic_cast<TWinControl*>(this)) WidgetOf(*windowed)->raise();
    FParent->Invalidate();
}

void TControl::SetBounds(int left, int top, int width, int height) {
    ConstrainSize(width, height);
    ApplyBounds(left, top, width, height);
    UpdateAnchorRules();
    if (!FParent) return;
    // An aligned control gets its place from the parent's layout, which may override the position
    // just given.
    if (FAlign != TAlign::alNone) FParent->Realign();
    FParent->ControlPlaceChanged(*this);
}

void TControl::ApplyBounds(int left, int top, int width, int height) {
    // An unchanged place stops here, without BoundsChanged or a repaint. Negative sizes are kept
    // as 0 below.
    if (left == FLeft && top == FTop && width == FWidth && height == FHeight) return;
    if (FParent && !IsWindowed()) FParent->Invalidate(); // where it was
    FLeft = left;
    FTop = top;
    FWidth = std::max(0, width);
    FHeight = std::max(0, height);
    BoundsChanged();
    Invalidate();
}

void TControl::SetVisible(bool visible) {
    if (visible == FVisible) return;
    FVisible = visible;
    VisibleChanged();
    if (!FParent) return;
    // Asked of the parent directly, because a graphic control that is now hidden no longer passes
    // its own Invalidate on.
    FParent->Invalidate();
    if (FAlign != TAlign::alNone)
        FParent->Realign(); // an aligned control takes its room or gives it
    FParent->ControlPlaceChanged(*this);
}

bool TControl::Showing() const {
    const TControl* control = this;
    while (control->FParent) {
        if (!control->FVisible) return false;
        control = control->FParent;
    }
    // The loop stops at the topmost control without testing it. That one must be visible, have a
    // window and be shown by Qt, so a graphic control without a parent counts as not showing.
    const auto* window = dynamic_cast<const TWinControl*>(control);
    return control->FVisible && window && window->FWidget->Widget &&
           window->FWidget->Widget->isVisible();
}

TPoint TControl::ClientToScreen(TPoint point) const {
    const TControl* control = this;
    // Adds up the positions below the topmost control, whose own place Qt adds afterwards: (1, 1)
    // in a control at (10, 5) on a panel at (20, 30) becomes (31, 36) in the window.
    for (; control->FParent; control = control->FParent) {
        point.X += control->FLeft;
        point.Y += control->FTop;
    }
    const auto* window = dynamic_cast<const TWinControl*>(control);
    if (!window || !window->FWidget->Widget) return point;
    const QPoint global = window->FWidget->Widget->mapToGlobal(QPoint(point.X, point.Y));
    return TPoint{global.x(), global.y()};
}

TPoint TControl::ScreenToClient(TPoint point) const {
    // The mapping is a plain shift, so knowing where (0, 0) lands is enough to undo it: with the
    // origin at (300, 200), the screen point (310, 205) is (10, 5).
    const TPoint origin = ClientToScreen(TPoint{0, 0});
    return TPoint{point.X - origin.X, point.Y - origin.Y};
}

void TControl::SetEnabled(bool enabled) {
    FEnabled = enabled;
    Invalidate();
}

void TControl::SetCaption(const WideString& caption) {
    if (caption == FCaption) return;
    FCaption = caption;
    CaptionChanged();
    if (FParent) FParent->ControlCaptionChanged(*this);
}

void TControl::SetColor(TColor color) {
    if (color == FColor) return;
    FColor = color;
    Invalidate();
}

void TControl::FontChanged() { Invalidate(); }

// A plain control has no view to refresh; TGraphicControl and TWinControl override this.
void TControl::Invalidate() {}

void TControl::PaintTo(TCanvas& canvas, int x, int y) {
    // Origin and clip are both in the coordinates of the canvas handed in, not in the control's.
    PaintTree(canvas, TPoint{x, y}, Bounds(x, y, FWidth, FHeight));
}

void TControl::Paint(TCanvas&) {}

void TControl::PaintTree(TCanvas& canvas, TPoint origin, const TRect& clip) {
    TOffsetCanvas offset(canvas, origin, clip);
    Paint(offset);
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, int x, int y) {
    if (OnMouseMove) OnMouseMove(this, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    // The handler runs first, so a menu it sets or removes already counts in the test below.
    if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
    // The context menu of a right click, at the mouse.
    if (button != TMouseButton::mbRight || !FPopupMenu || !FPopupMenu->AutoPopup) return;
    FPopupMenu->SetPopupComponent(this);
    const TPoint at = ClientToScreen(TPoint{x, y});
    FPopupMenu->Popup(at.X, at.Y);
}

void TControl::Click() {
    if (OnClick)
        OnClick(this);
    else if (FActionLink)
        FActionLink->Execute();
}

void TControl::DblClick() {
    if (OnDblClick) OnDblClick(this);
}

bool TControl::DialogChar(char16_t) { return false; }

// ---- TGraphicControl

TGraphicControl::TGraphicControl(TComponent* owner)
    : TControl(owner), FMeasureCanvas(MakeMeasureCanvas()) {}

TGraphicControl::~TGraphicControl() = default;

TCanvas& TGraphicControl::Canvas() { return FPaintCanvas ? *FPaintCanvas : *FMeasureCanvas; }

void TGraphicControl::Invalidate() {
    // Its pixels belong to the parent's view, so the whole parent repaints; hidden or detached, it
    // has none to refresh.
    if (Parent() && Visible()) Parent()->Invalidate();
}

void TGraphicControl::PaintTree(TCanvas& canvas, TPoint origin, const TRect& clip) {
    TOffsetCanvas offset(canvas, origin, clip);
    offset.Font().Assign(&Font());
    // Canvas() returns this pointer during Paint. It points to a local object, so it is cleared on
    // both ways out, a throw included, or later calls would use a dead canvas.
    FPaintCanvas = &offset;
    try {
        Paint(offset);
    } catch (...) {
        FPaintCanvas = nullptr;
        throw;
    }
    FPaintCanvas = nullptr;
}

// ---- TWinControl

TWinControl::TWinControl(TComponent* owner) : TWinControl(owner, MakeView<TPaintedWidget>()) {}

TWinControl::TWinControl(TComponent* owner, std::unique_ptr<TWidgetHolder> widget)
    : TControl(owner), FWidget(std::move(widget)) {
    AdoptView(this, FWidget->Widget);
    // The view starts hidden although Visible() starts true: a Qt widget shown without a parent
    // would open as a window. Insert shows it once there is a parent.
    FWidget->Widget->hide();
}

void TWinControl::RecreateWnd() {
    QWidget* old = FWidget->Widget.data();
    if (!old) return;
    QWidget* view = FWidget->Make();
    AdoptView(this, view);
    // The old flags go along, so a window stays the same kind of window.
    view->setParent(old->parentWidget(), old->windowFlags());
    view->setWindowModality(old->windowModality());
    view->setWindowTitle(old->windowTitle());
    // The children's widgets move over before the old view is deleted, since Qt deletes a widget's
    // children with it.
    for (TControl* child : FControls)
        if (auto* windowed = dynamic_cast<TWinControl*>(child))
            WidgetOf(*windowed)->setParent(view);
    FWidget->Widget = view;
    // Events that Qt sends while the old view is being deleted then find no control.
    old->setProperty(kControlProperty, QVariant());
    delete old;
    // From here on WidgetOf gives the new view, so the usual methods can hand it the place, the
    // cursor and the control's own state.
    BoundsChanged();
    view->setEnabled(Enabled());
    SetCursor(FCursor);
    ViewCreated();
    for (TControl* child : FControls)
        if (auto* windowed = dynamic_cast<TWinControl*>(child)) {
            // Changing a widget's parent hides it in Qt, so visibility is set again; raising in
            // list order rebuilds the stacking.
            WidgetOf(*windowed)->setVisible(windowed->Visible());
            WidgetOf(*windowed)->raise();
        }
    // Its place among its siblings: below those after it in the list.
    if (Parent()) {
        // The new view starts above its siblings. With A, this, B, C in the list, raising B and
        // then C puts it back between A and B.
        bool after = false;
        for (TControl* sibling : Parent()->FControls) {
            after = after || sibling == this;
            if (auto* windowed = dynamic_cast<TWinControl*>(sibling); after && windowed != this)
                if (windowed) WidgetOf(*windowed)->raise();
        }
    }
    if (Parent() || Visible()) view->setVisible(Visible());
    // The focused control, this one or one inside, has its view's focus again.
    TForm* form = dynamic_cast<TForm*>(this) ? static_cast<TForm*>(this) : ui::ParentForm(this);
    // Deleting the old view took Qt's focus with it, while the form's ActiveControl still names
    // the control that should have it.
    if (TWinControl* active = form ? form->ActiveControl() : nullptr;
        active && ContainsControl(active))
        WidgetOf(*active)->setFocus(Qt::OtherFocusReason);
    Invalidate();
}

// SetParent raises only for a parent inside the control; detaching (null)
// never does.
// NOLINTNEXTLINE(bugprone-exception-escape)
TWinControl::~TWinControl() {
    // Done while this is still a TWinControl with its parent and children in place, so the form
    // can be found and can give up a focused control inside this one.
    if (TForm* form = ui::ParentForm(this)) form->ControlLeaving(this, true);
    if (Parent()) std::erase(Parent()->FTabList, this);
    // Children are detached, not freed: their owners free them.
    while (!FControls.empty())
        FControls.back()->SetParent(nullptr);
    // The holder deletes the view only after this body, and events until then must not reach a
    // control being destroyed.
    if (FWidget->Widget) FWidget->Widget->setProperty(kControlProperty, QVariant());
}

void TWinControl::Insert(TControl* control) {
    FControls.push_back(control);
    if (auto* child = dynamic_cast<TWinControl*>(control)) {
        FTabList.push_back(child);
        QWidget* widget = WidgetOf(*child);
        // Qt hides a widget when its parent changes, so place and visibility are applied
        // afterwards, from the control's fields.
        widget->setParent(WidgetOf(*this));
        widget->setGeometry(child->Left(), child->Top(), child->Width(), child->Height());
        widget->setVisible(child->Visible());
        widget->raise();
    }
    Invalidate();
}

void TWinControl::Remove(TControl* control) {
    FControls.erase(std::remove(FControls.begin(), FControls.end(), control), FControls.end());
    // The view may hold the control as its press target in FCapture, a bare pointer that must not
    // outlast it. Views of other Qt widgets hold none.
    if (auto* painted = dynamic_cast<TPaintedWidget*>(WidgetOf(*this))) painted->Forget(control);
    if (auto* child = dynamic_cast<TWinControl*>(control)) {
        if (TForm* form =
                dynamic_cast<TForm*>(this) ? static_cast<TForm*>(this) : ui::ParentForm(this))
            form->ControlLeaving(child, true);
        std::erase(FTabList, child);
        if (QWidget* widget = WidgetOf(*child)) {
            // Without a parent a Qt widget counts as a window, so it is hidden before being cut
            // loose.
            widget->hide();
            widget->setParent(nullptr);
        }
    }
    Invalidate();
}

void TWinControl::ScrollBy(int deltaX, int deltaY) {
    if (deltaX == 0 && deltaY == 0) return;
    // A copy of the list, because moving a child can run code that attaches or detaches controls.
    for (TControl* child : std::vector<TControl*>(FControls)) {
        // ApplyBounds rather than SetBounds: a scroll must not apply constraints, start a layout
        // or report a changed place to the parent.
        child->ApplyBounds(child->FLeft + deltaX, child->FTop + deltaY, child->FWidth,
                           child->FHeight);
        // The remembered place moves along, or the next layout would pull the child back: Left 10
        // scrolled by -30 becomes -20 here as well.
        TRect& place = child->FAnchorPlace;
        place = Rect(place.Left + deltaX, place.Top + deltaY, place.Right + deltaX,
                     place.Bottom + deltaY);
    }
    Invalidate();
}

void TWinControl::SetParent(TWinControl* parent) {
    TControl::SetParent(parent);
    QWidget* widget = WidgetOf(*this);
    // Remove has already hidden the view if there was a parent; this also covers detaching a
    // control that had none.
    if (!parent && widget) widget->hide();
}

void TWinControl::BoundsChanged() {
    if (QWidget* widget = WidgetOf(*this)) {
        if (widget->isWindow()) {
            // Moved only to a new place: a window keeps the one a person gave it.
            if (widget->pos() != QPoint(Left(), Top())) widget->move(Left(), Top());
            widget->resize(Width(), Height());
        } else
            widget->setGeometry(Left(), Top(), Width(), Height());
    }
    // A mere move lays nothing out again. The sizes start at -1, which no real size matches, so
    // the first call always does.
    if (Width() != FLaidOutWidth || Height() != FLaidOutHeight) Realign();
}

void TWinControl::SetEnabled(bool enabled) {
    TControl::SetEnabled(enabled);
    if (QWidget* widget = WidgetOf(*this)) widget->setEnabled(enabled);
    // false because the control stays in the form and only cannot keep the keys; Remove and the
    // destructor pass true.
    if (!enabled)
        if (TForm* form = ui::ParentForm(this)) form->ControlLeaving(this, false);
}

void TWinControl::Invalidate() {
    // update() only schedules the paint, so several calls before the next round of the event loop
    // end in one.
    if (QWidget* widget = WidgetOf(*this)) widget->update();
}

void TWinControl::InvalidateRect(const TRect& rect) {
    if (QWidget* widget = WidgetOf(*this))
        widget->update(QRect(rect.Left, rect.Top, rect.Right - rect.Left, rect.Bottom - rect.Top));
}

void TWinControl::VisibleChanged() {
    QWidget* widget = WidgetOf(*this);
    // Without a parent the view is only hidden here, not shown, as showing it would open a window.
    if (widget && (Parent() || !Visible())) widget->setVisible(Visible());
    if (!Visible())
        if (TForm* form = ui::ParentForm(this)) form->ControlLeaving(this, false);
}

void TWinControl::CaptionChanged() {
    if (QWidget* widget = WidgetOf(*this); widget && widget->isWindow())
        widget->setWindowTitle(ToQ(Caption()));
    Invalidate();
}

void TWinControl::KeyDown(uint16_t& key, TShiftState shift) {
    if (OnKeyDown) OnKeyDown(this, key, shift);
}

void TWinControl::KeyUp(uint16_t& key, TShiftState shift) {
    if (OnKeyUp) OnKeyUp(this, key, shift);
}

void TWinControl::KeyPress(char16_t& key) {
    if (OnKeyPress) OnKeyPress(this, key);
}

bool TWinControl::DialogChar(char16_t key) {
    // A copy again, since a child that takes the key may change the list. The first taker ends the
    // search.
    for (TControl* child : std::vector<TControl*>(FControls))
        if (child->DialogChar(key)) return true;
    return false;
}

bool TWinControl::MouseWheel(TShiftState shift, int delta, int x, int y) {
    // With no handler the wheel stays unhandled, and wheelEvent offers it to the parent next.
    bool handled = false;
    if (OnMouseWheel) OnMouseWheel(this, shift, delta, x, y, handled);
    return handled;
}

void TWinControl::DoEnter() {
    if (OnEnter) OnEnter(this);
}

void TWinControl::DoExit() {
    if (OnExit) OnExit(this);
}

void TWinControl::PaintWindow(TCanvas& canvas) {
    TOffsetCanvas self(canvas, TPoint{0, 0}, Bounds(0, 0, Width(), Height()));
    self.Font().Assign(&Font());
    Paint(self);
    // Graphic children outside the area being painted cost nothing; none
    // shows beyond the client area.
    const TRect visible = IntersectRect(self.ClipRect(), ClientRect());
    for (TControl* child : FControls) {
        // Windowed children are left out: on screen their own views paint them, and for PaintTo
        // the loop in PaintTree does.
        if (child->IsWindowed() || !child->Visible()) continue;
        // A child at (10, 10) sized 100 by 20 in a client area of 80 by 60 is cut to (10, 10)-(80,
        // 30).
        const TRect shown = IntersectRect(child->BoundsRect(), visible);
        if (!shown.IsEmpty()) child->PaintTree(canvas, TPoint{child->Left(), child->Top()}, shown);
    }
}

void TWinControl::PaintTree(TCanvas& canvas, TPoint origin, const TRect& clip) {
    TOffsetCanvas self(canvas, origin, clip);
    PaintWindow(self);
    const TRect client = ClientRect();
    // The client area moved to the canvas's coordinates: with the origin at (100, 50), 80 by 60
    // becomes (100, 50)-(180, 110). Windowed children are clipped to it, as Qt clips them on
    // screen.
    const TRect inside =
        IntersectRect(clip, Rect(origin.X + client.Left, origin.Y + client.Top,
                                 origin.X + client.Right, origin.Y + client.Bottom));
    for (TControl* child : FControls) {
        if (!child->IsWindowed() || !child->Visible()) continue;
        // Based on the outer canvas, like origin; drawing the child through self would add the
        // offset twice.
        const TPoint at{origin.X + child->Left(), origin.Y + child->Top()};
        child->PaintTree(
            canvas, at, IntersectRect(Bounds(at.X, at.Y, child->Width(), child->Height()), inside));
    }
}

void TWinControl::Paint(TCanvas& canvas) {
    canvas.Brush().SetColor(Color());
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.FillRect(ClientRect());
}

// ---- TCustomControl

TCanvas& TCustomControl::Canvas() {
    if (FPaintCanvas) return *FPaintCanvas;
    // Made at the first call outside a paint, then kept.
    if (!FMeasureCanvas) FMeasureCanvas = MakeMeasureCanvas();
    return *FMeasureCanvas;
}

void TCustomControl::Paint(TCanvas& canvas) {
    // PaintControl takes no canvas and reaches this one through Canvas(). The pointer is cleared
    // even when the drawing throws, as the canvas does not outlive the paint.
    FPaintCanvas = &canvas;
    try {
        canvas.Brush().SetColor(Color());
        canvas.Brush().SetStyle(TBrushStyle::bsSolid);
        canvas.FillRect(ClientRect());
        PaintControl();
    } catch (...) {
        FPaintCanvas = nullptr;
        throw;
    }
    FPaintCanvas = nullptr;
}
