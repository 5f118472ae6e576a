#include "platform/ui/controls/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "platform/ui/qt_view.h"

WideString TClipboard::AsText() const {
    EnsureWidgetApplication();
    return FromQ(QGuiApplication::clipboard()->text());
}

void TClipboard::SetAsText(const WideString& text) {
    EnsureWidgetApplication();
    QGuiApplication::clipboard()->setText(ToQ(text));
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
