#pragma once
// The active sheet of an Excel 97-2003 workbook (.xls: BIFF8 records in a
// compound file; an Excel 5.0/95 one, BIFF5, alike with 8-bit texts), the one it was saved on (the
// selected tab of its first window; the first sheet when that names none): the workbook's shared
// strings, number formats and sheet list, then the sheet's cells, formula
// cells as their stored results. Read in memory, within bounds: the file
// at most kMaxXlsBytes, every record and chain checked.
#include <cstdint>
#include <string>

#include "platform/sheets/spreadsheet_reader.h"

namespace sheets {

class TSheetLines;

// A larger file is refused before it is read.
inline constexpr uint64_t kMaxXlsBytes = uint64_t(64) << 20;

// Throws TSheetError when the file is not a readable workbook (an Excel
// 5.0/95 one without a decoder for its code page).
void ReadXlsSheet(const std::string& utf8Path, TSheetLines& lines, TCodePageDecoder decoder);

} // namespace sheets
