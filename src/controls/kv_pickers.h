#pragma once
// TKVEditColor and TKVEditFont: a sample of the chosen colour or font with a
// ">>" button at the right that opens the platform's colour or font dialog.
// Setting in code and confirming the dialog both fire OnChange.
#include <memory>

#include "controls/kv_edit.h"

class TKVEditColor : public TCustomControl, public TKVBinding {
public:
    explicit TKVEditColor(TComponent* owner);
    WideString ClassName() const override { return u"TKVEditColor"; }

    TColor EditColor() const { return FEditColor; }
    // Stores, repaints and fires OnChange (even for the same colour).
    virtual void SetEditColor(TColor color);
    TNotifyEvent OnChange;

    TButton& Button() { return *FButton; }
    // The button's action: the colour dialog, starting with EditColor.
    void ChooseColor();

protected:
    void PaintControl() override;
    void BoundsChanged() override;

private:
    TButton* FButton; // owned as a child component
    TColor FEditColor = clWhite;
};

class TKVEditFont : public TCustomControl, public TKVBinding {
public:
    explicit TKVEditFont(TComponent* owner);
    WideString ClassName() const override { return u"TKVEditFont"; }

    // The edited font; callers copy from it.
    TFont& GetEditFont() { return FEditFont; }
    // Copies the font, repaints and fires OnChange.
    void SetEditFont(const TFont& font);
    TColor ColorBk() const { return FColorBk; }
    void SetColorBk(TColor color);
    // The font dialog offers colour and effects; without, the colour stays.
    bool UseFontEffects = true;
    TNotifyEvent OnChange;

    TButton& Button() { return *FButton; }
    // The button's action: the font dialog, starting with the edited font.
    void ChooseFont();
    // The sample's text: name " - " size in points.
    WideString SampleText() const;

protected:
    void PaintControl() override;
    void BoundsChanged() override;

private:
    TButton* FButton;
    TFont FEditFont;
    TColor FColorBk = clWhite;
};
