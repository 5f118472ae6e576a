/*
 * Keeps a picture as 32-bit pixels in one surface, with a canvas that draws straight into it.
 * Loading, pasting and drawing all work on that surface, while the pixel format and colour table
 * only decide how the pixels are written out. The canvas points at the surface, so code that
 * replaces the surface detaches the canvas first and attaches it again afterwards. Changes to the
 * pixels, format or colour table end in Changed(), which tells observers.
 */
#include "platform/graphics/bitmap.h"

#include <cstring>

#include "platform/graphics/blit.h"
#include "platform/graphics/bmp_codec.h"
#include "platform/graphics/clipboard_pictures.h"
#include "platform/graphics/dib_rows.h"
#include "platform/graphics/resources.h"

namespace {

// The bytes of a resource as a read-only stream.
class TResourceStream : public TCustomMemoryStream {
public:
    explicit TResourceStream(const TResourceData& data) {
        SetPointer(const_cast<uint8_t*>(data.Data), static_cast<int64_t>(data.Size));
    }
};

} // namespace

// The canvas gets the address of FSurface, which is declared before it and so is built first and
// destroyed last. Drawing through the canvas reports to the bitmap's own observers by way of
// OnChange.
TBitmap::TBitmap() : FCanvas(std::make_unique<TPainterCanvas>(&FSurface)) {
    FCanvas->OnChange = [this](TObject*) { Changed(); };
}

TBitmap::~TBitmap() = default;

void TBitmap::Assign(const TPersistent* source) {
    const auto* bitmap = dynamic_cast<const TBitmap*>(source);
    if (!bitmap) {
        // A null source empties the bitmap; a source of another class is left to the base class.
        if (!source) {
            SetSize(0, 0);
            return;
        }
        TGraphic::Assign(source);
        return;
    }
    if (bitmap == this) return;
    FCanvas->SetSurface(nullptr);
    // Emptying first leaves the resize no old pixels to carry over, since the copy below
    // overwrites them all.
    FSurface.SetSize(0, 0);
    FSurface.SetSize(bitmap->Width(), bitmap->Height());
    if (!FSurface.Empty())
        std::memcpy(FSurface.Bits(), bitmap->FSurface.Bits(),
                    static_cast<size_t>(Width()) * Height() * 4);
    FSurface.ColorTable() = bitmap->FSurface.ColorTable();
    FCanvas->SetSurface(&FSurface);
    FPixelFormat = bitmap->FPixelFormat;
    FTransparentColor = bitmap->FTransparentColor;
    FTransparentMode = bitmap->FTransparentMode;
    SetTransparent(bitmap->Transparent());
    Changed();
}

void TBitmap::SetSize(int32_t width, int32_t height) {
    // An unchanged size returns early, so observers hear nothing.
    if (width == Width() && height == Height()) return;
    FSurface.SetSize(width, height, ColorToPixel(FCanvas->Brush().Color()));
    Changed();
}

void TBitmap::SetSizeUnset(int32_t width, int32_t height) {
    if (width == Width() && height == Height()) return;
    FSurface.SetSizeUnset(width, height);
    Changed();
}

void TBitmap::ExchangeSurface(TSurface& surface) {
    // The canvas stays attached: FSurface remains the same object and only its contents change
    // places.
    FSurface.Exchange(surface);
    Changed();
}

void TBitmap::SetPixelFormat(TPixelFormat format) {
    FPixelFormat = format;
    const int bits = BitsOfPixelFormat(format);
    auto& table = FSurface.ColorTable();
    if (bits > 8) {
        table.clear();
    } else if (table.empty() || table.size() > (size_t{1} << bits)) {
        table = StandardColorTable(bits);
    }
    Changed();
}

HPALETTE TBitmap::Palette() {
    const auto& table = FSurface.ColorTable();
    if (table.empty()) return nullptr;
    if (!FPalette) FPalette = std::make_unique<TPaletteObject>();
    // The palette object belongs to the bitmap and is reused, so a handle from an earlier call
    // takes on the current colours too.
    FPalette->Colors = table;
    return FPalette.get();
}

void TBitmap::SetPalette(HPALETTE palette) {
    if (!palette || palette->Colors.empty()) return;
    const size_t count = palette->Colors.size();
    // The smallest format that holds the colours is taken: 2 colours give pf1bit, 3 to 16 give
    // pf4bit, and 20 give pf8bit.
    FPixelFormat = count <= 2    ? TPixelFormat::pf1bit
                   : count <= 16 ? TPixelFormat::pf4bit
                                 : TPixelFormat::pf8bit;
    FSurface.ColorTable() = palette->Colors;
    Changed();
}

TColor TBitmap::TransparentColor() const {
    // A fixed mode whose colour is still clDefault falls through to the bottom-left pixel, as in
    // tmAuto.
    if (FTransparentMode == TTransparentMode::tmFixed && FTransparentColor != clDefault)
        return FTransparentColor;
    if (Empty()) return clDefault;
    return PixelToColor(FSurface.Pixel(0, Height() - 1));
}

void TBitmap::SetTransparentColor(TColor color) {
    FTransparentColor = color;
    FTransparentMode = color == clDefault ? TTransparentMode::tmAuto : TTransparentMode::tmFixed;
    Changed();
}

void TBitmap::LoadFromStream(TStream& stream) {
    const AnsiString bytes = ReadStreamRest(stream);
    // Decoding goes into a local surface, so data that ReadBmp rejects leaves the present picture
    // and format as they were.
    TSurface loaded;
    TPixelFormat format = TPixelFormat::pfDevice;
    ReadBmp(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), loaded, format);
    FCanvas->SetSurface(nullptr);
    FSurface = std::move(loaded);
    FCanvas->SetSurface(&FSurface);
    FPixelFormat = format;
    Changed();
}

void TBitmap::SaveToStream(TStream& stream) const {
    WriteStreamBytes(stream, WriteBmp(FSurface, FPixelFormat));
}

void TBitmap::LoadFromResourceName(const AnsiString& name) {
    TResourceData data;
    if (!FindResource(name, data))
        throw EResNotFound(u"Ressource " + WideString(name.begin(), name.end()) + u" introuvable");
    TResourceStream stream(data);
    LoadFromStream(stream);
}

void TBitmap::SaveToClipboardFormat() {
    if (FPixelFormat == TPixelFormat::pf32bit) {
        PictureClipboard().SetPicture(FSurface);
        return;
    }
    // In the other formats the alpha byte carries no meaning, so a copy with alpha 0xFF goes out
    // and the bitmap's own pixels stay untouched.
    TSurface opaque(Width(), Height());
    for (int32_t y = 0; y < Height(); ++y) {
        const uint32_t* s = FSurface.ScanLine(y);
        uint32_t* d = opaque.ScanLine(y);
        for (int32_t x = 0; x < Width(); ++x)
            d[x] = s[x] | 0xFF000000u;
    }
    PictureClipboard().SetPicture(opaque);
}

void TBitmap::LoadFromClipboardFormat() {
    TSurface picture;
    if (!PictureClipboard().GetPicture(picture)) TGraphic::LoadFromClipboardFormat();
    FCanvas->SetSurface(nullptr);
    FSurface = std::move(picture);
    FCanvas->SetSurface(&FSurface);
    FPixelFormat = TPixelFormat::pf32bit;
    Changed();
}

void TBitmap::Draw(TCanvas& canvas, const TRect& rect) {
    HDC dest = canvas.Handle();
    if (!dest || Empty() || rect.IsEmpty()) return;
    if (!Transparent()) {
        StretchBlt(dest, rect.Left, rect.Top, rect.Width(), rect.Height(), &FSurface, 0, 0, Width(),
                   Height(), SRCCOPY);
        return;
    }
    // Alpha is masked off on both sides, so a pixel matches the key by its colour alone.
    const uint32_t key = ColorToPixel(TransparentColor()) & 0xFFFFFF;
    const TRect clip = IntersectRect(rect, dest->BoundsRect());
    for (int32_t y = clip.Top; y < clip.Bottom; ++y) {
        const uint32_t* s =
            FSurface.ScanLine(StretchSourceIndex(y - rect.Top, Height(), rect.Height()));
        uint32_t* d = dest->ScanLine(y);
        for (int32_t x = clip.Left; x < clip.Right; ++x) {
            // The index counts from rect.Left, not from the clipped edge, so a picture partly off
            // the surface keeps its scale. With rect.Left = -10, a width of 100 and a source 50
            // wide, x = 0 gives (21 * 50) / 200 = 5.
            const uint32_t pixel = s[StretchSourceIndex(x - rect.Left, Width(), rect.Width())];
            if ((pixel & 0xFFFFFF) != key) d[x] = pixel;
        }
    }
}
