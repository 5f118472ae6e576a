// The shell's folder browser and item lists over the folder chooser.
#include <algorithm>

#include "platform/rtl/select_directory.h"
#include "unicode/text/wide_file_utils.h"
#include "unicode/text/wide_paths.h"
#include "unicode/text/wide_pchar.h"
#include "unicode/text/wide_shell.h"

namespace {

// The folder's path without a final delimiter (the root keeps its own).
WideString FolderPath(WideString path) {
    while (path.size() > 1 && (path.back() == u'/' || path.back() == u'\\'))
        path.pop_back();
    return path;
}

bool LiesIn(const WideString& folder, const WideString& root) {
    if (root.empty() || folder == root) return true;
    const WideString prefix = root.back() == u'/' ? root : root + u"/";
    return folder.compare(0, prefix.size(), prefix) == 0;
}

// Copies text with its NUL into a buffer of size units; false when it does
// not fit.
bool CopyFitting(const WideString& text, char16_t* buffer, size_t size) {
    if (!buffer || text.size() >= size) return false;
    std::copy(text.begin(), text.end(), buffer);
    buffer[text.size()] = 0;
    return true;
}

constexpr size_t kShellMaxPath = 260;

} // namespace

PIDLIST_ABSOLUTE ILCreateFromPathW(const char16_t* path) {
    const WideString name = FolderPath(WStrPas(path));
    if (name.empty() || WideFileGetAttr(name) < 0) return nullptr;
    return new ITEMIDLIST{name};
}

void ILFree(PIDLIST_ABSOLUTE list) { delete list; }

PIDLIST_ABSOLUTE Uc_SHBrowseForFolderW(BROWSEINFOW* info) {
    if (!info) return nullptr;
    const WideString root = info->pidlRoot ? info->pidlRoot->Path : WideString();
    WideString folder = root;
    if (!rtl::ChooseDirectory(WStrPas(info->lpszTitle), folder)) return nullptr;
    folder = FolderPath(folder);
    if (folder.empty() || !LiesIn(folder, root)) return nullptr;
    if (info->pszDisplayName) {
        const WideString name = WideExtractFileName(folder);
        CopyFitting(name.substr(0, kShellMaxPath - 1), info->pszDisplayName, kShellMaxPath);
    }
    info->iImage = -1;
    return new ITEMIDLIST{folder};
}

bool Uc_SHGetPathFromIDListW(PIDLIST_ABSOLUTE list, char16_t* path) {
    return list && CopyFitting(list->Path, path, kShellMaxPath);
}
