/*
 * Draws how far a position lies between two limits as a filled share of a framed box. A new limit
 * goes through SetPosition, which pulls the stored position into the range; PaintControl derives
 * the fill from the three fields.
 */
#include "platform/ui/progress_bar.h"

#include <algorithm>
#include <cstdint>

TProgressBar::TProgressBar(TComponent* owner) : TCustomControl(owner) { SetBounds(0, 0, 150, 16); }

void TProgressBar::SetMin(int min) {
    FMin = min;
    SetPosition(FPosition);
}

void TProgressBar::SetMax(int max) {
    FMax = max;
    SetPosition(FPosition);
}

void TProgressBar::SetPosition(int position) {
    // std::clamp needs ordered bounds, so with FMax below FMin the position becomes FMin.
    const int clamped = FMax < FMin ? FMin : std::clamp(position, FMin, FMax);
    if (clamped == FPosition) return;
    FPosition = clamped;
    Invalidate();
}

void TProgressBar::PaintControl() {
    TCanvas& canvas = Canvas();
    const int w = Width(), h = Height();
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.Brush().SetColor(clBtnFace);
    canvas.FillRect(TRect{0, 0, w, h});
    if (w < 3 || h < 3) return;
    canvas.Pen().SetWidth(1);
    canvas.Pen().SetColor(clBtnShadow);
    canvas.MoveTo(0, h - 1);
    canvas.LineTo(0, 0);
    canvas.LineTo(w - 1, 0);
    canvas.Pen().SetColor(clBtnHighlight);
    canvas.LineTo(w - 1, h - 1);
    canvas.LineTo(0, h - 1);
    const int64_t range = int64_t{FMax} - FMin;
    if (range <= 0) return;
    const int64_t inner = w - 2;
    // With w 150 and position 50 of 0..100, 148 * 50 / 100 fills 74 pixels; 64 bits keep the
    // product from overflowing.
    const auto filled = static_cast<int>(inner * (int64_t{FPosition} - FMin) / range);
    canvas.Brush().SetColor(clHighlight);
    if (filled > 0) canvas.FillRect(TRect{1, 1, 1 + filled, h - 1});
}
