#include "controls/kv_splitter.h"

TKVSplitter::TKVSplitter(TComponent* owner) : TCustomControl(owner) {
    SetColor(clBlack);
    SetCursor(TCursor::crHSplit);
}

void TKVSplitter::SetFirstControl(TControl* control) {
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
    TCustomControl::Notification(component, operation);
    if (operation != TOperation::opRemove) return;
    if (component == FFirstControl) FFirstControl = nullptr;
    if (component == FSecondControl) FSecondControl = nullptr;
}

bool TKVSplitter::Horizontal() const {
    return Align() == TAlign::alLeft || Align() == TAlign::alRight;
}

void TKVSplitter::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TCustomControl::MouseDown(button, shift, x, y);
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
    TCustomControl::MouseUp(button, shift, x, y);
}

void TKVSplitter::MouseMove(TShiftState shift, int x, int y) {
    TCustomControl::MouseMove(shift, x, y);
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
    int64_t delta = InvertResize ? int64_t{FOrigin} - position : int64_t{position} - FOrigin;
    if (FSecondControl && SecondControlMinSize > 0 &&
        size(*FSecondControl) - delta < SecondControlMinSize)
        delta = int64_t{size(*FSecondControl)} - SecondControlMinSize;
    int64_t extent = size(*FFirstControl) + delta;
    if (FirstControlMinSize > 0 && extent < FirstControlMinSize) extent = FirstControlMinSize;
    if (extent < 0) extent = 0;
    if (horizontal)
        FFirstControl->SetWidth(static_cast<int>(extent));
    else
        FFirstControl->SetHeight(static_cast<int>(extent));
}

void TKVSplitter::PaintControl() {
    TCanvas& canvas = Canvas();
    const TRect rect = ClientRect();
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.Brush().SetColor(Color());
    canvas.FillRect(rect);
    if (rect.Right < 2 || rect.Bottom < 2) return;
    canvas.Pen().SetWidth(1);
    canvas.Pen().SetColor(clBtnShadow);
    canvas.MoveTo(0, rect.Bottom - 1);
    canvas.LineTo(0, 0);
    canvas.LineTo(rect.Right - 1, 0);
    canvas.Pen().SetColor(clBtnHighlight);
    canvas.LineTo(rect.Right - 1, rect.Bottom - 1);
    canvas.LineTo(0, rect.Bottom - 1);
}
