#pragma once
// TDisplayText: a module showing one line of wide text: a fixed caption, the
// user text of the settings, or the current value of a text data source. A
// source's text is re-read on every tick and, when it is wider than the
// label, shown at the largest whole point size that fits, down to 4 points;
// it is measured again when it changes or every 2 s, so a shrunk value grows
// back to the nominal size when a shorter one replaces it.
//
// "&" is drawn as itself: board texts are data, not captions with hot keys.
#include <cstdint>

#include "display/modules/display_module.h"
#include "foundation/canvas_text.h"
#include "foundation/smart_ptr.h"

class TCanvas;
class TUcLabel;

// The label's alignment as the model's ALIGNMENT key stores it (not the
// order of the dialog's list: 1 is right, 2 centred).
enum TAlignmentCode : int { acLeft = 0, acRight = 1, acCentre = 2 };

class TDisplayText : public TDisplayModule {
public:
    static constexpr int kMinimumFontSize = kMinimumFitFontSize;
    // Fitting starts at most from this size.
    static constexpr int kMaximumFitSize = kMaximumFitFontSize;
    static constexpr uint32_t kRefreshPeriod = 2000;

    explicit TDisplayText(TDisplayHost& host);
    TDisplayText(const TDisplayText&) = delete;
    TDisplayText& operator=(const TDisplayText&) = delete;
    ~TDisplayText() override;

    int GetTypeCode() const override { return DISPLAY_MODULE_TEXT; }
    WideString GetDescription() const override;
    void SetParent(TWinControl* parent) override;
    void Show() override;
    // The dialog sees the label opaque and at its nominal size.
    void Edit() override;
    void Load(TKVDbParameters& parameters) override;
    bool Save(TKVDbParameters& parameters) override;
    void Move(int dx, int dy) override;
    void Rescale(int oldWidth, int newWidth, int oldHeight, int newHeight) override;
    void SetFont(const TFont& font) override;
    void ChangeFontSize(int step) override;
    void Refresh() override;

    TUcLabel& GetLabel() { return *FLabel; }
    int GetDisplayType() const { return FDisplayType; }
    void SetDisplayType(int displayType);
    int GetNominalFontSize() const { return FNominalFontSize; }
    void SetNominalFontSize(int size);
    // Texts are measured on this canvas (the label's own when null).
    void SetMeasureCanvas(TCanvas* canvas) { FMeasureCanvas = canvas; }

private:
    bool RefreshIsDue(uint32_t now) const;
    void Schedule(uint32_t now);
    void ShowSourceText(int code, uint32_t now);
    int FittingFontSize(const WideString& text);

    int FDisplayType = 0;
    int FNominalFontSize = 0;
    SmartPtr<TUcLabel> FLabel;
    uint32_t FNextRefreshTime = 0;
    // Set by whatever needs the text measured at the next tick.
    bool FRefreshDue = true;
    TCanvas* FMeasureCanvas = nullptr;
};
