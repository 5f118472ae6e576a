#pragma once
// TStaticText: a caption in a window of its own. While AutoSize is on it
// takes the size of its caption: the caption's extent in its font and two
// border widths on every side, after each change of caption, font or
// AutoSize. Its accelerator gives the focus to FocusControl.
#include "platform/rtl/component_ref.h"
#include "platform/ui/control.h"

class TStaticText : public TCustomControl {
public:
    explicit TStaticText(TComponent* owner);
    WideString ClassName() const override { return u"TStaticText"; }

    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool autoSize);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment alignment);
    bool ShowAccelChar = true;
    // The control that the accelerator gives the focus to (none once that
    // control is freed).
    TWinControl* FocusControl() const { return FFocusControl.Get(); }
    void SetFocusControl(TWinControl* control);
    bool DialogChar(char16_t key) override;
    bool WantsChars() const override { return false; }
    // The window system's border width, in pixels each way.
    static constexpr int kBorder = 1;

protected:
    // Sizes the text to its caption when AutoSize is on.
    virtual void AdjustBounds();
    void CaptionChanged() override;
    void PaintControl() override;
    void Notification(TComponent* component, TOperation operation) override;

private:
    uint32_t TextFlags() const;

    bool FAutoSize = true;
    TAlignment FAlignment = TAlignment::taLeftJustify;
    TComponentRef<TWinControl> FFocusControl{*this};
};
