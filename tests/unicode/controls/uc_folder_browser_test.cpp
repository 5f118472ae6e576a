// The shell's folder browser shown by the windowing layer and worked by a
// person: its callback hears it shown and each selection, and answers by the
// browser's messages (a selection, the OK button, the status line).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/ui/controls/folder_browser.h"
#include "platform/ui/controls/graphic_controls.h"
#include "platform/ui/controls/std_controls.h"
#include "platform/ui/grab.h"
#include "platform/ui/input.h"
#include "support/modal_script.h"
#include "support/png_bytes.h"
#include "support/temp_dir.h"
#include "unicode/text/wide_shell.h"

namespace fs = std::filesystem;
using testsupport::ScopedEnvironment;
using testsupport::TempDir;

namespace {

// What the callback heard, and what it answers.
struct TBrowseLog {
    std::vector<WideString> Heard; // "init", then each selection
    void* Window = nullptr;
    WideString Start;
    intptr_t OutsideRoot = -1;
};

int Callback(void* window, uint32_t message, intptr_t lParam, intptr_t data) {
    auto& log = *reinterpret_cast<TBrowseLog*>(data);
    if (message == BFFM_INITIALIZED) {
        log.Heard.push_back(u"init");
        log.Window = window;
        SendMessageW(window, BFFM_SETSELECTIONW, 1, reinterpret_cast<intptr_t>(log.Start.c_str()));
        log.OutsideRoot =
            SendMessageW(window, BFFM_SETSELECTIONW, 1, reinterpret_cast<intptr_t>(u"/"));
        SendMessageW(window, BFFM_SETSTATUSTEXTA, 0, reinterpret_cast<intptr_t>("Choisissez"));
    }
    if (message == BFFM_SELCHANGED) {
        const WideString folder = reinterpret_cast<const ITEMIDLIST*>(lParam)->Path;
        log.Heard.push_back(folder);
        const bool locked = folder.ends_with(u"/Verrouillé");
        SendMessageW(window, BFFM_ENABLEOK, 0, locked ? 0 : 1);
        SendMessageW(window, BFFM_SETSTATUSTEXTW, 0,
                     reinterpret_cast<intptr_t>(locked ? u"Dossier verrouillé" : u""));
    }
    return 0;
}

// How many pixels of the status line are ink.
int InkOfStatus(TFolderBrowserForm& form) {
    const auto shot = ui::GrabImage(form);
    const TLabel& status = *form.StatusLabel();
    int ink = 0;
    for (int y = status.Top(); y < status.Top() + status.Height(); ++y)
        for (int x = status.Left(); x < status.Left() + status.Width(); ++x) {
            const uint32_t pixel = shot->ScanLine(y)[x];
            ink += ((pixel >> 16 & 0xFF) + (pixel >> 8 & 0xFF) + (pixel & 0xFF)) < 300;
        }
    return ink;
}

void ClickRow(TFolderTree& tree, const WideString& name) {
    for (size_t i = 0; i < tree.Rows().size(); ++i)
        if (tree.Rows()[i].Name == name) {
            const TRect rect = tree.RowRect(static_cast<int>(i));
            return ui::SimulateClick(tree, 10 + 16 * tree.Rows()[i].Depth,
                                     rect.Top + rect.Height() / 2);
        }
    ADD_FAILURE() << "no row " << rtl::Utf16ToUtf8(name);
}

TEST(UcFolderBrowser, TheCallbackHearsTheBrowserAndSteersItWhileAPersonChooses) {
    TempDir dir, data;
    const fs::path root = dir.Path() / "Épreuves";
    for (const char* folder : {"2024", "2025/Slalom", "Verrouillé", ".cachée"})
        fs::create_directories(root / folder);
    // A folder icon of the desktop, so the chosen folder has one in the list.
    fs::create_directories(data.Path() / "icons/hicolor/16x16/places");
    testsupport::WriteBytes(data.Path() / "icons/hicolor/16x16/places/folder.png",
                            testsupport::PngBytes(16, 16, 0xFFC08000));
    ScopedEnvironment home("XDG_DATA_HOME", data.Path().string());
    ScopedEnvironment dirs("XDG_DATA_DIRS", data.Path().string());
    rtl::TScopedBrowseForFolderHandler browser(ui::BrowseForFolder);

    const WideString top = root.u16string();
    TBrowseLog log;
    log.Start = top + u"/2025";
    const PIDLIST_ABSOLUTE rootList = ILCreateFromPathW(top.c_str());
    char16_t name[260] = {};
    BROWSEINFOW info;
    info.pidlRoot = rootList;
    info.pszDisplayName = name;
    info.lpszTitle = u"Dossier de l'épreuve";
    info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT;
    info.lpfn = Callback;
    info.lParam = reinterpret_cast<intptr_t>(&log);

    testsupport::ModalScript script;
    script.Form([&](TForm& shown) {
        auto& form = dynamic_cast<TFolderBrowserForm&>(shown);
        TFolderTree& tree = form.Tree();
        EXPECT_EQ(log.Heard, (std::vector<WideString>{u"init", top + u"/2025"}));
        EXPECT_EQ(log.OutsideRoot, 0) << "a folder outside the root is refused";
        EXPECT_EQ(tree.Selected(), top + u"/2025");
        std::vector<WideString> names;
        for (const TFolderTree::TRow& row : tree.Rows())
            names.push_back(row.Name);
        EXPECT_EQ(names, (std::vector<WideString>{u"Épreuves", u"2024", u"2025", u"Slalom",
                                                  u"Verrouillé"}));
        ASSERT_NE(form.StatusLabel(), nullptr);
        EXPECT_EQ(form.StatusLabel()->Caption(), u"Choisissez");
        const int chosen = InkOfStatus(form);
        EXPECT_GT(chosen, 10) << "the status line shows";

        // The person picks the locked folder: OK is refused.
        ClickRow(tree, u"Verrouillé");
        EXPECT_EQ(log.Heard.back(), top + u"/Verrouillé");
        EXPECT_FALSE(form.OkButton().Enabled());
        EXPECT_GT(InkOfStatus(form), chosen) << "« Dossier verrouillé » is longer";
        ui::SimulateClick(form.OkButton(), 10, 10);
        ui::SimulateKey(tree, VK_RETURN);
        EXPECT_EQ(form.ModalResult(), mrNone) << "OK is off";

        // Up to 2025, Right into Slalom, OK.
        ui::SimulateKey(tree, VK_UP);
        EXPECT_EQ(log.Heard.back(), top + u"/2025");
        EXPECT_TRUE(form.OkButton().Enabled());
        EXPECT_EQ(InkOfStatus(form), 0) << "the status line emptied";
        ui::SimulateKey(tree, VK_RIGHT);
        EXPECT_EQ(log.Heard.back(), top + u"/2025/Slalom");
        ui::SimulateClick(form.OkButton(), 10, 10);
    });
    const PIDLIST_ABSOLUTE chosen = Uc_SHBrowseForFolderW(&info);
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->Path, top + u"/2025/Slalom");
    EXPECT_EQ(WideString(name), u"Slalom");
    EXPECT_GE(info.iImage, 0) << "the folder's icon in the small system image list";
    EXPECT_EQ(log.Heard.size(), 5u) << "each selection heard once";
    // The window is gone: a late message reaches nothing.
    EXPECT_EQ(SendMessageW(log.Window, BFFM_SETSELECTIONW, 1,
                           reinterpret_cast<intptr_t>(log.Start.c_str())),
              0);
    ILFree(chosen);

    // Cancelled: nothing chosen.
    script.Form([](TForm& shown) {
        ui::SimulateClick(dynamic_cast<TFolderBrowserForm&>(shown).CancelButton(), 10, 10);
    });
    EXPECT_EQ(Uc_SHBrowseForFolderW(&info), nullptr);
    ILFree(rootList);
}

} // namespace
