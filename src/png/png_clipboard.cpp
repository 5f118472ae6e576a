// The PNG image on the clipboard and from the program's resources.
#include <cstdint>
#include <string>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/clipboard_pictures.h"
#include "platform/graphics/resources.h"
#include "platform/rtl/streams.h"
#include "png/png_exceptions.h"
#include "png/png_object.h"

namespace {

// Bytes as a read-only stream, without a copy.
class TBytesStream : public TCustomMemoryStream {
public:
    TBytesStream(const void* data, size_t size) {
        // The cast only satisfies the parameter type. The stream points into the caller's bytes,
        // so they must outlive it.
        SetPointer(const_cast<void*>(data), static_cast<int64_t>(size));
    }
};

// Alpha is the top byte of a pixel. The scan stops at the first value below 255, and a surface
// without pixels gives false.
bool HasTranslucentPixel(const TSurface& surface) {
    for (int32_t y = 0; y < surface.Height(); ++y) {
        const uint32_t* row = surface.ScanLine(y);
        for (int32_t x = 0; x < surface.Width(); ++x)
            if ((row[x] >> 24) != 0xFF) return true;
    }
    return false;
}

} // namespace

void TPNGObject::SaveToClipboardFormat() {
    if (!HeaderPresent()) RaiseError<EPNGHeaderNotPresent>(EPNGHeaderNotPresentText);
    TMemoryStream stream;
    SaveToStream(stream);
    PictureClipboard().SetPng(
        std::string(static_cast<const char*>(stream.Memory()), static_cast<size_t>(stream.Size())));
}

void TPNGObject::LoadFromClipboardFormat() {
    std::string png;
    // PNG data is preferred, and a plain bitmap is the fallback. The string is declared outside
    // this block and so outlives the stream reading from it.
    if (PictureClipboard().GetPng(png)) {
        TBytesStream stream(png.data(), png.size());
        LoadFromStream(stream);
        Changed();
        return;
    }
    TBitmap bitmap;
    bitmap.LoadFromClipboardFormat();
    AssignFromSurface(bitmap);
}

void TPNGObject::AssignFromSurface(TBitmap& bitmap) {
    const TSurface& surface = bitmap.Surface();
    const bool translucent = HasTranslucentPixel(surface);
    AssignHandle(bitmap, false, clBlack);
    // An opaque picture gets no alpha plane.
    if (!translucent || surface.Empty()) return;
    CreateAlpha();
    for (int32_t y = 0; y < surface.Height(); ++y) {
        const uint32_t* from = surface.ScanLine(y);
        uint8_t* alpha = GetAlphaScanline(y);
        // The colours came in through AssignHandle; only the top byte is taken here, so 0x80FF0000
        // gives an alpha of 128.
        for (int32_t x = 0; x < surface.Width(); ++x)
            alpha[x] = uint8_t(from[x] >> 24);
    }
    Changed();
}

void TPNGObject::LoadFromResourceName(const AnsiString& name) {
    TResourceData data;
    // A missing resource raises before the image is touched.
    if (!FindResource(name, data))
        RaiseError<EPNGCouldNotLoadResource>(EPNGCouldNotLoadResourceText);
    TBytesStream stream(data.Data, data.Size);
    LoadFromStream(stream);
    Changed();
}

// Numbered resources are looked up by name in the form "#12" for the id 12.
void TPNGObject::LoadFromResourceID(int id) { LoadFromResourceName("#" + std::to_string(id)); }
