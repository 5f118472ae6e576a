/*
 * Turns a mouse drag into a new size for the first control. MouseDown records the origin along the
 * bar's axis, MouseMove hands each position to Resize while the drag lasts, and Resize clamps the
 * result before setting it. The two neighbours are borrowed pointers, which Notification clears
 * when their controls are freed.
 */
#include "controls/kv_splitter.h"

#include <algorithm>

TKVSplitter::TKVSplitter(TComponent* owner) : TCustomPanel(owner) {
    SetBevelInner(TBevelCut::bvNone);
    SetBevelOuter(TBevelCut::bvLowered);
    SetBorderWidth(0);
    SetColor(clBlack);
    SetCursor(TCursor::crHSplit);
}

void TKVSplitter::SetFirstControl(TControl* control) {
    // The old control's registration is dropped before the new one is made; without the
    // registration a freed control would leave a dangling pointer here. Null simply empties the
    // place.
    if (FFirstControl) FFirstControl->RemoveFreeNotification(this);
    FFirstControl = control;
    if (control) control->FreeNotification(this);
}

void TKVSplitter::SetSecondControl(TControl* control) {
    if (FSecondControl) FSecondControl->RemoveFreeNotification(this);
    FSecondControl = control;
    if (control) control->FreeNotification(this);
}

void TKVSplitter::Notification(TComponent* component, TOperation operation) {
    TCustomPanel::Notification(component, operation);
    if (operation != TOperation::opRemove) return;
    if (component == FFirstControl) FFirstControl = nullptr;
    if (component == FSecondControl) FSecondControl = nullptr;
}

bool TKVSplitter::Horizontal() const {
    return Align() == TAlign::alLeft || Align() == TAlign::alRight;
}

void TKVSplitter::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TCustomPanel::MouseDown(button, shift, x, y);
    if (button != TMouseButton::mbLeft) return;
    if (Horizontal()) {
        FDragging = true;
        FOrigin = x;
    } else if (Align() == TAlign::alTop || Align() == TAlign::alBottom) {
        FDragging = true;
        FOrigin = y;
    }
}

void TKVSplitter::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    FDragging = false;
    TCustomPanel::MouseUp(button, shift, x, y);
}

void TKVSplitter::MouseMove(TShiftState shift, int x, int y) {
    TCustomPanel::MouseMove(shift, x, y);
    // FInMove keeps a mouse move that arrives during the resize from starting a second one inside
    // it.
    if (!FFirstControl || !FDragging || FInMove) return;
    FInMove = true;
    Resize(Horizontal() ? x : y);
    // Only a repaint: processing the pending messages here would run the
    // next mouse event (and any timer) inside this one.
    if (Parent()) Parent()->Invalidate();
    FInMove = false;
}

void TKVSplitter::Resize(int position) {
    const bool horizontal = Horizontal();
    const auto size = [horizontal](const TControl& control) {
        return horizontal ? control.Width() : control.Height();
    };
    // Worked in 64 bits so that the subtraction cannot overflow. Pressed at 3 and now at 13, the
    // delta is 10, or -10 with InvertResize.
    int64_t delta = InvertResize ? int64_t{FOrigin} - position : int64_t{position} - FOrigin;
    // What the first control gains the second is taken to lose: at size 100 with a minimum of 80,
    // a delta of 30 would leave 70, so it is cut to 20.
    if (FSecondControl && SecondControlMinSize > 0 &&
        size(*FSecondControl) - delta < SecondControlMinSize)
        delta = int64_t{size(*FSecondControl)} - SecondControlMinSize;
    int64_t extent = size(*FFirstControl) + delta;
    // The bar stops at its parent's edge: dragged past it, it would leave the
    // window, where no one could take it back.
    extent = std::min(extent, int64_t{size(*FFirstControl)} + RoomBeyond());
    // Applied after the other limits, so the first control's minimum wins when they conflict.
    if (FirstControlMinSize > 0 && extent < FirstControlMinSize) extent = FirstControlMinSize;
    if (extent < 0) extent = 0;
    if (horizontal)
        FFirstControl->SetWidth(static_cast<int>(extent));
    else
        FFirstControl->SetHeight(static_cast<int>(extent));
}

// How far the bar can move away from its first control within its parent.
int TKVSplitter::RoomBeyond() const {
    // With no parent there is no room to grow, though the first control can still shrink.
    if (!Parent()) return 0;
    switch (Align()) {
    case TAlign::alLeft:
        // In a client width of 400, a bar at 195 that is 5 wide can move 200 further.
        return std::max(0, Parent()->ClientWidth() - (Left() + Width()));
    case TAlign::alTop:
        return std::max(0, Parent()->ClientHeight() - (Top() + Height()));
    case TAlign::alRight:
        return std::max(0, Left());
    default:
        return std::max(0, Top());
    }
}
