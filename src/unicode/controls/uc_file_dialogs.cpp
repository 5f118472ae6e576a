#include "unicode/controls/uc_file_dialogs.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <memory>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/folder_chooser.h"
#include "platform/ui/controls/folder_browser.h"
#include "unicode/shell/wide_shell.h"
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

namespace {

// The folder browser of a person who chooses a folder: folders of the file
// system only, with the edit box where a path is typed, in a window that
// can be resized and makes new folders.
constexpr uint32_t kSelectDirectoryFlags = BIF_RETURNONLYFSDIRS | BIF_EDITBOX | BIF_NEWDIALOGSTYLE;
constexpr size_t kPathUnits = 260;

// Once the browser shows, it selects the starting folder by its path.
int SelectStartingFolder(void* window, uint32_t message, intptr_t, intptr_t startingFolder) {
    if (message == BFFM_INITIALIZED) SendMessageW(window, BFFM_SETSELECTIONW, 1, startingFolder);
    return 0;
}

using TItemList = std::unique_ptr<ITEMIDLIST, decltype(&ILFree)>;

} // namespace

bool WideSelectDirectory(const WideString& caption, const WideString& root, WideString& directory) {
    if (!WideDirectoryExists(directory)) directory.clear();
    // A root that names no folder gives no item list: the whole tree shows.
    const TItemList rootList(root.empty() ? nullptr : ILCreateFromPathW(root.c_str()), ILFree);
    std::array<char16_t, kPathUnits> buffer{};
    BROWSEINFOW info;
    info.pidlRoot = rootList.get();
    info.pszDisplayName = buffer.data();
    info.lpszTitle = caption.c_str();
    info.ulFlags = kSelectDirectoryFlags;
    if (!directory.empty()) {
        info.lpfn = SelectStartingFolder;
        info.lParam = reinterpret_cast<intptr_t>(directory.c_str());
    }
    const TItemList chosen(Uc_SHBrowseForFolderW(&info), ILFree);
    if (!chosen) return false;
    // The path fails to come back only when it is longer than the buffer.
    if (!Uc_SHGetPathFromIDListW(chosen.get(), buffer.data()))
        throw EOSError::FromErrno(ENAMETOOLONG);
    directory = buffer.data();
    return true;
}

void InstallWideSelectDirectory() {
    rtl::SetBrowseForFolderHandler(ui::BrowseForFolder);
    rtl::SetSelectDirectoryHandler([](const WideString& caption, WideString& directory) {
        return WideSelectDirectory(caption, u"", directory);
    });
}
