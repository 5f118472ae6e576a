#include "unicode/controls/uc_file_dialogs.h"

#include "platform/rtl/folder_chooser.h"
#include "unicode/text/wide_file_utils.h"
#include "unicode/text/wide_paths.h"
#include "unicode/text/wide_strings.h"

namespace {

// A name's extension without its ".".
WideString ExtensionOf(const WideString& name) {
    const WideString ext = WideExtractFileExt(name);
    return ext.empty() ? ext : ext.substr(1);
}

} // namespace

void TUcOpenDialog::SetInitialDir(const WideString& directory) {
    WideString value = directory;
    const size_t n = value.size();
    if (n > 1 && (value[n - 1] == u'\\' || value[n - 1] == u'/') && value[n - 2] != u':')
        value.pop_back();
    InitialDir = std::move(value);
}

bool TUcOpenDialog::ExecuteWide() {
    FFiles.Clear();
    const WideString before = FileName, defaultExt = DefaultExt;
    if (DefaultExt.empty()) DefaultExt = ExtensionOf(FileName);
    const bool chosen = Execute();
    const WideString usedExt = DefaultExt;
    DefaultExt = defaultExt;
    if (!chosen) {
        FileName = before;
        return false;
    }
    std::vector<WideString>& chosenFiles = TOpenDialog::Files;
    if (chosenFiles.empty()) chosenFiles.push_back(FileName);
    for (const WideString& file : chosenFiles)
        FFiles.Add(file);
    FileName = chosenFiles.front();
    const bool different = WideCompareText(ExtensionOf(FileName), usedExt, false) != 0;
    Options = different ? Options | ofExtensionDifferent : Options & ~ofExtensionDifferent;
    Options &= ~ofReadOnly;
    return true;
}

bool WideSelectDirectory(const WideString& caption, const WideString& root, WideString& directory) {
    if (!WideDirectoryExists(directory)) directory.clear();
    // The folder browser of a person who chooses a folder: the edit box where
    // a path is typed, in a window that can be resized and makes new folders.
    TFolderBrowseRequest request;
    request.Caption = caption;
    // A root that names no folder: the whole tree shows.
    if (WideDirectoryExists(root)) request.Root = root;
    request.Folder = directory;
    request.EditBox = true;
    request.NewDialogStyle = true;
    if (!rtl::BrowseForFolder(request)) return false;
    directory = request.Folder;
    return true;
}

void InstallWideSelectDirectory() {
    rtl::SetSelectDirectoryHandler([](const WideString& caption, WideString& directory) {
        return WideSelectDirectory(caption, u"", directory);
    });
}
