#include "unicode/controls/uc_file_dialogs.h"

#include <cerrno>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/folder_chooser.h"
#include "unicode/text/wide_file_utils.h"
#include "unicode/text/wide_paths.h"
#include "unicode/text/wide_strings.h"

namespace {

// The units of a shell's path, its end included: a chosen folder's path is
// shorter.
constexpr size_t kFolderPathUnits = 260;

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
    // A root that names nothing on the disk: the whole tree shows.
    const WideString top = WideFolderPath(root);
    if (!top.empty() && WideFileGetAttr(top) >= 0) request.Root = top;
    request.Folder = directory;
    request.EditBox = true;
    request.NewDialogStyle = true;
    if (!rtl::BrowseForFolder(request)) return false;
    // What a chooser gives in the browser's place must lie in the root too.
    const WideString chosen = WideFolderPath(request.Folder);
    if (chosen.empty() || !WidePathLiesIn(chosen, request.Root)) return false;
    if (chosen.size() >= kFolderPathUnits) throw EOSError::FromErrno(ENAMETOOLONG);
    directory = chosen;
    return true;
}

void InstallWideSelectDirectory() {
    rtl::SetSelectDirectoryHandler([](const WideString& caption, WideString& directory) {
        return WideSelectDirectory(caption, u"", directory);
    });
}
