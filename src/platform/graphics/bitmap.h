#pragma once
// TBitmap: a picture held as a surface (surface.h) with a canvas over it. Its
// pixel format says how it is written to BMP files; formats of 8 bits or
// fewer keep a colour table. A size change keeps the old pixels top left and
// fills the new ones with the canvas's brush colour.
#include <memory>

#include "platform/graphics/graphic.h"
#include "platform/graphics/painter_canvas.h"
#include "platform/graphics/pixel_format.h"

enum class TTransparentMode { tmAuto, tmFixed };

// A bitmap handle is the bitmap itself; its owner frees it.
class TBitmap;
using HBITMAP = TBitmap*;

class TBitmap : public TGraphic {
public:
    TBitmap();
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;
    ~TBitmap() override;
    WideString ClassName() const override { return u"TBitmap"; }
    void Assign(const TPersistent* source) override;

    std::unique_ptr<TGraphic> NewGraphic() const override { return std::make_unique<TBitmap>(); }
    bool Empty() const override { return FSurface.Empty(); }
    int32_t Width() const override { return FSurface.Width(); }
    int32_t Height() const override { return FSurface.Height(); }
    void SetWidth(int32_t width) override { SetSize(width, Height()); }
    void SetHeight(int32_t height) override { SetSize(Width(), height); }
    void SetSize(int32_t width, int32_t height);
    // A new size whose pixels are left unset, for a caller that writes every
    // pixel next: no fill pass. Fires OnChange as SetSize.
    void SetSizeUnset(int32_t width, int32_t height);
    // Exchanges pixels and size with a surface by moving memory, not copying
    // it, and fires OnChange: observers see the new picture.
    void ExchangeSurface(TSurface& surface);

    TCanvas& Canvas() { return *FCanvas; }
    TSurface& Surface() { return FSurface; }
    const TSurface& Surface() const { return FSurface; }
    // Row y of the pixels, 0xAARRGGBB whatever the pixel format.
    uint32_t* ScanLine(int32_t y) { return FSurface.ScanLine(y); }

    TPixelFormat PixelFormat() const { return FPixelFormat; }
    // Formats of 8 bits or fewer get a standard colour table when the
    // bitmap has none that fits; the pixels stay as they are.
    void SetPixelFormat(TPixelFormat format);

    // A palette of the colour table (null for formats above 8 bits), made
    // anew after every change of the table.
    HPALETTE Palette() override;
    // The palette's colours become the colour table of a format of 8 bits or
    // fewer that holds them (pixels unchanged).
    void SetPalette(HPALETTE palette) override;

    // tmAuto: the colour of the bottom-left pixel; tmFixed: TransparentColor.
    TColor TransparentColor() const;
    void SetTransparentColor(TColor color);
    TTransparentMode TransparentMode() const { return FTransparentMode; }
    void SetTransparentMode(TTransparentMode mode) { FTransparentMode = mode; }

    void LoadFromStream(TStream& stream) override;
    void SaveToStream(TStream& stream) const override;
    // A BMP picture compiled into the program (resources.h); raises
    // EResNotFound when there is none of that name.
    void LoadFromResourceName(const AnsiString& name);

    // The pixels go to the clipboard, with their alpha when the format is
    // 32 bits a pixel (opaque otherwise); taking the clipboard's picture
    // makes the bitmap 32 bits a pixel, alpha kept. Raises EInvalidGraphic
    // when the clipboard holds no picture.
    void SaveToClipboardFormat() override;
    void LoadFromClipboardFormat() override;

    // Stretched copy onto the canvas's surface; a transparent bitmap leaves
    // the pixels of its transparent colour out.
    void Draw(TCanvas& canvas, const TRect& rect) override;

private:
    TSurface FSurface;
    std::unique_ptr<TPainterCanvas> FCanvas;
    std::unique_ptr<TPaletteObject> FPalette;
    TPixelFormat FPixelFormat = TPixelFormat::pfDevice;
    TColor FTransparentColor = clDefault;
    TTransparentMode FTransparentMode = TTransparentMode::tmAuto;
};
