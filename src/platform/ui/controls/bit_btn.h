#pragma once
// The bitmap button and the speed button: buttons that show a glyph beside
// their caption. TButtonGlyph holds the glyph bitmap (1 to 4 images side by
// side: up, disabled, down, exclusive) and makes the image of each state
// when it is first needed. TBitBtn is a push button that its class paints
// entirely (owner drawing, DrawItem); TSpeedButton a non-windowed tool
// button, flat or raised, that may stay down within a group.
#include <array>
#include <cstdint>
#include <memory>

#include "platform/graphics/bitmap.h"
#include "platform/ui/controls/std_controls.h"

enum class TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
enum class TButtonState { bsUp, bsDisabled, bsDown, bsExclusive };
enum class TBitBtnKind {
    bkCustom,
    bkOK,
    bkCancel,
    bkHelp,
    bkYes,
    bkNo,
    bkClose,
    bkAbort,
    bkRetry,
    bkIgnore,
    bkAll
};

// The states of an owner-drawn item.
inline constexpr uint32_t ODS_SELECTED = 0x1;
inline constexpr uint32_t ODS_DISABLED = 0x4;
inline constexpr uint32_t ODS_FOCUS = 0x10;

// What an owner-drawn button is painted with: its state, its rectangle and
// the canvas of the paint.
struct TDrawItemStruct {
    uint32_t ItemState = 0;
    TRect ItemRect;
    TCanvas* Canvas = nullptr;
};

class TButtonGlyph {
public:
    TButtonGlyph();
    TButtonGlyph(const TButtonGlyph&) = delete;
    TButtonGlyph& operator=(const TButtonGlyph&) = delete;
    ~TButtonGlyph();

    // The bitmap of the images side by side (empty: no glyph).
    TBitmap& Glyph() { return *FGlyph; }
    const TBitmap& Glyph() const { return *FGlyph; }
    // A copy of the bitmap (null empties it); the state images are made anew.
    void SetGlyph(const TBitmap* glyph);
    int NumGlyphs() const { return FNumGlyphs; }
    // 1 to 4; other numbers are ignored.
    void SetNumGlyphs(int count);
    // Width of one image and the bitmap's height; (0, 0) without a glyph.
    TPoint ImageSize() const;

    // The prepared image of the state, -1 while it is not made.
    int ImageIndex(TButtonState state) const;
    // Makes the images of the four states: each from its own image in the
    // bitmap when there is one; otherwise the up image, and for the
    // disabled state the up image's shapes embossed in the button colours.
    // The transparent colour is the bitmap's bottom-left pixel.
    void PrepareImages();
    // The image of the state (prepared first when it is not), transparent.
    TBitmap& StateImage(TButtonState state);

private:
    std::unique_ptr<TBitmap> FGlyph;
    int FNumGlyphs = 1;
    std::array<int, 4> FIndexes{-1, -1, -1, -1};
    std::array<std::unique_ptr<TBitmap>, 4> FImages;
};

class TBitBtn : public TButton {
public:
    explicit TBitBtn(TComponent* owner);
    WideString ClassName() const override { return u"TBitBtn"; }

    TButtonGlyph& ButtonGlyph() { return FButtonGlyph; }
    const TBitmap& Glyph() const { return FButtonGlyph.Glyph(); }
    void SetGlyph(const TBitmap* glyph);
    int NumGlyphs() const { return FButtonGlyph.NumGlyphs(); }
    void SetNumGlyphs(int count);
    TButtonLayout Layout() const { return FLayout; }
    void SetLayout(TButtonLayout layout);
    // -1: the glyph and the caption centred together.
    int Margin() const { return FMargin; }
    void SetMargin(int margin);
    // -1: the room left shared out.
    int Spacing() const { return FSpacing; }
    void SetSpacing(int spacing);
    TBitBtnKind Kind() const { return FKind; }
    void SetKind(TBitBtnKind kind);
    // The button that answers Return: focused, or Default while the focus is
    // on no other button.
    bool IsActive() const;

protected:
    bool OwnerDrawn() const override { return true; }
    void PaintOwnerDrawn(TCanvas& canvas, bool down) override;
    // The whole button on the item's canvas; here a push-button frame and
    // the caption centred.
    virtual void DrawItem(const TDrawItemStruct& item);

private:
    TButtonGlyph FButtonGlyph;
    TButtonLayout FLayout = TButtonLayout::blGlyphLeft;
    int FMargin = -1;
    int FSpacing = 4;
    TBitBtnKind FKind = TBitBtnKind::bkCustom;
};

class TSpeedButton : public TGraphicControl {
public:
    explicit TSpeedButton(TComponent* owner);
    WideString ClassName() const override { return u"TSpeedButton"; }

    TButtonGlyph& ButtonGlyph() { return FButtonGlyph; }
    const TBitmap& Glyph() const { return FButtonGlyph.Glyph(); }
    void SetGlyph(const TBitmap* glyph);
    int NumGlyphs() const { return FButtonGlyph.NumGlyphs(); }
    void SetNumGlyphs(int count);
    TButtonLayout Layout() const { return FLayout; }
    void SetLayout(TButtonLayout layout);
    int Margin() const { return FMargin; }
    void SetMargin(int margin);
    int Spacing() const { return FSpacing; }
    void SetSpacing(int spacing);
    bool Flat() const { return FFlat; }
    void SetFlat(bool flat);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool transparent);
    // A button of a group (GroupIndex not 0) stays down once clicked, and
    // the others of its group on the same parent come up.
    int GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int index);
    bool AllowAllUp = false;
    bool Down() const { return FDown; }
    void SetDown(bool down);
    // How the button shows now (held by the mouse: down).
    TButtonState State() const { return FState; }
    // The mouse is over the button (a flat button raises its frame).
    bool MouseInControl() const { return FMouseInControl; }

    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void Click() override;

protected:
    // The control's values, then Down from the action's Checked (unless
    // checking defaults and the button is down already).
    void ActionChange(TAction* action, bool checkDefaults) override;
    std::unique_ptr<TActionLink> CreateActionLink() override;
    void Paint(TCanvas& canvas) override;
    // The state follows Enabled and Down (disabled, up, down or exclusive).
    void SetState(TButtonState state) { FState = state; }

private:
    void UpdateExclusive();

    TButtonGlyph FButtonGlyph;
    TButtonLayout FLayout = TButtonLayout::blGlyphLeft;
    int FMargin = -1;
    int FSpacing = 4;
    bool FFlat = false;
    bool FTransparent = false;
    int FGroupIndex = 0;
    bool FDown = false;
    bool FDragging = false;
    bool FMouseInControl = false;
    TButtonState FState = TButtonState::bsUp;
};

// The link of a speed button: Down follows the action's Checked (a button
// of no group stays up).
class TSpeedButtonActionLink : public TDownActionLink<TSpeedButton> {
public:
    using TDownActionLink<TSpeedButton>::TDownActionLink;
};
