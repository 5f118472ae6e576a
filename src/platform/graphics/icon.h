#pragma once
// TIcon: a small picture in two bitmaps, its colours and its mask (white
// where the picture is transparent, black where it shows). Reads the first
// picture of an ICO file, or the one nearest a size (DIB pictures with their
// AND mask, a 32-bit one's alpha channel hiding its pixels of alpha 0 too, or
// PNG ones), or a PNG file, each at most kMaxIconSide a side, and writes a
// one-picture ICO file of 32 bits a pixel with its mask.
#include <memory>

#include "platform/graphics/graphic.h"

class TBitmap;

// The platform's icons are at most this many pixels a side (a file of a few
// kilobytes may claim thousands, and an icon is shown at 16 or 32). A larger
// picture is passed over when the file holds one that fits; when it does not,
// a PNG up to kMaxScaledIconSide a side (desktop themes hold icons of 512,
// some of 1,024) is brought down to the size asked, and anything larger is
// refused from its header, before it is decoded.
inline constexpr int32_t kMaxIconSide = 256;
inline constexpr int32_t kMaxScaledIconSide = 1024;

class TIcon : public TGraphic {
public:
    TIcon();
    TIcon(const TIcon&) = delete;
    TIcon& operator=(const TIcon&) = delete;
    ~TIcon() override;
    WideString ClassName() const override { return u"TIcon"; }
    std::unique_ptr<TGraphic> NewGraphic() const override;
    void Assign(const TPersistent* source) override;

    bool Empty() const override;
    int32_t Width() const override;
    int32_t Height() const override;
    void SetWidth(int32_t width) override { SetSize(width, Height()); }
    void SetHeight(int32_t height) override { SetSize(Width(), height); }
    // New parts of the colours are black, of the mask white (transparent).
    void SetSize(int32_t width, int32_t height);

    TBitmap& ColorBitmap() { return *FColor; }
    const TBitmap& ColorBitmap() const { return *FColor; }
    // The mask's two pixel values.
    static constexpr uint32_t kMaskTransparent = 0xFFFFFFFF;
    static constexpr uint32_t kMaskOpaque = 0xFF000000;
    TBitmap& MaskBitmap() { return *FMask; }
    const TBitmap& MaskBitmap() const { return *FMask; }
    bool IsTransparentAt(int32_t x, int32_t y) const;

    void LoadFromStream(TStream& stream) override;
    // The picture of the ICO file nearest a side of size pixels: the same
    // side, else the smallest larger one, else the largest; among those the
    // deepest colours. Pictures larger than an icon are not among them: only
    // when none other is there is the smallest of them read at size a side.
    void LoadFromStreamNearest(TStream& stream, int32_t size);
    // A PNG file: transparent where its alpha is 0; one larger than an icon
    // read at size pixels on its longer side.
    void LoadFromPngStream(TStream& stream, int32_t size);
    void SaveToStream(TStream& stream) const override;
    // A copy at another size (each pixel the nearest of the source's).
    std::unique_ptr<TIcon> Stretched(int32_t width, int32_t height) const;
    // Stretched onto the canvas; the masked pixels leave the canvas as it is.
    void Draw(TCanvas& canvas, const TRect& rect) override;

protected:
    // To a TBitmap: the colours, with the masked pixels black.
    void AssignTo(TPersistent* dest) const override;

private:
    // The picture of size bytes at offset in an ICO file, read at side
    // pixels when it is larger than an icon.
    void LoadEntry(const AnsiString& file, uint32_t size, uint32_t offset, int32_t side);
    std::unique_ptr<TBitmap> FColor;
    std::unique_ptr<TBitmap> FMask;
};
