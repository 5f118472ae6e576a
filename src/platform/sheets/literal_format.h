#pragma once
// A number format made only of text: quoted ("TRUE"), escaped (\O\u\i), or
// the characters spreadsheets show as they stand (blanks and $ - + / ( ) : !
// ^ & ' ~ { } < > =). Such a format shows no digit, so every spreadsheet
// program shows the text of the number's section instead: a free office
// suite saves a boolean formula's result into .xls and .xlsx as 1 or 0 in
// the format "TRUE";"TRUE";"FALSE". A digit, a date or time code, General or
// @ in any of the number's sections makes it no such format: the number stays
// a number.
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/rtl/string_types.h"

namespace sheets {

// A section's condition: [<0], [>=10], [=1], [<>0] in a format code;
// value()>0, value()!=0 in an OpenDocument style's map.
struct TFormatCondition {
    enum class TCompare { Less, LessOrEqual, Greater, GreaterOrEqual, Equal, NotEqual };
    TCompare Compare = TCompare::Equal;
    double Operand = 0;

    bool Holds(double value) const;
};

// "<0", ">= 1.5", "<>0", "!=0" (blanks allowed around the operator);
// nullopt when it is not a comparison with a number.
std::optional<TFormatCondition> ParseFormatCondition(std::string_view text);

struct TLiteralSection {
    std::optional<TFormatCondition> Condition;
    // Shared: the .ods number styles that map to one style hold its text
    // once, however many they are.
    std::shared_ptr<const WideString> Text = std::make_shared<const WideString>();
};

// The sections of a format made only of text, and which one a number shows.
class TLiteralFormat {
public:
    explicit TLiteralFormat(std::vector<TLiteralSection> sections);

    // The text the number shows. Without conditions, as spreadsheets choose
    // the section: one section for every number, a negative one led by "-";
    // two, the first for zero and above, the second for negatives; three,
    // positive, negative, zero. With conditions, the first section whose
    // condition holds, else the first without one. Nullopt when no section
    // applies or the number is not finite (it is then written as a number).
    std::optional<WideString> TextOf(double value) const;

private:
    const WideString& PlainSectionText(double value, bool& minus) const;

    std::vector<TLiteralSection> FSections;
};

// The format a code describes ("TRUE";"TRUE";"FALSE", [Red]"no";"yes") when
// it is made only of text; null when it shows anything else, and when none
// of its number sections holds any text (";;;" hides numbers, which stay
// readable here). Sections past the third (the one for texts) are not read.
std::shared_ptr<const TLiteralFormat> ParseLiteralFormat(std::string_view code);

} // namespace sheets
