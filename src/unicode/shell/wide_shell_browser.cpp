// The shell's folder browser and item lists over the folder browser's hook
// (rtl::BrowseForFolder, platform/rtl/folder_chooser.h, behind which the
// windowing layer installs the browser's window), and the messages its
// callback sends it.
#include <algorithm>
#include <vector>

#include "platform/rtl/folder_chooser.h"
#include "unicode/shell/wide_shell.h"
#include "unicode/text/wide_conversions.h"
#include "unicode/text/wide_file_utils.h"
#include "unicode/text/wide_paths.h"
#include "unicode/text/wide_pchar.h"

namespace {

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
    const WideString name = WideFolderPath(WStrPas(path));
    if (name.empty() || WideFileGetAttr(name) < 0) return nullptr;
    return new ITEMIDLIST{name};
}

void ILFree(PIDLIST_ABSOLUTE list) { delete list; }

namespace {

// The browsers showing now (nested ones too): a window handle given to a
// callback reaches its browser only while it shows.
std::vector<TFolderBrowser*>& OpenBrowsers() {
    static std::vector<TFolderBrowser*> browsers;
    return browsers;
}

TFolderBrowser* OpenBrowser(void* window) {
    for (TFolderBrowser* browser : OpenBrowsers())
        if (static_cast<void*>(browser) == window) return browser;
    return nullptr;
}

// The browser is known while the browse runs, from its first event on.
class TOpenBrowserScope {
public:
    TOpenBrowserScope() = default;
    TOpenBrowserScope(const TOpenBrowserScope&) = delete;
    TOpenBrowserScope& operator=(const TOpenBrowserScope&) = delete;
    ~TOpenBrowserScope() {
        if (FBrowser) std::erase(OpenBrowsers(), FBrowser);
    }
    void* Window(TFolderBrowser& browser) {
        if (!FBrowser) OpenBrowsers().push_back(FBrowser = &browser);
        return static_cast<void*>(&browser);
    }

private:
    TFolderBrowser* FBrowser = nullptr;
};

int SmallFolderIcon(const WideString& folder) {
    SHFILEINFOW icon;
    const bool found = Uc_SHGetFileInfoW(folder.c_str(), 0, &icon, sizeof icon,
                                         SHGFI_SYSICONINDEX | SHGFI_SMALLICON) != 0;
    return found ? icon.iIcon : -1;
}

// What a message's parameter points at (NOLINT: it holds the address).
template <typename T> const T* Pointed(intptr_t lParam) {
    return reinterpret_cast<const T*>(lParam); // NOLINT(performance-no-int-to-ptr)
}

// A text of a browser message: wide, or 8-bit in the system's code page.
WideString MessageText(intptr_t lParam, bool wide) {
    if (lParam == 0) return {};
    if (wide) return WStrPas(Pointed<char16_t>(lParam));
    return FromDefaultCodePage(Pointed<char>(lParam));
}

// The browser's events go to the callback, with the browser's window.
void HearBrowser(TFolderBrowseRequest& request, TOpenBrowserScope& open, const BROWSEINFOW& info) {
    const BFFCALLBACK callback = info.lpfn;
    if (!callback) return;
    const intptr_t data = info.lParam;
    request.OnInitialized = [&open, callback, data](TFolderBrowser& browser) {
        callback(open.Window(browser), BFFM_INITIALIZED, 0, data);
    };
    request.OnSelectionChanged = [&open, callback, data](TFolderBrowser& browser,
                                                         const WideString& folder) {
        ITEMIDLIST selected{folder};
        callback(open.Window(browser), BFFM_SELCHANGED, reinterpret_cast<intptr_t>(&selected),
                 data);
    };
    if (!request.EditBox || (info.ulFlags & BIF_VALIDATE) == 0) return;
    request.OnValidateFailed = [&open, callback, data](TFolderBrowser& browser,
                                                       const WideString& typed) {
        return callback(open.Window(browser), BFFM_VALIDATEFAILEDW,
                        reinterpret_cast<intptr_t>(typed.c_str()), data) != 0;
    };
}

} // namespace

PIDLIST_ABSOLUTE Uc_SHBrowseForFolderW(BROWSEINFOW* info) {
    if (!info) return nullptr;
    TFolderBrowseRequest request;
    request.Caption = WStrPas(info->lpszTitle);
    request.Root = info->pidlRoot ? info->pidlRoot->Path : WideString();
    request.Folder = request.Root;
    request.StatusLine = (info->ulFlags & BIF_STATUSTEXT) != 0;
    request.EditBox = (info->ulFlags & BIF_EDITBOX) != 0;
    request.NewDialogStyle = (info->ulFlags & BIF_NEWDIALOGSTYLE) != 0;
    request.NewFolderButton = (info->ulFlags & BIF_NONEWFOLDERBUTTON) == 0;
    TOpenBrowserScope open;
    HearBrowser(request, open, *info);
    if (!rtl::BrowseForFolder(request)) return nullptr;
    const WideString folder = WideFolderPath(request.Folder);
    if (folder.empty() || !WidePathLiesIn(folder, request.Root)) return nullptr;
    if (info->pszDisplayName) {
        const WideString name = WideExtractFileName(folder);
        CopyFitting(name.substr(0, kShellMaxPath - 1), info->pszDisplayName, kShellMaxPath);
    }
    info->iImage = SmallFolderIcon(folder);
    return new ITEMIDLIST{folder};
}

intptr_t SendMessageW(void* window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    TFolderBrowser* browser = OpenBrowser(window);
    if (!browser) return 0;
    switch (message) {
    case BFFM_SETSELECTIONW:
    case BFFM_SETSELECTIONA: {
        const ITEMIDLIST* list = Pointed<ITEMIDLIST>(lParam);
        const WideString folder = wParam ? MessageText(lParam, message == BFFM_SETSELECTIONW)
                                  : list ? list->Path
                                         : u"";
        return !folder.empty() && browser->SetSelection(WideFolderPath(folder)) ? 1 : 0;
    }
    case BFFM_ENABLEOK:
        browser->EnableOk(lParam != 0);
        return 0;
    case BFFM_SETSTATUSTEXTW:
    case BFFM_SETSTATUSTEXTA:
        browser->SetStatusText(MessageText(lParam, message == BFFM_SETSTATUSTEXTW));
        return 0;
    default:
        return 0;
    }
}

bool Uc_SHGetPathFromIDListW(PIDLIST_ABSOLUTE list, char16_t* path) {
    return list && CopyFitting(list->Path, path, kShellMaxPath);
}
