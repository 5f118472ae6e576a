#include "platform/ui/controls/web_address.h"

#include <QProcess>
#include <QStringList>

#include "platform/ui/qt_view.h"

namespace ui {
namespace {

void RunXdgOpen(const WideString& address) {
    // Detached: the browser outlives nothing of ours, and no child is left
    // to reap.
    QProcess::startDetached(QStringLiteral("xdg-open"), QStringList{ToQ(address)});
}

TWebAddressOpener& Opener() {
    static TWebAddressOpener opener;
    return opener;
}

} // namespace

TWebAddressOpener SetWebAddressOpener(TWebAddressOpener opener) {
    TWebAddressOpener previous = std::move(Opener());
    Opener() = std::move(opener);
    return previous;
}

void OpenWebAddress(const WideString& address) {
    if (Opener())
        Opener()(address);
    else
        RunXdgOpen(address);
}

} // namespace ui
