/*
 * Hands the request to one process-wide handler and gives its answer back.
 */
#include "platform/rtl/select_directory.h"

namespace {

TSelectDirectoryHandler& SelectDirectoryHandler() {
    static TSelectDirectoryHandler handler;
    return handler;
}

} // namespace

namespace rtl {

bool ChooseDirectory(const WideString& caption, WideString& directory) {
    const TSelectDirectoryHandler handler = SelectDirectoryHandler(); // may replace itself
    if (!handler) return false;
    // The handler works on a copy, so a cancelled choice leaves the caller's directory as it was
    // even if the handler changed its text.
    WideString chosen = directory;
    if (!handler(caption, chosen)) return false;
    directory = std::move(chosen);
    return true;
}

TSelectDirectoryHandler SetSelectDirectoryHandler(TSelectDirectoryHandler handler) {
    TSelectDirectoryHandler previous = std::move(SelectDirectoryHandler());
    SelectDirectoryHandler() = std::move(handler);
    return previous;
}

} // namespace rtl
