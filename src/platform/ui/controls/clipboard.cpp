/*
 * Carries plain text and RTF between the program's strings and Qt's clipboard. Writing packs both
 * forms into one QMimeData; reading copies out the first RTF type present, within a size limit.
 * TClipboard's methods call EnsureWidgetApplication before they touch Qt, because
 * QGuiApplication::clipboard() needs an application object.
 */
#include "platform/ui/controls/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "platform/ui/controls/clipboard_mime.h"
#include "platform/ui/qt_view.h"

namespace {

// In order of preference for reading; the first is also the type written.
constexpr const char* kRichTextTypes[] = {"text/rtf", "application/rtf"};

} // namespace

// The caller owns the result until it hands it on; QClipboard::setMimeData takes it over.
QMimeData* ClipboardMimeData(const WideString& text, const std::string& richText) {
    auto* data = new QMimeData;
    data->setText(ToQ(text));
    if (!richText.empty())
        data->setData(kRichTextTypes[0],
                      QByteArray(richText.data(), static_cast<qsizetype>(richText.size())));
    return data;
}

bool RichTextOfMimeData(const QMimeData& data, std::string& richText) {
    for (const char* type : kRichTextTypes) {
        if (!data.hasFormat(type)) continue;
        const QByteArray bytes = data.data(type);
        // A type that is present but empty or too large ends the search: the next type isn't
        // tried, and richText keeps its old value.
        if (bytes.isEmpty() || static_cast<size_t>(bytes.size()) > kMaxClipboardRichTextBytes)
            return false;
        richText.assign(bytes.constData(), static_cast<size_t>(bytes.size()));
        return true;
    }
    return false;
}

WideString TClipboard::AsText() const {
    EnsureWidgetApplication();
    return FromQ(QGuiApplication::clipboard()->text());
}

void TClipboard::SetAsText(const WideString& text) {
    EnsureWidgetApplication();
    QGuiApplication::clipboard()->setText(ToQ(text));
}

void TClipboard::SetAsTextAndRichText(const WideString& text, const std::string& richText) {
    EnsureWidgetApplication();
    QGuiApplication::clipboard()->setMimeData(ClipboardMimeData(text, richText));
}

bool TClipboard::GetRichText(std::string& richText) const {
    EnsureWidgetApplication();
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && RichTextOfMimeData(*data, richText);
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
