#pragma once
// The language files the program reads: for each language of the board
// ("fr", "en", "de"...), an SQLite database "<code>.kvlg" with the table
// TMESSAGE (section, name, text in UTF-8), made by the translation store
// itself so that it has the tables a new language file gets.
#include <filesystem>
#include <span>
#include <string>

#include "lang/language_table.h"

namespace lang {

// The codes of the language files, French first: its texts are the list's.
std::span<const char* const> LanguageCodes();

// Writes the texts as the language file at path, replacing it whole (a new
// file beside it, renamed over it once complete). False, with the reason,
// when the file cannot be written.
bool WriteLanguageFile(const TTextTable& texts, const std::filesystem::path& path,
                       std::string& error);

} // namespace lang
