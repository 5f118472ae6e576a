/*
 * Paints a sample of the chosen colour or font and keeps a button over the rightmost 40 pixels. A
 * click runs the dialog on a copy of the current value, and a confirmed choice goes through the
 * same setter that code uses, so storing, repainting and OnChange happen in one place. A cancelled
 * dialog changes nothing and fires nothing.
 */
#include "controls/kv_pickers.h"

#include <string>

#include "platform/rtl/plain_numbers.h"
#include "platform/rtl/utf.h"
#include "platform/ui/controls/dialogs.h"

namespace {

constexpr int kButtonWidth = 40;

// The ">>" button at the right edge of a picker.
TButton* MakeButton(TCustomControl& picker, TNotifyEvent onClick) {
    // The picker is the button's owner and so frees it; the pointer kept in FButton needs no
    // delete.
    auto* button = new TButton(&picker);
    button->SetParent(&picker);
    button->SetCaption(u">>");
    button->TabStop = false;
    button->OnClick = std::move(onClick);
    return button;
}

void PlaceButton(TCustomControl& picker, TButton& button) {
    button.SetBounds(picker.Width() - kButtonWidth, 0, kButtonWidth, picker.Height());
}

void FrameSample(TCanvas& canvas, const TRect& sample) {
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.Brush().SetColor(clBlack);
    canvas.FrameRect(sample);
}

} // namespace

TKVEditColor::TKVEditColor(TComponent* owner)
    : TCustomControl(owner), FButton(MakeButton(*this, [this](TObject*) { ChooseColor(); })) {
    // BoundsChanged dereferences FButton, so the button must already exist when the first size is
    // set.
    SetBounds(0, 0, 120, 21);
    TabStop = false;
}

void TKVEditColor::SetEditColor(TColor color) {
    FEditColor = color;
    Invalidate();
    // Fired last, so a handler that reads EditColor gets the new colour.
    if (OnChange) OnChange(this);
}

void TKVEditColor::ChooseColor() {
    TColorDialog dialog(nullptr);
    dialog.Color = FEditColor;
    if (dialog.Execute()) SetEditColor(dialog.Color);
}

void TKVEditColor::BoundsChanged() {
    TCustomControl::BoundsChanged();
    PlaceButton(*this, *FButton);
}

void TKVEditColor::PaintControl() {
    TCanvas& canvas = Canvas();
    // The sample ends where the button starts: a picker 120 wide paints 0 to 80.
    const TRect sample{0, 0, Width() - kButtonWidth, Height()};
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.Brush().SetColor(FEditColor);
    canvas.FillRect(sample);
    FrameSample(canvas, sample);
}

TKVEditFont::TKVEditFont(TComponent* owner)
    : TCustomControl(owner), FButton(MakeButton(*this, [this](TObject*) { ChooseFont(); })) {
    SetBounds(0, 0, 180, 21);
    TabStop = false;
    FEditFont.SetName(u"Arial");
}

void TKVEditFont::SetEditFont(const TFont& font) {
    FEditFont.Assign(&font);
    Invalidate();
    if (OnChange) OnChange(this);
}

void TKVEditFont::SetColorBk(TColor color) {
    // Unlike the edited font, the background is only part of the look: a change repaints without
    // firing OnChange.
    if (color == FColorBk) return;
    FColorBk = color;
    Invalidate();
}

void TKVEditFont::ChooseFont() {
    const TColor color = FEditFont.Color();
    TFontDialog dialog(nullptr);
    if (!UseFontEffects) dialog.Options &= ~fdEffects;
    dialog.Font().Assign(&FEditFont);
    if (!UseFontEffects) dialog.Font().SetColor(color);
    if (!dialog.Execute()) return;
    // Without effects the dialog offers no colour: the font keeps its own.
    if (!UseFontEffects) dialog.Font().SetColor(color);
    SetEditFont(dialog.Font());
}

WideString TKVEditFont::SampleText() const {
    return FEditFont.Name() + u" - " + rtl::IntToWide(FEditFont.Size());
}

void TKVEditFont::BoundsChanged() {
    TCustomControl::BoundsChanged();
    PlaceButton(*this, *FButton);
}

void TKVEditFont::PaintControl() {
    TCanvas& canvas = Canvas();
    const TRect sample{0, 0, Width() - kButtonWidth, Height()};
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.Brush().SetColor(FColorBk);
    canvas.FillRect(sample);
    canvas.Font().Assign(&FEditFont);
    // The background is already filled; a clear brush keeps the text from painting its own box
    // over it.
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    const WideString text = SampleText();
    const TSize size = canvas.TextExtent(text);
    // Centred in the sample: 140 wide with a text of 80 starts at 30. A wider text gets a negative
    // start and is clipped at both ends.
    canvas.TextRect(sample, (sample.Right - size.cx) / 2, (Height() - size.cy) / 2, text);
    FrameSample(canvas, sample);
}
