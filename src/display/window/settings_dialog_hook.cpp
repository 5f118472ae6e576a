#include "display/window/settings_dialog_hook.h"

#include <utility>

namespace {

TSettingsDialog& Installed() {
    static TSettingsDialog dialog;
    return dialog;
}

} // namespace

TSettingsDialog SetSettingsDialog(TSettingsDialog dialog) {
    std::swap(dialog, Installed());
    return dialog;
}

void ShowSettingsDialog(TSettingsHost& window) {
    // A copy: the dialog may install another one while it runs.
    const TSettingsDialog dialog = Installed();
    if (dialog) dialog(window);
}
