/*
 * Paints a bar in its own colour and, around each visible child control, a framed band with a grip
 * at its left.
 */
#include "platform/ui/controls/control_bar.h"

#include "platform/ui/controls/bevels.h"

TCustomControlBar::TCustomControlBar(TComponent* owner) : TCustomControl(owner) {
    SetBounds(0, 0, 100, 50);
}

// A 50 by 20 control at (20, 10) gets the band (7, 8, 72, 32): 11 + 2 pixels on the left, 2 on the
// other sides.
TRect TCustomControlBar::BandRect(const TControl& control) {
    return TRect{control.Left() - GripWidth - 2, control.Top() - 2,
                 control.Left() + control.Width() + 2, control.Top() + control.Height() + 2};
}

void TCustomControlBar::PaintControl() {
    TCanvas& canvas = Canvas();
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.Brush().SetColor(Color());
    canvas.FillRect(ClientRect());
    for (int i = 0; i < ControlCount(); ++i) {
        const TControl& control = *Controls(i);
        if (!control.Visible()) continue;
        TRect band = BandRect(control);
        Frame3D(canvas, band, clBtnHighlight, clBtnShadow, 1);
        // The grip: two raised lines down the band's left.
        for (int x : {band.Left + 2, band.Left + 5}) {
            // Each line is 3 pixels wide, so the second starts where the first ends.
            TRect grip{x, band.Top + 1, x + 3, band.Bottom - 1};
            Frame3D(canvas, grip, clBtnHighlight, clBtnShadow, 1);
        }
    }
}
