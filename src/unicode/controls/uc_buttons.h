#pragma once
// The bitmap button and the speed button with wide captions, painted here:
// frame, glyph and caption, the caption placed beside the glyph by the
// button layout rules (TButtonGlyph_CalcButtonLayout).
#include <cstdint>

#include "platform/ui/controls/bit_btn.h"
#include "unicode/controls/uc_wide_control.h"

// Where a button's glyph and caption go.
struct TButtonLayoutPlaces {
    TPoint GlyphPos;
    TRect TextBounds;
};

// The glyph and the caption laid out in the client rectangle, moved by the
// offset (1, 1 while pressed). Margin is the room from the edge to the
// glyph, spacing the room between glyph and caption; -1 for either shares
// out what is left. With DT_RIGHT in the bidirectional flags (a
// right-to-left button) left and right swap.
TButtonLayoutPlaces TButtonGlyph_CalcButtonLayout(TCanvas& canvas, const TButtonGlyph& glyph,
                                                  const TRect& client, TPoint offset,
                                                  const WideString& caption, TButtonLayout layout,
                                                  int margin, int spacing, uint32_t biDiFlags);

// The interface of the buttons whose glyph images are prepared on demand.
class IUcGlyphButton {
public:
    IUcGlyphButton() = default;
    IUcGlyphButton(const IUcGlyphButton&) = delete;
    IUcGlyphButton& operator=(const IUcGlyphButton&) = delete;
    virtual ~IUcGlyphButton() = default;
    virtual TButtonGlyph& GetButtonGlyph() = 0;
    // Makes the images of the glyph's states.
    virtual void UpdateInternalGlyphList() = 0;
};

// The glyph in the state's image and the caption (embossed when disabled);
// returns where the caption went.
TRect TButtonGlyph_Draw(IUcGlyphButton& button, TCanvas& canvas, const TRect& client, TPoint offset,
                        const WideString& caption, TButtonLayout layout, int margin, int spacing,
                        TButtonState state, bool transparent, uint32_t biDiFlags);

class TUcBitBtn : public TUcWideControl<TBitBtn>, public IUcGlyphButton {
public:
    using TUcWideControl<TBitBtn>::TUcWideControl;
    WideString ClassName() const override { return u"TUcBitBtn"; }
    TButtonGlyph& GetButtonGlyph() override { return ButtonGlyph(); }
    void UpdateInternalGlyphList() override { ButtonGlyph().PrepareImages(); }

protected:
    // The frame (a dark line round it while it is the active button), the
    // glyph and the caption, one pixel down and right while pressed, the
    // focus rectangle; then DoAddDrawItem.
    void DrawItem(const TDrawItemStruct& item) override;
    // Drawn over the button after it is painted; nothing here.
    virtual void DoAddDrawItem(const TDrawItemStruct& /*item*/) {}
};

class TUcSpeedButton : public TUcWideControl<TSpeedButton>, public IUcGlyphButton {
public:
    using TUcWideControl<TSpeedButton>::TUcWideControl;
    WideString ClassName() const override { return u"TUcSpeedButton"; }
    TButtonGlyph& GetButtonGlyph() override { return ButtonGlyph(); }
    void UpdateInternalGlyphList() override { ButtonGlyph().PrepareImages(); }
    // Its accelerator clicks it while it is enabled and shows.
    bool DialogChar(char16_t key) override;

protected:
    void Paint(TCanvas& canvas) override;
};
