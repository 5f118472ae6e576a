/*
 * Changes pen and brush values and reports each real change through OnChange. Setters and Assign
 * compare first and return silently when nothing differs, so setting the same value again raises
 * no notice.
 */
#include "platform/graphics/pen_brush.h"

#include <algorithm>

void TPen::Assign(const TPersistent* source) {
    const auto* pen = dynamic_cast<const TPen*>(source);
    if (!pen) {
        TPersistent::Assign(source);
        return;
    }
    // The fields are written together and reported once, so a handler never sees a half-copied
    // pen. OnChange itself is not copied.
    if (FColor == pen->FColor && FWidth == pen->FWidth && FStyle == pen->FStyle) return;
    FColor = pen->FColor;
    FWidth = pen->FWidth;
    FStyle = pen->FStyle;
    Changed();
}

void TPen::SetColor(TColor color) {
    if (color == FColor) return;
    FColor = color;
    Changed();
}

void TPen::SetWidth(int width) {
    // Clamped before the comparison, so setting 0 on a pen of width 1 is no change.
    width = std::max(width, 1);
    if (width == FWidth) return;
    FWidth = width;
    Changed();
}

void TPen::SetStyle(TPenStyle style) {
    if (style == FStyle) return;
    FStyle = style;
    Changed();
}

void TPen::Changed() {
    if (OnChange) OnChange(this);
}

void TBrush::Assign(const TPersistent* source) {
    const auto* brush = dynamic_cast<const TBrush*>(source);
    if (!brush) {
        TPersistent::Assign(source);
        return;
    }
    if (FColor == brush->FColor && FStyle == brush->FStyle) return;
    FColor = brush->FColor;
    FStyle = brush->FStyle;
    Changed();
}

void TBrush::SetColor(TColor color) {
    // A clear brush goes on even with an equal colour, because it still has to turn solid: setting
    // clWhite on a clear white brush changes only the style and fires once.
    if (color == FColor && FStyle != TBrushStyle::bsClear) return;
    FColor = color;
    if (FStyle == TBrushStyle::bsClear) FStyle = TBrushStyle::bsSolid;
    Changed();
}

void TBrush::SetStyle(TBrushStyle style) {
    if (style == FStyle) return;
    FStyle = style;
    Changed();
}

void TBrush::Changed() {
    if (OnChange) OnChange(this);
}
