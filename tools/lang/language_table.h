#pragma once
// The texts of one language as the repository keeps them: one line per text,
// "section name text" (data/lang/README.md), and the list of every text the
// program asks for with its French text in the same form. Checking a table
// against the list tells what a translation lacks, what the program no
// longer asks, and a translation whose format marks differ from the French.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "lang/text_scanner.h"

namespace lang {

struct TTextKey {
    std::string Section;
    std::string Name;

    bool operator==(const TTextKey&) const = default;
};

// By section, then by name: numbers first by value, then other names as text.
struct TTextKeyOrder {
    bool operator()(const TTextKey& a, const TTextKey& b) const;
};

// Key -> text (UTF-8).
using TTextTable = std::map<TTextKey, std::string, TTextKeyOrder>;

// One French text per key; a key asked with two different French texts is a
// problem (the store keeps one text per key).
TTextTable CollectTexts(const TTextScan& scan, std::vector<std::string>& problems);

// Reads a table; malformed lines and keys given twice are problems naming
// the file and line.
TTextTable ParseTable(std::string_view content, const std::string& fileName,
                      std::vector<std::string>& problems);
// The table's text: the heading as comment lines, then one aligned line per text.
std::string FormatTable(const TTextTable& texts, std::string_view heading);
// One line of a table.
std::string FormatLine(const TTextKey& key, std::string_view text);

// What the table of a language lacks (with the line to translate), holds
// beyond the list, or translates with other format marks than the French.
std::vector<std::string> CheckTable(const TTextTable& list, const TTextTable& table,
                                    const std::string& fileName);

} // namespace lang
