#include "platform/rtl/show_message.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <poll.h>
#include <unistd.h>

#include "platform/rtl/utf.h"

namespace {

// Writes as much of the text as stderr accepts without waiting. Each write
// is at most PIPE_BUF bytes: a pipe that polls writable takes that much at
// once, while a longer write would block until a reader makes room.
void WriteToStderrWithoutWaiting(const WideString& text) {
    const AnsiString line = rtl::Utf16ToUtf8(text) + '\n';
    size_t written = 0;
    while (written < line.size()) {
        pollfd target{STDERR_FILENO, POLLOUT, 0};
        if (poll(&target, 1, 0) != 1 || (target.revents & POLLOUT) == 0) return;
        const size_t chunk = std::min<size_t>(line.size() - written, PIPE_BUF);
        const ssize_t n = write(STDERR_FILENO, line.data() + written, chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        written += static_cast<size_t>(n);
    }
}

TShowMessageHandler& ShowMessageHandler() {
    static TShowMessageHandler handler;
    return handler;
}

} // namespace

void ShowMessage(const WideString& text) {
    // A copy, so that a handler may replace itself while it runs.
    const TShowMessageHandler handler = ShowMessageHandler();
    if (handler) {
        handler(text);
        return;
    }
    WriteToStderrWithoutWaiting(text);
}

namespace rtl {

TShowMessageHandler SetShowMessageHandler(TShowMessageHandler handler) {
    TShowMessageHandler previous = std::move(ShowMessageHandler());
    ShowMessageHandler() = std::move(handler);
    return previous;
}

} // namespace rtl
