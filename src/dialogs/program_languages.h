#pragma once
// The languages the program offers (user.ini's LANGUAGE): for each code, its
// translation file in the start directory, its name in the settings, Qt's
// translation of it and the Windows locale of the language, whose ANSI code
// page is that of the timing PC's 8-bit files.
// ApplyLanguage puts a language in force for the whole process: the
// translation store, Qt's own texts and the system's ANSI code page, as the
// board and dialog-shot both do.
#include <cstdint>
#include <span>

#include "platform/rtl/string_types.h"

struct TKVLanguage {
    int Code;
    const char16_t* File;
    const char16_t* Name;
    // Qt's translation of the language, for the texts Qt draws itself (its
    // file dialogs); empty: Qt's English.
    const char* Qt;
    // The Windows locale identifier of the language (0x0415 Polish, 0x0804
    // Chinese of China...).
    uint32_t Locale;
};

// Every language, French (code 0) first.
std::span<const TKVLanguage> ProgramLanguages();
// The language of that code; nullptr outside the table.
const TKVLanguage* FindLanguage(int code);
// The ANSI code page of a Windows of that language, in which the timing PC
// of such an organiser writes its 8-bit files (lists, tables imported as
// "ANSI"): its locale's, read from the wide layer's locale data, so that the
// board, the table import and dialog-shot read one table. 1250 in Polish,
// 1251 in Russian, 936 in Chinese, 1252 in the Western languages.
unsigned LanguageCodePage(const TKVLanguage& language);
// Opens the translation store on the code's file in the start directory
// (outside the table on the directory alone: no database, French texts), and
// sets Qt's translation (French outside the table) and the system's ANSI code
// page (Windows-1252 outside the table). Needs the application (Initialize).
void ApplyLanguage(int code, const WideString& startDirectory);
