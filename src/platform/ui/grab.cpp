/*
 * Renders a control through Qt into a 32-bit image and hands it on as a TBitmap or a PNG file.
 * GrabImage and SaveGrabAsPng both start from GrabQImage, ReadPng from a file, and ToBitmap makes
 * the bitmap for either source. Failure travels as a null QImage, which ends as an empty bitmap or
 * a false result.
 */
#include "platform/ui/grab.h"

#include <QImage>
#include <QPixmap>
#include <QSaveFile>
#include <cstring>

#include "platform/rtl/utf.h"
#include "platform/ui/qt_view.h"

namespace {

QImage GrabQImage(TControl& control) {
    if (auto* windowed = dynamic_cast<TWinControl*>(&control)) {
        QWidget* widget = WidgetOf(*windowed);
        if (!widget) return {};
        widget->resize(control.Width(), control.Height()); // a hidden window may not be sized yet
        return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    TWinControl* parent = control.Parent();
    if (!parent) return {};
    QWidget* widget = WidgetOf(*parent);
    // The control's bounds are in its parent's coordinates, so they cut its part straight out of
    // the parent's picture.
    const QRect rect(control.Left(), control.Top(), control.Width(), control.Height());
    return widget->grab(rect).toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

namespace ui {

namespace {

std::unique_ptr<TBitmap> ToBitmap(const QImage& image) {
    auto bitmap = std::make_unique<TBitmap>();
    if (image.isNull()) return bitmap;
    bitmap->SetSize(image.width(), image.height());
    // Row by row, since the two images may pad their rows differently; Format_RGB32 gives the 4
    // bytes a pixel counted here.
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(bitmap->Surface().ScanLine(y), image.constScanLine(y),
                    static_cast<size_t>(image.width()) * 4);
    return bitmap;
}

} // namespace

std::unique_ptr<TBitmap> GrabImage(TControl& control) { return ToBitmap(GrabQImage(control)); }

std::unique_ptr<TBitmap> ReadPng(const WideString& fileName) {
    QImage image(ToQ(fileName), "PNG");
    return ToBitmap(image.isNull() ? image : image.convertToFormat(QImage::Format_RGB32));
}

bool SaveGrabAsPng(TControl& control, const WideString& fileName) {
    const QImage image = GrabQImage(control);
    if (image.isNull()) return false;
    // Written beside the file and renamed over it: a failure leaves the old file whole.
    QSaveFile file(ToQ(fileName));
    return file.open(QIODevice::WriteOnly) && image.save(&file, "PNG") && file.commit();
}

} // namespace ui
