/*
 * Turns a mouse drag into a new size for the neighbouring control. The press looks that control up
 * and stores the pointer position and the starting size; a move works the size out from those two
 * values, and the release ends the drag and calls OnMoved. A null FControl means no drag is
 * running, so moves and releases then go no further than the base class.
 */
#include "platform/ui/controls/splitter.h"

#include <algorithm>

#include "platform/ui/controls/bevels.h"

TSplitter::TSplitter(TComponent* owner) : TGraphicControl(owner) {
    SetBounds(0, 0, 3, 100);
    SetAlign(TAlign::alLeft);
}

bool TSplitter::Vertical() const { return Align() == TAlign::alLeft || Align() == TAlign::alRight; }

int TSplitter::ParentOffset(int x, int y) const { return Vertical() ? Left() + x : Top() + y; }

TControl* TSplitter::FindControl() const {
    TWinControl* parent = Parent();
    if (!parent) return nullptr;
    for (int i = 0; i < parent->ControlCount(); ++i) {
        TControl* c = parent->Controls(i);
        if (c == this || !c->Visible() || c->Align() != Align()) continue;
        // Edges are compared exactly, so a gap of one pixel is no match. A left-aligned control at
        // Left 0 with Width 100 matches a splitter at Left 100.
        const bool touches = (Align() == TAlign::alLeft && c->Left() + c->Width() == Left()) ||
                             (Align() == TAlign::alRight && c->Left() == Left() + Width()) ||
                             (Align() == TAlign::alTop && c->Top() + c->Height() == Top()) ||
                             (Align() == TAlign::alBottom && c->Top() == Top() + Height());
        if (touches) return c;
    }
    return nullptr;
}

int TSplitter::MaxControlSize(const TControl& control) const {
    TWinControl* parent = Parent();
    int room = Vertical() ? parent->ClientWidth() : parent->ClientHeight();
    for (int i = 0; i < parent->ControlCount(); ++i) {
        const TControl* c = parent->Controls(i);
        if (c == &control || !c->Visible() || c->Align() == TAlign::alNone) continue;
        const bool across = Vertical()
                                ? (c->Align() == TAlign::alLeft || c->Align() == TAlign::alRight)
                                : (c->Align() == TAlign::alTop || c->Align() == TAlign::alBottom);
        // The splitter itself is among those subtracted. With a client width of 400, a splitter of
        // 3, a client-aligned control and MinSize 30, the sized control may reach 400 - 3 - 30 =
        // 367.
        if (across) room -= Vertical() ? c->Width() : c->Height();
        if (c->Align() == TAlign::alClient) room -= MinSize;
    }
    return room;
}

void TSplitter::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TGraphicControl::MouseDown(button, shift, x, y);
    if (button != TMouseButton::mbLeft) return;
    FControl = FindControl();
    if (!FControl) return;
    FStart = ParentOffset(x, y);
    FStartSize = Vertical() ? FControl->Width() : FControl->Height();
}

void TSplitter::MouseMove(TShiftState shift, int x, int y) {
    TGraphicControl::MouseMove(shift, x, y);
    if (!FControl) return;
    // In the parent's coordinates, so the splitter moving with the control
    // does not move the measure.
    int delta = ParentOffset(x, y) - FStart;
    // At the right or bottom edge the control grows as the pointer moves back towards 0.
    if (Align() == TAlign::alRight || Align() == TAlign::alBottom) delta = -delta;
    const int most = std::max(MaxControlSize(*FControl), MinSize);
    // A control that starts below MinSize has its own size as lower bound, so a press without
    // movement does not make it jump. The max above keeps the upper bound from falling below the
    // lower one, which std::clamp requires.
    const int size = std::clamp(FStartSize + delta, std::min(MinSize, FStartSize), most);
    if (Vertical())
        FControl->SetWidth(size);
    else
        FControl->SetHeight(size);
}

void TSplitter::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    TGraphicControl::MouseUp(button, shift, x, y);
    if (!FControl || button != TMouseButton::mbLeft) return;
    FControl = nullptr;
    if (OnMoved) OnMoved(this);
}

void TSplitter::Paint(TCanvas& canvas) {
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.Brush().SetColor(Color());
    canvas.FillRect(ClientRect());
    if (!Beveled) return;
    TRect rect = ClientRect();
    Frame3D(canvas, rect, clBtnHighlight, clBtnShadow, 1);
}
