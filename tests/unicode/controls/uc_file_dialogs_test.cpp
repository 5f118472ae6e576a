/*
 * Tests the wide file dialogs and WideSelectDirectory by scripting what a person does in each
 * modal window. The steps are queued before the call that opens the window, since that call
 * returns when the window has closed, and they run in the order they were queued. The folder tests
 * also choose which process-wide handlers, browser and chooser, are installed, because
 * WideSelectDirectory asks the browser first and turns to the chooser without one. Results come
 * back through the dialog's properties or through the directory argument, which is both the start
 * and the answer.
 */
#include "unicode/controls/uc_file_dialogs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/folder_chooser.h"
#include "platform/rtl/utf.h"
#include "platform/ui/controls/folder_browser.h"
#include "platform/ui/controls/graphic_controls.h"
#include "platform/ui/controls/message_box.h"
#include "platform/ui/controls/std_controls.h"
#include "platform/ui/input.h"
#include "support/folder_tree_rows.h"
#include "support/modal_script.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using testsupport::TypeInEditBox;

namespace {

// A person choosing files, as the dialog hands them over: in full.
std::function<void(TCommonDialog&)> Choose(std::vector<WideString> files) {
    // The list is captured by value, because the step runs later, when the dialog opens, after
    // this function's argument is gone.
    return [files](TCommonDialog& d) {
        // A cast to a reference throws when another kind of dialog is shown, so a wrong window
        // can't pass unnoticed. Only Files is filled here; the tests then check that FileName
        // follows from it.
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
    // The event is asked once for each attempt to accept, with the new choice already in FileName.
    // Answering false sends the same ExecuteWide on to the next scripted step, which is why this
    // test queues two.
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
    // The second step sets FileName alone, so Files has to be rebuilt from it. A list still
    // holding locked.dis would count 2 or give the wrong first entry.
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
    // The comparison ignores case: dis against other.DIS is no difference, while dis against
    // other.txt is. With neither a default nor a proposed extension, /m/a has nothing to differ
    // by, but /m/a.png counts as different.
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
        // Both flags are set beforehand, so a result of false proves that the dialog cleared the
        // flag and did not merely leave it alone.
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
        // The extension taken from the proposed name serves this one run. If it stayed in
        // DefaultExt, a later run with another name would still use the old one.
        EXPECT_EQ(dialog.DefaultExt, c.DefaultExt) << "kept as it was set";
    }
}

TEST(UcFileDialogs, IncludeItemDecidesWhatIsListed) {
    TUcOpenDialog dialog(nullptr);
    EXPECT_TRUE(dialog.DoIncludeItem(u"/race/a.tmp")) << "everything without the event";
    dialog.OnIncludeItem = [](TObject*, const WideString& path, bool& include) {
        // The length test must come first: with fewer than 4 units, size() - 4 would wrap round
        // and substr would throw. For /race/a.tmp, 11 units long, substr(7) gives .tmp and the
        // file is left out.
        include = path.size() < 4 || path.substr(path.size() - 4) != u".tmp";
    };
    EXPECT_FALSE(dialog.DoIncludeItem(u"/race/a.tmp"));
    EXPECT_TRUE(dialog.DoIncludeItem(u"/race/a.dis"));
}

// The folder browser as WideSelectDirectory opens it, worked by a person.
TFolderBrowserForm& Browser(TForm& shown) { return dynamic_cast<TFolderBrowserForm&>(shown); }

// Goes through the form's direct children only and compares labels alone; a caption on a button or
// in the title bar would not count.
bool ShowsCaption(const TFolderBrowserForm& form, const WideString& caption) {
    for (int i = 0; i < form.ControlCount(); ++i) {
        const auto* label = dynamic_cast<const TLabel*>(form.Controls(i));
        if (label && label->Caption() == caption) return true;
    }
    return false;
}

void ClickCancel(TFolderBrowserForm& form) { ui::SimulateClick(form.CancelButton(), 10, 10); }

// A race's folders: Épreuves with 2024 and 2025/Slalom, Ailleurs beside it.
TEST(WideSelectDirectory, OpensTheBrowserWithItsEditBoxOnTheStartingFolder) {
    testsupport::TempDir dir;
    for (const char* folder : {"Épreuves/2024", "Épreuves/2025/Slalom", "Ailleurs"})
        fs::create_directories(dir.Path() / folder);
    const WideString top = dir.Wide("Épreuves"), beside = dir.Wide("Ailleurs");
    testsupport::WriteBytes(dir.Path() / "Liste.txt", "bibs");
    const WideString file = dir.Wide("Liste.txt");
    // WideSelectDirectory reaches the windowing layer's browser through this handler, so it has to
    // be in place before the first case runs.
    rtl::TScopedBrowseForFolderHandler browser(ui::BrowseForFolder);
    struct TCase {
        const char* Name;
        WideString Root, Start;
        WideString TreeTop, Selected, Line; // as the browser opens
        std::function<void(TFolderBrowserForm&)> Person;
        WideString Refusal; // the browser's message, when it refuses
        bool Chosen;
        WideString Directory; // afterwards
    } cases[] = {
        {"an existing start, cancelled", u"", top + u"/2025", u"/", top + u"/2025", u"2025",
         ClickCancel, u"", false, top + u"/2025"},
        {"a missing start: at the root, and back empty", top, top + u"/Descente", top, top,
         u"Épreuves", [](TFolderBrowserForm& f) { ui::SimulateKey(f.Tree(), VK_ESCAPE); }, u"",
         false, u""},
        {"a whole path typed", u"", top + u"/2024/", u"/", top + u"/2024", u"2024",
         [&](TFolderBrowserForm& f) { TypeInEditBox(f, top + u"/2025/Slalom"); }, u"", true,
         top + u"/2025/Slalom"},
        {"a name typed under the selection", top, top + u"/2025", top, top + u"/2025", u"2025",
         [](TFolderBrowserForm& f) { TypeInEditBox(f, u"Slalom"); }, u"", true,
         top + u"/2025/Slalom"},
        {"a folder clicked in the tree", top, u"", top, top, u"Épreuves",
         [](TFolderBrowserForm& f) {
             // A click on a row only selects the folder, so OK has to be clicked as well. The
             // typed cases need no such click, as TypeInEditBox confirms the text itself.
             testsupport::ClickFolderRow(f.Tree(), u"2024");
             ui::SimulateClick(f.OkButton(), 10, 10);
         },
         u"", true, top + u"/2024"},
        {"a folder outside the root typed: refused", top, top + u"/2025", top, top + u"/2025",
         u"2025",
         [&](TFolderBrowserForm& f) {
             // The refusal opens a message box on top of the browser while this call is still
             // running. The next scripted step closes it, and only then does control come back
             // here with the browser still open.
             TypeInEditBox(f, beside);
             EXPECT_EQ(f.ModalResult(), mrNone) << "still open";
             ClickCancel(f);
         },
         u"Le dossier « " + beside + u" » n'est pas dans « " + top + u" ».", false, top + u"/2025"},
        {"a root that is not there: the whole tree", top + u"/Descente", top + u"/2025", u"/",
         top + u"/2025", u"2025", ClickCancel, u"", false, top + u"/2025"},
        {"a root that is a file: the tree holds it alone", file, top + u"/2025", file, file,
         u"Liste.txt", ClickCancel, u"", false, top + u"/2025"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        testsupport::ModalScript script;
        // The checks on how the browser opens come before Person, which may change the selection
        // or close the form.
        script.Form([&](TForm& shown) {
            TFolderBrowserForm& form = Browser(shown);
            EXPECT_TRUE(ShowsCaption(form, u"Dossier de la course"));
            EXPECT_EQ(form.Tree().Root(), c.TreeTop);
            EXPECT_EQ(form.Tree().Selected(), c.Selected);
            ASSERT_NE(form.EditBox(), nullptr);
            EXPECT_EQ(form.EditBox()->Text(), c.Line);
            EXPECT_NE(form.NewFolderButton(), nullptr) << "the new dialog style";
            c.Person(form);
        });
        WideString refusal;
        // Queued only when a message is expected. In the other cases refusal stays empty, and the
        // comparison after the call holds for both kinds.
        if (!c.Refusal.empty())
            script.Form([&](TForm& shown) {
                refusal = dynamic_cast<TMessageForm&>(shown).Text();
                ui::SimulateKey(shown, VK_RETURN);
            });
        // Passed in as the start and read back as the answer. Cancelling keeps a start that
        // exists, but the missing Descente comes back empty, so a caller can't count on its own
        // value surviving a cancel.
        WideString directory = c.Start;
        EXPECT_EQ(WideSelectDirectory(u"Dossier de la course", c.Root, directory), c.Chosen);
        EXPECT_EQ(directory, c.Directory);
        EXPECT_EQ(refusal, c.Refusal);
    }
}

// A folder's path at most the 259 units of a shell's path comes back whole;
// a longer one is a system error, the directory left as it was.
TEST(WideSelectDirectory, AFolderWhosePathOverflowsItsBufferIsASystemError) {
    for (const size_t units : {size_t{259}, size_t{260}, size_t{300}}) {
        SCOPED_TRACE(units);
        testsupport::TempDir dir;
        fs::path deep = dir.Path();
        // Adds 61 units a turn, a delimiter and 60 letters, while that stays below the target; the
        // last name fills the rest. From 30 units towards 259: 91, 152, 213, then 259 - 213 - 1 =
        // 45 letters. Splitting the path keeps each added name at 60 or fewer, within what a file
        // system allows for one name.
        while (deep.u16string().size() + 61 < units)
            deep /= std::string(60, 'd');
        deep /= std::string(units - deep.u16string().size() - 1, 'e');
        ASSERT_EQ(deep.u16string().size(), units);
        fs::create_directories(deep);
        rtl::TScopedBrowseForFolderHandler browser(ui::BrowseForFolder);
        testsupport::ModalScript script;
        script.Form([&](TForm& shown) { TypeInEditBox(Browser(shown), deep.u16string()); });
        WideString directory = dir.Path().u16string();
        // A path of 259 units and its terminating zero fill a buffer of 260 exactly; at 260 units
        // there is no room left for the zero.
        if (units < 260) {
            EXPECT_TRUE(WideSelectDirectory(u"Dossier", u"", directory));
            EXPECT_EQ(directory, deep.u16string());
        } else {
            EXPECT_THROW(WideSelectDirectory(u"Dossier", u"", directory), EOSError);
            EXPECT_EQ(directory, dir.Path().u16string());
        }
    }
}

// The program's folder chooser is the one it installs: the windowing layer's
// handlers bring the browser's window and no chooser; WideSelectDirectory
// then asks that browser, at the starting folder.
TEST(WideSelectDirectory, TheProgramInstallsTheOneChooserOverTheWindowingLayersBrowser) {
    testsupport::TempDir dir;
    fs::create_directories(dir.Path() / "Slalom");
    // Both handlers start empty, so whatever answers further down was put there by the two install
    // calls. The order matters: the first ChooseDirectory has to run before
    // InstallWideSelectDirectory to show that the windowing layer brought no chooser.
    rtl::TScopedSelectDirectoryHandler chooser(nullptr);
    rtl::TScopedBrowseForFolderHandler browser(nullptr);
    ui::InstallDialogHandlers();
    WideString directory = dir.Wide("Slalom");
    EXPECT_FALSE(rtl::ChooseDirectory(u"Dossier", directory)) << "no chooser yet, nothing shown";
    InstallWideSelectDirectory();
    testsupport::ModalScript script;
    script.Form([&](TForm& shown) {
        TFolderBrowserForm& form = Browser(shown);
        // ChooseDirectory takes a caption and a directory but no root, so the tree is topped by
        // the whole file system.
        EXPECT_EQ(form.Tree().Root(), u"/");
        EXPECT_EQ(form.Tree().Selected(), dir.Wide("Slalom"));
        EXPECT_NE(form.EditBox(), nullptr);
        ui::SimulateClick(form.OkButton(), 10, 10);
    });
    EXPECT_TRUE(rtl::ChooseDirectory(u"Dossier", directory));
    EXPECT_EQ(directory, dir.Wide("Slalom"));
}

// Without a browser the folder chooser answers in its place: it starts at
// the directory (the root when there is none), and what it gives must lie
// in the root, its final delimiters dropped.
TEST(WideSelectDirectory, WithoutABrowserTheChooserStartsAtTheDirectoryInsideTheRoot) {
    testsupport::TempDir dir;
    for (const char* folder : {"Épreuves/2024", "Épreuves/2025", "Ailleurs"})
        fs::create_directories(dir.Path() / folder);
    const WideString top = dir.Wide("Épreuves");
    rtl::TScopedBrowseForFolderHandler browser(nullptr);
    const struct {
        const char* Name;
        WideString Start, Answer;
        WideString StartedAt;
        bool Chosen;
        WideString Directory; // afterwards
    } cases[] = {
        {"a folder of the root", top + u"/2025", top + u"/2024/", top + u"/2025", true,
         top + u"/2024"},
        {"no start: from the root", u"", top + u"/2025", top, true, top + u"/2025"},
        {"the root itself", top + u"/2024", top + u"//", top + u"/2024", true, top},
        {"a folder outside the root", top + u"/2025", dir.Wide("Ailleurs"), top + u"/2025", false,
         top + u"/2025"},
        {"a folder beginning as the root", top + u"/2025", top + u" 2", top + u"/2025", false,
         top + u"/2025"},
        {"nothing", top + u"/2025", u"", top + u"/2025", false, top + u"/2025"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        WideString caption, startedAt;
        rtl::TScopedSelectDirectoryHandler chooser(
            [&](const WideString& asked, WideString& folder) {
                caption = asked;
                // The folder argument carries the start in and the answer out, so it has to be
                // noted before it is overwritten.
                startedAt = folder;
                folder = c.Answer;
                // True is returned even with an empty answer, which leaves it to
                // WideSelectDirectory to treat an empty folder as nothing chosen.
                return true;
            });
        WideString directory = c.Start;
        EXPECT_EQ(WideSelectDirectory(u"Dossier de la course", top, directory), c.Chosen);
        EXPECT_EQ(caption, u"Dossier de la course");
        EXPECT_EQ(startedAt, c.StartedAt);
        EXPECT_EQ(directory, c.Directory);
    }
}

// The chooser asks the browser, and the browser, when none is installed,
// falls back on the chooser: reached again from within its own call, the
// chooser answers cancelled instead of calling itself without end.
TEST(WideSelectDirectory, WithoutABrowserTheChooserAnswersCancelled) {
    rtl::TScopedSelectDirectoryHandler chooser(nullptr);
    rtl::TScopedBrowseForFolderHandler browser(nullptr);
    // Comes after the two scoped handlers: a null chooser set later would replace the one
    // installed here, and the test would pass without ever entering it.
    InstallWideSelectDirectory();
    WideString directory = u"/";
    EXPECT_FALSE(rtl::ChooseDirectory(u"Dossier", directory));
    EXPECT_EQ(directory, u"/");
}

} // namespace
