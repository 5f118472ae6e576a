/*
 * Draws the raised and sunken parts of controls on a canvas the caller supplies: button faces,
 * edges, focus rectangles, arrows and the light copy of embossed text. Rectangles exclude their
 * right and bottom coordinates, so the last pixel column is Right - 1. Frames are built from
 * one-pixel bevels, each nested in the one before by shrinking the rectangle. Nothing is kept
 * between calls, but the canvas is left with the colours last set; only the focus rectangle puts
 * back the styles it changes.
 */
#include "platform/ui/button_face.h"

#include <algorithm>

namespace ui {

void DrawButtonFace(TCanvas& canvas, const TRect& rect) {
    if (rect.IsEmpty()) return;
    TBrush& brush = canvas.Brush();
    brush.SetStyle(TBrushStyle::bsSolid);
    brush.SetColor(clBtnFace);
    canvas.FillRect(rect);
    brush.SetColor(clBtnHighlight);
    canvas.FillRect(TRect{rect.Left, rect.Top, rect.Right, rect.Top + 1});
    canvas.FillRect(TRect{rect.Left, rect.Top, rect.Left + 1, rect.Bottom});
    // The shadow comes after the highlight and so takes the top right and bottom left corner
    // pixels, which both cover.
    brush.SetColor(clBtnShadow);
    canvas.FillRect(TRect{rect.Left, rect.Bottom - 1, rect.Right, rect.Bottom});
    canvas.FillRect(TRect{rect.Right - 1, rect.Top, rect.Right, rect.Bottom});
}

namespace {

// One pixel along the top and left in one colour, along the bottom and
// right in the other.
void Bevel(TCanvas& canvas, const TRect& r, TColor topLeft, TColor bottomRight) {
    TBrush& brush = canvas.Brush();
    brush.SetStyle(TBrushStyle::bsSolid);
    brush.SetColor(topLeft);
    // The top and left strips stop one pixel short, leaving those two corners to the second
    // colour. For 0, 0, 10, 10 the top covers x 0 to 8, and column 9 belongs to the right side.
    canvas.FillRect(TRect{r.Left, r.Top, r.Right - 1, r.Top + 1});
    canvas.FillRect(TRect{r.Left, r.Top, r.Left + 1, r.Bottom - 1});
    brush.SetColor(bottomRight);
    canvas.FillRect(TRect{r.Left, r.Bottom - 1, r.Right, r.Bottom});
    canvas.FillRect(TRect{r.Right - 1, r.Top, r.Right, r.Bottom});
}

// There is no lower limit: a width of 2 becomes 0, and a width of 1 puts Right below Left.
TRect Inside(const TRect& r) { return TRect{r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1}; }

} // namespace

void DrawFrameControl(TCanvas& canvas, TRect& rect, uint32_t flags) {
    if (rect.IsEmpty()) return;
    const bool pushed = (flags & DFCS_PUSHED) != 0;
    if (pushed) {
        Bevel(canvas, rect, cl3DDkShadow, clBtnHighlight);
        Bevel(canvas, Inside(rect), clBtnShadow, cl3DLight);
    } else {
        Bevel(canvas, rect, clBtnHighlight, cl3DDkShadow);
        Bevel(canvas, Inside(rect), cl3DLight, clBtnShadow);
    }
    // Two bevels take two pixels from each side: 0, 0, 20, 20 leaves 2, 2, 18, 18 for the face.
    const TRect inside = Inside(Inside(rect));
    // Only the colour is set, since Bevel has already made the brush solid.
    canvas.Brush().SetColor(clBtnFace);
    if (!inside.IsEmpty()) canvas.FillRect(inside);
    // Changed last, because the drawing above needs the outer rectangle. The caller gets the area
    // within the bevels, which is empty for a frame of 4 pixels or less.
    if (flags & DFCS_ADJUSTRECT) rect = inside;
}

void DrawEdge(TCanvas& canvas, const TRect& rect, uint32_t edge, uint32_t flags) {
    if (rect.IsEmpty()) return;
    TRect r = rect;
    // The middle is filled over the whole rectangle first, so the bevels must follow or they would
    // be painted over.
    if (flags & BF_MIDDLE) {
        canvas.Brush().SetStyle(TBrushStyle::bsSolid);
        canvas.Brush().SetColor(clBtnFace);
        canvas.FillRect(r);
    }
    if ((flags & BF_RECT) == 0) return;
    if (edge & (BDR_RAISEDOUTER | BDR_SUNKENOUTER)) {
        // Raised wins when both outer bits are set.
        if (edge & BDR_RAISEDOUTER)
            Bevel(canvas, r, cl3DLight, cl3DDkShadow);
        else
            Bevel(canvas, r, clBtnShadow, clBtnHighlight);
        // Shrinks only after an outer bevel; an inner bevel on its own lies on the outermost
        // pixels.
        r = Inside(r);
    }
    if (edge & BDR_RAISEDINNER)
        Bevel(canvas, r, clBtnHighlight, clBtnShadow);
    else if (edge & BDR_SUNKENINNER)
        Bevel(canvas, r, cl3DDkShadow, cl3DLight);
}

void DrawFocusRect(TCanvas& canvas, const TRect& rect) {
    // Both styles are saved because the caller goes on using the same pen and brush; the pen's
    // colour is used as it stands.
    const TPenStyle style = canvas.Pen().Style();
    const TBrushStyle brush = canvas.Brush().Style();
    canvas.Pen().SetStyle(TPenStyle::psDot);
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    canvas.Rectangle(rect);
    canvas.Pen().SetStyle(style);
    canvas.Brush().SetStyle(brush);
}

void DrawArrow(TCanvas& canvas, const TRect& rect, TArrowDirection direction, TColor color) {
    const bool vertical =
        direction == TArrowDirection::adUp || direction == TArrowDirection::adDown;
    // A third of the shorter side, at least 1: a 16 by 16 rectangle gives 5 rows, the longest 2 *
    // 4 + 1 = 9 pixels.
    const int size = std::max(1, std::min(rect.Width(), rect.Height()) / 3);
    const int centreX = rect.Left + rect.Width() / 2;
    const int centreY = rect.Top + rect.Height() / 2;
    const bool backward =
        direction == TArrowDirection::adUp || direction == TArrowDirection::adLeft;
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.Brush().SetColor(color);
    // Row (or column) i of the triangle, from its point: 2 i + 1 pixels long.
    for (int i = 0; i < size; ++i) {
        // Offset from the centre. With size 5, an up or left arrow runs from -2 at the point to 2
        // at the base; down and right run from 2 to -2.
        const int along = (backward ? i : size - 1 - i) - size / 2;
        if (vertical)
            canvas.FillRect(
                TRect{centreX - i, centreY + along, centreX + i + 1, centreY + along + 1});
        else
            canvas.FillRect(
                TRect{centreX + along, centreY - i, centreX + along + 1, centreY + i + 1});
    }
}

void DrawTextHighlight(TCanvas& canvas, const WideString& text, const TRect& rect, uint32_t flags) {
    // Shifted one pixel right and down. The caller draws the text itself at rect afterwards,
    // leaving the light copy visible along its lower right edges.
    TRect light{rect.Left + 1, rect.Top + 1, rect.Right + 1, rect.Bottom + 1};
    canvas.Font().SetColor(clBtnHighlight);
    canvas.DrawText(text, light, flags);
}

} // namespace ui
