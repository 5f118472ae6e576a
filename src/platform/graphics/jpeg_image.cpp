/*
 * Holds a JPEG both as decoded pixels and as the bytes it was read from. Loading fills the two
 * together, while assigning a bitmap replaces the pixels and clears the bytes, which tells
 * SaveToStream to encode anew. Drawing and copying to a bitmap use the pixels alone.
 */
#include "platform/graphics/jpeg_image.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <cstring>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/blit.h"
#include "platform/graphics/qt_font.h"

namespace {

// One copy serves for all rows because both surfaces hold 4 bytes a pixel with no gap between
// rows. The target is emptied before the source is read, so the two must not be the same surface.
void CopyRows(const TSurface& from, TSurface& to) {
    to.SetSize(0, 0);
    to.SetSize(from.Width(), from.Height());
    if (!from.Empty())
        std::memcpy(to.Bits(), from.Bits(), static_cast<size_t>(from.Width()) * from.Height() * 4);
}

AnsiString Encode(const TSurface& surface, int quality) {
    EnsureGuiApplication();
    // This image only wraps the surface's memory, without copying it, so the surface must stay
    // unchanged until the writer is done.
    const QImage image(reinterpret_cast<const uchar*>(surface.Bits()), surface.Width(),
                       surface.Height(), surface.Width() * 4, QImage::Format_RGB32);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(std::clamp(quality, 1, 100));
    if (!writer.write(image)) throw EInvalidGraphic(u"Impossible d'écrire l'image JPEG");
    return AnsiString(bytes.constData(), static_cast<size_t>(bytes.size()));
}

} // namespace

std::unique_ptr<TGraphic> TJPEGImage::NewGraphic() const { return std::make_unique<TJPEGImage>(); }

void TJPEGImage::Assign(const TPersistent* source) {
    if (const auto* jpeg = dynamic_cast<const TJPEGImage*>(source)) {
        if (jpeg == this) return;
        CopyRows(jpeg->FSurface, FSurface);
        FData = jpeg->FData;
        CompressionQuality = jpeg->CompressionQuality;
        Changed();
        return;
    }
    if (const auto* bitmap = dynamic_cast<const TBitmap*>(source)) {
        CopyRows(bitmap->Surface(), FSurface);
        // The old bytes no longer match the pixels; if kept, saving would write the former
        // picture.
        FData.clear();
        Changed();
        return;
    }
    TGraphic::Assign(source);
}

void TJPEGImage::AssignTo(TPersistent* dest) const {
    auto* bitmap = dynamic_cast<TBitmap*>(dest);
    if (!bitmap) {
        TGraphic::AssignTo(dest);
        return;
    }
    bitmap->SetSize(0, 0);
    bitmap->SetSize(Width(), Height());
    CopyRows(FSurface, bitmap->Surface());
    bitmap->SetPixelFormat(TPixelFormat::pf24bit);
}

void TJPEGImage::LoadFromStream(TStream& stream) {
    AnsiString data = ReadStreamRest(stream);
    PrepareQtImageReading();
    // The byte array borrows data's memory, so data must stay in place until the reader has
    // finished; it is moved into FData only at the end.
    QByteArray bytes = QByteArray::fromRawData(data.data(), static_cast<qsizetype>(data.size()));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpeg");
    reader.setAutoTransform(false);
    if (!reader.canRead()) throw EInvalidGraphic(u"Image JPEG non valide");
    const QSize size = reader.size();
    // The size comes from the file's header, so it is checked before read() allocates and decodes
    // the pixels.
    CheckPictureSize(size.width(), size.height());
    QImage image = reader.read();
    if (image.isNull()) throw EInvalidGraphic(u"Image JPEG non valide");
    image = image.convertToFormat(QImage::Format_RGB32);
    TSurface decoded(image.width(), image.height());
    for (int32_t y = 0; y < decoded.Height(); ++y)
        std::memcpy(decoded.ScanLine(y), image.constScanLine(y),
                    static_cast<size_t>(decoded.Width()) * 4);
    // Both members are replaced only after decoding has succeeded, so a file refused with an
    // exception leaves the former picture whole.
    FSurface = std::move(decoded);
    FData = std::move(data);
    Changed();
}

void TJPEGImage::SaveToStream(TStream& stream) const {
    if (Empty()) return;
    // Kept bytes go out as they are, whatever CompressionQuality says.
    WriteStreamBytes(stream, FData.empty() ? Encode(FSurface, CompressionQuality) : FData);
}

void TJPEGImage::Draw(TCanvas& canvas, const TRect& rect) {
    StretchBlt(canvas.Handle(), rect.Left, rect.Top, rect.Width(), rect.Height(), &FSurface, 0, 0,
               Width(), Height(), SRCCOPY);
}
