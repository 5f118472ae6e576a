#include "unicode/controls/uc_file_dialogs.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/rtl/utf.h"
#include "support/modal_script.h"
#include "support/temp_dir.h"

namespace {

// A person choosing files, as the dialog hands them over: in full.
std::function<void(TCommonDialog&)> Choose(std::vector<WideString> files) {
    return [files](TCommonDialog& d) {
        dynamic_cast<TOpenDialog&>(d).Files = files;
        d.Accept();
    };
}

TEST(UcFileDialogs, SeveralFilesChosenFillFilesAndTheFirstIsTheName) {
    TUcOpenDialog dialog(nullptr);
    dialog.Options |= ofAllowMultiSelect;
    testsupport::ModalScript script;
    script.Dialog(Choose({u"/race/Départ.csv", u"/race/Arrivée.csv"}));
    ASSERT_TRUE(dialog.ExecuteWide());
    ASSERT_EQ(dialog.Files().GetCount(), 2);
    EXPECT_EQ(dialog.Files().Get(0), u"/race/Départ.csv");
    EXPECT_EQ(dialog.Files().Get(1), u"/race/Arrivée.csv");
    EXPECT_EQ(dialog.FileName, u"/race/Départ.csv");
}

TEST(UcFileDialogs, ACloseCheckThatRefusesKeepsTheDialogOpen) {
    TUcOpenDialog dialog(nullptr);
    std::vector<WideString> asked;
    dialog.OnCanClose = [&](TObject*, bool& canClose) {
        asked.push_back(dialog.FileName);
        canClose = dialog.FileName != u"/race/locked.dis";
    };
    testsupport::ModalScript script;
    script.Dialog(Choose({u"/race/locked.dis"}))
        .Dialog([](TCommonDialog& d) { // a name typed: the dialog gives it alone
            dynamic_cast<TOpenDialog&>(d).FileName = u"/race/free.dis";
            d.Accept();
        });
    ASSERT_TRUE(dialog.ExecuteWide());
    EXPECT_EQ(asked, (std::vector<WideString>{u"/race/locked.dis", u"/race/free.dis"}));
    EXPECT_EQ(dialog.FileName, u"/race/free.dis");
    ASSERT_EQ(dialog.Files().GetCount(), 1) << "the refused choice is gone";
    EXPECT_EQ(dialog.Files().Get(0), u"/race/free.dis");
}

// Without a default extension the proposed name's counts; the options
// returned say whether the chosen name has another one.
TEST(UcFileDialogs, DefaultExtensionFromTheNameAndTheOptionsReturned) {
    struct Case {
        WideString DefaultExt, Proposed, Seen, Chosen;
        bool Different;
    };
    const Case cases[] = {
        {u"", u"board.dis", u"dis", u"/m/other.DIS", false},
        {u"", u"board.dis", u"dis", u"/m/other.txt", true},
        {u"flt", u"board.dis", u"flt", u"/m/a.flt", false},
        {u"", u"board", u"", u"/m/a", false},
        {u"", u"board", u"", u"/m/a.png", true},
    };
    for (const Case& c : cases) {
        TUcSaveDialog dialog(nullptr);
        dialog.DefaultExt = c.DefaultExt;
        dialog.FileName = c.Proposed;
        dialog.Options = ofExtensionDifferent | ofReadOnly;
        testsupport::ModalScript script;
        script.Dialog([&](TCommonDialog& d) {
            EXPECT_EQ(dynamic_cast<TOpenDialog&>(d).DefaultExt, c.Seen)
                << rtl::Utf16ToUtf8(c.Proposed);
            dynamic_cast<TOpenDialog&>(d).FileName = c.Chosen;
            d.Accept();
        });
        ASSERT_TRUE(dialog.ExecuteWide());
        EXPECT_EQ((dialog.Options & ofExtensionDifferent) != 0, c.Different)
            << rtl::Utf16ToUtf8(c.Chosen);
        EXPECT_EQ(dialog.Options & ofReadOnly, 0u);
        EXPECT_EQ(dialog.DefaultExt, c.DefaultExt) << "kept as it was set";
    }
}

TEST(UcFileDialogs, IncludeItemDecidesWhatIsListed) {
    TUcOpenDialog dialog(nullptr);
    EXPECT_TRUE(dialog.DoIncludeItem(u"/race/a.tmp")) << "everything without the event";
    dialog.OnIncludeItem = [](TObject*, const WideString& path, bool& include) {
        include = path.size() < 4 || path.substr(path.size() - 4) != u".tmp";
    };
    EXPECT_FALSE(dialog.DoIncludeItem(u"/race/a.tmp"));
    EXPECT_TRUE(dialog.DoIncludeItem(u"/race/a.dis"));
}

TEST(WideSelectDirectory, TheRootIsTheTopOfTheTree) {
    testsupport::TempDir dir;
    const WideString root = dir.Path().u16string();
    testsupport::ModalScript script;
    script
        .Dialog([&](TCommonDialog& d) {
            auto& folder = dynamic_cast<TFolderDialog&>(d);
            EXPECT_EQ(folder.Root, root);
            EXPECT_EQ(folder.Directory, root) << "opens at the root";
            folder.Directory = u"/tmp"; // outside: not taken
            d.Accept();
        })
        .Dialog([&](TCommonDialog& d) {
            dynamic_cast<TFolderDialog&>(d).Directory = root + u"/Slalom";
            d.Accept();
        })
        .Dialog([&](TCommonDialog& d) {
            auto& folder = dynamic_cast<TFolderDialog&>(d);
            EXPECT_EQ(folder.Root, u"") << "a root that does not exist: the whole tree";
            folder.Directory = u"/tmp";
            d.Accept();
        });
    WideString chosen;
    ASSERT_TRUE(WideSelectDirectory(u"Dossier de la course", root, chosen));
    EXPECT_EQ(chosen, root + u"/Slalom");
    chosen.clear();
    ASSERT_TRUE(WideSelectDirectory(u"Dossier", root + u"/missing", chosen));
    EXPECT_EQ(chosen, u"/tmp");
}

} // namespace
