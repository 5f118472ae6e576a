#pragma once
// Finds every text the program asks the translation store for: its section,
// its name (a message number in three digits for section "Common") and its
// French text, read from the calls of the store and of the helpers of
// text_forms.h in the sources. A call it cannot read (a computed section,
// name or text outside a helper's home) is a problem, never skipped, so a
// text cannot reach the store unseen.
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "lang/cpp_tokens.h"
#include "lang/text_forms.h"

namespace lang {

struct TTextUse {
    std::string Section;
    std::string Name;
    std::string French;              // UTF-8
    std::string Where;               // path:line
    const TTextForm* Form = nullptr; // the form that read it
};

struct TTextScan {
    std::vector<TTextUse> Uses;        // in the order of the sources
    std::vector<std::string> Problems; // path:line and what cannot be read
};

class TTextScanner {
public:
    explicit TTextScanner(std::span<const TTextForm> forms = TextForms(),
                          std::span<const TTextSectionSource> sections = TextSectionSources());

    // One source; path is its path from the project root ("src/display/live/x.cpp").
    void AddSource(std::string path, std::string_view text);
    TTextScan Scan() const;

private:
    struct TSource {
        std::string Path;
        std::vector<TCppToken> Tokens;
    };

    std::span<const TTextForm> FForms;
    std::span<const TTextSectionSource> FSections;
    std::vector<TSource> FSources;
};

// A problem for each helper among the forms that read no text: its sources
// moved or took another shape, so the texts it carries would go unseen.
void ReportHelpersWithoutTexts(std::span<const TTextForm> forms, TTextScan& scan);

// Every .cpp and .h under root/src, in path order, with the helpers that read
// no text reported.
TTextScan ScanProgramSources(const std::filesystem::path& root);

} // namespace lang
