#include "platform/rtl/folder_chooser.h"

#include <utility>

namespace {

TSelectDirectoryHandler& SelectDirectoryHandler() {
    static TSelectDirectoryHandler handler;
    return handler;
}

TBrowseForFolderHandler& BrowseForFolderHandler() {
    static TBrowseForFolderHandler handler;
    return handler;
}

// Whether a chooser is asking the person now. A chooser that shows the
// browser, with no browser installed, comes back here through the browser's
// fallback: answered cancelled, the two do not call each other without end.
bool& Choosing() {
    static bool choosing = false;
    return choosing;
}

class TChoosing {
public:
    TChoosing() { Choosing() = true; }
    ~TChoosing() { Choosing() = false; }
    TChoosing(const TChoosing&) = delete;
    TChoosing& operator=(const TChoosing&) = delete;
};

} // namespace

namespace rtl {

bool BrowseForFolder(TFolderBrowseRequest& request) {
    const TBrowseForFolderHandler handler = BrowseForFolderHandler(); // may replace itself
    if (!handler) {
        WideString folder = request.Folder.empty() ? request.Root : request.Folder;
        if (!ChooseDirectory(request.Caption, folder)) return false;
        request.Folder = std::move(folder);
        return true;
    }
    return handler(request);
}

TBrowseForFolderHandler SetBrowseForFolderHandler(TBrowseForFolderHandler handler) {
    TBrowseForFolderHandler previous = std::move(BrowseForFolderHandler());
    BrowseForFolderHandler() = std::move(handler);
    return previous;
}

bool ChooseDirectory(const WideString& caption, WideString& directory) {
    const TSelectDirectoryHandler handler = SelectDirectoryHandler(); // may replace itself
    if (!handler || Choosing()) return false;
    const TChoosing choosing;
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
