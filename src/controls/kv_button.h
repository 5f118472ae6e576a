#pragma once
// TKVButton and TKVSpeedButton: the library's push button and flat tool
// button, which show a PNG picture with alpha beside their caption. The
// buttons lay their caption out beside a placeholder glyph half the
// picture's width, then draw the picture over it: TKVButton 5 pixels from
// the left edge (centred without a caption), TKVSpeedButton left of its
// centred caption; centred in height, one pixel lower and to the right while
// pressed. A disabled button draws it in the look PngOptions choose (half
// transparent by default). Linked to an action, a button without a picture
// of its own takes the action's image from the action list's images.
#include <memory>

#include "png/png_functions.h"
#include "unicode/controls/uc_buttons.h"

class TPNGObject;

// The picture of a PNG button: set in code, or taken from a linked action.
class TKVPngGlyph {
public:
    TKVPngGlyph();
    TKVPngGlyph(const TKVPngGlyph&) = delete;
    TKVPngGlyph& operator=(const TKVPngGlyph&) = delete;
    ~TKVPngGlyph();

    TPNGObject& Image() const { return *FImage; }
    // A copy of the picture; null empties it. Set so, it is the button's own.
    void Set(const TPNGObject* image);
    // Copies the action's image when the action's list has one at its index
    // and the picture is empty or came from an action; true when it did.
    bool TakeFromAction(const TAction& action);
    // Stored with the form only when not taken from an action.
    bool Stored() const { return !FFromAction; }
    // The placeholder glyph (half the picture's width, its height, one
    // colour) that makes the layout keep the picture's room.
    void MakePlaceholder(TButtonGlyph& glyph, TColor color) const;
    // Where the picture goes in the client rectangle, its left given.
    TRect Place(const TRect& client, int left, bool pressed) const;
    void Draw(TCanvas& canvas, const TRect& place, bool enabled, TPngOptions options) const;

private:
    std::unique_ptr<TPNGObject> FImage;
    bool FFromAction = false;
};

class TKVButton : public TUcBitBtn {
public:
    explicit TKVButton(TComponent* owner);
    WideString ClassName() const override { return u"TKVButton"; }
    bool AutoLoadMessage = false;

    // Never missing: an empty picture draws nothing.
    TPNGObject& PngImage() const { return FPng.Image(); }
    // A copy of the picture; null empties it.
    void SetPngImage(const TPNGObject* image);
    TPngOptions PngOptions() const { return FPngOptions; }
    void SetPngOptions(TPngOptions options);
    bool PngImageStored() const { return FPng.Stored(); }
    // Where the picture goes on the button's face (see above).
    TRect PngRect() const;
    // The placeholder glyph, for a button of the custom kind only.
    void CreatePngGlyph();
    // Where the caption goes on the face at that width (the button's
    // height, not pressed), laid out as it is drawn.
    TRect CaptionRect(int width);
    // The least width (never less than the button's) at which the caption
    // keeps clear of the picture and of the face's edges: a long
    // translation then widens the button rather than running under its
    // picture or into its frame.
    int FittingWidth();

protected:
    void DoAddDrawItem(const TDrawItemStruct& item) override;
    void ActionChange(TAction* action, bool checkDefaults) override;

private:
    TRect PngRect(bool pressed) const;
    TKVPngGlyph FPng;
    TPngOptions FPngOptions = PngOption(pngBlendOnDisabled);
};

class TKVSpeedButton : public TUcSpeedButton {
public:
    explicit TKVSpeedButton(TComponent* owner);
    WideString ClassName() const override { return u"TKVSpeedButton"; }
    bool AutoLoadMessage = false;
    // False: a linked action leaves the button's own caption.
    bool ShowActionCaption = true;

    TPNGObject& PngImage() const { return FPng.Image(); }
    void SetPngImage(const TPNGObject* image);
    TPngOptions PngOptions() const { return FPngOptions; }
    void SetPngOptions(TPngOptions options);
    bool PngImageStored() const { return FPng.Stored(); }
    // The placeholder glyph in the canvas's brush colour.
    void CreatePngGlyph();
    // Where the picture goes: left of the caption centred, or centred alone.
    TRect PngRect();

protected:
    void Paint(TCanvas& canvas) override;
    void ActionChange(TAction* action, bool checkDefaults) override;

private:
    TKVPngGlyph FPng;
    TPngOptions FPngOptions = PngOption(pngBlendOnDisabled);
};
