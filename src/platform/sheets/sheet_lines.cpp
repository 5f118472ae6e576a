/*
 * Gathers cell texts by row number in an ordered map and joins them into lines at the end.
 * SetCells goes through SetCell, which checks the bounds, counts the text and stores a cleaned
 * copy. Lines then walks the map in row order and leaves the cells as they are.
 */
#include "platform/sheets/sheet_lines.h"

#include <algorithm>
#include <string>

#include "platform/sheets/sheet_error.h"

namespace sheets {

WideString CleanCellText(std::u16string_view text) {
    if (text.size() > kMaxCellUnits) {
        size_t keep = kMaxCellUnits;
        // A high surrogate as the last unit kept has its partner past the cut, so one unit less is
        // kept: 65535, not half a pair.
        if (text[keep - 1] >= 0xD800 && text[keep - 1] <= 0xDBFF) --keep;
        text = text.substr(0, keep);
    }
    WideString clean(text);
    for (char16_t& unit : clean)
        if (unit == u'\t' || unit == u'\r' || unit == u'\n' || unit == 0) unit = u' ';
    return clean;
}

void TSheetLines::SetCell(uint64_t row, uint64_t column, std::u16string_view text) {
    // Empty text returns before the row check, so blank cells past the last row do not refuse the
    // sheet.
    if (text.empty() || !KeepsColumn(column) || row < 1) return;
    if (row > kMaxRows)
        throw TSheetError("the sheet has text past row " + std::to_string(kMaxRows) +
                          ", more rows than the import reads");
    // The text and the TAB or line end that follows it.
    FHandledUnits += std::min(text.size(), kMaxCellUnits) + 1;
    if (FHandledUnits > kMaxSheetUnits)
        throw TSheetError("the sheet holds more than " + std::to_string(kMaxSheetUnits >> 20) +
                          " million characters");
    std::vector<WideString>& cells = Row(row);
    if (cells.size() < column) GrowRow(cells, column);
    cells[column - 1] = CleanCellText(text);
}

std::vector<WideString>& TSheetLines::Row(uint64_t row) {
    // Adding rows to a map does not move the others, so the remembered pointer holds as long as no
    // row is erased.
    if (!FLastCells || FLastRow != row) FLastCells = &FRows[row], FLastRow = row;
    return *FLastCells;
}

void TSheetLines::SetCells(uint64_t row, uint64_t column, uint64_t count,
                           std::u16string_view text) {
    if (text.empty()) return;
    // The column bound ends the loop however large the count: a million cells from column 49 on
    // set two.
    for (uint64_t i = 0; i < count && column + i <= kMaxColumns; ++i)
        SetCell(row, column + i, text);
}

std::vector<WideString> TSheetLines::Lines() const {
    std::vector<WideString> lines;
    if (FRows.empty()) return lines;
    // Rows without text stay as empty lines: text in rows 2 and 5 only gives five lines.
    lines.resize(FRows.rbegin()->first);
    for (const auto& [row, cells] : FRows) {
        WideString& line = lines[row - 1];
        size_t used = cells.size();
        while (used > 0 && cells[used - 1].empty())
            --used;
        for (size_t c = 0; c < used; ++c) {
            if (c > 0) line += u'\t';
            line += cells[c];
        }
    }
    return lines;
}

} // namespace sheets
