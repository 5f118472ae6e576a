#include "unicode/controls/uc_file_dialogs.h"

#include "unicode/text/wide_file_utils.h"

void TUcOpenDialog::SetInitialDir(const WideString& directory) {
    WideString value = directory;
    const size_t n = value.size();
    if (n > 1 && (value[n - 1] == u'\\' || value[n - 1] == u'/') && value[n - 2] != u':')
        value.pop_back();
    InitialDir = std::move(value);
}

bool TUcOpenDialog::ExecuteWide() {
    FFiles.Clear();
    const WideString before = FileName;
    if (!Execute()) {
        FileName = before;
        return false;
    }
    FFiles.Add(FileName);
    return true;
}

bool WideSelectDirectory(const WideString& caption, const WideString& root, WideString& directory) {
    if (!WideDirectoryExists(directory)) directory.clear();
    TFolderDialog dialog(nullptr);
    dialog.Title = caption;
    dialog.Directory = directory.empty() ? root : directory;
    if (!dialog.Execute()) return false;
    directory = dialog.Directory;
    return true;
}
