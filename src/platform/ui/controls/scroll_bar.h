#pragma once
// TScrollBar: a bar of its own with a thumb at Position between Min and Max.
// Its arrows and the keys (left and up, right and down SmallChange, Page Up
// and Page Down LargeChange, Home and End) move the thumb as a person's drag
// does; a new
// position, set in code or by a person, fires OnChange.
#include "platform/ui/control.h"

enum class TScrollBarKind { sbHorizontal, sbVertical };

class TScrollBar : public TWinControl {
public:
    explicit TScrollBar(TComponent* owner);
    WideString ClassName() const override { return u"TScrollBar"; }

    TScrollBarKind Kind() const { return FKind; }
    void SetKind(TScrollBarKind kind);
    int Min() const { return FMin; }
    int Max() const { return FMax; }
    int Position() const { return FPosition; }
    // Max below Min is taken as Min; the position is kept between them.
    void SetParams(int position, int min, int max);
    void SetPosition(int position) { SetParams(position, FMin, FMax); }
    void SetMin(int min) { SetParams(FPosition, min, FMax); }
    void SetMax(int max) { SetParams(FPosition, FMin, max); }
    int SmallChange() const { return FSmallChange; }
    int LargeChange() const { return FLargeChange; }
    // Steps of at least 1.
    void SetSmallChange(int change);
    void SetLargeChange(int change);
    bool WantsChars() const override { return false; }
    TNotifyEvent OnChange;

    // The arrows, Page Up, Page Down, Home and End move the thumb.
    void KeyDown(uint16_t& key, TShiftState shift) override;

protected:
    void ViewCreated() override;
    // The position changed: fires OnChange.
    virtual void Change();

private:
    void ShowParams();
    TScrollBarKind FKind = TScrollBarKind::sbHorizontal;
    int FMin = 0;
    int FMax = 100;
    int FPosition = 0;
    int FSmallChange = 1;
    int FLargeChange = 1;
    bool FShowing = false; // the view follows our values: its signals are ours
};
