#pragma once
// TImage: a graphic control that shows a picture at its own size from the
// top left, centred (Center) or stretched over the control (Stretch).
#include <memory>

#include "platform/graphics/picture.h"
#include "platform/ui/control.h"

class TImage : public TGraphicControl {
public:
    explicit TImage(TComponent* owner);
    WideString ClassName() const override { return u"TImage"; }

    TPicture& Picture() { return *FPicture; }
    void SetPicture(const TPicture& picture) { FPicture->Assign(&picture); }
    bool Stretch() const { return FStretch; }
    void SetStretch(bool stretch);
    bool Center() const { return FCenter; }
    void SetCenter(bool center);

protected:
    // Puts another picture in place of the one held; it takes over the
    // held picture's change handler.
    void ReplacePicture(std::unique_ptr<TPicture> picture);
    void Paint(TCanvas& canvas) override;

private:
    std::unique_ptr<TPicture> FPicture;
    bool FStretch = false;
    bool FCenter = false;
};
