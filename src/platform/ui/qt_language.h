#pragma once
// The language of the texts that Qt draws itself: the file dialogs' labels
// and buttons ("Save As", "Look in", "Cancel"), the standard buttons of its
// colour and font dialogs. Its translations come with Qt (Debian's
// qt6-translations-l10n), in Qt's translations folder; without one Qt's texts
// stay English.
#include <string>

namespace ui {

// Puts Qt's translation of the language (a Qt locale name: "de", "pt_PT",
// "zh_CN") in place of the one in force. An empty name, English, or a
// language Qt has no translation for brings back Qt's English. True when a
// translation is in force afterwards. Needs the application (Initialize).
bool SetQtLanguage(const std::string& name);
// The language whose translation is in force; empty for Qt's English.
std::string QtLanguage();

} // namespace ui
