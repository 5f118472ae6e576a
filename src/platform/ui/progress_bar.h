#pragma once
// TProgressBar: a sunken box filled from the left in the highlight colour
// for Position's share between Min and Max (smooth: one bar, no blocks).
#include "platform/ui/control.h"

class TProgressBar : public TCustomControl {
public:
    explicit TProgressBar(TComponent* owner);
    WideString ClassName() const override { return u"TProgressBar"; }

    int Min() const { return FMin; }
    int Max() const { return FMax; }
    int Position() const { return FPosition; }
    // Each keeps Position within Min..Max.
    void SetMin(int min);
    void SetMax(int max);
    void SetPosition(int position);
    bool Smooth = true;

protected:
    void PaintControl() override;

private:
    int FMin = 0;
    int FMax = 100;
    int FPosition = 0;
};
