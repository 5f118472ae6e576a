/*
 * Keeps the table of languages and switches the process to one of them. A code is looked up by
 * FindLanguage, and ApplyLanguage hands the entry's file, Qt name and code page to the translation
 * store, to Qt and to the system in turn.
 */
#include "dialogs/program_languages.h"

#include "platform/ui/qt_language.h"
#include "racedb/translation_store.h"
#include "unicode/text/wide_conversions.h"

namespace {

// The codes have gaps, so they are searched for and never used as an index. Codes 20 and 21 share
// Qt's "de" but differ in file and locale.
constexpr TKVLanguage kLanguages[] = {
    {0, u"fr.kvlg", u"Français", "fr", 0x040C},
    {1, u"en.kvlg", u"English", "", 0x0409},
    {20, u"de.kvlg", u"Deutsch", "de", 0x0407},
    {21, u"at.kvlg", u"Deutsch (Österreich)", "de", 0x0C07},
    {25, u"nl.kvlg", u"Dutch", "nl", 0x0413},
    {30, u"it.kvlg", u"Italiano", "it", 0x0410},
    {40, u"esp.kvlg", u"Español", "es", 0x0C0A},
    {50, u"cat.kvlg", u"Catalan", "ca", 0x0403},
    {55, u"pt.kvlg", u"Português", "pt_PT", 0x0816},
    {60, u"ru.kvlg", u"Russian", "ru", 0x0419},
    {70, u"pol.kvlg", u"Polish", "pl", 0x0415},
    {80, u"si.kvlg", u"Slovenia", "sl", 0x0424},
    {90, u"cze.kvlg", u"Czeck", "cs", 0x0405},
    {110, u"cn.kvlg", u"Chinese", "zh_CN", 0x0804},
};

} // namespace

std::span<const TKVLanguage> ProgramLanguages() { return kLanguages; }

// The result points into the static table, so it stays valid for the whole run and is not to be
// freed.
const TKVLanguage* FindLanguage(int code) {
    for (const TKVLanguage& language : kLanguages)
        if (language.Code == code) return &language;
    return nullptr;
}

unsigned LanguageCodePage(const TKVLanguage& language) { return LCIDToCodePage(language.Locale); }

void ApplyLanguage(int code, const WideString& startDirectory) {
    const TKVLanguage* language = FindLanguage(code);
    GetMessageInstance()->Open(startDirectory + (language ? language->File : u""), false);
    ui::SetQtLanguage(language ? language->Qt : "fr");
    SetSystemAnsiCodePage(language ? LanguageCodePage(*language) : CP_WINDOWS_1252);
}
