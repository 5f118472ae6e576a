#include "dialogs/program_languages.h"

#include "platform/ui/qt_language.h"
#include "racedb/kv_message.h"
#include "unicode/text/wide_conversions.h"

namespace {

constexpr TKVLanguage kLanguages[] = {
    {0, u"fr.kvlg", u"Français", "fr", 1252},
    {1, u"en.kvlg", u"English", "", 1252},
    {20, u"de.kvlg", u"Deutsch", "de", 1252},
    {21, u"at.kvlg", u"Deutsch (Österreich)", "de", 1252},
    {25, u"nl.kvlg", u"Dutch", "nl", 1252},
    {30, u"it.kvlg", u"Italiano", "it", 1252},
    {40, u"esp.kvlg", u"Español", "es", 1252},
    {50, u"cat.kvlg", u"Catalan", "ca", 1252},
    {55, u"pt.kvlg", u"Português", "pt_PT", 1252},
    {60, u"ru.kvlg", u"Russian", "ru", 1251},
    {70, u"pol.kvlg", u"Polish", "pl", 1250},
    {80, u"si.kvlg", u"Slovenia", "sl", 1250},
    {90, u"cze.kvlg", u"Czeck", "cs", 1250},
    {110, u"cn.kvlg", u"Chinese", "zh_CN", 1252},
};

} // namespace

std::span<const TKVLanguage> ProgramLanguages() { return kLanguages; }

const TKVLanguage* FindLanguage(int code) {
    for (const TKVLanguage& language : kLanguages)
        if (language.Code == code) return &language;
    return nullptr;
}

void ApplyLanguage(int code, const WideString& startDirectory) {
    const TKVLanguage* language = FindLanguage(code);
    GetMessageInstance()->Open(startDirectory + (language ? language->File : u""), false);
    ui::SetQtLanguage(language ? language->Qt : "fr");
    SetSystemAnsiCodePage(language ? language->CodePage : CP_WINDOWS_1252);
}
