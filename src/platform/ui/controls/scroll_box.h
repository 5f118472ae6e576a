#pragma once
// Containers that hold other controls in a window of their own: the scroll
// box placed on a form, and the frame, a piece of form made once and placed
// on several. Both lay their children out again at each new size, then tell
// OnResize.
#include "platform/ui/control.h"

class TScrollingWinControl : public TWinControl {
public:
    explicit TScrollingWinControl(TComponent* owner) : TWinControl(owner) {}
    WideString ClassName() const override { return u"TScrollingWinControl"; }
    // After the children are laid out at a new size. Setting the control's
    // size again from here runs the size handler again, inside this one.
    TNotifyEvent OnResize;

protected:
    void BoundsChanged() final { WMSize(); }
    // The size handler: the view and the layout follow the new size, then
    // OnResize.
    virtual void WMSize();
};

class TScrollBox : public TScrollingWinControl {
public:
    explicit TScrollBox(TComponent* owner) : TScrollingWinControl(owner) {}
    WideString ClassName() const override { return u"TScrollBox"; }
};

class TCustomFrame : public TScrollingWinControl {
public:
    explicit TCustomFrame(TComponent* owner) : TScrollingWinControl(owner) {}
    WideString ClassName() const override { return u"TCustomFrame"; }
};

class TFrame : public TCustomFrame {
public:
    using TCustomFrame::TCustomFrame;
    WideString ClassName() const override { return u"TFrame"; }
};
