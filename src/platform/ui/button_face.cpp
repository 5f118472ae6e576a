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
    brush.SetColor(clBtnShadow);
    canvas.FillRect(TRect{rect.Left, rect.Bottom - 1, rect.Right, rect.Bottom});
    canvas.FillRect(TRect{rect.Right - 1, rect.Top, rect.Right, rect.Bottom});
}

void DrawArrow(TCanvas& canvas, const TRect& rect, TArrowDirection direction, TColor color) {
    const bool vertical =
        direction == TArrowDirection::adUp || direction == TArrowDirection::adDown;
    const int size = std::max(1, std::min(rect.Width(), rect.Height()) / 3);
    const int centreX = rect.Left + rect.Width() / 2;
    const int centreY = rect.Top + rect.Height() / 2;
    const bool backward =
        direction == TArrowDirection::adUp || direction == TArrowDirection::adLeft;
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.Brush().SetColor(color);
    // Row (or column) i of the triangle, from its point: 2 i + 1 pixels long.
    for (int i = 0; i < size; ++i) {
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
    TRect light{rect.Left + 1, rect.Top + 1, rect.Right + 1, rect.Bottom + 1};
    canvas.Font().SetColor(clBtnHighlight);
    canvas.DrawText(text, light, flags);
}

} // namespace ui
