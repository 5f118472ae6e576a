/*
 * Builds each diagnostic line once and hands it to the event handler, standard error and the log
 * file, in that order, as the option bits select. The file is opened by the first line that needs
 * it. The Internal methods and WriteToLogFile expect the caller to hold FLock. File failures leave
 * as ELoggerException, also out of DoDebugLog.
 */
#include "netlink/sock_logger.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/rtl/clock.h"
#include "platform/rtl/utf.h"

namespace {

// Reads errno, so it must be reached before another call can change it.
[[noreturn]] void Fail(const char* what) {
    throw ELoggerException(rtl::Utf8ToUtf16(AnsiString(what) + ": " + std::strerror(errno)));
}

} // namespace

AnsiString SockLoggerAddTimeStamp() {
    TSystemTime now;
    GetLocalTime(now);
    char text[32];
    // Fixed widths with leading zeros, such as 09:05:07:042.
    std::snprintf(text, sizeof text, "%02u:%02u:%02u:%03u", now.Hour, now.Minute, now.Second,
                  now.Milliseconds);
    return text;
}

TSockLogger::~TSockLogger() {
    std::lock_guard lock(FLock);
    FDestroying = true;
    InternalCloseLogFile();
}

TLogOptions TSockLogger::LogOptions() {
    std::lock_guard lock(FLock);
    return FLogOptions;
}

void TSockLogger::SetLogOptions(TLogOptions options) {
    std::lock_guard lock(FLock);
    FLogOptions = options;
}

AnsiString TSockLogger::LogFileName() {
    std::lock_guard lock(FLock);
    return FLogFileName;
}

void TSockLogger::SetLogFileName(const AnsiString& name) {
    std::lock_guard lock(FLock);
    if (name == FLogFileName) return;
    FLogFileName = name;
    // Only closes the old file; the next line meant for a file opens the new name.
    InternalCloseLogFile();
}

TLogFileOption TSockLogger::LogFileOption() {
    std::lock_guard lock(FLock);
    return FLogFileOption;
}

void TSockLogger::SetLogFileOption(TLogFileOption option) {
    std::lock_guard lock(FLock);
    // Read only when a file is opened, so a file already open carries on as it is.
    FLogFileOption = option;
}

void TSockLogger::SetOnSockLogEvent(TSockLogEvent handler) {
    std::lock_guard lock(FLock);
    FOnSockLogEvent = std::move(handler);
}

void TSockLogger::DoDebugLog(TObject* sender, TLogOption option, const AnsiString& text) {
    // Held while the handler runs: the lock is recursive, so the handler may call the logger on
    // its own thread, while other threads wait.
    std::lock_guard lock(FLock);
    if (FDestroying) return;
    const AnsiString line =
        (FLogOptions & LogSet(loAddStamp)) ? SockLoggerAddTimeStamp() + " " + text : text;
    if ((FLogOptions & LogSet(loDestEvent)) && FOnSockLogEvent)
        FOnSockLogEvent(sender, option, line);
    if (FLogOptions & LogSet(loDestOutDebug)) std::fprintf(stderr, "%s\n", line.c_str());
    // Comes last, so that a file failure cannot keep the line from the other two outputs.
    if (FLogOptions & LogSet(loDestFile)) WriteToLogFile(line + "\r\n");
}

void TSockLogger::OpenLogFile() {
    std::lock_guard lock(FLock);
    InternalOpenLogFile();
}

void TSockLogger::CloseLogFile() {
    std::lock_guard lock(FLock);
    InternalCloseLogFile();
}

// Opened for reading and writing; another logger may not write it at the
// same time (an exclusive lock on the file).
void TSockLogger::InternalOpenLogFile() {
    InternalCloseLogFile();
    if (FLogFileName.empty()) throw ELoggerException(u"File name empty");
    const int file = ::open(FLogFileName.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (file < 0) Fail(FLogFileName.c_str());
    // The lock comes before the truncation, so a file that another logger holds is not emptied.
    // LOCK_NB makes a held lock fail at once instead of waiting.
    if (::flock(file, LOCK_EX | LOCK_NB) != 0 ||
        (FLogFileOption == lfoOverwrite ? ::ftruncate(file, 0) : ::lseek(file, 0, SEEK_END)) < 0) {
        // close may change errno, which Fail still has to report.
        const int error = errno;
        ::close(file);
        errno = error;
        Fail(FLogFileName.c_str());
    }
    FFile = file;
}

void TSockLogger::InternalCloseLogFile() {
    // Closing also gives up the lock on the file.
    if (FFile >= 0) ::close(FFile);
    FFile = -1;
}

void TSockLogger::WriteToLogFile(const AnsiString& text) {
    if (FFile < 0) InternalOpenLogFile();
    // write may take only part of the text, so the loop goes on from what was taken and repeats a
    // call that a signal interrupted.
    for (size_t at = 0; at < text.size();) {
        const ssize_t n = ::write(FFile, text.data() + at, text.size() - at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) Fail(FLogFileName.c_str());
        at += static_cast<size_t>(n);
    }
}
