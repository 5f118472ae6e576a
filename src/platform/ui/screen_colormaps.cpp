#include "platform/ui/screen_colormaps.h"

#include <QGuiApplication>
#include <QPlatformSurfaceEvent>
#include <QVariant>
#include <QWindow>
#include <cstdint>
#include <cstdlib>
#include <xcb/xcb.h>

namespace ui {

namespace {

// The screen whose default visual this is; none for another visual.
const xcb_screen_t* ScreenOfDefaultVisual(xcb_connection_t* connection, xcb_visualid_t visual) {
    for (xcb_screen_iterator_t screen = xcb_setup_roots_iterator(xcb_get_setup(connection));
         screen.rem; xcb_screen_next(&screen))
        if (screen.data->root_visual == visual) return screen.data;
    return nullptr;
}

// Qt makes every window of the default visual in a colormap of the
// program's own (one for all of them), not the screen's installed one. The
// server draws them right, but a reader that composes the screen from the
// windows by their colormaps (xwd -root, and screen recorders that work as
// it does) reads a window lying wholly inside another window of that same
// colormap as black: the conversion question over the settings, F3's box
// over the board. In the screen's default colormap, which gives the same
// true colours, every reader shows them. A window of another visual (one
// with an alpha channel) keeps its own colormap, which its visual needs.
void UseScreenColormap(xcb_connection_t* connection, xcb_window_t window) {
    xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, window), nullptr);
    if (!attributes) return;
    const xcb_screen_t* screen = ScreenOfDefaultVisual(connection, attributes->visual);
    if (screen && attributes->colormap != screen->default_colormap) {
        const uint32_t colormap = screen->default_colormap;
        xcb_change_window_attributes(connection, window, XCB_CW_COLORMAP, &colormap);
        xcb_flush(connection);
    }
    std::free(attributes);
}

// The name of the property in which a window keeps the native window whose
// colormap was set.
constexpr const char* kColormapSetFor = "lumenoColormapSetFor";

// Each native window, as soon as Qt has made it (before it is shown): the
// forms, the message boxes and dialogs, the menus, the lists that drop down.
// Qt makes the native window of some again as they show (a hint's), with no
// event of its own: the first exposure of a window's native window catches
// those, before their first drawing.
class TColormapFilter : public QObject {
public:
    explicit TColormapFilter(xcb_connection_t* connection) : FConnection(connection) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const bool created = event->type() == QEvent::PlatformSurface &&
                             static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() ==
                                 QPlatformSurfaceEvent::SurfaceCreated;
        if (!created && event->type() != QEvent::Expose) return false;
        auto* window = qobject_cast<QWindow*>(watched);
        if (!window || !window->handle()) return false;
        const QVariant native = QVariant::fromValue(window->winId());
        if (window->property(kColormapSetFor) == native) return false;
        UseScreenColormap(FConnection, static_cast<xcb_window_t>(window->winId()));
        window->setProperty(kColormapSetFor, native);
        return false;
    }

private:
    xcb_connection_t* FConnection;
};

} // namespace

void UseScreenColormaps() {
    if (QGuiApplication::platformName() != u"xcb") return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 && x11->connection())
        qGuiApp->installEventFilter(new TColormapFilter(x11->connection()));
}

} // namespace ui
