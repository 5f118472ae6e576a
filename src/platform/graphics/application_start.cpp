/*
 * Chooses Qt's offscreen platform when the three variables are unset or empty, so it must run
 * before the Qt application object is built.
 */
#include "platform/graphics/application_start.h"

#include <QByteArray>
#include <QtGlobal>

TQtCommandLine PrepareQtApplication() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "lumeno";
    static char* argv[] = {name, nullptr};
    return TQtCommandLine{argc, argv};
}
