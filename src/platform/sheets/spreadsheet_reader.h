#pragma once
// Spreadsheets read without any spreadsheet program, for the table import:
// the active sheet of an .xls, .xlsx or .ods file as lines of text.
#include <vector>

#include "platform/rtl/string_types.h"

namespace sheets {

// The sheet an .xls, .xlsx or .ods file was saved on as lines of cells joined by TAB, rows in
// order, the used range only. False with a short English reason in `error`
// (for the log and the error box) when the file cannot be read.
bool ReadSpreadsheetLines(const WideString& path, std::vector<WideString>& lines,
                          WideString& error);
bool IsSpreadsheetFile(const WideString& path); // by extension, case-insensitive: xls, xlsx, ods

} // namespace sheets
