#pragma once
// The cells of one sheet gathered into the import's lines, within the bounds
// of what the import can use: rows from the first, columns from A, each line
// ending at its last cell with text and the last line at the last row with
// text, so empty rows and columns after the data (however many a file
// repeats) make no line and no field.
#include <algorithm>
#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

#include "platform/rtl/string_types.h"

namespace sheets {

// The import reads 50 columns; cells further right are left out.
inline constexpr uint64_t kMaxColumns = 50;
// A sheet with text past this row is refused: more rows than a start list
// or a table import has any use for.
inline constexpr uint64_t kMaxRows = 65536;
// A cell's text is cut to this many UTF-16 units.
inline constexpr size_t kMaxCellUnits = 65536;
// The whole sheet's text, every line together, in UTF-16 units.
inline constexpr size_t kMaxSheetUnits = size_t(16) << 20;
// Bounds on the tables a reader keeps while it reads the sheet (a tiny
// element each could otherwise fill memory from one 64 MB file): spreadsheet
// programs keep at most 64,000 cell formats; a start list has far fewer
// strings. Sheets of the workbook's list past the bound are not kept (an
// active tab past them reads the first).
inline constexpr size_t kMaxSharedStrings = size_t(1) << 20;
inline constexpr size_t kMaxCellStyles = 65536;
inline constexpr size_t kMaxSheets = 65536;

class TSheetLines {
public:
    // Whether the lines keep the column's cells (counted from 1): a reader
    // need not look at the text of the others.
    static bool KeepsColumn(uint64_t column) { return column >= 1 && column <= kMaxColumns; }
    // Row and column count from 1. Empty text leaves the cell as it is. The
    // text is copied once, cut to kMaxCellUnits; TAB, CR, LF and NUL inside
    // it become blanks, so a cell stays one field of one line. Every text
    // handled counts toward kMaxSheetUnits, one that replaces a cell's as
    // much as a new cell's: a flood of records naming one cell ends there.
    // Throws TSheetError past the row or size bounds.
    void SetCell(uint64_t row, uint64_t column, std::u16string_view text);
    // The same text in `count` cells from `column` on (a repeated cell).
    void SetCells(uint64_t row, uint64_t column, uint64_t count, std::u16string_view text);
    // The lines, rows in order, cells joined by TAB.
    std::vector<WideString> Lines() const;

private:
    std::vector<WideString>& Row(uint64_t row);

    std::map<uint64_t, std::vector<WideString>> FRows;
    // The row set last: readers give a row's cells one after the other.
    uint64_t FLastRow = 0;
    std::vector<WideString>* FLastCells = nullptr;
    size_t FHandledUnits = 0;
};

// The text cut to kMaxCellUnits (never inside a surrogate pair), TAB, CR, LF
// and NUL replaced by blanks.
WideString CleanCellText(std::u16string_view text);

// A row's cells grown to `size`, its room doubling as a vector's does but
// never past the kept columns (a full row would otherwise hold room for 64).
template <class TCellType> void GrowRow(std::vector<TCellType>& cells, size_t size) {
    if (cells.capacity() < size)
        cells.reserve(std::min<size_t>(std::max<size_t>(size, 2 * cells.capacity()),
                                       std::max<size_t>(size, kMaxColumns)));
    cells.resize(size);
}

} // namespace sheets
