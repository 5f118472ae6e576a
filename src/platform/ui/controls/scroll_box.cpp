/*
 * Scrolls by moving the child controls themselves, and shows a bar in each direction where the
 * contents outgrow the client area. Changes of size, child placement, range or visibility lead to
 * UpdateScrollBars, which settles ranges and bars and then clamps the positions. SetPosition
 * stores a position, moves the controls and has ShowScrollBars copy the state to Qt's bars, whose
 * valueChanged leads back to SetPosition. A child's Left and Top are therefore scrolled places;
 * adding FPosition gives the unscrolled ones.
 */
#include "platform/ui/controls/scroll_box.h"

#include <QScopedValueRollback>
#include <QScrollBar>
#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/ui/application.h"
#include "platform/ui/controls/scroll_bar_parts.h"
#include "platform/ui/offset_canvas.h"
#include "platform/ui/qt_view.h"

namespace {

constexpr int kBarSize = ui::kScrollBarSize;
constexpr int kWheelSteps = 3; // a notch of the wheel moves three arrow steps
constexpr int kWheelNotch = 120;

// Stops at the ends of int where a plain cast of a sum too large would wrap to a wrong place.
int ClampToInt(int64_t value) {
    return static_cast<int>(std::clamp<int64_t>(value, std::numeric_limits<int>::min(),
                                                std::numeric_limits<int>::max()));
}

// The name is what ties a Qt bar to its direction: ViewCreated sets it and FindBarView searches by
// it.
const char* BarName(bool vertical) {
    return vertical ? "lumenoVertScrollBar" : "lumenoHorzScrollBar";
}

QScrollBar* FindBarView(TScrollingWinControl& control, bool vertical) {
    QWidget* view = WidgetOf(control);
    // Direct children only, or the bars of a scroll box nested in this one could be found instead.
    return view ? view->findChild<QScrollBar*>(BarName(vertical), Qt::FindDirectChildrenOnly)
                : nullptr;
}

// The position that brings the span [low, high) of the contents into a
// client of that size: as little a move as does, the start first.
int PositionShowing(int position, int low, int high, int client) {
    // low and high count from the client's current edge. With position 40 and a client of 100, a
    // span from -10 gives 30, and 90..130 gives 70. The span 50..200 is too long to fit, so it is
    // cut to 50..150 and gives 90, which puts its start at the edge.
    if (low < 0) return position + low;
    if (high <= client) return position;
    if (high - low > client) high = low + client;
    return position + high - client;
}

} // namespace

// ---- TControlScrollBar

void TControlScrollBar::SetRange(int range) {
    // With FAutoScroll on, the update works the range out from the controls again, so a range set
    // here holds only with it off.
    FRange = std::max(0, range);
    FControl.UpdateScrollBars();
}

int TControlScrollBar::MaxPosition() const {
    // A hidden bar allows position 0 alone, so contents that come to fit move back to their start.
    if (!FShown) return 0;
    const int client = FVertical ? FControl.ClientHeight() : FControl.ClientWidth();
    return std::max(0, FRange - client);
}

void TControlScrollBar::SetPosition(int position) {
    position = std::clamp(position, 0, MaxPosition());
    if (position != FPosition) {
        // The controls move against the position: going from 10 to 30 shifts them by -20.
        const int delta = FPosition - position;
        // Stored before the move, so that code run by it already reads the position that fits the
        // controls' new places.
        FPosition = position;
        FControl.ScrollBy(FVertical ? 0 : delta, FVertical ? delta : 0);
    }
    // Runs even when the position stands, since the limits or the client's size may have changed,
    // or Qt's bar may hold a value that was clamped here.
    FControl.ShowScrollBars();
}

void TControlScrollBar::SetIncrement(int increment) {
    FIncrement = std::max(1, increment);
    FControl.ShowScrollBars();
}

void TControlScrollBar::SetMargin(int margin) { FMargin = std::max(0, margin); }

void TControlScrollBar::SetVisible(bool visible) {
    if (visible == FVisible) return;
    FVisible = visible;
    FControl.UpdateScrollBars();
}

// ---- TScrollingWinControl

TScrollingWinControl::TScrollingWinControl(TComponent* owner) : TWinControl(owner) {
    TScrollingWinControl::ViewCreated();
}

void TScrollingWinControl::SetAutoScroll(bool autoScroll) {
    if (autoScroll == FAutoScroll) return;
    FAutoScroll = autoScroll;
    UpdateScrollBars();
}

TRect TScrollingWinControl::ClientRect() const {
    // Follows the FShown flags, not Qt's bars, so the client area is right as soon as
    // UpdateScrollBars sets them.
    return TRect{0, 0, std::max(0, Width() - (FVertScrollBar.FShown ? kBarSize : 0)),
                 std::max(0, Height() - (FHorzScrollBar.FShown ? kBarSize : 0))};
}

void TScrollingWinControl::WMSize() {
    TWinControl::BoundsChanged();
    // Before OnResize, so the handler sees the client area with the bars already settled.
    UpdateScrollBars();
    if (OnResize) OnResize(this);
}

void TScrollingWinControl::ControlPlaceChanged(TControl&) { UpdateScrollBars(); }

// The aligned controls share all of the contents, moved as far as they are
// scrolled.
void TScrollingWinControl::AdjustClientRect(TRect& rect) const {
    // The sizes are taken before the edges move. With a client 100 wide, a range of 300 and
    // position 50, the rectangle runs from -50 to 250.
    const int64_t width = std::max(FHorzScrollBar.FRange, rect.Width());
    const int64_t height = std::max(FVertScrollBar.FRange, rect.Height());
    rect.Left -= FHorzScrollBar.FPosition;
    rect.Top -= FVertScrollBar.FPosition;
    rect.Right = ClampToInt(rect.Left + width);
    rect.Bottom = ClampToInt(rect.Top + height);
}

// How far the controls reach, unscrolled: those kept at the left (top)
// edge by their place or their alignment reach their far edge; those
// aligned to the right (bottom) add their size after them. Controls that
// follow the client's size (stretched, kept at the far edge, filling it)
// reach no further than it.
void TScrollingWinControl::CalcAutoRange() {
    int64_t right = 0, bottom = 0, rightMargin = 0, bottomMargin = 0;
    for (int i = 0; i < ControlCount(); ++i) {
        const TControl* c = Controls(i);
        if (!c->Visible()) continue;
        const TAnchors anchors = c->Anchors();
        const TAlign align = c->Align();
        const bool atLeft =
            align == TAlign::alLeft || (align == TAlign::alNone && anchors.Left && !anchors.Right);
        const bool atTop =
            align == TAlign::alTop || (align == TAlign::alNone && anchors.Top && !anchors.Bottom);
        // Adding the position undoes the scroll: a control at -20, 100 wide, reaches 130 at
        // position 50. Without it the range would shrink as the contents scroll.
        if (atLeft)
            right = std::max(right, int64_t{FHorzScrollBar.FPosition} + c->Left() + c->Width());
        if (atTop)
            bottom = std::max(bottom, int64_t{FVertScrollBar.FPosition} + c->Top() + c->Height());
        if (align == TAlign::alRight) rightMargin += c->Width();
        if (align == TAlign::alBottom) bottomMargin += c->Height();
    }
    FHorzScrollBar.FRange = std::max(0, ClampToInt(right + rightMargin));
    FVertScrollBar.FRange = std::max(0, ClampToInt(bottom + bottomMargin));
}

// A bar shows while the contents reach beyond the client area; one bar
// takes room from the other direction, which may then need its own.
void TScrollingWinControl::UpdateScrollBars() {
    // Realign and SetPosition below move controls, and ControlPlaceChanged would call back into
    // this method.
    if (FUpdating) return;
    const QScopedValueRollback<bool> updating(FUpdating, true);
    TControlScrollBar& horz = FHorzScrollBar;
    TControlScrollBar& vert = FVertScrollBar;
    // Realigning can change the ranges and so the need for a bar. The limit on passes ends a
    // layout that would switch a bar on and off forever.
    for (int pass = 0; pass < 3; ++pass) {
        if (FAutoScroll) CalcAutoRange();
        bool vertShown = vert.FVisible && vert.FRange > Height();
        // In a box of 100 by 100, contents 100 wide and 150 high need the vertical bar; it leaves
        // a width of 84, so the horizontal one shows too.
        const bool horzShown = horz.FVisible && horz.FRange > Width() - (vertShown ? kBarSize : 0);
        // The other way round: contents 150 wide and 90 high fit the height until the horizontal
        // bar cuts it to 84.
        vertShown = vertShown || (horzShown && vert.FVisible && vert.FRange > Height() - kBarSize);
        if (horzShown == horz.FShown && vertShown == vert.FShown) break;
        horz.FShown = horzShown;
        vert.FShown = vertShown;
        Realign(); // the client area changed
    }
    // Within the new limits: a larger client moves the controls back.
    horz.SetPosition(horz.FPosition);
    // Needed even for unchanged positions, because SetPosition ends in ShowScrollBars, which gives
    // Qt's bars their new place and limits.
    vert.SetPosition(vert.FPosition);
}

void TScrollingWinControl::ShowScrollBars() {
    for (TControlScrollBar* bar : {&FHorzScrollBar, &FVertScrollBar}) {
        QScrollBar* view = FindBarView(*this, bar->FVertical);
        if (!view) continue;
        // Changing the range can make Qt clamp its value and signal it, which would come back as a
        // person's move while the bar is half set.
        const QSignalBlocker ours(view);
        const TRect client = ClientRect();
        if (bar->FVertical)
            view->setGeometry(client.Right, 0, kBarSize, client.Height());
        else
            view->setGeometry(0, client.Bottom, client.Width(), kBarSize);
        view->setRange(0, bar->MaxPosition());
        view->setPageStep(std::max(1, bar->FVertical ? client.Height() : client.Width()));
        view->setSingleStep(bar->FIncrement);
        view->setValue(bar->FPosition);
        view->setVisible(bar->FShown);
        view->raise(); // above the controls' views
    }
}

// The window's bars: Qt's, made with each new view, the person's moves
// scroll the controls.
void TScrollingWinControl::ViewCreated() {
    QWidget* window = WidgetOf(*this);
    for (TControlScrollBar* bar : {&FHorzScrollBar, &FVertScrollBar}) {
        auto* view = new QScrollBar(bar->FVertical ? Qt::Vertical : Qt::Horizontal, window);
        view->setObjectName(BarName(bar->FVertical));
        // A click on a bar leaves the keyboard focus where it was.
        view->setFocusPolicy(Qt::NoFocus);
        view->hide();
        QObject::connect(view, &QScrollBar::valueChanged, [this, bar](int value) {
            ui::Guarded(this, [bar, value] { bar->SetPosition(value); });
        });
    }
    // A new view starts with Qt's defaults; this gives it the range, position and visibility held
    // in the fields.
    ShowScrollBars();
}

void TScrollingWinControl::BringChildIntoView(const TControl& control) {
    if (AutoScroll()) ScrollInView(&control);
}

void TScrollingWinControl::ScrollInView(const TControl* control) {
    // The walk up the parents below ends only at this control, so one that isn't inside it would
    // run on to a null parent.
    if (!control || control == this || !ContainsControl(control)) return;
    int64_t left = 0, top = 0;
    // Adds up the offsets through nested parents; the outermost is already scrolled, so the sums
    // count from the client's edge as PositionShowing expects.
    for (const TControl* c = control; c != this; c = c->Parent()) {
        left += c->Left();
        top += c->Top();
    }
    const int hMargin = FHorzScrollBar.FMargin, vMargin = FVertScrollBar.FMargin;
    // The result may lie outside the limits, as when the margin of a control at the very start
    // gives -10; SetPosition clamps it.
    FHorzScrollBar.SetPosition(PositionShowing(FHorzScrollBar.FPosition, ClampToInt(left - hMargin),
                                               ClampToInt(left + control->Width() + hMargin),
                                               ClientWidth()));
    FVertScrollBar.SetPosition(PositionShowing(FVertScrollBar.FPosition, ClampToInt(top - vMargin),
                                               ClampToInt(top + control->Height() + vMargin),
                                               ClientHeight()));
}

bool TScrollingWinControl::MouseWheel(TShiftState shift, int delta, int x, int y) {
    if (TWinControl::MouseWheel(shift, delta, x, y)) return true;
    TControlScrollBar* bar = shift.Shift ? &FHorzScrollBar : &FVertScrollBar;
    // When the bar asked for is hidden, the wheel turns the other one, so a box that scrolls only
    // sideways needs no Shift.
    if (!bar->FShown) bar = bar == &FHorzScrollBar ? &FVertScrollBar : &FHorzScrollBar;
    if (!bar->FShown) return false;
    const int before = bar->FPosition;
    // Multiplied before it is divided, so parts of a notch count: with an increment of 8, a delta
    // of 120 moves 24 pixels and one of 60 moves 12. A positive delta goes toward the start.
    const int64_t step = int64_t{delta} * kWheelSteps * bar->FIncrement / kWheelNotch;
    bar->SetPosition(ClampToInt(before - step));
    // False at the end of the range, where the wheel moved nothing.
    return bar->FPosition != before;
}

void TScrollingWinControl::Paint(TCanvas& canvas) {
    canvas.Brush().SetColor(Color());
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    // The whole control, not just the client area: with both bars shown, neither band covers the
    // corner between them.
    canvas.FillRect(Bounds(0, 0, Width(), Height()));
}

void TScrollingWinControl::PaintTree(TCanvas& canvas, TPoint origin, const TRect& clip) {
    // The controls come first, so the bars are drawn over those that reach beneath them.
    TWinControl::PaintTree(canvas, origin, clip);
    TOffsetCanvas self(canvas, origin, clip);
    const TRect client = ClientRect();
    for (const TControlScrollBar* bar : {&FHorzScrollBar, &FVertScrollBar}) {
        if (!bar->FShown) continue;
        const bool vertical = bar->FVertical;
        const TRect band = vertical
                               ? Rect(client.Right, 0, client.Right + kBarSize, client.Bottom)
                               : Rect(0, client.Bottom, client.Right, client.Bottom + kBarSize);
        const int page = vertical ? client.Height() : client.Width();
        // Positions are pixels here, so the client's size is the page and the range is the count:
        // a client of 100 over a range of 300 gives a thumb of about a third of the track.
        ui::DrawScrollBar(self,
                          ui::LayoutScrollBar(band, vertical, 0, bar->MaxPosition(), bar->FPosition,
                                              page, bar->FRange),
                          vertical);
    }
}
