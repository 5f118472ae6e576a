// The folder browser's tree: the way down to the selection with the folders
// beside it, the root as its top, a bounded listing, keys that walk it. The
// browser worked by a person: the edit box that follows the selection and
// takes a typed folder, the window of the new style that grows and makes
// new folders.
#include "platform/ui/controls/folder_browser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/rtl/utf.h"
#include "platform/ui/controls/graphic_controls.h"
#include "platform/ui/controls/message_box.h"
#include "platform/ui/controls/std_controls.h"
#include "platform/ui/form.h"
#include "platform/ui/input.h"
#include "support/folder_tree_rows.h"
#include "support/modal_script.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using testsupport::ClickFolderRow;
using testsupport::TempDir;

namespace {

// The same tree goes through three stages, and each relies on the state the last one left: the
// whole file system as root, then the temporary directory as root, then a form around the tree so
// that keys reach it.
TEST(FolderTree, TheWayDownToTheSelectionInsideItsRoot) {
    TempDir dir;
    // The mixed case of a, b and C lets the expected rows further down tell a sort that ignores
    // case from one by character code, which would put C first.
    for (const char* folder : {"b/deep/er", "a", "C", ".hidden/inside"})
        fs::create_directories(dir.Path() / folder);
    testsupport::WriteBytes(dir.Path() / "file.txt", "not a folder");
    const WideString top = dir.Path().u16string();

    // Made without an owner and declared before the form, so at the end of the test the form is
    // destroyed first.
    TFolderTree tree(nullptr);
    tree.SetRoot(u"");
    EXPECT_EQ(tree.Root(), u"/") << "the whole file system";
    ASSERT_FALSE(tree.Rows().empty());
    EXPECT_EQ(tree.Rows()[0].Folder, u"/");
    for (size_t i = 1; i < tree.Rows().size(); ++i)
        EXPECT_EQ(tree.Rows()[i].Depth, 1) << "the root's folders alone";
    // A folder two levels below the new root is selected here, so that the next step shows what a
    // change of root does to an existing selection.
    ASSERT_TRUE(tree.Select(top + u"/b/deep"));

    // The slash at the end is dropped from the root, and the selection moves to the root itself
    // although b/deep lies inside it.
    tree.SetRoot(top + u"/");
    EXPECT_EQ(tree.Selected(), top);
    // Paths are resolved before they are judged: a/../C is simply C, while /.. leads out of the
    // root and is refused even though that folder exists. A file and an absent name are refused as
    // well.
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
    // The last accepted case was C and three refusals followed it, so this also proves that a
    // refused Select leaves the selection where it was.
    EXPECT_EQ(tree.Selected(), top + u"/C");

    // A hidden folder shows only on the way to the selection.
    ASSERT_TRUE(tree.Select(top + u"/.hidden/inside"));
    // Name and depth together pin down the shape of the tree: the root has depth 0, its folders 1,
    // and inside has 2 because it lies on the way to the selection. The folder deep is missing
    // from the list since b is no longer on that way.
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
    // Counting starts before the Select below, yet the total at the end covers the keys alone, so
    // a selection made in code does not fire OnChange.
    int changes = 0;
    tree.OnChange = [&](TObject*) { ++changes; };
    ASSERT_TRUE(tree.Select(top + u"/b"));
    // From b, Right enters deep and then er. The third Right finds no folder inside er and stays.
    // Down from deep reaches er as the next row, End the last row and Home the root.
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
    // Seven keys are sent and the third moves nothing, which leaves six changes.
    EXPECT_EQ(changes, 6) << "a key that moves nothing tells nothing";
    // Takes the tree off the form while both still exist, because the form is destroyed before the
    // tree.
    tree.SetParent(nullptr);
}

// Five folders more than the limit are made. The limit counts the folders listed under the root,
// and the root's own row comes on top of it, hence kMaxFolders + 1 rows.
TEST(FolderTree, AFolderOfManyFoldersListsABoundedNumber) {
    TempDir dir;
    for (size_t i = 0; i < TFolderTree::kMaxFolders + 5; ++i)
        fs::create_directory(dir.Path() / ("d" + std::to_string(10000 + i)));
    TFolderTree tree(nullptr);
    tree.SetRoot(dir.Path().u16string());
    EXPECT_EQ(tree.Rows().size(), TFolderTree::kMaxFolders + 1);
}

// A race's folders: the root Épreuves with 2024 and 2025 (Géant, Slalom)
// and a file, and a folder beside the root.
struct TRaceFolders {
    TRaceFolders() {
        // create_directories also makes the parents that are missing, so Épreuves and 2025 need no
        // entry of their own.
        for (const char* folder :
             {"Épreuves/2024", "Épreuves/2025/Slalom", "Épreuves/2025/Géant", "Ailleurs"})
            fs::create_directories(Dir.Path() / folder);
        // Gives the tests a path that exists but is no folder, which the browser has to refuse.
        testsupport::WriteBytes(Dir.Path() / "Épreuves/notes.txt", "not a folder");
    }
    WideString Top() const { return (Dir.Path() / "Épreuves").u16string(); }
    // Holds the directory on disk, so a TRaceFolders has to live as long as the paths taken from
    // Top are in use.
    TempDir Dir;
};

// A request with the edit box, starting in 2025, that keeps what it hears.
struct TEditBoxRequest {
    // The callback captures this, so the object has to stay where it was built: a copy's callback
    // would still write to the Heard of the first object.
    explicit TEditBoxRequest(const TRaceFolders& folders) {
        Request.Caption = u"Dossier de l'épreuve";
        Request.Root = folders.Top();
        // Folder works both ways: it names the selection to start from, and after an accepted
        // BrowseForFolder it holds the folder chosen.
        Request.Folder = folders.Top() + u"/2025";
        Request.EditBox = true;
        Request.OnSelectionChanged = [this](TFolderBrowser&, const WideString& folder) {
            Heard.push_back(folder);
        };
    }
    TFolderBrowseRequest Request;
    std::vector<WideString> Heard;
};

// The cast is to a reference, so a modal form of another type throws std::bad_cast instead of
// yielding a null pointer.
TFolderBrowserForm& BrowserOf(TForm& shown) { return dynamic_cast<TFolderBrowserForm&>(shown); }

// Tab from the tree into the edit box (its text selected), then the text
// typed over it and Return.
void TypeFolder(TFolderBrowserForm& form, const WideString& text) {
    ui::SimulateKey(form.Tree(), VK_TAB);
    // A failed ASSERT in a helper leaves the helper alone: the text is then not typed, but the
    // calling test goes on.
    ASSERT_TRUE(form.EditBox()->Focused());
    // Typing an empty string would send no key and leave the old name in the box, so an empty text
    // is sent as a Backspace that deletes the selected text.
    ui::SimulateText(*form.EditBox(), text.empty() ? WideString(u"\b") : text);
    ui::SimulateKey(*form.EditBox(), VK_RETURN);
}

// The platform's message box answered by Return; its text kept.
void AnswerMessage(testsupport::ModalScript& script, WideString& text) {
    script.Form([&text](TForm& shown) {
        text = dynamic_cast<TMessageForm&>(shown).Text();
        ui::SimulateKey(shown, VK_RETURN);
    });
}

// Walks the selection by code, key and click and compares three things after it: the name in the
// edit box, the folder returned and the list of changes reported.
TEST(FolderBrowser, TheEditBoxFollowsTheSelection) {
    TRaceFolders folders;
    const WideString top = folders.Top();
    TEditBoxRequest asked(folders);
    // Replaces the starting folder 2025 before the browser's form is handed to the script. The
    // list of what was heard therefore begins with Slalom and has no entry for 2025.
    asked.Request.OnInitialized = [&](TFolderBrowser& browser) {
        browser.SetSelection(top + u"/2025/Slalom");
    };
    testsupport::ModalScript script;
    script.Form([&](TForm& shown) {
        TFolderBrowserForm& form = BrowserOf(shown);
        TEdit& line = *form.EditBox();
        EXPECT_EQ(line.Text(), u"Slalom") << "the request's selection";
        EXPECT_TRUE(form.Tree().Focused());
        // Géant sorts before Slalom among the folders of 2025, so Up from Slalom lands on it.
        ui::SimulateKey(form.Tree(), VK_UP);
        EXPECT_EQ(line.Text(), u"Géant");
        ClickFolderRow(form.Tree(), u"2024");
        EXPECT_EQ(line.Text(), u"2024");
        // What was typed gives way to the next selection.
        ui::SimulateKey(form.Tree(), VK_TAB);
        // Typing alone changes no selection, so Desc leaves no trace in the list of changes heard.
        ui::SimulateText(line, u"Desc");
        ClickFolderRow(form.Tree(), u"Épreuves");
        EXPECT_EQ(line.Text(), u"Épreuves");
        ui::SimulateKey(form.Tree(), VK_RETURN);
    });
    ASSERT_TRUE(ui::BrowseForFolder(asked.Request));
    // The box shows just Épreuves when Return is pressed. Read as a typed relative path it would
    // mean a folder Épreuves inside the root, which does not exist, so an untouched name has to
    // count as the selection.
    EXPECT_EQ(asked.Request.Folder, top) << "the name shown stands for the selection";
    EXPECT_EQ(asked.Heard, (std::vector<WideString>{top + u"/2025/Slalom", top + u"/2025/Géant",
                                                    top + u"/2024", top}));
}

TEST(FolderBrowser, OkTakesATypedFolderOfTheTreeAndRefusesAnyOtherText) {
    TRaceFolders folders;
    const WideString top = folders.Top();
    const WideString beside = (folders.Dir.Path() / "Ailleurs").u16string();
    // Relative texts are resolved from the selection, 2025: Slalom is found inside it, and ..\2024
    // goes up and over, with the backslash taken as a separator. A slash at the end is dropped and
    // an emptied box keeps the selection. A file gets the same message as an absent folder, while
    // a folder that exists outside the root gets one of its own.
    struct TCase {
        WideString Typed;
        WideString Chosen;  // empty: refused
        WideString Message; // the refusal's
    } cases[] = {
        {top + u"/2025/Slalom", top + u"/2025/Slalom", u""},
        {u"Slalom", top + u"/2025/Slalom", u""},
        {u"Géant/", top + u"/2025/Géant", u""},
        {u"..\\2024", top + u"/2024", u""},
        {u"", top + u"/2025", u""},
        {u"Descente", u"", u"Le dossier « Descente » n'existe pas."},
        {u"../notes.txt", u"", u"Le dossier « ../notes.txt » n'existe pas."},
        {beside, u"", u"Le dossier « " + beside + u" » n'est pas dans « " + top + u" »."},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(rtl::Utf16ToUtf8(c.Typed));
        // Built anew for each case, because an accepted run overwrites Request.Folder and the next
        // relative text would then start from another folder.
        TEditBoxRequest asked(folders);
        testsupport::ModalScript script;
        WideString message;
        script.Form([&](TForm& shown) {
            TFolderBrowserForm& form = BrowserOf(shown);
            // For a refused text the message box opens and is answered inside this call, so the
            // checks after it see the browser once the message has gone.
            TypeFolder(form, c.Typed);
            if (c.Chosen.empty()) {
                EXPECT_EQ(form.ModalResult(), mrNone) << "the browser stays open";
                EXPECT_TRUE(form.EditBox()->Focused());
                EXPECT_EQ(form.EditBox()->SelText(), c.Typed) << "to be typed again";
                // A refusal leaves the browser open, so the script has to cancel it for
                // BrowseForFolder to return.
                ui::SimulateClick(form.CancelButton(), 10, 10);
            }
        });
        // Accepted texts raise no message, so no answer is queued for them.
        if (!c.Chosen.empty()) {
            ASSERT_TRUE(ui::BrowseForFolder(asked.Request));
            EXPECT_EQ(asked.Request.Folder, c.Chosen);
            continue;
        }
        // Queued after the browser's own step and before the call that blocks: the steps are used
        // in the order in which the forms appear.
        AnswerMessage(script, message);
        EXPECT_FALSE(ui::BrowseForFolder(asked.Request));
        EXPECT_EQ(message, c.Message);
    }
}

TEST(FolderBrowser, ATypedFolderRefusedGoesToTheRequestWhenItAsks) {
    TRaceFolders folders;
    TEditBoxRequest asked(folders);
    std::vector<WideString> refused;
    // The return value decides what happens to the browser: true keeps it open, false closes it
    // without a choice. With one entry in the list the answer is true, with two it is false.
    asked.Request.OnValidateFailed = [&](TFolderBrowser&, const WideString& typed) {
        refused.push_back(typed);
        return refused.size() == 1; // open after the first, closed after the second
    };
    testsupport::ModalScript script;
    // No answer to a message box is queued, since a request that sets OnValidateFailed deals with
    // the refusal itself.
    script.Form([&](TForm& shown) {
        TFolderBrowserForm& form = BrowserOf(shown);
        TypeFolder(form, u"Descente");
        EXPECT_EQ(form.ModalResult(), mrNone);
        TypeFolder(form, u"Super-G");
    });
    EXPECT_FALSE(ui::BrowseForFolder(asked.Request)) << "nothing chosen, and no message";
    EXPECT_EQ(refused, (std::vector<WideString>{u"Descente", u"Super-G"}));
}

// One request is shown three times, with a setting changed between the runs: the old style, the
// new style, and the new style without its button. Each run ends with Cancel and its result is
// ignored, as the layout is what counts.
TEST(FolderBrowser, TheNewStyleGrowsWithItsWindowTheOldKeepsItsSize) {
    TRaceFolders folders;
    TEditBoxRequest asked(folders);
    asked.Request.StatusLine = true;
    constexpr int kWidth = TFolderBrowserForm::kWidth, kHeight = TFolderBrowserForm::kHeight;
    testsupport::ModalScript script;
    script.Form([&](TForm& shown) {
        TFolderBrowserForm& form = BrowserOf(shown);
        EXPECT_EQ(form.NewFolderButton(), nullptr);
        // The old style refuses the new size altogether, so both measures stay at the constants.
        ui::SimulateWindowResize(form, kWidth + 200, kHeight + 100);
        EXPECT_EQ(form.Width(), kWidth);
        EXPECT_EQ(form.Height(), kHeight);
        ui::SimulateClick(form.CancelButton(), 10, 10);
    });
    ui::BrowseForFolder(asked.Request);

    asked.Request.NewDialogStyle = true;
    script.Form([&](TForm& shown) {
        TFolderBrowserForm& form = BrowserOf(shown);
        ASSERT_NE(form.NewFolderButton(), nullptr);
        // The order matters: the checks below address the parts by their index in this list.
        std::vector<TControl*> parts{&form.Tree(),     form.EditBox(),       form.NewFolderButton(),
                                     &form.OkButton(), &form.CancelButton(), form.StatusLabel()};
        // Taken before the resize, so that the checks compare shifts and do not depend on the
        // layout's own coordinates.
        std::vector<TRect> before;
        for (TControl* part : parts)
            before.push_back(part->BoundsRect());
        ui::SimulateWindowResize(form, kWidth + 200, kHeight + 100);
        ASSERT_EQ(form.Width(), kWidth + 200);
        ASSERT_EQ(form.Height(), kHeight + 100);
        // Adds a shift to each edge of a part's former bounds. Equal shifts on opposite edges move
        // the part and keep its size, unequal ones stretch it: 200, 100, 200, 100 moves the OK
        // button, while 0, 100, 200, 100 lowers the edit box and widens it by 200.
        const auto moved = [&](int i, int left, int top, int right, int bottom) {
            const TRect b = before[static_cast<size_t>(i)];
            return TRect{b.Left + left, b.Top + top, b.Right + right, b.Bottom + bottom};
        };
        EXPECT_EQ(parts[0]->BoundsRect(), moved(0, 0, 0, 200, 100)) << "the tree grows";
        EXPECT_EQ(parts[1]->BoundsRect(), moved(1, 0, 100, 200, 100)) << "the edit box widens";
        EXPECT_EQ(parts[2]->BoundsRect(), moved(2, 0, 100, 0, 100)) << "new folder: bottom left";
        EXPECT_EQ(parts[3]->BoundsRect(), moved(3, 200, 100, 200, 100)) << "OK: bottom right";
        EXPECT_EQ(parts[4]->BoundsRect(), moved(4, 200, 100, 200, 100));
        EXPECT_EQ(parts[5]->BoundsRect(), moved(5, 0, 0, 200, 0)) << "the status line widens";
        // Asks for less than the opening size after the window has grown, so it has to shrink back
        // and stop at that size.
        ui::SimulateWindowResize(form, kWidth - 100, kHeight - 100);
        EXPECT_EQ(form.Width(), kWidth) << "never smaller than it opened";
        EXPECT_EQ(form.Height(), kHeight);
        ui::SimulateClick(form.CancelButton(), 10, 10);
    });
    ui::BrowseForFolder(asked.Request);

    // The new style stays on, so the missing button comes from this setting alone.
    asked.Request.NewFolderButton = false;
    script.Form([&](TForm& shown) {
        EXPECT_EQ(BrowserOf(shown).NewFolderButton(), nullptr) << "declined";
        ui::SimulateClick(BrowserOf(shown).CancelButton(), 10, 10);
    });
    ui::BrowseForFolder(asked.Request);
}

// Follows the naming of new folders through each of its ends: Return with a good name, Esc, Return
// with a bad name, and OK in the middle of it. The disk, the tree and the edit box are compared
// along the way.
TEST(FolderBrowser, TheNewStyleMakesAFolderThatThePersonNames) {
    TRaceFolders folders;
    const WideString top = folders.Top();
    const fs::path season = folders.Dir.Path() / "Épreuves/2025";
    TEditBoxRequest asked(folders);
    asked.Request.NewDialogStyle = true;
    testsupport::ModalScript script;
    WideString taken, unfit;
    script.Form([&](TForm& shown) {
        TFolderBrowserForm& form = BrowserOf(shown);
        TButton& make = *form.NewFolderButton();
        TFolderTree& tree = form.Tree();
        ui::SimulateClick(make, 10, 10);
        // The folder is on disk under its provisional name before the person has typed anything.
        // Naming it is therefore a rename, which is why the old name has to be gone afterwards.
        ASSERT_TRUE(fs::is_directory(season / "Nouveau dossier"));
        EXPECT_EQ(form.EditBox()->Text(), u"Nouveau dossier") << "selected, and shown";
        TEdit* name = tree.NameEditor();
        ASSERT_NE(name, nullptr);
        EXPECT_TRUE(name->Focused());
        EXPECT_EQ(name->SelText(), u"Nouveau dossier");
        ui::SimulateText(*name, u"Descente");
        ui::SimulateKey(*name, VK_RETURN);
        // The editor goes away once a name is accepted, so the pointer held in name is fetched
        // again for the next folder.
        EXPECT_EQ(tree.NameEditor(), nullptr);
        EXPECT_TRUE(tree.Focused());
        EXPECT_TRUE(fs::is_directory(season / "Descente"));
        EXPECT_FALSE(fs::exists(season / "Nouveau dossier"));
        EXPECT_EQ(tree.Selected(), top + u"/2025/Descente");
        EXPECT_EQ(form.EditBox()->Text(), u"Descente");
        EXPECT_EQ(form.ModalResult(), mrNone) << "Return named the folder, not OK";

        // Up to 2025; a folder made and kept by Esc, then another.
        ui::SimulateKey(tree, VK_LEFT);
        // Nouveau dossier is free again after the rename to Descente, so this folder gets the
        // plain name, and Esc leaves it with that.
        ui::SimulateClick(make, 10, 10);
        ui::SimulateKey(*tree.NameEditor(), VK_ESCAPE);
        EXPECT_EQ(form.ModalResult(), mrNone) << "Esc left the naming, not the browser";
        // The folder just made is now selected, and the next one would be created inside it
        // without this step up to 2025.
        ui::SimulateKey(tree, VK_LEFT);
        ui::SimulateClick(make, 10, 10);
        name = tree.NameEditor();
        // The folder kept by Esc holds the plain name, so the new one gets a number.
        EXPECT_EQ(name->Text(), u"Nouveau dossier (2)");
        // Names refused: the person is told and names again.
        ui::SimulateText(*name, u"Descente");
        ui::SimulateKey(*name, VK_RETURN);
        // A refused name leaves the same editor open, so the pointer stays good for the next
        // attempt.
        EXPECT_EQ(tree.NameEditor(), name);
        ui::SimulateText(*name, u"a/b");
        ui::SimulateKey(*name, VK_RETURN);
        EXPECT_EQ(name->SelText(), u"a/b");
        // OK while naming: the edit's name refused, the folder keeps its own.
        ui::SimulateClick(form.OkButton(), 10, 10);
    });
    // The answers are queued in the order of the two refusals, first the name already taken, then
    // the one with a slash. The click on OK drops the bad name without a message, so there is no
    // third answer.
    AnswerMessage(script, taken);
    AnswerMessage(script, unfit);
    ASSERT_TRUE(ui::BrowseForFolder(asked.Request));
    EXPECT_EQ(asked.Request.Folder, top + u"/2025/Nouveau dossier (2)");
    EXPECT_EQ(taken, u"Le nom « Descente » est déjà pris dans ce dossier.");
    EXPECT_EQ(unfit, u"« a/b » ne peut pas nommer un dossier.");
    EXPECT_TRUE(fs::is_directory(season / "Nouveau dossier"));
    // Each new folder is heard under its provisional name, and the rename to Descente counts as a
    // further change. The refused names add nothing.
    EXPECT_EQ(asked.Heard, (std::vector<WideString>{top + u"/2025", top + u"/2025/Nouveau dossier",
                                                    top + u"/2025/Descente", top + u"/2025",
                                                    top + u"/2025/Nouveau dossier", top + u"/2025",
                                                    top + u"/2025/Nouveau dossier (2)"}));
}

} // namespace
