#pragma once
// The folder of the language tables (data/lang): texts.txt, the list of every
// text the program asks for with its French text, and one table per other
// language, "<code>.txt". Checked against the program's sources, and written
// as the language files of the build.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "lang/language_table.h"

namespace lang {

struct TLanguageData {
    TTextTable List;                          // texts.txt: the French texts
    std::map<std::string, TTextTable> Tables; // by language code, French included
    std::vector<std::string> Problems;        // unreadable files and lines
};

// The heading texts.txt carries.
extern const char kListHeading[];

TLanguageData ReadLanguageData(const std::filesystem::path& folder);

// The texts the sources under root/src ask for, and the problems of reading them.
TTextTable ScanProgramTexts(const std::filesystem::path& root, std::vector<std::string>& problems);

// Everything that keeps a text of the program from showing in each language:
// calls the scanner cannot read, a list that differs from the sources, and
// the tables' missing texts, stale texts and differing format marks.
std::vector<std::string> CheckLanguages(const std::filesystem::path& root);

// Writes out/<code>.kvlg for every language; false with the reason on failure.
bool WriteLanguageFiles(const TLanguageData& data, const std::filesystem::path& out,
                        std::string& error);

} // namespace lang
