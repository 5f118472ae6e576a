#pragma once
// TTrackBar: a slider that sets Position between Min and Max (a Qt slider is
// its view): the arrows move it by LineSize (right and down forward), Page
// Up and Page Down by PageSize (Page Down forward), Home and End to its
// ends. Every change of Position, in code or by a person, fires
// OnChange.
#include "platform/ui/control.h"

enum class TTrackBarOrientation { trHorizontal, trVertical };

class TTrackBar : public TWinControl {
public:
    explicit TTrackBar(TComponent* owner);
    WideString ClassName() const override { return u"TTrackBar"; }

    int Min() const { return FMin; }
    // Max follows when it would lie below; Position stays inside.
    void SetMin(int min);
    int Max() const { return FMax; }
    // Min follows when it would lie above; Position stays inside.
    void SetMax(int max);
    int Position() const { return FPosition; }
    void SetPosition(int position);
    int LineSize() const { return FLineSize; }
    void SetLineSize(int size);
    int PageSize() const { return FPageSize; }
    void SetPageSize(int size);
    // The distance between tick marks.
    int Frequency() const { return FFrequency; }
    void SetFrequency(int frequency);
    TTrackBarOrientation Orientation() const { return FOrientation; }
    void SetOrientation(TTrackBarOrientation orientation);
    TNotifyEvent OnChange;
    void KeyDown(uint16_t& key, TShiftState shift) override;

protected:
    void ViewCreated() override;
    virtual void Changed() {
        if (OnChange) OnChange(this);
    }

private:
    void ShowRange();
    int FMin = 0;
    int FMax = 10;
    int FPosition = 0;
    int FLineSize = 1;
    int FPageSize = 2;
    int FFrequency = 1;
    TTrackBarOrientation FOrientation = TTrackBarOrientation::trHorizontal;
};
