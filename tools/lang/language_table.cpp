/*
 * Converts between the lines of a table file and a map ordered by key, and compares such maps.
 * ParseTable and FormatTable are counterparts: what Escape writes, Unescape reads back, and the
 * comment lines of the heading are skipped on reading. CollectTexts makes the same kind of map
 * from the scanned uses, which lets CheckTable compare a translation with it key by key. Bad input
 * does not stop the work: it becomes a line in a vector of problems and the next entry is taken.
 */
#include "lang/language_table.h"

#include <algorithm>
#include <sstream>

#include "lang/format_marks.h"

namespace lang {

namespace {

// Nine digits at most keep the value within an int, so std::stoi in the key order cannot throw. A
// longer run of digits counts as an ordinary name.
bool IsNumber(const std::string& name) {
    return !name.empty() && name.size() <= 9 &&
           std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The next field of the line, skipping the blanks before it.
std::string_view NextField(std::string_view& line) {
    // Consumes the field from the caller's view: "Common  012  Texte" yields "Common" and leaves "
    // 012  Texte". When no field is left the result is empty, which ParseTable takes as a missing
    // name.
    size_t start = 0;
    while (start < line.size() && IsBlank(line[start]))
        ++start;
    size_t end = start;
    while (end < line.size() && !IsBlank(line[end]))
        ++end;
    const std::string_view field = line.substr(start, end - start);
    line.remove_prefix(end);
    return field;
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    // The carriage return is dropped at the end only, for files with Windows line ends.
    while (!text.empty() && (IsBlank(text.back()) || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// "\n", "\r", "\t", "\s" (a blank, for one at either end) and "\\"; false on
// any other escape.
bool Unescape(std::string_view text, std::string& out) {
    out.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        // A backslash that ends the text is read as '\0' here and so is refused like an unknown
        // escape.
        const char next = i + 1 < text.size() ? text[++i] : '\0';
        switch (next) {
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        case 't':
            out += '\t';
            break;
        case 's':
            out += ' ';
            break;
        case '\\':
            out += '\\';
            break;
        default:
            return false;
        }
    }
    return true;
}

// Only a first or last blank is written as "\s", because Trimmed would remove it on reading. Two
// leading blanks before "a" become "\s a": the second is no longer at the edge and needs no
// escape.
std::string Escape(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\t')
            out += "\\t";
        else if (c == ' ' && (i == 0 || i + 1 == text.size()))
            out += "\\s";
        else
            out += c;
    }
    return out;
}

std::string KeyText(const TTextKey& key) { return key.Section + " " + key.Name; }

std::string Joined(const std::vector<std::string>& marks) {
    std::string text;
    for (const std::string& mark : marks)
        text += (text.empty() ? "" : " ") + mark;
    return text.empty() ? "none" : text;
}

} // namespace

// Must remain a strict ordering over whole keys, since the map treats two keys as one when neither
// comes before the other.
bool TTextKeyOrder::operator()(const TTextKey& a, const TTextKey& b) const {
    if (a.Section != b.Section) return a.Section < b.Section;
    // Numbers first, by value.
    const bool aNumber = IsNumber(a.Name);
    const bool bNumber = IsNumber(b.Name);
    if (aNumber != bNumber) return aNumber;
    if (aNumber) {
        // By value "9" comes before "10", which a comparison as text would reverse.
        const int x = std::stoi(a.Name);
        const int y = std::stoi(b.Name);
        if (x != y) return x < y;
    }
    // Names of equal value such as "7" and "007" are told apart as text and stay two keys.
    return a.Name < b.Name;
}

TTextTable CollectTexts(const TTextScan& scan, std::vector<std::string>& problems) {
    TTextTable texts;
    std::map<TTextKey, std::string, TTextKeyOrder> firstWhere;
    for (const TTextUse& use : scan.Uses) {
        const TTextKey key{use.Section, use.Name};
        // emplace leaves an existing entry as it is, so the first use decides the text and each
        // later use with another text is reported against it.
        const auto [found, added] = texts.emplace(key, use.French);
        if (added) {
            firstWhere[key] = use.Where;
        } else if (found->second != use.French) {
            problems.push_back(use.Where + ": " + KeyText(key) + " is asked with \"" + use.French +
                               "\" here and with \"" + found->second + "\" at " + firstWhere[key] +
                               ": one key holds one text");
        }
    }
    return texts;
}

TTextTable ParseTable(std::string_view content, const std::string& fileName,
                      std::vector<std::string>& problems) {
    TTextTable table;
    int number = 0;
    while (!content.empty()) {
        // A last line without a newline makes find return npos, which is cut to the size: for
        // "ab", end is 2, and the clamp two lines below removes 2 characters, not 3.
        const size_t end = std::min(content.find('\n'), content.size());
        std::string_view line = content.substr(0, end);
        content.remove_prefix(std::min(end + 1, content.size()));
        // Blank and comment lines are counted too, so that the number agrees with the line an
        // editor shows.
        ++number;
        const std::string where = fileName + ":" + std::to_string(number) + ": ";
        const std::string_view whole = Trimmed(line);
        if (whole.empty() || whole.front() == '#') continue;
        // The two fields are taken off the front of line in this order; what remains is the text,
        // inner blanks included.
        const std::string section(NextField(line));
        const std::string name(NextField(line));
        std::string text;
        // Emptiness is tested before unescaping, so a text that is a single blank passes when
        // written as "\s".
        if (name.empty() || Trimmed(line).empty()) {
            problems.push_back(where + "not \"section name text\"");
        } else if (!Unescape(Trimmed(line), text)) {
            // For a key given twice, the branch below reports the later line and the first text
            // stays in the table.
            problems.push_back(where + "a backslash that is none of \\n \\r \\t \\s \\\\");
        } else if (!table.emplace(TTextKey{section, name}, text).second) {
            problems.push_back(where + section + " " + name + " is given twice");
        }
    }
    return table;
}

std::string FormatLine(const TTextKey& key, std::string_view text) {
    return KeyText(key) + " " + Escape(text);
}

std::string FormatTable(const TTextTable& texts, std::string_view heading) {
    // Widths are counted in bytes and measured over the whole table before a line is written.
    size_t sectionWidth = 0;
    size_t nameWidth = 0;
    for (const auto& [key, text] : texts) {
        sectionWidth = std::max(sectionWidth, key.Section.size());
        nameWidth = std::max(nameWidth, key.Name.size());
    }
    std::ostringstream out;
    // An empty heading line becomes a bare "#", which ParseTable skips as a comment rather than
    // ending the heading.
    std::istringstream lines{std::string(heading)};
    for (std::string line; std::getline(lines, line);)
        out << (line.empty() ? "#" : "# " + line) << "\n";
    for (const auto& [key, text] : texts) {
        // Padding is at least two blanks: with "CommonSki" (9) as the longest section, "Common"
        // (6) is followed by 9 + 2 - 6 = 5.
        out << key.Section << std::string(sectionWidth + 2 - key.Section.size(), ' ') << key.Name
            << std::string(nameWidth + 2 - key.Name.size(), ' ') << Escape(text) << "\n";
    }
    return out.str();
}

std::vector<std::string> CheckTable(const TTextTable& list, const TTextTable& table,
                                    const std::string& fileName) {
    std::vector<std::string> problems;
    for (const auto& [key, french] : list) {
        const auto found = table.find(key);
        if (found == table.end()) {
            problems.push_back(fileName + ": missing, to translate: " + FormatLine(key, french));
            // A missing text has no marks to compare, so one problem is enough for it.
            continue;
        }
        const std::vector<std::string> expected = FormatMarks(french);
        // The vectors are compared in order, because printf takes its arguments by position: "%d
        // %s" does not match a French "%s %d".
        const std::vector<std::string> marks = FormatMarks(found->second);
        if (marks != expected)
            problems.push_back(fileName + ": " + KeyText(key) + " has the marks " + Joined(marks) +
                               " where the French \"" + french + "\" has " + Joined(expected));
    }
    for (const auto& [key, text] : table)
        if (list.find(key) == list.end())
            problems.push_back(fileName + ": " + KeyText(key) +
                               " is a text the program no longer asks for");
    return problems;
}

} // namespace lang
