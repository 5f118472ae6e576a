// The shell's folder browser shown by the windowing layer and worked by a
// person: its callback hears it shown and each selection, and answers by the
// browser's messages (a selection, the OK button, the status line); with the
// new dialog style and the edit box, the folder typed, the window resized, a
// typed name refused by the browser or by the callback.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/ui/controls/folder_browser.h"
#include "platform/ui/controls/graphic_controls.h"
#include "platform/ui/controls/message_box.h"
#include "platform/ui/controls/std_controls.h"
#include "platform/ui/grab.h"
#include "platform/ui/input.h"
#include "support/folder_tree_rows.h"
#include "support/modal_script.h"
#include "support/png_bytes.h"
#include "support/temp_dir.h"
#include "unicode/shell/wide_shell.h"

namespace fs = std::filesystem;
using testsupport::ClickFolderRow;
using testsupport::ScopedEnvironment;
using testsupport::TempDir;
using testsupport::TypeInEditBox;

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

// The browse information of a browser topped by root, its name buffer and
// its root's item list (freed with it).
struct TBrowseInfo {
    TBrowseInfo(const WideString& root, uint32_t flags, BFFCALLBACK callback, void* log)
        : RootList(ILCreateFromPathW(root.c_str())) {
        Info.pidlRoot = RootList;
        Info.pszDisplayName = Name;
        Info.lpszTitle = u"Dossier de l'épreuve";
        Info.ulFlags = flags;
        Info.lpfn = callback;
        Info.lParam = reinterpret_cast<intptr_t>(log);
    }
    TBrowseInfo(const TBrowseInfo&) = delete;
    TBrowseInfo& operator=(const TBrowseInfo&) = delete;
    ~TBrowseInfo() { ILFree(RootList); }
    PIDLIST_ABSOLUTE RootList;
    char16_t Name[260] = {};
    BROWSEINFOW Info;
};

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
    TBrowseInfo browse(top, BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT, Callback, &log);
    BROWSEINFOW& info = browse.Info;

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
        EXPECT_EQ(form.EditBox(), nullptr) << "not asked";
        EXPECT_EQ(form.NewFolderButton(), nullptr);
        ASSERT_NE(form.StatusLabel(), nullptr);
        EXPECT_EQ(form.StatusLabel()->Caption(), u"Choisissez");
        const int chosen = InkOfStatus(form);
        EXPECT_GT(chosen, 10) << "the status line shows";

        // The person picks the locked folder: OK is refused.
        ClickFolderRow(tree, u"Verrouillé");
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
    EXPECT_EQ(WideString(browse.Name), u"Slalom");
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
}

// What the callback of the new dialog style heard; it keeps the browser
// open after the first refusal of a typed name only.
struct TValidateLog {
    std::vector<WideString> Heard; // "init", each selection, "refused <typed>"
    WideString Start;
};

int ValidatingCallback(void* window, uint32_t message, intptr_t lParam, intptr_t data) {
    auto& log = *reinterpret_cast<TValidateLog*>(data);
    if (message == BFFM_INITIALIZED) {
        log.Heard.push_back(u"init");
        SendMessageW(window, BFFM_SETSELECTIONW, 1, reinterpret_cast<intptr_t>(log.Start.c_str()));
    }
    if (message == BFFM_SELCHANGED)
        log.Heard.push_back(reinterpret_cast<const ITEMIDLIST*>(lParam)->Path);
    if (message != BFFM_VALIDATEFAILEDW) return 0;
    log.Heard.push_back(u"refused " + WideString(reinterpret_cast<const char16_t*>(lParam)));
    return log.Heard.size() < 4 ? 1 : 0;
}

TEST(UcFolderBrowser, TheNewStyleTakesATypedFolderAndRefusesAnyOtherText) {
    TempDir dir;
    const fs::path root = dir.Path() / "Épreuves";
    for (const char* folder : {"2024", "2025/Slalom"})
        fs::create_directories(root / folder);
    rtl::TScopedBrowseForFolderHandler browser(ui::BrowseForFolder);
    const WideString top = root.u16string();
    TValidateLog log;
    log.Start = top + u"/2025";
    TBrowseInfo browse(top, BIF_RETURNONLYFSDIRS | BIF_USENEWUI, ValidatingCallback, &log);
    BROWSEINFOW& info = browse.Info;

    // Without BIF_VALIDATE the browser says itself that the folder is not there.
    testsupport::ModalScript script;
    WideString message;
    script
        .Form([&](TForm& shown) {
            auto& form = dynamic_cast<TFolderBrowserForm&>(shown);
            ASSERT_NE(form.EditBox(), nullptr);
            EXPECT_EQ(form.EditBox()->Text(), u"2025");
            EXPECT_NE(form.NewFolderButton(), nullptr);
            ui::SimulateWindowResize(form, form.Width() + 100, form.Height() + 50);
            EXPECT_EQ(form.Tree().Width(), TFolderBrowserForm::kWidth + 100 - 24);
            TypeInEditBox(form, u"Descente");
            EXPECT_EQ(form.ModalResult(), mrNone) << "still open";
            TypeInEditBox(form, u"Slalom");
        })
        .Form([&](TForm& shown) {
            message = dynamic_cast<TMessageForm&>(shown).Text();
            ui::SimulateKey(shown, VK_RETURN);
        });
    PIDLIST_ABSOLUTE chosen = Uc_SHBrowseForFolderW(&info);
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->Path, top + u"/2025/Slalom");
    EXPECT_EQ(WideString(browse.Name), u"Slalom");
    EXPECT_EQ(message, u"Le dossier « Descente » n'existe pas.");
    EXPECT_EQ(log.Heard, (std::vector<WideString>{u"init", top + u"/2025"}))
        << "a typed folder is chosen, not selected";
    ILFree(chosen);

    // With it, the callback hears the text as typed and keeps the browser
    // open (1), then closes it (0): nothing chosen.
    info.ulFlags |= BIF_VALIDATE;
    log.Heard.clear();
    script.Form([&](TForm& shown) {
        auto& form = dynamic_cast<TFolderBrowserForm&>(shown);
        TypeInEditBox(form, u"Descente");
        EXPECT_EQ(form.ModalResult(), mrNone) << "kept open";
        TypeInEditBox(form, u"../Super-G");
    });
    EXPECT_EQ(Uc_SHBrowseForFolderW(&info), nullptr);
    EXPECT_EQ(log.Heard, (std::vector<WideString>{u"init", top + u"/2025", u"refused Descente",
                                                  u"refused ../Super-G"}));
}

} // namespace
