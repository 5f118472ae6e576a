#pragma once
// TProgressBar: how far a task is, Position between Min and Max, shown as
// the filled part of a bar (a Qt progress bar is its view). An empty range
// (Max not above Min) shows an empty bar.
#include "platform/ui/control.h"

enum class TProgressBarOrientation { pbHorizontal, pbVertical };

class TProgressBar : public TWinControl {
public:
    explicit TProgressBar(TComponent* owner);
    WideString ClassName() const override { return u"TProgressBar"; }

    int Min() const { return FMin; }
    void SetMin(int min);
    int Max() const { return FMax; }
    void SetMax(int max);
    // Kept inside Min .. Max.
    int Position() const { return FPosition; }
    void SetPosition(int position);
    int Step = 10;
    // Moves by Step, or by delta; past Max it starts again from Min, as the
    // platform's bar wraps.
    void StepIt() { StepBy(Step); }
    void StepBy(int delta);
    TProgressBarOrientation Orientation() const { return FOrientation; }
    void SetOrientation(TProgressBarOrientation orientation);
    // The filled share of the bar, 0 to 1.
    double Fraction() const;

protected:
    void ViewCreated() override;

private:
    void ShowPosition();
    int FMin = 0;
    int FMax = 100;
    int FPosition = 0;
    TProgressBarOrientation FOrientation = TProgressBarOrientation::pbHorizontal;
};
