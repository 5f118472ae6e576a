#include "platform/sheets/literal_format.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/rtl/plain_numbers.h"
#include "platform/rtl/utf.h"
#include "platform/sheets/sheet_lines.h"

namespace sheets {

namespace {

// Positive, negative, zero; the fourth section of a format code is for texts.
constexpr size_t kNumberSections = 3;

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

bool EqualsNoCase(std::string_view text, std::string_view word) {
    if (text.size() != word.size()) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i] >= 'A' && text[i] <= 'Z' ? char(text[i] - 'A' + 'a') : text[i];
        if (c != word[i]) return false;
    }
    return true;
}

// The bytes of the UTF-8 character at `at` (an escaped or skipped character
// is a whole character, however many bytes it takes).
size_t CharacterBytes(std::string_view code, size_t at) {
    if (at >= code.size()) return 0;
    const auto lead = static_cast<unsigned char>(code[at]);
    const size_t bytes = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    return std::min(bytes, code.size() - at);
}

// The characters a format code shows as they stand, without quotes.
bool ShownAsItStands(char c) {
    return std::string_view(" $-+/():!^&'~{}<>=").find(c) != std::string_view::npos;
}

// A colour: [Red], [Color12]...
bool IsColour(std::string_view inside) {
    for (const char* name : {"black", "blue", "cyan", "green", "magenta", "red", "white", "yellow"})
        if (EqualsNoCase(inside, name)) return true;
    if (inside.size() <= 5 || !EqualsNoCase(inside.substr(0, 5), "color")) return false;
    const std::string_view number = Trimmed(inside.substr(5));
    return !number.empty() && number.size() <= 2 &&
           std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A language ([$-409], [$-40C]) changes no text of ours; a currency symbol
// ([$€-407]) and the system's long date and time ([$-F800], [$-F400]) are
// no text-only format.
bool IsLanguage(std::string_view inside) {
    return inside.size() > 2 && inside.substr(0, 2) == "$-" && !EqualsNoCase(inside, "$-f800") &&
           !EqualsNoCase(inside, "$-f400");
}

// What a bracket of the section holds; false when it shows more than text.
bool ReadBracket(std::string_view inside, TLiteralSection& section) {
    if (!inside.empty() && (inside[0] == '<' || inside[0] == '>' || inside[0] == '=')) {
        if (section.Condition) return false;
        section.Condition = ParseFormatCondition(inside);
        return section.Condition.has_value();
    }
    return IsColour(inside) || IsLanguage(inside);
}

// Reads the section at `at` up to its ";" (or the end); false when it shows
// more than text.
bool ReadSection(std::string_view code, size_t& at, TLiteralSection& section) {
    std::string text;
    while (at < code.size() && code[at] != ';') {
        const char c = code[at];
        if (c == '"') {
            const size_t end = std::min(code.find('"', at + 1), code.size());
            text.append(code.substr(at + 1, end - at - 1));
            at = std::min(end + 1, code.size());
        } else if (c == '\\' || c == '_' || c == '*') {
            // An escaped character is shown; _ leaves the width of the next
            // character blank and * repeats it across the cell: layout, no text.
            const size_t bytes = CharacterBytes(code, at + 1);
            if (c == '\\') text.append(code.substr(at + 1, bytes));
            at += 1 + bytes;
        } else if (c == '[') {
            const size_t end = code.find(']', at);
            if (end == std::string_view::npos ||
                !ReadBracket(code.substr(at + 1, end - at - 1), section))
                return false;
            at = end + 1;
        } else if (ShownAsItStands(c)) {
            text += c, ++at;
        } else {
            return false;
        }
    }
    section.Text = std::make_shared<const WideString>(CleanCellText(rtl::Utf8ToUtf16(text)));
    return true;
}

} // namespace

bool TFormatCondition::Holds(double value) const {
    switch (Compare) {
    case TCompare::Less:
        return value < Operand;
    case TCompare::LessOrEqual:
        return value <= Operand;
    case TCompare::Greater:
        return value > Operand;
    case TCompare::GreaterOrEqual:
        return value >= Operand;
    case TCompare::Equal:
        return value == Operand;
    case TCompare::NotEqual:
        return value != Operand;
    }
    return false;
}

std::optional<TFormatCondition> ParseFormatCondition(std::string_view text) {
    using C = TFormatCondition::TCompare;
    static const struct {
        std::string_view Operator;
        C Compare;
    } operators[] = {
        {"<=", C::LessOrEqual}, {">=", C::GreaterOrEqual}, {"<>", C::NotEqual}, {"!=", C::NotEqual},
        {"<", C::Less},         {">", C::Greater},         {"=", C::Equal}};
    text = Trimmed(text);
    for (const auto& op : operators) {
        if (text.substr(0, op.Operator.size()) != op.Operator) continue;
        const std::optional<double> operand =
            rtl::ParseReal(Trimmed(text.substr(op.Operator.size())));
        if (!operand) return std::nullopt;
        return TFormatCondition{op.Compare, *operand};
    }
    return std::nullopt;
}

TLiteralFormat::TLiteralFormat(std::vector<TLiteralSection> sections)
    : FSections(std::move(sections)) {}

std::optional<WideString> TLiteralFormat::TextOf(double value) const {
    if (!std::isfinite(value) || FSections.empty()) return std::nullopt;
    const bool conditional = std::any_of(FSections.begin(), FSections.end(),
                                         [](const TLiteralSection& s) { return s.Condition; });
    if (!conditional) {
        bool minus = false;
        const WideString& text = PlainSectionText(value, minus);
        return minus ? u"-" + text : text;
    }
    for (const TLiteralSection& section : FSections)
        if (section.Condition && section.Condition->Holds(value)) return *section.Text;
    for (const TLiteralSection& section : FSections)
        if (!section.Condition) return *section.Text;
    return std::nullopt;
}

const WideString& TLiteralFormat::PlainSectionText(double value, bool& minus) const {
    switch (std::min(FSections.size(), kNumberSections)) {
    case 1:
        minus = value < 0;
        return *FSections[0].Text;
    case 2:
        return *FSections[value < 0 ? 1 : 0].Text;
    default:
        return *FSections[value > 0 ? 0 : value < 0 ? 1 : 2].Text;
    }
}

std::shared_ptr<const TLiteralFormat> ParseLiteralFormat(std::string_view code) {
    std::vector<TLiteralSection> sections;
    bool anyText = false;
    for (size_t at = 0;; ++at) { // past the ";" of the section read
        TLiteralSection section;
        if (!ReadSection(code, at, section)) return nullptr;
        anyText = anyText || !section.Text->empty();
        sections.push_back(std::move(section));
        if (at >= code.size() || sections.size() == kNumberSections) break;
    }
    if (!anyText) return nullptr;
    return std::make_shared<const TLiteralFormat>(std::move(sections));
}

} // namespace sheets
