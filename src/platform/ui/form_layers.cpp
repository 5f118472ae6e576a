// A form's see-through look: the window's opacity and the holes of its
// transparent colour, kept by the form and put on each window it is given.
// The holes follow what the window shows: each time anything in it is
// painted again (a control moved, shown, hidden or repainted, in code or by
// Qt itself), they are taken again once the paint is done.
#include <QEvent>
#include <QRegion>
#include <QWidget>
#include <vector>

#include "platform/ui/form.h"
#include "platform/ui/grab.h"
#include "platform/ui/qt_view.h"

namespace {

// Where the image is not of the colour, as runs of each row.
QRegion RegionBesides(const TBitmap& image, uint32_t key) {
    std::vector<QRect> runs; // made at once: adding runs one by one is quadratic
    const TSurface& surface = image.Surface();
    for (int32_t y = 0; y < surface.Height(); ++y) {
        const uint32_t* row = surface.ScanLine(y);
        for (int32_t x = 0; x < surface.Width();) {
            if ((row[x] & 0xFFFFFF) == key) {
                ++x;
                continue;
            }
            const int32_t start = x;
            while (x < surface.Width() && (row[x] & 0xFFFFFF) != key)
                ++x;
            runs.emplace_back(start, y, x - start, 1);
        }
    }
    QRegion region;
    region.setRects(runs.data(), static_cast<int>(runs.size()));
    return region;
}

// Sees each paint of the form's window (Qt asks a window to paint what
// changed in it with one update request) and has the holes taken again
// after it. Owned by the window, it goes with it.
class TRepaintWatch : public QObject {
public:
    explicit TRepaintWatch(QWidget* window) : QObject(window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::UpdateRequest)
            if (auto* form = dynamic_cast<TForm*>(ControlOfWidget(static_cast<QWidget*>(watched))))
                form->HolesOutdated();
        return false;
    }
};

} // namespace

void TForm::SetAlphaBlend(bool value) {
    FAlphaBlend = value;
    ApplyLayers();
}

void TForm::SetAlphaBlendValue(uint8_t value) {
    FAlphaBlendValue = value;
    ApplyLayers();
}

void TForm::SetTransparentColor(bool value) {
    FTransparentColor = value;
    ApplyLayers();
}

void TForm::SetTransparentColorValue(TColor value) {
    FTransparentColorValue = value;
    ApplyLayers();
}

double TForm::WindowOpacity() const {
    const QWidget* widget = WidgetOf(const_cast<TForm&>(*this));
    return widget ? widget->windowOpacity() : 1.0;
}

bool TForm::WindowShapeHolds(TPoint point) const {
    const QWidget* widget = WidgetOf(const_cast<TForm&>(*this));
    if (!widget) return false;
    const QRegion mask = widget->mask();
    return mask.isEmpty() ? widget->rect().contains(point.X, point.Y)
                          : mask.contains(QPoint(point.X, point.Y));
}

void TForm::ViewCreated() {
    TWinControl::ViewCreated();
    WatchRepaints();
    ApplyLayers();
}

void TForm::WatchRepaints() {
    if (QWidget* widget = WidgetOf(*this)) new TRepaintWatch(widget);
    FHolesPending = false; // a call queued for the window before is gone with it
}

void TForm::HolesOutdated() {
    QWidget* widget = WidgetOf(*this);
    if (!FTransparentColor || FHolesPending || !widget) return;
    FHolesPending = true;
    // After the paint under way: the window's look is whole then. Queued on
    // the window, so a form freed or made anew before drops it.
    QMetaObject::invokeMethod(
        widget,
        [this] {
            FHolesPending = false;
            if (FTransparentColor && Visible()) ApplyLayers();
        },
        Qt::QueuedConnection);
}

void TForm::BoundsChanged() {
    TWinControl::BoundsChanged();
    if (FTransparentColor && Visible() && FHolesTakenAt != TSize{Width(), Height()}) ApplyLayers();
}

void TForm::ApplyLayers() {
    QWidget* widget = WidgetOf(*this);
    if (!widget) return;
    widget->setWindowOpacity(FAlphaBlend ? FAlphaBlendValue / 255.0 : 1.0);
    if (!FTransparentColor) {
        widget->clearMask();
        return;
    }
    const auto image = ui::GrabImage(*this);
    const uint32_t key = ColorToPixel(ColorToRGB(FTransparentColorValue)) & 0xFFFFFF;
    if (!image || image->Empty()) return;
    widget->setMask(RegionBesides(*image, key));
    FHolesTakenAt = TSize{Width(), Height()};
}
