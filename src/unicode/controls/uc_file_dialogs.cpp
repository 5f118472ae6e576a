#include "unicode/controls/uc_file_dialogs.h"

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
    TFolderDialog dialog(nullptr);
    dialog.Title = caption;
    // A root that does not exist names no folder: the whole tree shows.
    if (WideDirectoryExists(root)) dialog.Root = root;
    dialog.Directory = directory.empty() ? dialog.Root : directory;
    if (!dialog.Execute()) return false;
    directory = dialog.Directory;
    return true;
}
