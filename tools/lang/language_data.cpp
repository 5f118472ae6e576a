/*
 * Loads the tables of a folder, compares them with what the sources ask for, and writes them out
 * as language files. Problems are gathered in vectors of strings along the way, so a check reports
 * everything in one run, while writing stops at the first failure. The sources are scanned first
 * in a check, because both the list and the translations are measured against that result.
 */
#include "lang/language_data.h"

#include <fstream>
#include <iterator>

#include "lang/language_file.h"

namespace lang {

namespace {

constexpr const char* kListFile = "texts.txt";

bool ReadFile(const std::filesystem::path& file, std::string& content) {
    // Binary mode keeps the bytes as stored; ParseTable later trims a carriage return at the end
    // of a line.
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    content.assign(std::istreambuf_iterator<char>(in), {});
    return true;
}

TTextTable ReadTable(const std::filesystem::path& file, std::vector<std::string>& problems) {
    std::string content;
    if (!ReadFile(file, content)) {
        // The empty table returned beside this problem makes a check also report each text of the
        // file as missing.
        problems.push_back(file.string() + ": cannot be read");
        return {};
    }
    return ParseTable(content, file.filename().string(), problems);
}

} // namespace

const char kListHeading[] =
    "Every text the program asks the translation store for, with its French text: the texts of\n"
    "fr.kvlg and the list every other table follows. Found in the sources; write it anew with\n"
    "  lang-tables list . > data/lang/texts.txt\n"
    "(README.md of this folder).";

TLanguageData ReadLanguageData(const std::filesystem::path& folder) {
    TLanguageData data;
    data.List = ReadTable(folder / kListFile, data.Problems);
    for (const char* code : LanguageCodes()) {
        const std::string name = code;
        // French has no table file of its own: its entry is a copy of the list.
        data.Tables[name] =
            name == "fr" ? data.List : ReadTable(folder / (name + ".txt"), data.Problems);
    }
    return data;
}

TTextTable ScanProgramTexts(const std::filesystem::path& root, std::vector<std::string>& problems) {
    const TTextScan scan = ScanProgramSources(root);
    problems.insert(problems.end(), scan.Problems.begin(), scan.Problems.end());
    return CollectTexts(scan, problems);
}

std::vector<std::string> CheckLanguages(const std::filesystem::path& root) {
    std::vector<std::string> problems;
    const TTextTable asked = ScanProgramTexts(root, problems);
    const TLanguageData data = ReadLanguageData(root / "data" / "lang");
    problems.insert(problems.end(), data.Problems.begin(), data.Problems.end());
    bool listDiffers = false;
    for (const auto& [key, french] : asked) {
        const auto found = data.List.find(key);
        // A key whose French text has changed counts as lacking too, and the line shown holds the
        // new text.
        if (found != data.List.end() && found->second == french) continue;
        listDiffers = true;
        problems.push_back(std::string(kListFile) + ": lacks " + FormatLine(key, french));
    }
    for (const auto& [key, french] : data.List) {
        if (asked.find(key) != asked.end()) continue;
        listDiffers = true;
        problems.push_back(std::string(kListFile) + ": the program no longer asks for " +
                           FormatLine(key, french));
    }
    if (listDiffers)
        problems.emplace_back("write the list anew: lang-tables list . > data/lang/texts.txt");
    for (const auto& [code, table] : data.Tables)
        if (code != "fr") {
            // Translations are compared with the texts just scanned, not with texts.txt, so an
            // outdated list hides no missing translation.
            const std::vector<std::string> found = CheckTable(asked, table, code + ".txt");
            problems.insert(problems.end(), found.begin(), found.end());
        }
    return problems;
}

bool WriteLanguageFiles(const TLanguageData& data, const std::filesystem::path& out,
                        std::string& error) {
    std::error_code made;
    std::filesystem::create_directories(out, made);
    // Files written before a failure stay in place, since each one is complete by itself.
    for (const auto& [code, table] : data.Tables)
        if (!WriteLanguageFile(table, out / (code + ".kvlg"), error)) return false;
    return true;
}

} // namespace lang
