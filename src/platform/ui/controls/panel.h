#pragma once
// TCustomPanel: a windowed control that holds others, drawn as an outer
// bevel, a border in its colour, an inner bevel, its face and its caption
// on one line, centred from top to bottom. TPanel publishes it.
#include "platform/ui/controls/bevels.h"

class TCustomPanel : public TCustomControl {
public:
    explicit TCustomPanel(TComponent* owner);
    WideString ClassName() const override { return u"TCustomPanel"; }

    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment alignment);
    TBevelCut BevelOuter() const { return FBevelOuter; }
    void SetBevelOuter(TBevelCut cut);
    TBevelCut BevelInner() const { return FBevelInner; }
    void SetBevelInner(TBevelCut cut);
    int BevelWidth() const { return FBevelWidth; }
    // At least 1.
    void SetBevelWidth(int width);
    int BorderWidth() const { return FBorderWidth; }
    // At least 0.
    void SetBorderWidth(int width);

protected:
    void PaintControl() override;

private:
    void PaintBevel(TCanvas& canvas, TRect& rect, TBevelCut cut) const;
    TAlignment FAlignment = TAlignment::taCenter;
    TBevelCut FBevelOuter = TBevelCut::bvRaised;
    TBevelCut FBevelInner = TBevelCut::bvNone;
    int FBevelWidth = 1;
    int FBorderWidth = 0;
};

class TPanel : public TCustomPanel {
public:
    using TCustomPanel::TCustomPanel;
    WideString ClassName() const override { return u"TPanel"; }
};
