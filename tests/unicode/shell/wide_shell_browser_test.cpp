// The shell's folder browser over the folder chooser.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/rtl/folder_chooser.h"
#include "support/temp_dir.h"
#include "unicode/shell/wide_shell.h"

namespace fs = std::filesystem;
using testsupport::ScopedEnvironment;
using testsupport::TempDir;

namespace {

// Without a browser of the windowing layer, the folder chooser answers (no
// callback is called: nothing shows); a desktop without icons gives none.
TEST(WideShellFolders, BrowseForAFolderInsideTheRoot) {
    TempDir dir, noIcons;
    ScopedEnvironment home("XDG_DATA_HOME", noIcons.Path().string());
    ScopedEnvironment dirs("XDG_DATA_DIRS", noIcons.Path().string());
    fs::create_directories(dir.Path() / "Épreuves/Łódź");
    // The trailing slash must not reach the result: the name and path expected below end in
    // "Łódź".
    WideString asked, answer = dir.Wide("Épreuves/Łódź/");
    rtl::TScopedSelectDirectoryHandler chooser([&](const WideString& caption, WideString& folder) {
        asked = caption + u"|" + folder;
        // An empty answer plays the user who cancels; the lambda reads it by reference, so each
        // later call can be given another one.
        if (answer.empty()) return false;
        folder = answer;
        return true;
    });
    // An item list is made for existing paths only, and the caller frees it. This one stays alive
    // until the last browse, since info keeps pointing to it.
    const PIDLIST_ABSOLUTE root = ILCreateFromPathW(dir.Wide("Épreuves").c_str());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(ILCreateFromPathW(dir.Wide("absent").c_str()), nullptr);
    char16_t name[260] = {};
    BROWSEINFOW info;
    info.pidlRoot = root;
    info.pszDisplayName = name;
    info.lpszTitle = u"Dossier des épreuves";
    const PIDLIST_ABSOLUTE chosen = Uc_SHBrowseForFolderW(&info);
    ASSERT_NE(chosen, nullptr);
    // The chooser gets the title as its caption and the root as its starting folder.
    EXPECT_EQ(asked, u"Dossier des épreuves|" + dir.Wide("Épreuves"));
    EXPECT_EQ(WideString(name), u"Łódź");
    EXPECT_EQ(info.iImage, -1);
    char16_t path[260] = {};
    EXPECT_TRUE(Uc_SHGetPathFromIDListW(chosen, path));
    EXPECT_EQ(WideString(path), dir.Wide("Épreuves/Łódź"));
    EXPECT_FALSE(Uc_SHGetPathFromIDListW(nullptr, path));
    ILFree(chosen);

    // The parent of the root: the chooser accepts it, but the browser still has to refuse it.
    answer = dir.Wide("");
    EXPECT_EQ(Uc_SHBrowseForFolderW(&info), nullptr) << "outside the root";
    answer.clear();
    EXPECT_EQ(Uc_SHBrowseForFolderW(&info), nullptr) << "cancelled";
    ILFree(root);

    // Built by hand, because no such path exists on disk. Its 301 characters exceed the 260 of the
    // buffer, and the call must fail rather than cut the path.
    ITEMIDLIST tooLong{u"/" + WideString(300, u'a')};
    EXPECT_FALSE(Uc_SHGetPathFromIDListW(&tooLong, path));
}

} // namespace
