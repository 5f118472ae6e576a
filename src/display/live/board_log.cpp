/*
 * Writes one time-stamped UTF-8 line to the board's log, and falls back to the trace when the file
 * cannot be written.
 */
#include "display/live/board_log.h"

#include <cstdio>

#include "foundation/file_utils.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/file_io.h"
#include "platform/rtl/trace.h"
#include "platform/rtl/utf.h"

void WriteBoardLog(const WideString& text) {
    TSystemTime now;
    GetLocalTime(now);
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "%04u-%02u-%02u %02u:%02u:%02u ", now.Year, now.Month,
                  now.Day, now.Hour, now.Minute, now.Second);
    // One line an entry, whatever the text holds.
    AnsiString line = stamp + rtl::Utf16ToUtf8(text);
    // Line breaks become spaces before the final newline is added, so "a\r\nb" is logged with two
    // spaces.
    for (char& c : line)
        if (c == '\r' || c == '\n') c = ' ';
    const WideString file = GetStartDirectory() + kBoardLogName;
    if (rtl::AppendToLog(file, line + "\n", kMaxLogBytes)) return;
    // The trace gets the text as it was passed, line breaks included.
    TraceText(MakeTraceText(u"TMediator", TTraceLevel::Error, u"WriteBoardLog",
                            u"cannot write " + file + u" : " + text));
}
