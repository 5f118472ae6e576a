#include "controls/kv_pickers.h"

TKVEditColor::TKVEditColor(TComponent* owner) : TCustomControl(owner), FButton(new TButton(this)) {
    FButton->SetParent(this);
    FButton->SetCaption(u">>");
    FButton->OnClick = [this](TObject*) { ChooseColor(); };
}
void TKVEditColor::SetEditColor(TColor color) {
    FEditColor = color;
    Invalidate();
    if (OnChange) OnChange(this);
}
void TKVEditColor::ChooseColor() {}
void TKVEditColor::PaintControl() {}

TKVEditFont::TKVEditFont(TComponent* owner) : TCustomControl(owner), FButton(new TButton(this)) {
    FButton->SetParent(this);
    FButton->SetCaption(u">>");
    FButton->OnClick = [this](TObject*) { ChooseFont(); };
    FEditFont.SetName(u"Arial");
}
void TKVEditFont::SetEditFont(const TFont& font) {
    FEditFont.Assign(&font);
    Invalidate();
    if (OnChange) OnChange(this);
}
void TKVEditFont::SetColorBk(TColor color) {
    if (color == FColorBk) return;
    FColorBk = color;
    Invalidate();
}
void TKVEditFont::ChooseFont() {}
WideString TKVEditFont::SampleText() const { return {}; }
void TKVEditFont::PaintControl() {}
