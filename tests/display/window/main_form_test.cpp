/*
 * Runs the main window on a user.ini in the start directory and follows the settings into the
 * form, into the mediator and back to disk. A test writes the ini lines before it opens the
 * window, since they are taken up at opening, and queries the form and Mediator() while the window
 * is open. Opening also brings up the settings dialog: the fixture counts it in SettingsDialogs,
 * and OnSettingsDialog lets a test act as the operator in it. What the window leaves behind is
 * read straight from the file, after closing or, where the moment of writing matters, while it
 * still runs.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

#include "display/live/mediator.h"
#include "display/main_window_support.h"
#include "display/window/main_form.h"
#include "platform/ui/input.h"
#include "platform/ui/qt_language.h"
#include "racedb/ini_file.h"
#include "racedb/kvdb.h"
#include "racedb/translation_store.h"
#include "unicode/text/wide_conversions.h"

namespace {

using testsupport::IniBytes;

class MainWindow : public testsupport::MainWindowFixture {};

// Each row opens a window of its own on its own lines. The first row gives the defaults that the
// later ones depart from.
TEST_F(MainWindow, StartsFromUserIni) {
    const struct {
        const char* Name;
        std::initializer_list<std::u16string> Lines;
        std::function<void(TMainForm&, TMediator&)> Check;
    } cases[] = {
        {"empty file: every default",
         {},
         [](TMainForm& form, TMediator& m) {
             EXPECT_EQ(form.GetLanguage(), 0);
             EXPECT_EQ(form.BorderStyle(), TFormBorderStyle::bsNone);
             EXPECT_EQ(m.GetEventDirectory(), u"");
             EXPECT_EQ(m.GetServer(), "");
             // None of the results is -1, so a getter that leaves one of its arguments alone is
             // noticed.
             int max = -1, first = -1, other = -1;
             m.GetRankingPaging(max, first, other);
             EXPECT_EQ(max, 0);
             EXPECT_EQ(first, 10000);
             EXPECT_EQ(other, 10000);
             EXPECT_FALSE(m.IsSpeakerMode());
         }},
        {"page durations 0 and 5000",
         {u"RANKING_PAGE1_DURATION=0", u"RANKING_PAGE_DURATION=5000", u"RANKING_MAX_PAGE=3"},
         [](TMainForm&, TMediator& m) {
             int max = -1, first = -1, other = -1;
             m.GetRankingPaging(max, first, other);
             EXPECT_EQ(max, 3);
             // A duration of 0 is replaced by the default of 10000, while the 5000 for the other
             // pages is taken as it stands.
             EXPECT_EQ(first, 10000);
             EXPECT_EQ(other, 5000);
         }},
        {"speaker true is off",
         {u"MODE_SPEAKER=true"},
         [](TMainForm&, TMediator& m) { EXPECT_FALSE(m.IsSpeakerMode()); }},
        {"speaker 1 is on",
         {u"MODE_SPEAKER=1"},
         [](TMainForm&, TMediator& m) { EXPECT_TRUE(m.IsSpeakerMode()); }},
        {"empty border gives a border",
         {u"BORDER="},
         [](TMainForm& form, TMediator&) {
             // A key that is present but empty differs from a missing one: BORDER= gives a single
             // border, whereas the first row, without the key, has none.
             EXPECT_EQ(form.BorderStyle(), TFormBorderStyle::bsSingle);
         }},
        {"position, texts and logos",
         {u"LEFT=12", u"TOP=34", u"USER_TEXT=Bienvenue", u"USER_LOGO2=/l/b.png",
          u"USER_LOGO_DURATION=3000", u"MODEL_NAME=Mon modèle"},
         [](TMainForm& form, TMediator&) {
             EXPECT_EQ(form.Left(), 12);
             EXPECT_EQ(form.Top(), 34);
             EXPECT_EQ(form.GetUserText(), u"Bienvenue");
             // The keys count from 1 and the getter from 0, so USER_LOGO2 comes out at index 1 and
             // the unset USER_LOGO1 is an empty text at index 0.
             EXPECT_EQ(form.GetUserLogo(0), u"");
             EXPECT_EQ(form.GetUserLogo(1), u"/l/b.png");
             EXPECT_EQ(form.GetUserLogoDuration(), 3000);
             EXPECT_EQ(form.GetModelName(), u"Mon modèle");
         }},
        {"empty live directory stays empty",
         {u"ONLINE_DIRECTORY="},
         [](TMainForm&, TMediator& m) { EXPECT_EQ(m.GetEventDirectory(), u""); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        WriteUserIni(c.Lines);
        TMainForm& form = Open();
        c.Check(form, Mediator());
        EXPECT_EQ(SettingsDialogs, 1) << "the settings dialog opens at every start";
        EXPECT_TRUE(Form->Showing()) << "the board shows behind it";
        Close();
        // The next row again expects a count of exactly 1.
        SettingsDialogs = 0;
    }
}

TEST_F(MainWindow, LiveDirectoryGainsEventsOnceAndKeepsItAfterARestart) {
    // There is no ADJUST_ONLINE_DIRECTORY beside this path, which marks it as one that still lacks
    // its Events folder.
    const std::u16string live = Start.Path().u16string() + u"/race";
    WriteUserIni({u"ONLINE_DIRECTORY=" + live});
    Open();
    EXPECT_EQ(Mediator().GetEventDirectory(), live + u"/Events/");
    Close();
    // This start reads the path that the first one wrote. Without the marker stored beside it, the
    // folder would be added again, giving /Events/Events/.
    Open();
    EXPECT_EQ(Mediator().GetEventDirectory(), live + u"/Events/");
    Close();
    TKVIniFile ini(Wide("user.ini"));
    EXPECT_EQ(ini.ReadString(u"Parameters", u"ONLINE_DIRECTORY", u""), live + u"/Events/");
    EXPECT_EQ(ini.ReadString(u"Parameters", u"ADJUST_ONLINE_DIRECTORY", u""), u"1");
}

// Keys already in the file keep their place and get their new value; missing ones are appended in
// the writer's order. So RANKING_PAGE1_DURATION stays first but turns from 0 into 10000, and
// VERSION follows the three old keys.
TEST_F(MainWindow, EscWritesEveryKeyInOrder) {
    WriteUserIni({u"RANKING_PAGE1_DURATION=0", u"SERVER=127.0.0.1", u"BORDER=1"});
    Open();
    // This text is set in the running form alone, so finding it in the file proves that the form's
    // current state was written, not the lines read at the start.
    Form->SetUserText(u"Coupe des Écrins");
    ui::SimulateKey(*Form, VK_ESCAPE);
    EXPECT_FALSE(Form->Showing());
    Close();
    EXPECT_EQ(
        UserIniBytes(),
        IniBytes({u"[Parameters]", u"RANKING_PAGE1_DURATION=10000", u"SERVER=127.0.0.1",
                  u"BORDER=1", u"VERSION=3", u"LANGUAGE=0", u"MODEL_NAME=", u"LEFT=0", u"TOP=0",
                  u"USER_TEXT=Coupe des Écrins", u"USER_LOGO1=", u"USER_LOGO2=", u"USER_LOGO3=",
                  u"USER_LOGO_DURATION=0", u"ADJUST_ONLINE_DIRECTORY=1", u"ONLINE_DIRECTORY=",
                  u"RANKING_MAX_PAGE=0", u"RANKING_PAGE_DURATION=10000", u"MODE_SPEAKER=0"}));
}

// A power cut after the settings dialog closed keeps what it set: the keys
// are written when it closes, not only at exit.
TEST_F(MainWindow, SettingsDialogClosingWritesUserIni) {
    WriteUserIni({});
    const std::u16string live = Start.Path().u16string() + u"/live/";
    // Must be set before Open, which already brings up the first settings dialog.
    OnSettingsDialog = [&] { Mediator().SetEventDirectoryAndServer(live, "timing-pc"); };
    Open();
    // Read while the window still runs, as after a crash.
    TKVIniFile ini(Wide("user.ini"));
    EXPECT_EQ(ini.ReadString(u"Parameters", u"ONLINE_DIRECTORY", u""), live);
    EXPECT_EQ(ini.ReadString(u"Parameters", u"SERVER", u""), u"timing-pc");
    // A directory chosen in the dialog counts as complete: it is stored without Events, and the
    // marker keeps the next start from adding it.
    EXPECT_EQ(ini.ReadString(u"Parameters", u"ADJUST_ONLINE_DIRECTORY", u""), u"1");

    // F1 opens it again, and its changes are written as it closes.
    OnSettingsDialog = [&] { Mediator().SetRankingPaging(2, 8000, 4000); };
    ui::SimulateKey(*Form, VK_F1);
    // One dialog came from the start and one from F1.
    EXPECT_EQ(SettingsDialogs, 2);
    // The object still holds the values of its first reading, so the second write shows only after
    // a reload.
    ini.Reload();
    EXPECT_EQ(ini.ReadString(u"Parameters", u"RANKING_MAX_PAGE", u""), u"2");
    EXPECT_EQ(ini.ReadString(u"Parameters", u"RANKING_PAGE1_DURATION", u""), u"8000");
}

// A dialog that fails after the operator changed something still leaves it on disk.
TEST_F(MainWindow, SettingsDialogFailingStillWritesUserIni) {
    WriteUserIni({});
    // The window opens before the failing handler is set, so the start-up dialog passes normally
    // and only the call below throws.
    Open();
    const std::u16string live = Start.Path().u16string() + u"/live/";
    OnSettingsDialog = [&] {
        Mediator().SetEventDirectoryAndServer(live, "timing-pc");
        throw std::runtime_error("live database locked");
    };
    // The exception has to reach the caller, and the settings must be on disk by then all the
    // same.
    EXPECT_THROW(Form->ShowParameters(), std::runtime_error);
    TKVIniFile ini(Wide("user.ini"));
    EXPECT_EQ(ini.ReadString(u"Parameters", u"ONLINE_DIRECTORY", u""), live);
    EXPECT_EQ(ini.ReadString(u"Parameters", u"SERVER", u""), u"timing-pc");
}

TEST_F(MainWindow, VersionBelowThreeDropsTheCurrentModel) {
    for (const std::u16string version : {u"VERSION=2", u"VERSION=3"}) {
        // Copying character by character is enough here because the lines are plain ASCII.
        SCOPED_TRACE(std::string(version.begin(), version.end()));
        WriteUserIni({version});
        // The model is put back in each round because the round with VERSION=2 ends with it
        // deleted; overwriting lets the copy succeed if one is already there.
        std::filesystem::copy_file(std::filesystem::path(LUMENO_MODELS_DIR) / "default_800_600.dis",
                                   Start.Path() / "lumeno.ini",
                                   std::filesystem::copy_options::overwrite_existing);
        Open();
        Close();
        // Only a file below version 3 costs the current model. Both rounds end with VERSION=3, so
        // the next start would keep it.
        EXPECT_EQ(std::filesystem::exists(Start.Path() / "lumeno.ini"), version == u"VERSION=3");
        TKVIniFile ini(Wide("user.ini"));
        EXPECT_EQ(ini.ReadString(u"Parameters", u"VERSION", u""), u"3");
    }
}

TEST_F(MainWindow, ListsTheLanguagesWhoseFilesArePresent) {
    WriteUserIni({});
    // French needs no file, so it is listed even in a directory without any.
    EXPECT_EQ(TMainForm::ListLanguages(), (std::map<int, WideString>{{0, u"Français"}}));
    // The files are empty: the list goes by their presence, not by their content.
    for (const char* file : {"en.kvlg", "at.kvlg", "cn.kvlg"})
        testsupport::WriteBytes(Start.Path() / file, "");
    EXPECT_EQ(
        TMainForm::ListLanguages(),
        (std::map<int, WideString>{
            {0, u"Français"}, {1, u"English"}, {21, u"Deutsch (Österreich)"}, {110, u"Chinese"}}));
}

TEST_F(MainWindow, LanguageFileTranslatesAndAnUnknownCodeKeepsFrench) {
    {
        // The inner block closes the database before a window needs the file.
        TKVDb file;
        ASSERT_TRUE(file.Open(Wide("en.kvlg"), true));
        file.Execute("CREATE TABLE TMESSAGE (C_SECTION VARCHAR(32) NOT NULL, C_NAME VARCHAR(32) "
                     "NOT NULL, C_VALUE VARCHAR(1020), PRIMARY KEY(C_SECTION, C_NAME))");
        // The only translation there is: number 2 of the common messages is looked up under the
        // name '002'.
        file.Execute("INSERT INTO TMESSAGE VALUES('Common','002','Cancel')");
    }
    // Qt's own texts (its file dialogs) follow in Qt's translation, 8-bit
    // texts in the language's code page (Polish, Slovenian and Czech 1250,
    // Russian 1251).
    const struct {
        const char16_t* Line;
        int Code;
        const char16_t* Text;
        const char* Qt;
        unsigned CodePage;
    } cases[] = {
        {u"LANGUAGE=1", 1, u"Cancel", "", 1252},      {u"LANGUAGE=70", 70, u"Annuler", "pl", 1250},
        {u"LANGUAGE=20", 20, u"Annuler", "de", 1252}, {u"LANGUAGE=60", 60, u"Annuler", "ru", 1251},
        {u"LANGUAGE=90", 90, u"Annuler", "cs", 1250}, {u"LANGUAGE=7", 7, u"Annuler", "fr", 1252},
        {u"LANGUAGE=80", 80, u"Annuler", "sl", 1250}, {u"LANGUAGE=", 0, u"Annuler", "fr", 1252}};
    for (const auto& c : cases) {
        WriteUserIni({c.Line});
        Open();
        // The code survives even if nothing belongs to it: LANGUAGE=7 stays 7, while the message,
        // Qt's language and the code page are the French ones.
        EXPECT_EQ(Form->GetLanguage(), c.Code);
        // The second argument is the text to fall back on. Only code 1 has a file here, so every
        // other row gets Annuler back.
        EXPECT_EQ(GetCommonMessage(2, u"Annuler"), c.Text);
        EXPECT_EQ(ui::QtLanguage(), c.Qt) << c.Code;
        EXPECT_EQ(SystemAnsiCodePage(), c.CodePage) << c.Code;
        Close();
    }
}

} // namespace
