#pragma once
// The board's log, "lumeno.log" in the start directory: what went wrong in
// the live work that the operator must be able to read after it left the
// board, such as an old event whose conversion failed, and why. An entry is
// one line, the local date and time first, appended whole; at kMaxLogBytes
// the file becomes "lumeno.log.old" and a new one begins, so the log never
// takes more than twice that. A log that cannot be written is traced, and
// the board goes on.
#include <cstdint>

#include "platform/rtl/string_types.h"

constexpr char16_t kBoardLogName[] = u"lumeno.log";
constexpr uint64_t kMaxLogBytes = 1 << 20;

void WriteBoardLog(const WideString& text);
