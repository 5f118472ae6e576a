/*
 * Shows the held picture and repaints whenever it reports a change, through a handler that moves
 * along when the picture is replaced.
 */
#include "platform/ui/controls/image.h"

TImage::TImage(TComponent* owner) : TGraphicControl(owner), FPicture(std::make_unique<TPicture>()) {
    SetBounds(0, 0, 105, 105);
    FPicture->OnChange = [this](TObject*) { Invalidate(); };
}

void TImage::ReplacePicture(std::unique_ptr<TPicture> picture) {
    // The handler must be moved before the next line, which destroys the held picture.
    picture->OnChange = std::move(FPicture->OnChange);
    FPicture = std::move(picture);
}

void TImage::SetStretch(bool stretch) {
    FStretch = stretch;
    Invalidate();
}

void TImage::SetCenter(bool center) {
    FCenter = center;
    Invalidate();
}

void TImage::Paint(TCanvas& canvas) {
    TGraphic* graphic = FPicture->Graphic();
    if (!graphic) return;
    if (FStretch) {
        canvas.StretchDraw(ClientRect(), graphic);
        return;
    }
    const int w = FPicture->Width(), h = FPicture->Height();
    // A picture larger than the control gets a negative offset: 205 wide in 105 starts at -50, cut
    // equally on both sides.
    const int left = FCenter ? (Width() - w) / 2 : 0;
    const int top = FCenter ? (Height() - h) / 2 : 0;
    canvas.StretchDraw(TRect{left, top, left + w, top + h}, graphic);
}
