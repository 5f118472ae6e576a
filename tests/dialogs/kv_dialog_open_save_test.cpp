/*
 * Drives the open and save chooser through scripted file dialogs and checks the name it returns,
 * the directory it starts in and the question before overwriting. The chooser is one shared object
 * that remembers the last directory, so the fixture deletes it before and after each test. Steps
 * are queued in the order the dialogs will appear: a file dialog, then perhaps a message box, then
 * perhaps the file dialog again. A step that returns without calling Accept counts as a cancel.
 */
#include "dialogs/kv_dialog_open_save.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "dialogs/kv_dialog_msg.h"
#include "foundation/file_utils.h"
#include "foundation/text_utils.h"
#include "racedb/kvdb.h"
#include "racedb/translation_store.h"
#include "support/modal_script.h"
#include "support/temp_dir.h"
#include "unicode/controls/uc_file_dialogs.h"

namespace {

// Gives each test two temporary directories: Start, which is the start directory while the fixture
// lives, and Other, which holds one existing file under models.
class OpenSaveTest : public ::testing::Test {
protected:
    OpenSaveTest() : UseStart(Start.Path().u16string() + u"/") {
        std::filesystem::create_directory(Other.Path() / "models");
        testsupport::WriteBytes(Other.Path() / "models" / "Board.DIS", "x");
        // Drops a chooser that may be left from earlier, together with the directory it remembers,
        // so that the next one begins in Start.
        DeleteOpenSaveDialog();
    }
    ~OpenSaveTest() override { DeleteOpenSaveDialog(); }

    WideString Existing() const { return (Other.Path() / "models" / "Board.DIS").u16string(); }
    // Only a name: the file is not created, so opening it must fail and saving to it needs no
    // question.
    WideString Fresh() const { return (Other.Path() / "models" / "New.dis").u16string(); }

    // A dialog step that checks where the dialog starts and answers a name.
    static std::function<void(TCommonDialog&)> Choose(WideString name, WideString* initialDir,
                                                      bool* saving = nullptr) {
        // The pointers are kept in the step and written when the dialog runs, so the variables
        // behind them must outlive the modal call.
        return [name, initialDir, saving](TCommonDialog& dialog) {
            // Serves both dialogs, since the save dialog can also be reached as a TUcOpenDialog;
            // the cast below tells the two apart.
            auto& file = dynamic_cast<TUcOpenDialog&>(dialog);
            if (initialDir) *initialDir = file.GetInitialDir();
            if (saving) *saving = dynamic_cast<TUcSaveDialog*>(&dialog) != nullptr;
            file.FileName = name;
            file.Accept();
        };
    }

    // The order of these members matters: UseStart is built from Start's path, so Start must come
    // first, and it is destroyed last, after the start directory has been given back.
    testsupport::TempDir Start;
    testsupport::TempDir Other;
    TScopedStartDirectory UseStart;
};

TEST_F(OpenSaveTest, StartsInTheStartDirectoryThenWhereAFileWasChosen) {
    TKVDialogOpenSave* chooser = GetOpenSaveDialog();
    EXPECT_EQ(GetOpenSaveDialog(), chooser);
    WideString openDir, saveDir;
    // Begins as true so that the false expected later can only come from the step.
    bool saving = true;
    testsupport::ModalScript script;
    script.Dialog(Choose(Existing(), &openDir, &saving)).Dialog(Choose(Fresh(), &saveDir));
    ASSERT_TRUE(chooser->Open(u"Modèles|*.dis"));
    EXPECT_FALSE(saving);
    // The dialog gets the directory without its final slash, although the chooser keeps it with
    // one, as GetLastDir shows below.
    EXPECT_EQ(openDir, Start.Path().u16string());
    EXPECT_EQ(chooser->GetFileName(), Existing());
    ASSERT_TRUE(chooser->Save(u"Modèles|*.dis", true));
    EXPECT_EQ(saveDir, (Other.Path() / "models").u16string());
    EXPECT_EQ(chooser->GetFileName(), Fresh());
    // A new chooser starts over in the start directory.
    DeleteOpenSaveDialog();
    // A second delete in a row checks that deleting with no chooser present is harmless.
    DeleteOpenSaveDialog();
    EXPECT_EQ(GetOpenSaveDialog()->GetLastDir(), Start.Path().u16string() + u"/");
}

TEST_F(OpenSaveTest, CancelledOrMissingOpenLeavesNoName) {
    TKVDialogOpenSave* chooser = GetOpenSaveDialog();
    testsupport::ModalScript script;
    script.Dialog(Choose(Existing(), nullptr))
        .Dialog([](TCommonDialog&) {}) // cancelled
        .Dialog(Choose(Fresh(), nullptr));
    // The first open succeeds so that there is a name to lose; without it the empty names below
    // would prove nothing.
    ASSERT_TRUE(chooser->Open(u"Modèles|*.dis"));
    EXPECT_FALSE(chooser->Open(u"Modèles|*.dis"));
    EXPECT_EQ(chooser->GetFileName(), u"");
    EXPECT_FALSE(chooser->Open(u"Modèles|*.dis")); // the file does not exist
    EXPECT_EQ(chooser->GetFileName(), u"");
    // Neither the cancel nor the missing file disturbs the directory remembered from the
    // successful open.
    EXPECT_EQ(chooser->GetLastDir(), (Other.Path() / "models").u16string() + u"/");
}

TEST_F(OpenSaveTest, FilterMatchesWithoutRegardToCase) {
    testsupport::ModalScript script;
    script.Dialog([&](TCommonDialog& dialog) {
        auto& file = dynamic_cast<TUcOpenDialog&>(dialog);
        EXPECT_TRUE(file.MatchesFilter(u"BOARD.DIS"));
        EXPECT_TRUE(file.MatchesFilter(u"board.dis"));
        EXPECT_FALSE(file.MatchesFilter(u"board.txt"));
        file.FileName = Existing();
        file.Accept();
    });
    EXPECT_TRUE(GetOpenSaveDialog()->Open(u"Modèles|*.dis"));
}

// A "no" brings the file dialog back instead of ending the save, so that case needs three steps:
// choose the existing file, refuse, choose a fresh name.
TEST_F(OpenSaveTest, SaveAsksBeforeOverwritingAnExistingFile) {
    enum class Call { Save, SaveNoPrompt, SaveInDirectoryNoPrompt };
    const struct {
        const char* Name;
        Call How;
        bool Asked;
        bool Yes;
    } cases[] = {
        {"yes takes the file", Call::Save, true, true},
        {"no returns to the dialog", Call::Save, true, false},
        {"prompt off", Call::SaveNoPrompt, false, false},
        {"no fixed directory: always asks", Call::SaveInDirectoryNoPrompt, true, true},
    };
    for (const auto& c : cases) {
        TKVDialogOpenSave* chooser = GetOpenSaveDialog();
        // Stays empty unless the file dialog opens a second time, so it also shows that the other
        // cases ask for a name once.
        WideString proposedAgain;
        testsupport::ModalScript script;
        script.Dialog(Choose(Existing(), nullptr));
        if (c.Asked)
            script.Form([&](TForm& form) {
                auto& box = dynamic_cast<TKVDialogMsg&>(form);
                EXPECT_NE(box.StaticText->Caption().find(Existing()), WideString::npos);
                (c.Yes ? box.Button1 : box.Button2)->Click();
            });
        if (c.Asked && !c.Yes)
            script.Dialog([&](TCommonDialog& dialog) {
                auto& file = dynamic_cast<TUcOpenDialog&>(dialog);
                // Read before it is replaced: the dialog must come back with the refused name
                // still in it.
                proposedAgain = file.FileName;
                file.FileName = Fresh();
                file.Accept();
            });
        bool saved = false;
        if (c.How == Call::Save) saved = chooser->Save(u"Modèles|*.dis", true);
        if (c.How == Call::SaveNoPrompt) saved = chooser->Save(u"Modèles|*.dis", false);
        // No fixed directory is set here, and then the false passed for the prompt does not
        // suppress the question.
        if (c.How == Call::SaveInDirectoryNoPrompt)
            saved = chooser->SaveInDirectory(u"Modèles|*.dis", false);
        EXPECT_TRUE(saved) << c.Name;
        EXPECT_EQ(chooser->GetFileName(), c.Asked && !c.Yes ? Fresh() : Existing()) << c.Name;
        EXPECT_EQ(proposedAgain, c.Asked && !c.Yes ? Existing() : WideString()) << c.Name;
    }
}

// The question is the language's: the translation store's text with the
// file's name in it, the French without a translation.
TEST_F(OpenSaveTest, TheOverwriteQuestionSpeaksTheLanguageOfTheStore) {
    {
        // The inner block closes the database before the message store opens the same file.
        TKVDb file;
        ASSERT_TRUE(file.Open(Start.Path().u16string() + u"/en.kvlg", true));
        file.Execute("CREATE TABLE TMESSAGE (C_SECTION VARCHAR(32) NOT NULL, C_NAME VARCHAR(32) "
                     "NOT NULL, C_VALUE VARCHAR(1020), PRIMARY KEY(C_SECTION, C_NAME))");
        file.Execute("INSERT INTO TMESSAGE VALUES('TKVDialogOpenSave','ReplaceFile','The file "
                     "\"%s\" already exists. Replace it?')");
    }
    const struct {
        const char16_t* Language;
        WideString Question;
    } cases[] = {
        {u"en.kvlg", u"The file \"" + Existing() + u"\" already exists. Replace it?"},
        {u"none.kvlg",
         u"Le fichier \"" + Existing() + u"\" existe déjà.\r\nVoulez-vous le remplacer ?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(WideToUtf8(c.Language));
        // The second case names a file that was never written, so the store has no text to give
        // and the French question is expected.
        GetMessageInstance()->Open(Start.Path().u16string() + u"/" + c.Language, false);
        WideString asked;
        testsupport::ModalScript script;
        script.Dialog(Choose(Existing(), nullptr)).Form([&](TForm& form) {
            auto& box = dynamic_cast<TKVDialogMsg&>(form);
            asked = box.StaticText->Caption();
            box.Button1->Click();
        });
        EXPECT_TRUE(GetOpenSaveDialog()->Save(u"Modèles|*.dis", true));
        // The store is shared, so it is closed here to keep one case's language out of the next.
        GetMessageInstance()->Close();
        EXPECT_EQ(asked, c.Question);
    }
}

TEST_F(OpenSaveTest, FixedDirectoryAndProposedName) {
    TKVDialogOpenSave* chooser = GetOpenSaveDialog();
    chooser->SetFixedDir(Other.Path().u16string() + u"/");
    chooser->SetProposedName(u"Board.DIS");
    WideString dir, proposed, later;
    testsupport::ModalScript script;
    script
        .Dialog([&](TCommonDialog& dialog) {
            auto& file = dynamic_cast<TUcOpenDialog&>(dialog);
            dir = file.GetInitialDir();
            proposed = file.FileName;
            file.FileName = Existing();
            file.Accept();
        })
        .Dialog(
            [&](TCommonDialog& dialog) { later = dynamic_cast<TUcOpenDialog&>(dialog).FileName; });
    ASSERT_TRUE(chooser->OpenInDirectory(u"Modèles|*.dis"));
    EXPECT_EQ(dir, Other.Path().u16string());
    EXPECT_EQ(proposed, u"Board.DIS");
    // The fixed directory leaves the last one as it was; the name is used once.
    EXPECT_EQ(chooser->GetLastDir(), Start.Path().u16string() + u"/");
    // The second step leaves the dialog without accepting, so the call returns false; it is there
    // to read the name proposed the second time.
    EXPECT_FALSE(chooser->OpenInDirectory(u"Modèles|*.dis"));
    EXPECT_EQ(later, u"");
}

} // namespace
