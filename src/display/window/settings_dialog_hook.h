#pragma once
// Where the main window opens the settings dialog (F1, and once at every
// start): the dialog that is installed here runs modally and returns when the
// operator closed it. The program installs the settings dialog
// (ShowMainParametersDialog); without one the call does nothing, and tests
// install their own step in its place.
#include <functional>

#include "platform/rtl/scoped_handler.h"

class TSettingsHost;

// Opens the dialog on the board's window.
using TSettingsDialog = std::function<void(TSettingsHost& window)>;

// Installs the dialog (an empty one removes it); returns the previous one.
TSettingsDialog SetSettingsDialog(TSettingsDialog dialog);
using TScopedSettingsDialog = rtl::TScopedHandler<TSettingsDialog, &SetSettingsDialog>;

// Runs the installed dialog on the window; nothing when none is installed.
void ShowSettingsDialog(TSettingsHost& window);
