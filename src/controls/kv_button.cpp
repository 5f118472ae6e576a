#include "controls/kv_button.h"

#include "controls/kv_edit.h"
#include "png/png_object.h"

TKVButton::TKVButton(TComponent* owner)
    : TButton(owner), FPngImage(std::make_unique<TPNGObject>()) {
    SetKVFont(Font());
}

TKVButton::~TKVButton() = default;

void TKVButton::SetPngImage(const TPNGObject* image) {
    auto copy = std::make_unique<TPNGObject>();
    if (image) copy->AssignPNG(*image);
    FPngImage = std::move(copy);
    // The platform lays the caption out beside half the picture's width.
    if (FPngImage->Empty())
        ReserveGlyph(0);
    else
        ReserveGlyph(FPngImage->Width() / 2);
    Invalidate();
}

void TKVButton::SetPngOptions(TPngOptions options) {
    if (options == FPngOptions) return;
    FPngOptions = options;
    Invalidate();
}

TRect TKVButton::PngRect() const {
    const int width = FPngImage->Empty() ? 0 : FPngImage->Width();
    const int height = FPngImage->Empty() ? 0 : FPngImage->Height();
    int left = Caption().empty() ? (ClientWidth() - width) / 2 : 5;
    int top = (ClientHeight() - height) / 2;
    if (Down()) {
        ++left;
        ++top;
    }
    return TRect{left, top, left + width, top + height};
}

void TKVButton::PaintOver(TCanvas& canvas) {
    if (FPngImage->Empty()) return;
    DrawPNG(*FPngImage, canvas, PngRect(), Enabled() ? TPngOptions{0} : FPngOptions);
}
