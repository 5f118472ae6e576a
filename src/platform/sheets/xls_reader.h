#pragma once
// The first sheet of an Excel 97-2003 workbook (.xls, BIFF8 in a compound
// file), read through the FreeXL library in a child process: a damaged file
// that makes FreeXL fail badly (reading past a buffer of its own, which a
// fuzzed file did) ends the child, not the display. The one thread waits
// for the child's answer, at most kXlsChildDeadline.
#include <chrono>
#include <cstdint>
#include <string>

namespace sheets {

class TSheetLines;

// A file larger than this is refused before FreeXL reads it whole.
inline constexpr uint64_t kMaxXlsBytes = uint64_t(64) << 20;
// The child is ended and the file refused after this.
inline constexpr std::chrono::seconds kXlsChildDeadline{10};

// Throws TSheetError when the file is not a readable workbook.
void ReadXlsSheet(const std::string& utf8Path, TSheetLines& lines);

} // namespace sheets
