// The folder browser's tree: the way down to the selection with the folders
// beside it, the root as its top, a bounded listing, keys that walk it.
#include "platform/ui/controls/folder_browser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/rtl/utf.h"
#include "platform/ui/form.h"
#include "platform/ui/input.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using testsupport::TempDir;

namespace {

TEST(FolderTree, TheWayDownToTheSelectionInsideItsRoot) {
    TempDir dir;
    for (const char* folder : {"b/deep/er", "a", "C", ".hidden/inside"})
        fs::create_directories(dir.Path() / folder);
    testsupport::WriteBytes(dir.Path() / "file.txt", "not a folder");
    const WideString top = dir.Path().u16string();

    TFolderTree tree(nullptr);
    tree.SetRoot(u"");
    EXPECT_EQ(tree.Root(), u"/") << "the whole file system";
    ASSERT_FALSE(tree.Rows().empty());
    EXPECT_EQ(tree.Rows()[0].Folder, u"/");
    for (size_t i = 1; i < tree.Rows().size(); ++i)
        EXPECT_EQ(tree.Rows()[i].Depth, 1) << "the root's folders alone";
    ASSERT_TRUE(tree.Select(top + u"/b/deep"));

    tree.SetRoot(top + u"/");
    EXPECT_EQ(tree.Selected(), top);
    struct TCase {
        WideString Folder;
        bool Selected;
    } cases[] = {{top + u"/b/deep", true},
                 {top + u"/a/../C", true},
                 {top + u"/..", false},
                 {top + u"/file.txt", false},
                 {top + u"/absent", false}};
    for (const TCase& c : cases)
        EXPECT_EQ(tree.Select(c.Folder), c.Selected) << rtl::Utf16ToUtf8(c.Folder);
    EXPECT_EQ(tree.Selected(), top + u"/C");

    // A hidden folder shows only on the way to the selection.
    ASSERT_TRUE(tree.Select(top + u"/.hidden/inside"));
    std::vector<std::pair<WideString, int>> rows;
    for (const TFolderTree::TRow& row : tree.Rows())
        rows.emplace_back(row.Name, row.Depth);
    const std::vector<std::pair<WideString, int>> expected{{dir.Path().filename().u16string(), 0},
                                                           {u".hidden", 1},
                                                           {u"inside", 2},
                                                           {u"a", 1},
                                                           {u"b", 1},
                                                           {u"C", 1}};
    EXPECT_EQ(rows, expected);

    // Left goes up, Right in, the arrows along, as a person presses them.
    TForm form(nullptr);
    form.SetBounds(0, 0, 240, 240);
    tree.SetParent(&form);
    tree.SetBounds(0, 0, 200, 200);
    form.Show();
    int changes = 0;
    tree.OnChange = [&](TObject*) { ++changes; };
    ASSERT_TRUE(tree.Select(top + u"/b"));
    for (const auto& [key, folder] :
         std::vector<std::pair<uint16_t, WideString>>{{VK_RIGHT, top + u"/b/deep"},
                                                      {VK_RIGHT, top + u"/b/deep/er"},
                                                      {VK_RIGHT, top + u"/b/deep/er"},
                                                      {VK_LEFT, top + u"/b/deep"},
                                                      {VK_DOWN, top + u"/b/deep/er"},
                                                      {VK_END, top + u"/C"},
                                                      {VK_HOME, top}}) {
        ui::SimulateKey(tree, key);
        EXPECT_EQ(tree.Selected(), folder) << key;
    }
    EXPECT_EQ(changes, 6) << "a key that moves nothing tells nothing";
    tree.SetParent(nullptr);
}

TEST(FolderTree, AFolderOfManyFoldersListsABoundedNumber) {
    TempDir dir;
    for (size_t i = 0; i < TFolderTree::kMaxFolders + 5; ++i)
        fs::create_directory(dir.Path() / ("d" + std::to_string(10000 + i)));
    TFolderTree tree(nullptr);
    tree.SetRoot(dir.Path().u16string());
    EXPECT_EQ(tree.Rows().size(), TFolderTree::kMaxFolders + 1);
}

} // namespace
