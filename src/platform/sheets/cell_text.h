#pragma once
// The text a cell's value is written as in the import's lines: numbers
// plainly (no exponent, no trailing ".0"), dates as dd/mm/yyyy, times as
// hh:mm:ss with as many decimals of the second as the cell's format shows,
// so that a time mask of the import (HH:MM:SS, HH:MM:SS.dc...) reads them;
// a number whose format is made only of text as that text.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/rtl/string_types.h"

namespace sheets {

class TLiteralFormat;

// Text: a format made only of text ("TRUE";"TRUE";"FALSE"), whose numbers
// show the text of their section.
enum class TValueKind { Number, Date, Time, DateTime, Text };

// How a number format shows a value: its kind, the decimals of the second
// (0 to 3), whether hours run past a day ([h]) and, for a format made only
// of text, its sections.
struct TNumberStyle {
    TValueKind Kind = TValueKind::Number;
    int SecondDecimals = 0;
    bool ElapsedHours = false;
    std::shared_ptr<const TLiteralFormat> Literal = nullptr;
};

// The kind of a format code as spreadsheets write it ("dd/mm/yyyy",
// "[h]:mm:ss.00", "0.00", "General", "TRUE";"TRUE";"FALSE"...). Past a
// format made only of text, quoted text, escaped characters, colours and
// conditions are skipped; "m" counts as minutes next to h or s.
TNumberStyle ClassifyFormatCode(std::string_view code);
// The styles of the built-in format numbers of .xlsx files (14-22, 45-47 and
// the East Asian dates); other numbers are plain numbers.
TNumberStyle BuiltInFormatStyle(unsigned id);

// The number formats of a workbook by their number: the codes the workbook
// defines (at most 65,536 of them, as spreadsheet programs keep), else the
// built-in formats.
class TNumberFormats {
public:
    void Define(uint64_t id, std::string_view code);
    TNumberStyle StyleOf(uint64_t id) const;

private:
    std::map<uint64_t, TNumberStyle> FDefined;
};

// The number with at most 15 significant digits (as spreadsheets keep them),
// in plain decimal: 12, -0.5, 1234567.25, 100000000000000000000.
AnsiString NumberText(double value);
// A number text as a file stores it ("12", "1.5E-3"), written by NumberText;
// nullopt when it is not a number.
std::optional<AnsiString> NumberTextOf(std::string_view stored);
// A spreadsheet day number (days since 30 December 1899, or since 1 January
// 1904 in the 1904 system) written as the style says; nullopt when out of
// the years 1 to 9999. A plain number style (or one made only of text)
// writes the number.
std::optional<AnsiString> SerialText(double serial, const TNumberStyle& style, bool date1904);
// A cell's number written as its style says: a plain number, a date or time
// (SerialText), the plain number when out of the dates' years; the text of
// its section when the format is made only of text (TLiteralFormat).
WideString ValueText(double value, const TNumberStyle& style, bool date1904);
// Milliseconds of a day or a duration written as hh:mm:ss with the style's
// decimals; hours past 23 stay when the style runs past a day, else the
// days are dropped.
AnsiString ClockText(int64_t ms, const TNumberStyle& style);
// An ISO 8601 date or date and time ("2026-12-13", "2026-12-13T10:01:23.45")
// written as the style says; nullopt when it is not one.
std::optional<AnsiString> IsoDateText(std::string_view iso, const TNumberStyle& style);
// An ISO 8601 duration ("PT10H01M23.45S", "-PT1H") written as hh:mm:ss;
// nullopt when it is not one.
std::optional<AnsiString> IsoDurationText(std::string_view iso, const TNumberStyle& style);

} // namespace sheets
