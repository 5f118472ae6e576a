#pragma once
// Pictures on the program's clipboard, both ways. A picture goes there as a
// PNG file ("image/png", alpha kept) and as Qt's image, so other programs
// take it in the format they like; a PNG image put by this program comes
// back byte for byte. Reading takes "image/png" first, else any image format
// that Qt reads (BMP, JPEG...).
#include <cstddef>
#include <string>

#include "platform/graphics/surface.h"
#include "platform/rtl/component.h"

// The most bytes of one picture taken from the clipboard: what another
// program puts there is outside input.
inline constexpr size_t kMaxClipboardPictureBytes = size_t{256} << 20;

class TPictureClipboard : public TPersistent {
public:
    WideString ClassName() const override { return u"TClipboard"; }

    // The clipboard holds a picture of a format this program reads.
    bool HasPicture() const;
    // Replaces the clipboard's content with the picture of the pixels,
    // 0xAARRGGBB with straight alpha.
    void SetPicture(const TSurface& surface);
    // Replaces the clipboard's content with the PNG file, as it stands, and
    // the image Qt reads in it; raises EInvalidGraphic when Qt reads none.
    void SetPng(const std::string& png);
    // The clipboard's "image/png" bytes; false when it has none, or more than
    // kMaxClipboardPictureBytes.
    bool GetPng(std::string& bytes) const;
    // The clipboard's picture as pixels 0xAARRGGBB with straight alpha, of
    // whatever image format; false when it holds none. Raises
    // EInvalidGraphic for a picture beyond the picture budget.
    bool GetPicture(TSurface& surface) const;

    // A graphic puts itself on the clipboard (SaveToClipboardFormat).
    void Assign(const TPersistent* source) override;
};

// The program's clipboard, for pictures.
TPictureClipboard& PictureClipboard();
