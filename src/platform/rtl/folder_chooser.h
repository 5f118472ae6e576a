#pragma once
// Where the layers below the windows ask a person for a folder. The folder
// chooser: one replaceable handler, as ShowMessage has. Without one (a
// program without windows) the person is taken to have cancelled. The
// windowing layer installs the folder browser's window
// (platform/ui/controls/folder_browser.h); the program makes the wide
// layer's WideSelectDirectory, a request to that browser, the chooser
// (unicode/controls/uc_file_dialogs.h); the shell's folder browser
// (unicode/shell/wide_shell_browser.cpp) asks the browser through here too;
// tests install an answer.
//
// The folder browser is a chooser that talks with its caller while it
// shows: it says when it is shown and which folder is selected, and takes
// a selection, the OK button's state and a status line from the caller.
// With its edit box a person may type the folder instead of finding it.
#include <functional>

#include "platform/rtl/scoped_handler.h"
#include "platform/rtl/string_types.h"

// Given the caption and the directory to start in; true with the chosen
// directory in directory, false when cancelled (directory unchanged).
using TSelectDirectoryHandler =
    std::function<bool(const WideString& caption, WideString& directory)>;

// What a caller may ask of the folder browser while it shows.
class TFolderBrowser {
public:
    TFolderBrowser() = default;
    TFolderBrowser(const TFolderBrowser&) = delete;
    TFolderBrowser& operator=(const TFolderBrowser&) = delete;
    virtual ~TFolderBrowser() = default;
    // Selects the folder; false (the selection kept) when it is no folder
    // of the browser's tree.
    virtual bool SetSelection(const WideString& folder) = 0;
    virtual void EnableOk(bool enabled) = 0;
    // The line under the title (shown when the request asks for one).
    virtual void SetStatusText(const WideString& text) = 0;
};

struct TFolderBrowseRequest {
    WideString Caption; // the text above the folders
    WideString Root;    // the top of the tree; empty: the whole file system
    WideString Folder;  // in: selected first (empty: the root); out: the chosen one
    bool StatusLine = false;
    // A line under the tree that shows the selected folder's name and where
    // a person may type a folder: a path, or a name or path under the
    // selected folder.
    bool EditBox = false;
    // A window a person may resize, which offers to make a new folder in the
    // selected one (unless NewFolderButton is false).
    bool NewDialogStyle = false;
    bool NewFolderButton = true;
    // Once the browser shows, and at each new selection (the first one too).
    std::function<void(TFolderBrowser& browser)> OnInitialized;
    std::function<void(TFolderBrowser& browser, const WideString& folder)> OnSelectionChanged;
    // A typed text that names no folder of the tree, as typed: true keeps the
    // browser open, false closes it with nothing chosen. Without it the
    // browser says so itself and stays open.
    std::function<bool(TFolderBrowser& browser, const WideString& typed)> OnValidateFailed;
};

// True with the chosen folder in request.Folder; false when cancelled.
using TBrowseForFolderHandler = std::function<bool(TFolderBrowseRequest& request)>;

namespace rtl {

// The installed browser; without one, the folder chooser with the caption
// and the folder (no browser shows, so the events never come).
// ChooseDirectory answers cancelled when it is reached again from within its
// own chooser (one that asks this browser while none is installed).
bool BrowseForFolder(TFolderBrowseRequest& request);
TBrowseForFolderHandler SetBrowseForFolderHandler(TBrowseForFolderHandler handler);
using TScopedBrowseForFolderHandler =
    TScopedHandler<TBrowseForFolderHandler, &SetBrowseForFolderHandler>;

bool ChooseDirectory(const WideString& caption, WideString& directory);
TSelectDirectoryHandler SetSelectDirectoryHandler(TSelectDirectoryHandler handler);
using TScopedSelectDirectoryHandler =
    TScopedHandler<TSelectDirectoryHandler, &SetSelectDirectoryHandler>;

} // namespace rtl
