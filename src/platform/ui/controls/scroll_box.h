#pragma once
// Containers that hold other controls in a window of their own: the scroll
// box placed on a form, and the frame, a piece of form made once and placed
// on several. Both lay their children out again at each new size, then tell
// OnResize, and scroll them: a bar shows along the right or the bottom edge
// while the controls reach beyond the client area, and the bar, the wheel
// and a control taking the focus move them.
#include "platform/ui/control.h"

class TScrollingWinControl;

// One direction of a scrolling control: how far its contents reach (Range)
// and how far they are moved back (Position, 0 up to Range less the client
// size).
class TControlScrollBar {
public:
    TControlScrollBar(TScrollingWinControl& control, bool vertical)
        : FControl(control), FVertical(vertical) {}
    bool Vertical() const { return FVertical; }
    // The extent of the contents: with the control's AutoScroll, the
    // farthest reach of its controls; otherwise as set.
    int Range() const { return FRange; }
    void SetRange(int range);
    int Position() const { return FPosition; }
    // Kept between 0 and the greatest position; the controls move by the
    // change.
    void SetPosition(int position);
    // The greatest position: the range less the client size, at least 0.
    int MaxPosition() const;
    // The step of the bar's arrows; a notch of the wheel moves three.
    int Increment() const { return FIncrement; }
    void SetIncrement(int increment);
    // Room kept beyond a control that ScrollInView brings into view.
    int Margin() const { return FMargin; }
    void SetMargin(int margin);
    // Allowed to show: a hidden one never shows and its position stays 0.
    bool Visible() const { return FVisible; }
    void SetVisible(bool visible);
    // Showing now, because the contents reach beyond the client area.
    bool IsScrollBarVisible() const { return FShown; }

private:
    friend class TScrollingWinControl;
    TScrollingWinControl& FControl;
    bool FVertical;
    int FRange = 0;
    int FPosition = 0;
    int FIncrement = 8;
    int FMargin = 0;
    bool FVisible = true;
    bool FShown = false;
};

class TScrollingWinControl : public TWinControl {
public:
    explicit TScrollingWinControl(TComponent* owner);
    WideString ClassName() const override { return u"TScrollingWinControl"; }
    // After the children are laid out at a new size. Setting the control's
    // size again from here runs the size handler again, inside this one.
    TNotifyEvent OnResize;

    TControlScrollBar& HorzScrollBar() { return FHorzScrollBar; }
    TControlScrollBar& VertScrollBar() { return FVertScrollBar; }
    const TControlScrollBar& HorzScrollBar() const { return FHorzScrollBar; }
    const TControlScrollBar& VertScrollBar() const { return FVertScrollBar; }
    // On (the default): the ranges follow the controls; off: as set.
    bool AutoScroll() const { return FAutoScroll; }
    void SetAutoScroll(bool autoScroll);
    // Scrolls as little as brings the control (one inside this one) into
    // the client area, its top left first when it is larger.
    void ScrollInView(const TControl* control);
    void BringChildIntoView(const TControl& control) override;
    // Measures the contents again and shows the bars they need.
    void UpdateScrollBars();

    // The client area leaves out the bars that show.
    TRect ClientRect() const override;
    // The wheel moves the contents up and down (with Shift, or when only
    // that bar shows, left and right); true when they moved.
    bool MouseWheel(TShiftState shift, int delta, int x, int y) override;

protected:
    void BoundsChanged() final { WMSize(); }
    // The size handler: the view and the layout follow the new size, then
    // OnResize.
    virtual void WMSize();
    void ControlPlaceChanged(TControl&) override;
    void AdjustClientRect(TRect& rect) const override;
    void ViewCreated() override;
    // Fills the whole window, the corner between two bars too.
    void Paint(TCanvas& canvas) override;
    // Draws the bars over what PaintTo shows.
    void PaintTree(TCanvas& canvas, TPoint origin, const TRect& clip) override;

private:
    friend class TControlScrollBar;
    // The bars' views follow the positions and ranges.
    void ShowScrollBars();
    void CalcAutoRange();
    bool FAutoScroll = true;
    bool FUpdating = false;
    TControlScrollBar FHorzScrollBar{*this, false};
    TControlScrollBar FVertScrollBar{*this, true};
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
