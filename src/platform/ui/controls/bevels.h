#pragma once
// Raised and lowered frames: Frame3D, the panel's and bevel's drawing, and
// TBevel, a graphic control that is only such a frame or line.
#include "platform/ui/control.h"

// Draws width one-pixel rings inside rect, each with its top and left sides
// in topLeft and its right and bottom sides in bottomRight, and shrinks
// rect by width on every side. Nothing for a width of 0 or less.
void Frame3D(TCanvas& canvas, TRect& rect, TColor topLeft, TColor bottomRight, int width);

enum class TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };
enum class TBevelShape {
    bsBox,
    bsFrame,
    bsTopLine,
    bsBottomLine,
    bsLeftLine,
    bsRightLine,
    bsSpacer
};
enum class TBevelStyle { bsLowered, bsRaised };

class TBevel : public TGraphicControl {
public:
    explicit TBevel(TComponent* owner);
    WideString ClassName() const override { return u"TBevel"; }
    TBevelShape Shape() const { return FShape; }
    void SetShape(TBevelShape shape);
    TBevelStyle Style() const { return FStyle; }
    void SetStyle(TBevelStyle style);

protected:
    // A lowered bevel: shadow at the top left, highlight at the bottom
    // right; a raised one the reverse. A frame is a ring of each, a line
    // one pixel of each across the control.
    void Paint(TCanvas& canvas) override;

private:
    TBevelShape FShape = TBevelShape::bsBox;
    TBevelStyle FStyle = TBevelStyle::bsLowered;
};
