/*
 * Shows one control through a smaller window by moving it to a negative offset, with an arrow
 * button at each end. A press on an arrow goes through ScrollPage to SetPosition, which limits the
 * position, and PlaceControl then moves the control and lets PlaceButtons decide which arrows
 * show. FPosition is the one state behind both, so code that changes it has to place the control
 * or the buttons afterwards. Changes of size, orientation or control take the same path but do not
 * raise OnScroll.
 */
#include "platform/ui/controls/page_scroller.h"

#include <algorithm>

#include "platform/ui/button_face.h"

namespace {

// An arrow button of the scroller, above the control it scrolls.
class TScrollerButton : public TCustomControl {
public:
    TScrollerButton(TPageScroller& scroller, int direction)
        : TCustomControl(&scroller), FScroller(scroller), FDirection(direction) {
        SetParent(&scroller);
    }
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override {
        TCustomControl::MouseDown(button, shift, x, y);
        if (button == TMouseButton::mbLeft) FScroller.ScrollPage(FDirection);
    }

protected:
    void PaintControl() override {
        ui::DrawButtonFace(Canvas(), ClientRect());
        // The direction is worked out at each painting, so the same two buttons serve both
        // orientations.
        const bool horizontal = FScroller.Orientation() == TPageScrollerOrientation::soHorizontal;
        const auto direction =
            horizontal
                ? (FDirection < 0 ? ui::TArrowDirection::adLeft : ui::TArrowDirection::adRight)
                : (FDirection < 0 ? ui::TArrowDirection::adUp : ui::TArrowDirection::adDown);
        ui::DrawArrow(Canvas(), ClientRect(), direction, clBtnText);
    }

private:
    TPageScroller& FScroller;
    int FDirection;
};

} // namespace

TPageScroller::TPageScroller(TComponent* owner)
    : TCustomControl(owner), FBack(new TScrollerButton(*this, -1)),
      FForward(new TScrollerButton(*this, 1)) {
    SetBounds(0, 0, 150, 45);
    PlaceButtons();
}

TControl& TPageScroller::BackButton() const { return *FBack; }
TControl& TPageScroller::ForwardButton() const { return *FForward; }

void TPageScroller::SetControl(TControl* control) {
    if (control == FControl) return;
    if (FControl) FControl->RemoveFreeNotification(this);
    FControl = control;
    // An offset measured on the old control means nothing for the new one.
    FPosition = 0;
    if (FControl) {
        FControl->FreeNotification(this);
        FControl->SetParent(this);
        // The buttons stay above it.
        for (TCustomControl* button : {FBack, FForward}) {
            button->SetParent(nullptr);
            button->SetParent(this);
        }
    }
    PlaceControl();
}

void TPageScroller::Notification(TComponent* component, TOperation operation) {
    TCustomControl::Notification(component, operation);
    // The control is being destroyed, so it is forgotten and not moved. MaxPosition is then 0, and
    // PlaceButtons hides both arrows.
    if (operation == TOperation::opRemove && component == FControl) {
        FControl = nullptr;
        FPosition = 0;
        PlaceButtons();
    }
}

int TPageScroller::MaxPosition() const {
    if (!FControl) return 0;
    const int extent = Horizontal() ? FControl->Width() : FControl->Height();
    // A control 500 wide in a scroller 150 wide gives 350; one that fits gives 0, not a negative
    // limit.
    return std::max(extent - Extent(), 0);
}

void TPageScroller::SetPosition(int position) {
    position = std::clamp(position, 0, MaxPosition());
    // OnScroll is raised only for a real change, and after the control has moved; pushing on at
    // either end stays silent.
    if (position == FPosition) return;
    FPosition = position;
    PlaceControl();
    if (OnScroll) OnScroll(this);
}

void TPageScroller::ScrollPage(int direction) {
    // At a width of 150 with buttons of 12 a page is 126, so a 500 wide control goes 0, 126, 252,
    // 350, the last step cut short by SetPosition. The minimum of 1 keeps a very small scroller
    // from standing still or moving the wrong way: an extent of 20 would give -4.
    SetPosition(FPosition + direction * std::max(Extent() - 2 * FButtonSize, 1));
}

void TPageScroller::SetButtonSize(int size) {
    FButtonSize = std::max(size, 0);
    // The control's place does not depend on the button size, so only the buttons move.
    PlaceButtons();
}

void TPageScroller::SetOrientation(TPageScrollerOrientation orientation) {
    FOrientation = orientation;
    // The old offset was measured along the other axis.
    FPosition = 0;
    PlaceControl();
}

void TPageScroller::BoundsChanged() {
    TCustomControl::BoundsChanged();
    if (!FBack) return; // still being made
    // A larger scroller has less to scroll: at 350 with a 500 wide control, growing from 150 to
    // 300 brings the position back to 200, so no empty strip shows past the control's end.
    FPosition = std::min(FPosition, MaxPosition());
    PlaceControl();
}

void TPageScroller::PlaceControl() {
    if (FControl) {
        // Across the scrolling axis the control takes the scroller's size; along it, it keeps its
        // own, which MaxPosition reads.
        if (Horizontal())
            FControl->SetBounds(-FPosition, 0, FControl->Width(), Height());
        else
            FControl->SetBounds(0, -FPosition, Width(), FControl->Height());
    }
    PlaceButtons();
}

void TPageScroller::PlaceButtons() {
    if (Horizontal()) {
        FBack->SetBounds(0, 0, FButtonSize, Height());
        FForward->SetBounds(Width() - FButtonSize, 0, FButtonSize, Height());
    } else {
        FBack->SetBounds(0, 0, Width(), FButtonSize);
        FForward->SetBounds(0, Height() - FButtonSize, Width(), FButtonSize);
    }
    // Both are hidden when the control fits, as position and limit are then 0.
    FBack->SetVisible(FPosition > 0);
    FForward->SetVisible(FPosition < MaxPosition());
}
