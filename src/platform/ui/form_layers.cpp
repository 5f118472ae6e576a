// A form's see-through look: the window's opacity and the holes of its
// transparent colour, kept by the form and put on each window it is given.
// The holes follow what the window shows: each part of it painted again (a
// control moved, shown, hidden or repainted, in code or by Qt itself) has
// its holes taken again once the paint is done.
#include <QEvent>
#include <QImage>
#include <QPaintEvent>
#include <QPixmap>
#include <QRegion>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <vector>

#include "platform/ui/form.h"
#include "platform/ui/grab.h"
#include "platform/ui/qt_view.h"

namespace {

// True while the holes' own pictures are taken: the paints that makes are
// not changes of the window.
bool takingHoles = false;

uint32_t KeyOf(TColor color) { return ColorToPixel(ColorToRGB(color)) & 0xFFFFFF; }

// Where the rows are not of the colour, as runs of each row, placed at `at`.
QRegion RegionBesides(int32_t width, int32_t height,
                      const std::function<const uint32_t*(int32_t)>& rowAt, uint32_t key,
                      QPoint at = {}) {
    std::vector<QRect> runs; // made at once: adding runs one by one is quadratic
    for (int32_t y = 0; y < height; ++y) {
        const uint32_t* row = rowAt(y);
        for (int32_t x = 0; x < width;) {
            if ((row[x] & 0xFFFFFF) == key) {
                ++x;
                continue;
            }
            const int32_t start = x;
            while (x < width && (row[x] & 0xFFFFFF) != key)
                ++x;
            runs.emplace_back(at.x() + start, at.y() + y, x - start, 1);
        }
    }
    QRegion region;
    region.setRects(runs.data(), static_cast<int>(runs.size()));
    return region;
}

// Takes again the holes of a part of the window only: the rest of its shape
// stays as it was taken.
void RetakeHolesIn(QWidget& window, const QRect& part, uint32_t key) {
    takingHoles = true;
    const QImage image = window.grab(part).toImage().convertToFormat(QImage::Format_RGB32);
    takingHoles = false;
    const QRegion shape = window.mask().isEmpty() ? QRegion(window.rect()) : window.mask();
    const QRegion kept = RegionBesides(
        std::min(image.width(), part.width()), std::min(image.height(), part.height()),
        [&](int32_t y) { return reinterpret_cast<const uint32_t*>(image.constScanLine(y)); }, key,
        part.topLeft());
    window.setMask(shape.subtracted(part).united(kept));
}

// Sees what is painted in a form's window (the window's own paints and its
// child windows', in code or by Qt itself: a caret blinking, a control
// moved, shown, hidden or recoloured) and, once the paint is done, takes
// again the holes of those parts alone: a whole picture of a large window
// costs far more than the few pixels a blinking caret changes. Owned by the
// window, it goes with it, and a queued re-take with it.
class TRepaintWatch : public QObject {
public:
    explicit TRepaintWatch(QWidget* window) : QObject(window), FWindow(window) { Watch(window); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ChildAdded) {
            QObject* child = static_cast<QChildEvent*>(event)->child();
            if (child->isWidgetType()) Watch(static_cast<QWidget*>(child));
        } else if (event->type() == QEvent::Paint && !takingHoles && watched->isWidgetType()) {
            Painted(*static_cast<QWidget*>(watched), static_cast<QPaintEvent*>(event)->region());
        }
        return false;
    }

private:
    // The widget and every widget within it.
    void Watch(QWidget* widget) {
        widget->installEventFilter(this);
        for (QWidget* child : widget->findChildren<QWidget*>())
            child->installEventFilter(this);
    }

    void Painted(QWidget& widget, const QRegion& region) {
        if (widget.window() != FWindow) return; // taken out of the form since
        auto* form = dynamic_cast<TForm*>(ControlOfWidget(FWindow));
        if (!form || !form->TransparentColor()) return;
        FChanged += region.translated(widget.mapTo(FWindow, QPoint()));
        if (FQueued) return;
        FQueued = true;
        QMetaObject::invokeMethod(
            this, [this] { Retake(); }, Qt::QueuedConnection);
    }

    void Retake() {
        FQueued = false;
        const QRegion changed = FChanged.intersected(FWindow->rect());
        FChanged = QRegion();
        auto* form = dynamic_cast<TForm*>(ControlOfWidget(FWindow));
        if (!form || !form->TransparentColor() || !form->Visible()) return;
        const uint32_t key = KeyOf(form->TransparentColorValue());
        // A few parts one by one, many as one rectangle around them.
        constexpr int kMostParts = 8;
        if (changed.rectCount() > kMostParts) {
            RetakeHolesIn(*FWindow, changed.boundingRect(), key);
            return;
        }
        for (const QRect& part : changed)
            RetakeHolesIn(*FWindow, part, key);
    }

    QWidget* FWindow;
    QRegion FChanged; // painted since the last re-take, in the window's coordinates
    bool FQueued = false;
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
    takingHoles = true;
    const auto image = ui::GrabImage(*this);
    takingHoles = false;
    if (!image || image->Empty()) return;
    const TSurface& surface = image->Surface();
    widget->setMask(RegionBesides(
        surface.Width(), surface.Height(), [&](int32_t y) { return surface.ScanLine(y); },
        KeyOf(FTransparentColorValue)));
    FHolesTakenAt = TSize{Width(), Height()};
}
