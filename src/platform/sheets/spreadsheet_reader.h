#pragma once
// Spreadsheets read without any spreadsheet program, for the table import:
// the active sheet of an .xls, .xlsx or .ods file as lines of text.
#include <vector>

#include "platform/rtl/string_types.h"

namespace sheets {

// Bytes of a Windows code page (0: the system's) as UTF-16; false for a page
// it does not know. The code pages are the text layer's, above this folder:
// the caller gives them for the 8-bit texts of Excel 5.0/95 workbooks.
using TCodePageDecoder = bool (*)(const AnsiString& bytes, unsigned codePage, WideString& text);

// The sheet an .xls, .xlsx or .ods file was saved on as lines of cells joined by TAB, rows in
// order, the used range only. False with a short English reason in `error`
// (for the log and the error box) when the file cannot be read. An Excel
// 5.0/95 workbook is read through `decoder`, refused without one.
bool ReadSpreadsheetLines(const WideString& path, std::vector<WideString>& lines, WideString& error,
                          TCodePageDecoder decoder = nullptr);
bool IsSpreadsheetFile(const WideString& path); // by extension, case-insensitive: xls, xlsx, ods

} // namespace sheets
