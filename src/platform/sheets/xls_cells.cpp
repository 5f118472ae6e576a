/*
 * Keeps a small fixed-size entry for each cell while the records are read, and makes the lines'
 * text only in MoveTo. The setters reach their cell through At, which grows the table as needed,
 * and overwrite its kind, so the last value set wins. Texts of the records' own lie apart in
 * FTexts, and WriteCell goes by the kind to find what to write.
 */
#include "platform/sheets/xls_cells.h"

#include <string_view>

#include "platform/sheets/cell_text.h"
#include "platform/sheets/sheet_lines.h"
#include "platform/sheets/xls_workbook.h"

namespace sheets {

namespace {

std::u16string_view ErrorText(uint8_t code) {
    switch (code) {
    case 0x00:
        return u"#NULL!";
    case 0x07:
        return u"#DIV/0!";
    case 0x0F:
        return u"#VALUE!";
    case 0x17:
        return u"#REF!";
    case 0x1D:
        return u"#NAME?";
    case 0x24:
        return u"#NUM!";
    case 0x2B:
        return u"#GETTING_DATA";
    default:
        // The code of #N/A itself, 0x2A, comes here too, along with codes not listed above.
        return u"#N/A";
    }
}

} // namespace

bool TXlsCells::Keeps(uint64_t column) { return column < kMaxColumns; }

TXlsCells::TCell& TXlsCells::At(uint16_t row, uint16_t column) {
    // A 16-bit row keeps this at 65536 rows at most, and a row skipped over costs only an empty
    // vector. Growing may move the cells, so the reference returned is good only until the next
    // call.
    if (FRows.size() <= row) FRows.resize(size_t(row) + 1);
    std::vector<TCell>& cells = FRows[row];
    if (cells.size() <= column) GrowRow(cells, size_t(column) + 1);
    return cells[column];
}

void TXlsCells::SetShared(uint16_t row, uint16_t column, uint32_t index) {
    if (!Keeps(column)) return;
    TCell& cell = At(row, column);
    // Fields of an earlier kind keep their old values; WriteCell reads only those that belong to
    // the current kind.
    cell.Kind = TKind::Shared, cell.Index = index;
}

void TXlsCells::SetNumber(uint16_t row, uint16_t column, uint16_t xf, double value) {
    if (!Keeps(column)) return;
    TCell& cell = At(row, column);
    cell.Kind = TKind::Number, cell.Xf = xf, cell.Value = value;
}

void TXlsCells::SetBoolean(uint16_t row, uint16_t column, bool value) {
    if (!Keeps(column)) return;
    TCell& cell = At(row, column);
    cell.Kind = TKind::Boolean, cell.Code = value ? 1 : 0;
}

void TXlsCells::SetError(uint16_t row, uint16_t column, uint8_t code) {
    if (!Keeps(column)) return;
    TCell& cell = At(row, column);
    cell.Kind = TKind::Error, cell.Code = code;
}

void TXlsCells::SetText(uint16_t row, uint16_t column, WideString text) {
    if (!Keeps(column) || text.empty()) return;
    At(row, column).Kind = TKind::Text;
    // Kept columns are below 50 and fit the key's low 8 bits: row 2, column 3 gives 515. A text
    // stays here when a later record changes the cell's kind, but is then not looked up.
    FTexts[Key(row, column)] = std::move(text);
}

void TXlsCells::MoveTo(const TXlsWorkbook& book, TSheetLines& lines) {
    for (size_t row = 0; row < FRows.size(); ++row) {
        for (size_t column = 0; column < FRows[row].size(); ++column)
            WriteCell(book, row, column, lines);
        // The swap gives the row's memory back at once, where clear() would keep its capacity, so
        // the table shrinks as the lines grow.
        std::vector<TCell>().swap(FRows[row]);
    }
    FRows.clear();
    FTexts.clear();
}

void TXlsCells::WriteCell(const TXlsWorkbook& book, size_t row, size_t column,
                          TSheetLines& lines) const {
    const TCell& cell = FRows[row][column];
    // The records count from 0, the lines from 1.
    const uint64_t lineRow = row + 1, lineColumn = column + 1;
    switch (cell.Kind) {
    case TKind::Empty:
        break;
    case TKind::Shared:
        // The index is not checked here: the sheet reader refuses one past the string table before
        // it calls SetShared.
        lines.SetCell(lineRow, lineColumn, book.Strings[cell.Index]);
        break;
    case TKind::Number:
        lines.SetCell(lineRow, lineColumn,
                      ValueText(cell.Value, book.StyleOf(cell.Xf), book.Date1904));
        break;
    case TKind::Boolean:
        lines.SetCell(lineRow, lineColumn, cell.Code ? u"TRUE" : u"FALSE");
        break;
    case TKind::Error:
        lines.SetCell(lineRow, lineColumn, ErrorText(cell.Code));
        break;
    case TKind::Text:
        // The entry exists, because SetText alone sets this kind and stores the text with it.
        lines.SetCell(lineRow, lineColumn, FTexts.at(Key(row, column)));
        break;
    }
}

} // namespace sheets
