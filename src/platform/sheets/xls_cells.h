#pragma once
// The cells of an .xls sheet as its records leave them, in the columns the
// lines keep: each the last value a record gave it (a shared string by its
// number, a number with its cell format, a boolean, an error, a text of the
// record's own), made into text once, when the sheet's records are all read.
// A record then costs its own bytes, however often its cell was named before
// and however long the shared string it names.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/rtl/string_types.h"

namespace sheets {

class TSheetLines;
struct TXlsWorkbook;

class TXlsCells {
public:
    // Rows and columns count from 0, as the records do. A column the lines
    // do not keep is passed over: its record's text need not be read.
    static bool Keeps(uint64_t column);
    void SetShared(uint16_t row, uint16_t column, uint32_t index);
    void SetNumber(uint16_t row, uint16_t column, uint16_t xf, double value);
    void SetBoolean(uint16_t row, uint16_t column, bool value);
    void SetError(uint16_t row, uint16_t column, uint8_t code);
    // A text of the record's own; an empty one leaves the cell as it is, as
    // the other formats' readers do.
    void SetText(uint16_t row, uint16_t column, WideString text);
    // The cells into the lines as the import reads them, each made once, a
    // row let go once it is written. Throws TSheetError past the lines' bounds.
    void MoveTo(const TXlsWorkbook& book, TSheetLines& lines);

private:
    enum class TKind : uint8_t { Empty, Shared, Number, Boolean, Error, Text };
    struct TCell {
        TKind Kind = TKind::Empty;
        uint8_t Code = 0;   // a boolean's value or an error's code
        uint16_t Xf = 0;    // a number's cell format
        uint32_t Index = 0; // a shared string's number
        double Value = 0;
    };

    static uint32_t Key(size_t row, size_t column) { return uint32_t(row << 8 | column); }
    TCell& At(uint16_t row, uint16_t column);
    void WriteCell(const TXlsWorkbook& book, size_t row, size_t column, TSheetLines& lines) const;

    std::vector<std::vector<TCell>> FRows;
    // The texts of the records' own, by row and column: one a cell at most.
    std::unordered_map<uint32_t, WideString> FTexts;
};

} // namespace sheets
