#pragma once
// TKVButton: the library's push button, which shows a PNG picture with
// alpha beside its caption: 5 pixels from the left edge (centred without a
// caption), centred in height, one pixel lower and to the right while held
// down. A disabled button draws it in the look PngOptions choose (half
// transparent by default).
#include <memory>

#include "png/png_functions.h"
#include "unicode/controls/uc_controls.h"

class TPNGObject;

class TKVButton : public TButton {
public:
    explicit TKVButton(TComponent* owner);
    TKVButton(const TKVButton&) = delete;
    TKVButton& operator=(const TKVButton&) = delete;
    ~TKVButton() override;
    WideString ClassName() const override { return u"TKVButton"; }
    bool AutoLoadMessage = false;

    // Never missing: an empty picture draws nothing.
    TPNGObject& PngImage() const { return *FPngImage; }
    // A copy of the picture; null empties it.
    void SetPngImage(const TPNGObject* image);
    TPngOptions PngOptions() const { return FPngOptions; }
    void SetPngOptions(TPngOptions options);
    // Where the picture goes on the button's face (see above).
    TRect PngRect() const;

protected:
    void PaintOver(TCanvas& canvas) override;

private:
    std::unique_ptr<TPNGObject> FPngImage;
    TPngOptions FPngOptions = PngOption(pngBlendOnDisabled);
};
