#pragma once
// The wide scroll box and frame: the platform's with the wide wiring (the
// wide hint and action link); the scroll box also stops a size handler
// that keeps resizing it from nesting without end.
#include <cstdint>

#include "platform/ui/controls/scroll_box.h"
#include "unicode/controls/uc_controls.h"

class TUcScrollBox : public TUcWideControl<TScrollBox> {
public:
    using TUcWideControl<TScrollBox>::TUcWideControl;
    WideString ClassName() const override { return u"TUcScrollBox"; }
    // The deepest size handler that runs: the next one inside it is dropped.
    static constexpr int32_t MaxNestedWMSize = 31;

protected:
    void WMSize() override;

private:
    // The size handlers under way, one inside the other.
    int32_t FWMSizeCount = 0;
};

class TUcCustomFrame : public TUcWideControl<TCustomFrame> {
public:
    using TUcWideControl<TCustomFrame>::TUcWideControl;
    WideString ClassName() const override { return u"TUcCustomFrame"; }
};

class TUcFrame : public TUcCustomFrame {
public:
    using TUcCustomFrame::TUcCustomFrame;
    WideString ClassName() const override { return u"TUcFrame"; }
};
