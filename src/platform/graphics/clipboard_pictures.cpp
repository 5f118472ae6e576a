/*
 * Puts pictures on the system clipboard and reads them back through Qt. A picture is stored both
 * as an image and as PNG bytes, and reading tries the PNG first, then whatever other image type Qt
 * can decode. Encoded bytes pass a length limit when read from the clipboard, and dimensions are
 * checked before pixels are copied into a surface. Surfaces and Qt images exchange pixels row by
 * row as 32-bit ARGB.
 */
#include "platform/graphics/clipboard_pictures.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QMimeData>

#include <algorithm>
#include <cstring>

#include "platform/graphics/graphic.h"
#include "platform/graphics/graphics_errors.h"
#include "platform/graphics/qt_font.h"

namespace {

constexpr const char* kPngType = "image/png";

// The clipboard needs the application object, hence the call before it. The returned data belongs
// to the clipboard: callers must not delete it, and should use it at once rather than keep it.
const QMimeData* ClipboardData() {
    EnsureGuiApplication();
    return QGuiApplication::clipboard()->mimeData();
}

// The surface's pixels as an image of its own (the surface may go first).
QImage ImageOf(const TSurface& surface) {
    QImage image(surface.Width(), surface.Height(), QImage::Format_ARGB32);
    for (int32_t y = 0; y < surface.Height(); ++y)
        std::memcpy(image.scanLine(y), surface.ScanLine(y),
                    static_cast<size_t>(surface.Width()) * 4);
    return image;
}

// Only the picture's budget, whatever size the image claims.
void CheckImage(const QImage& image) { CheckPictureSize(image.width(), image.height()); }

void CopyToSurface(const QImage& source, TSurface& surface) {
    // Checked before the conversion allocates a second image and before the surface is resized.
    CheckImage(source);
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    // The loop below overwrites each row in full, so the old or unset contents never show.
    surface.SetSizeUnset(image.width(), image.height());
    for (int32_t y = 0; y < image.height(); ++y)
        std::memcpy(surface.ScanLine(y), image.constScanLine(y),
                    static_cast<size_t>(image.width()) * 4);
}

// Decodes bytes of any format Qt reads; a null image when they are none.
QImage DecodeImage(const QByteArray& bytes, const char* format = nullptr) {
    PrepareQtImageReading();
    // The reader keeps a pointer to the buffer, so the buffer is declared first and outlives it.
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    if (!reader.canRead()) return {};
    const QSize size = reader.size();
    // The size comes from the image's header, which lets the budget be checked before the pixels
    // are decoded. Formats that do not report one are checked later, in CopyToSurface, when read
    // into a surface.
    if (size.isValid()) CheckPictureSize(size.width(), size.height());
    return reader.read();
}

// The first image type of the clipboard that Qt reads, other than PNG.
QImage OtherImage(const QMimeData& data) {
    if (data.hasImage()) {
        QImage image = qvariant_cast<QImage>(data.imageData());
        if (!image.isNull()) return image;
    }
    for (const QString& type : data.formats()) {
        // PNG is skipped because GetPicture has already tried it.
        if (!type.startsWith(u"image/") || type == QLatin1String(kPngType)) continue;
        const QByteArray bytes = data.data(type);
        // Data over the limit passes over this type only; a smaller one later in the list can
        // still be used.
        if (static_cast<size_t>(bytes.size()) > kMaxClipboardPictureBytes) continue;
        QImage image = DecodeImage(bytes);
        if (!image.isNull()) return image;
    }
    return {};
}

// Replaces the clipboard's content: the image, and its PNG file for other
// programs (and for this one, which reads it first).
void PutPicture(const QImage& image, const QByteArray& png) {
    auto* data = new QMimeData;
    data->setImageData(image);
    data->setData(kPngType, png);
    QGuiApplication::clipboard()->setMimeData(data); // the clipboard owns it
}

} // namespace

bool TPictureClipboard::HasPicture() const {
    // Looks at the offered types without decoding anything, so GetPicture can still return false
    // after this returns true.
    const QMimeData* data = ClipboardData();
    if (!data) return false;
    if (data->hasImage() || data->hasFormat(kPngType)) return true;
    const auto formats = data->formats();
    return std::any_of(formats.begin(), formats.end(),
                       [](const QString& type) { return type.startsWith(u"image/"); });
}

void TPictureClipboard::SetPicture(const TSurface& surface) {
    EnsureGuiApplication();
    const QImage image = ImageOf(surface);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    PutPicture(image, png);
}

void TPictureClipboard::SetPng(const std::string& png) {
    const QByteArray bytes(png.data(), static_cast<qsizetype>(png.size()));
    // Decoding proves the bytes are a PNG and supplies the image form. The caller's bytes are
    // stored unchanged rather than encoded again, and a failure throws before the clipboard's
    // content is replaced.
    const QImage image = DecodeImage(bytes, "PNG");
    if (image.isNull()) throw EInvalidGraphic(u"Image PNG non valide");
    PutPicture(image, bytes);
}

bool TPictureClipboard::GetPng(std::string& bytes) const {
    const QMimeData* data = ClipboardData();
    if (!data || !data->hasFormat(kPngType)) return false;
    const QByteArray png = data->data(kPngType);
    // On each false return the caller's string is left as it was. The bytes are not decoded here,
    // so true does not promise a valid PNG.
    if (png.isEmpty() || static_cast<size_t>(png.size()) > kMaxClipboardPictureBytes) return false;
    bytes.assign(png.constData(), static_cast<size_t>(png.size()));
    return true;
}

bool TPictureClipboard::GetPicture(TSurface& surface) const {
    const QMimeData* data = ClipboardData();
    if (!data) return false;
    std::string png;
    if (GetPng(png)) {
        const QImage image =
            DecodeImage(QByteArray(png.data(), static_cast<qsizetype>(png.size())), "PNG");
        // A PNG that fails to decode is not final: the search goes on with the other types. When
        // those fail too, the surface is left untouched.
        if (!image.isNull()) {
            CopyToSurface(image, surface);
            return true;
        }
    }
    const QImage image = OtherImage(*data);
    if (image.isNull()) return false;
    CopyToSurface(image, surface);
    return true;
}

void TPictureClipboard::Assign(const TPersistent* source) {
    // A null source also fails the cast and goes to the base class. The const_cast is there
    // because SaveToClipboardFormat is not a const method.
    if (const auto* graphic = dynamic_cast<const TGraphic*>(source)) {
        const_cast<TGraphic*>(graphic)->SaveToClipboardFormat();
        return;
    }
    TPersistent::Assign(source);
}

TPictureClipboard& PictureClipboard() {
    // Built on the first call, and the same object is returned from then on.
    static TPictureClipboard clipboard;
    return clipboard;
}
