#include "platform/sheets/xls_reader.h"

#include <freexl.h>

#include <algorithm>
#include <cstdint>
#include <memory>

#include "platform/rtl/utf.h"
#include "platform/sheets/cell_text.h"
#include "platform/sheets/sheet_error.h"
#include "platform/sheets/sheet_lines.h"

namespace sheets {

namespace {

struct TCloseXlsHandle {
    void operator()(const void* handle) const { freexl_close(handle); }
};
using TXlsHandle = std::unique_ptr<const void, TCloseXlsHandle>;

std::string XlsOpenError(int code) {
    switch (code) {
    case FREEXL_FILE_NOT_FOUND:
        return "the file cannot be opened";
    case FREEXL_INSUFFICIENT_MEMORY:
        return "not enough memory to read the file";
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND:
        // An encrypted .xlsx is a compound file too, with no workbook stream.
        return "the file holds no Excel 97-2003 workbook (an encrypted workbook is stored so: not "
               "supported)";
    case FREEXL_UNSUPPORTED_CHARSET:
        return "the workbook's character set is not supported";
    default:
        return "the file is damaged: not a readable .xls workbook (" + std::to_string(code) + ")";
    }
}

WideString Ascii(const char* text) {
    std::string bytes = text ? text : "";
    return WideString(bytes.begin(), bytes.end());
}

WideString CellText(const FreeXL_CellValue& cell) {
    TNumberStyle plain;
    switch (cell.type) {
    case FREEXL_CELL_INT:
        return Ascii(std::to_string(cell.value.int_value).c_str());
    case FREEXL_CELL_DOUBLE:
        return Ascii(NumberText(cell.value.double_value).c_str());
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
        return rtl::Utf8ToUtf16(cell.value.text_value ? cell.value.text_value : "");
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME: {
        // "YYYY-MM-DD" or "YYYY-MM-DD HH:MM:SS".
        std::string iso = cell.value.text_value ? cell.value.text_value : "";
        std::replace(iso.begin(), iso.end(), ' ', 'T');
        auto text = IsoDateText(iso, plain);
        return text ? Ascii(text->c_str()) : Ascii(iso.c_str());
    }
    case FREEXL_CELL_TIME:
        return Ascii(cell.value.text_value); // already HH:MM:SS
    default:
        return {};
    }
}

} // namespace

void ReadXlsSheet(const std::string& utf8Path, TSheetLines& lines) {
    const void* handle = nullptr;
    int code = freexl_open(utf8Path.c_str(), &handle);
    TXlsHandle workbook(handle);
    if (code != FREEXL_OK) throw TSheetError(XlsOpenError(code));
    unsigned int info = 0;
    if (freexl_get_info(handle, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK &&
        info == FREEXL_BIFF_OBFUSCATED)
        throw TSheetError("the workbook is encrypted (password protected): not supported");
    if (freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &info) != FREEXL_OK || info == 0)
        throw TSheetError("the workbook has no sheet");
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_select_active_worksheet(handle, 0) != FREEXL_OK ||
        freexl_worksheet_dimensions(handle, &rows, &columns) != FREEXL_OK)
        throw TSheetError("the file is damaged: its first sheet cannot be read");
    uint64_t lastRow = std::min<uint64_t>(rows, kMaxRows + 1);
    uint64_t lastColumn = std::min<uint64_t>(columns, kMaxColumns);
    for (uint64_t row = 0; row < lastRow; ++row)
        for (uint64_t column = 0; column < lastColumn; ++column) {
            FreeXL_CellValue cell;
            if (freexl_get_cell_value(handle, unsigned(row), (unsigned short)(column), &cell) ==
                FREEXL_OK)
                lines.SetCell(row + 1, column + 1, CellText(cell));
        }
}

} // namespace sheets
