#pragma once
// TCustomControlBar: a raised area that holds tool controls, each in a band
// of its own: a band is drawn as a raised frame around its control with a
// grip of two lines at its left, GripWidth wide. TControlBar publishes it.
#include "platform/ui/control.h"

class TCustomControlBar : public TCustomControl {
public:
    explicit TCustomControlBar(TComponent* owner);
    WideString ClassName() const override { return u"TCustomControlBar"; }
    static constexpr int GripWidth = 11;
    // The band of a child: its bounds with the grip before it and a
    // 2-pixel frame around.
    static TRect BandRect(const TControl& control);

protected:
    void PaintControl() override;
};

class TControlBar : public TCustomControlBar {
public:
    using TCustomControlBar::TCustomControlBar;
    WideString ClassName() const override { return u"TControlBar"; }
};
