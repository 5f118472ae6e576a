/*
 * Passes text between WideString and Qt's clipboard as UTF-16; each method calls
 * EnsureWidgetApplication first, because Qt's clipboard needs a running application object.
 */
#include "platform/ui/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "platform/ui/qt_view.h"

WideString TClipboard::AsText() const {
    EnsureWidgetApplication();
    const QString text = QGuiApplication::clipboard()->text();
    // The length goes along with the pointer, so a null character inside the text does not cut it
    // short.
    return WideString(reinterpret_cast<const char16_t*>(text.utf16()),
                      static_cast<size_t>(text.size()));
}

void TClipboard::SetAsText(const WideString& text) {
    EnsureWidgetApplication();
    QGuiApplication::clipboard()->setText(QString::fromUtf16(text.data(), text.size()));
}

bool TClipboard::HasText() const {
    EnsureWidgetApplication();
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasText();
}

TClipboard& Clipboard() {
    static TClipboard clipboard;
    return clipboard;
}
