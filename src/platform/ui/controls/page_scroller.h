#pragma once
// TPageScroller: shows a part of one control wider (or taller) than itself
// and scrolls it: Position is how far the control is moved back, from 0 to
// the control's extent less the scroller's. While the control can move
// that way, an arrow button of ButtonSize pixels shows over that end; a
// left press on it scrolls by the scroller's extent less both buttons.
#include "platform/ui/control.h"

enum class TPageScrollerOrientation { soHorizontal, soVertical };

class TPageScroller : public TCustomControl {
public:
    explicit TPageScroller(TComponent* owner);
    WideString ClassName() const override { return u"TPageScroller"; }

    TControl* Control() const { return FControl; }
    // Becomes the control's parent; null scrolls nothing.
    void SetControl(TControl* control);
    int Position() const { return FPosition; }
    void SetPosition(int position);
    int ButtonSize() const { return FButtonSize; }
    void SetButtonSize(int size);
    TPageScrollerOrientation Orientation() const { return FOrientation; }
    void SetOrientation(TPageScrollerOrientation orientation);
    // The greatest Position.
    int MaxPosition() const;
    TNotifyEvent OnScroll;

    // Its two arrow buttons (hidden while the control cannot move that way).
    TControl& BackButton() const;
    TControl& ForwardButton() const;
    // Scrolls back (-1) or forward (1) by a page.
    void ScrollPage(int direction);

protected:
    void BoundsChanged() override;
    void Notification(TComponent* component, TOperation operation) override;

private:
    bool Horizontal() const { return FOrientation == TPageScrollerOrientation::soHorizontal; }
    int Extent() const { return Horizontal() ? Width() : Height(); }
    void PlaceControl();
    void PlaceButtons();
    TControl* FControl = nullptr;
    TCustomControl* FBack = nullptr;
    TCustomControl* FForward = nullptr;
    int FPosition = 0;
    int FButtonSize = 12;
    TPageScrollerOrientation FOrientation = TPageScrollerOrientation::soHorizontal;
};
