/*
 * Draws a panel from the outside in: one rectangle is handed through the outer bevel, the border
 * and the inner bevel, and what is left of it is filled and holds the caption. The setters store a
 * value, the widths with a lower limit, and call Invalidate so that PaintControl draws with it.
 */
#include "platform/ui/controls/panel.h"

#include <algorithm>

TCustomPanel::TCustomPanel(TComponent* owner) : TCustomControl(owner) { SetBounds(0, 0, 185, 41); }

void TCustomPanel::SetAlignment(TAlignment alignment) {
    FAlignment = alignment;
    Invalidate();
}

void TCustomPanel::SetBevelOuter(TBevelCut cut) {
    FBevelOuter = cut;
    Invalidate();
}

void TCustomPanel::SetBevelInner(TBevelCut cut) {
    FBevelInner = cut;
    Invalidate();
}

void TCustomPanel::SetBevelWidth(int width) {
    FBevelWidth = std::max(width, 1);
    Invalidate();
}

void TCustomPanel::SetBorderWidth(int width) {
    FBorderWidth = std::max(width, 0);
    Invalidate();
}

void TCustomPanel::PaintBevel(TCanvas& canvas, TRect& rect, TBevelCut cut) const {
    if (cut == TBevelCut::bvNone) return;
    TColor topLeft = clBtnHighlight, bottomRight = clBtnShadow;
    // A lowered bevel is the raised one with light and shadow exchanged.
    if (cut == TBevelCut::bvLowered) std::swap(topLeft, bottomRight);
    Frame3D(canvas, rect, topLeft, bottomRight, FBevelWidth);
}

void TCustomPanel::PaintControl() {
    TCanvas& canvas = Canvas();
    TRect rect = ClientRect();
    PaintBevel(canvas, rect, FBevelOuter);
    // The same colour on both sides makes this ring a flat border.
    Frame3D(canvas, rect, Color(), Color(), FBorderWidth);
    PaintBevel(canvas, rect, FBevelInner);
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.Brush().SetColor(Color());
    canvas.FillRect(rect);
    // Set after the fill, which needs the solid brush, so that the text is drawn without a
    // background of its own.
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    canvas.Font().Assign(&Font());
    const int height = canvas.TextHeight(u"W");
    // The rectangle becomes one line high, centred: from 1 to 40 with a line of 13, the top is (41
    // - 13) / 2 = 14 and the bottom 27.
    rect.Top = (rect.Top + rect.Bottom - height) / 2;
    rect.Bottom = rect.Top + height;
    // With neither flag added, the text is aligned left.
    uint32_t flags = DT_EXPANDTABS | DT_VCENTER;
    if (FAlignment == TAlignment::taRightJustify) flags |= DT_RIGHT;
    if (FAlignment == TAlignment::taCenter) flags |= DT_CENTER;
    canvas.DrawText(Caption(), rect, flags);
}
