// lang-tables: the texts of the program in every language.
//   lang-tables list ROOT       prints the texts the sources under ROOT/src ask the
//                               translation store for, as data/lang/texts.txt holds them
//   lang-tables check ROOT      prints what keeps a text from showing in a language:
//                               the sources, texts.txt and every table of ROOT/data/lang
//   lang-tables write ROOT OUT  writes OUT/<code>.kvlg from the tables of ROOT/data/lang
// Exit status 0 when all is well, 1 on problems (printed on stderr), 2 on usage.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "lang/language_data.h"

namespace {

int Report(const std::vector<std::string>& problems) {
    for (const std::string& problem : problems)
        std::cerr << problem << "\n";
    return problems.empty() ? 0 : 1;
}

int List(const std::string& root) {
    std::vector<std::string> problems;
    const lang::TTextTable texts = lang::ScanProgramTexts(root, problems);
    std::cout << lang::FormatTable(texts, lang::kListHeading);
    return Report(problems);
}

int Write(const std::string& root, const std::string& out) {
    const lang::TLanguageData data =
        lang::ReadLanguageData(std::filesystem::path(root) / "data" / "lang");
    if (!data.Problems.empty()) return Report(data.Problems);
    std::string error;
    if (lang::WriteLanguageFiles(data, out, error)) return 0;
    return Report({error});
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 2 && args[0] == "list") return List(args[1]);
    if (args.size() == 2 && args[0] == "check") return Report(lang::CheckLanguages(args[1]));
    if (args.size() == 3 && args[0] == "write") return Write(args[1], args[2]);
    std::fprintf(stderr, "usage: lang-tables list ROOT | check ROOT | write ROOT OUT\n");
    return 2;
}
