#pragma once
// TGraphic: the base of every picture (bitmap, JPEG, icon, and the PNG image
// above this layer). A graphic reads and writes its own file format through
// streams; saving to a file replaces the file whole or not at all.
#include <cstdint>
#include <memory>

#include "platform/graphics/geometry.h"
#include "platform/graphics/graphics_errors.h"
#include "platform/graphics/palette.h"
#include "platform/rtl/component.h"
#include "platform/rtl/streams.h"

class TCanvas;

// The largest picture a file may describe: 2^26 pixels (8192 x 8192).
inline constexpr int64_t kMaxPicturePixels = int64_t{1} << 26;

class TGraphic : public TPersistent {
public:
    WideString ClassName() const override { return u"TGraphic"; }

    // A new, empty graphic of the same class (TPicture copies through it).
    virtual std::unique_ptr<TGraphic> NewGraphic() const = 0;

    virtual bool Empty() const = 0;
    virtual int32_t Width() const = 0;
    virtual int32_t Height() const = 0;
    virtual void SetWidth(int32_t width) = 0;
    virtual void SetHeight(int32_t height) = 0;

    // Raise EInvalidGraphic on data that is not a picture of the format.
    virtual void LoadFromStream(TStream& stream) = 0;
    virtual void SaveToStream(TStream& stream) const = 0;
    // Reads the whole file; raises EFOpenError when it cannot be opened.
    void LoadFromFile(const WideString& fileName);
    // Writes a temporary file beside the destination and renames it over.
    void SaveToFile(const WideString& fileName) const;

    // Draws the picture stretched into the rectangle of the canvas.
    virtual void Draw(TCanvas& canvas, const TRect& rect) = 0;

    // Puts the picture on the clipboard (clipboard_pictures.h), replacing
    // what was there; by default drawn onto a bitmap of its size.
    virtual void SaveToClipboardFormat();
    // Takes the clipboard's picture; raises EInvalidGraphic when it holds
    // none, or when the graphic cannot take one (the default).
    virtual void LoadFromClipboardFormat();

    // The graphic's own palette (it keeps ownership), null when it has none.
    virtual HPALETTE Palette() { return nullptr; }
    // Takes the colours of the palette; the caller keeps the handle.
    virtual void SetPalette(HPALETTE) {}

    bool Transparent() const { return FTransparent; }
    virtual void SetTransparent(bool value);
    bool Modified() const { return FModified; }
    void SetModified(bool value) { FModified = value; }

    TNotifyEvent OnChange;

protected:
    // Marks the graphic modified and fires OnChange.
    virtual void Changed();

private:
    bool FTransparent = false;
    bool FModified = false;
};

// Raises EInvalidGraphic unless width x height is a picture size a file may
// ask for (both positive, neither beyond a surface's side, at most
// kMaxPicturePixels in all).
void CheckPictureSize(int64_t width, int64_t height);
