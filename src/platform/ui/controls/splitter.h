#pragma once
// TSplitter: a bar, aligned to an edge like the control it sizes (the one
// aligned the same way just before it), that a person drags to make that
// control larger or smaller, never below MinSize nor so far that the
// controls aligned to the other side get less than MinSize. OnMoved
// follows a drag.
#include "platform/ui/control.h"

class TSplitter : public TGraphicControl {
public:
    explicit TSplitter(TComponent* owner);
    WideString ClassName() const override { return u"TSplitter"; }

    int MinSize = 30;
    bool Beveled = false;
    TNotifyEvent OnMoved;
    // The control it sizes; null when none is aligned beside it.
    TControl* FindControl() const;

    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

protected:
    void Paint(TCanvas& canvas) override;

private:
    bool Vertical() const;
    // The point in the parent's coordinates along the splitter's axis.
    int ParentOffset(int x, int y) const;
    // The room the parent leaves the sized control beside the others.
    int MaxControlSize(const TControl& control) const;
    TControl* FControl = nullptr;
    int FStart = 0;
    int FStartSize = 0;
};
