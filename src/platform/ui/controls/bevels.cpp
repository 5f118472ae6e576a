/*
 * Draws two-colour edges out of one-pixel filled rectangles. Fill is the single primitive: Frame3D
 * builds nested rings from it, and TBevel::Paint uses either Frame3D or direct fills, depending on
 * the shape. Rectangles exclude their right and bottom edges, hence the many "- 1" terms. The
 * setters only store a value and invalidate; the colours are chosen anew at each paint.
 */
#include "platform/ui/controls/bevels.h"

namespace {

void Fill(TCanvas& canvas, const TRect& rect, TColor color) {
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.Brush().SetColor(color);
    canvas.FillRect(rect);
}

} // namespace

void Frame3D(TCanvas& canvas, TRect& rect, TColor topLeft, TColor bottomRight, int width) {
    // The top and left strips stop one pixel short, so the top-right and bottom-left corners take
    // bottomRight. With width 2, a rect of (0, 0, 10, 10) ends as (2, 2, 8, 8).
    for (int i = 0; i < width && rect.Right > rect.Left && rect.Bottom > rect.Top; ++i) {
        Fill(canvas, TRect{rect.Left, rect.Top, rect.Right - 1, rect.Top + 1}, topLeft);
        Fill(canvas, TRect{rect.Left, rect.Top, rect.Left + 1, rect.Bottom - 1}, topLeft);
        Fill(canvas, TRect{rect.Right - 1, rect.Top, rect.Right, rect.Bottom}, bottomRight);
        Fill(canvas, TRect{rect.Left, rect.Bottom - 1, rect.Right, rect.Bottom}, bottomRight);
        rect = TRect{rect.Left + 1, rect.Top + 1, rect.Right - 1, rect.Bottom - 1};
    }
    // A side one pixel long shrinks past itself: Left 0, Right 1 becomes 1 and 0, and Right is set
    // back to 1, leaving an empty rect rather than an inverted one.
    if (width > 0 && rect.Right < rect.Left) rect.Right = rect.Left;
    if (width > 0 && rect.Bottom < rect.Top) rect.Bottom = rect.Top;
}

TBevel::TBevel(TComponent* owner) : TGraphicControl(owner) { SetBounds(0, 0, 50, 50); }

void TBevel::SetShape(TBevelShape shape) {
    FShape = shape;
    Invalidate();
}

void TBevel::SetStyle(TBevelStyle style) {
    FStyle = style;
    Invalidate();
}

void TBevel::Paint(TCanvas& canvas) {
    TColor first = clBtnShadow, second = clBtnHighlight;
    if (FStyle == TBevelStyle::bsRaised) std::swap(first, second);
    const int w = Width(), h = Height();
    TRect rect = ClientRect();
    switch (FShape) {
    case TBevelShape::bsBox:
        Frame3D(canvas, rect, first, second, 1);
        break;
    case TBevelShape::bsFrame: {
        TRect outer{0, 0, w - 1, h - 1};
        Frame3D(canvas, outer, first, first, 1);
        // Shifted one pixel right and down from the outer ring and drawn second, so it covers that
        // ring where the two cross.
        TRect inner{1, 1, w, h};
        Frame3D(canvas, inner, second, second, 1);
        break;
    }
    case TBevelShape::bsTopLine:
        Fill(canvas, TRect{0, 0, w, 1}, first);
        Fill(canvas, TRect{0, 1, w, 2}, second);
        break;
    case TBevelShape::bsBottomLine:
        // With a height of 50, the first colour fills row 48 and the second row 49.
        Fill(canvas, TRect{0, h - 2, w, h - 1}, first);
        Fill(canvas, TRect{0, h - 1, w, h}, second);
        break;
    case TBevelShape::bsLeftLine:
        Fill(canvas, TRect{0, 0, 1, h}, first);
        Fill(canvas, TRect{1, 0, 2, h}, second);
        break;
    case TBevelShape::bsRightLine:
        Fill(canvas, TRect{w - 2, 0, w - 1, h}, first);
        Fill(canvas, TRect{w - 1, 0, w, h}, second);
        break;
    case TBevelShape::bsSpacer:
        break;
    }
}
