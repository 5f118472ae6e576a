#pragma once
// The first sheet of an Excel 97-2003 workbook (.xls, BIFF8 in a compound
// file), read through the FreeXL library.
#include <string>

namespace sheets {

class TSheetLines;

// A file larger than this is refused before FreeXL reads it whole.
inline constexpr uint64_t kMaxXlsBytes = uint64_t(64) << 20;

// Throws TSheetError when the file is not a readable workbook.
void ReadXlsSheet(const std::string& utf8Path, TSheetLines& lines);

} // namespace sheets
