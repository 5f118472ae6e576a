#pragma once
// The first sheet of an Excel 97-2003 workbook (.xls, BIFF8 in a compound
// file; FreeXL does not tell which sheet was active), read through the
// FreeXL library in a child process: a damaged file
// that makes FreeXL fail badly (reading past a buffer of its own, which a
// fuzzed file did) ends the child, not the display. The one thread waits
// for the child's answer, at most kXlsChildDeadline (a test sets its own).
#include <chrono>
#include <cstdint>
#include <string>

#include "platform/rtl/scoped_handler.h"

namespace sheets {

class TSheetLines;

// A file larger than this is refused before FreeXL reads it whole.
inline constexpr uint64_t kMaxXlsBytes = uint64_t(64) << 20;
// The child is ended and the file refused after this.
inline constexpr std::chrono::seconds kXlsChildDeadline{10};

// The deadline in force, in milliseconds (kXlsChildDeadline unless set).
uint32_t GetXlsChildDeadline();
// Sets the deadline; returns the previous one.
uint32_t SetXlsChildDeadline(uint32_t milliseconds);
// Sets the deadline for the life of the guard.
using TScopedXlsChildDeadline = rtl::TScopedHandler<uint32_t, &SetXlsChildDeadline>;

// Throws TSheetError when the file is not a readable workbook.
void ReadXlsSheet(const std::string& utf8Path, TSheetLines& lines);

} // namespace sheets
