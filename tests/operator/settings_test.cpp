// The operator's settings: changed in the F1 window (with the mouse, the
// keyboard and Shift+Tab), shown on the board,
// written to user.ini when the board ends with Esc, and found again at the
// next start.
#include "operator/board_session.h"

#include <filesystem>
#include <optional>
#include <string>

#include "support/ini_bytes.h"

namespace operatortest {
namespace {

// Places in the settings window: the user text, the durations of the
// first and of the next pages, the directory's "..." button.
constexpr int kUserTextX = 124, kUserTextY = 250;
constexpr int kDurationX = 330, kFirstPageY = 406, kNextPagesY = 430;
constexpr int kDirectoryButtonX = 413, kDirectoryButtonY = 306;

constexpr std::string_view kFolderBrowserTitle = "Rechercher un dossier";

class Settings : public BoardSession {
protected:
    bool ShowsUserText(const TXWindow& board) { return CountIn(board, kUserText, IsLight) > 0; }
    // A duration typed from its first digit (minutes, then seconds).
    void TypeDuration(const TXWindow& settings, int y, std::string_view digits) {
        ClickIn(settings, kDurationX, y);
        for (int i = 0; i < 4; ++i)
            X().Key("Left");
        X().Type(digits);
    }
    std::string UserIniBytes() { return testsupport::ReadBytes(StartDir() / "user.ini"); }
    // user.ini as the board leaves it: the keys it was given, then every key it writes.
    std::string LeftUserIni() {
        return testsupport::IniBytes(
            {u"[Parameters]", u"ONLINE_DIRECTORY=" + (LiveDir() / "").u16string(),
             u"ADJUST_ONLINE_DIRECTORY=1", u"SERVER=127.0.0.1", u"VERSION=3", u"LANGUAGE=0",
             u"MODEL_NAME=DEFAULT_800_600", u"LEFT=0", u"TOP=0", u"USER_TEXT=Bonjour Tignes",
             u"USER_LOGO1=", u"USER_LOGO2=", u"USER_LOGO3=", u"USER_LOGO_DURATION=20000",
             u"BORDER=0", u"RANKING_MAX_PAGE=0", u"RANKING_PAGE1_DURATION=30000",
             u"RANKING_PAGE_DURATION=45000", u"MODE_SPEAKER=0"});
    }
};

TEST_F(Settings, ChangedWithF1ShownWrittenAtEscAndBackAtTheNextStart) {
    StartBoard();
    const TXWindow board = CloseStartupSettings();
    ASSERT_TRUE(WaitUntil([&] { return !ShowsUserText(board); }, "no user text"));
    X().Key("F1");
    const TXWindow settings = WaitSettingsWindow();
    ClickIn(settings, kUserTextX, kUserTextY);
    X().Type("Bonjour Tignes");
    X().Key("Shift+Tab"); // back to the logos' duration
    for (int i = 0; i < 4; ++i)
        X().Key("Left");
    X().Type("020");
    TypeDuration(settings, kFirstPageY, "030");
    TypeDuration(settings, kNextPagesY, "045");
    X().Key("Escape");
    WaitUntil([&] { return !SettingsWindow(); }, "the settings window closed by Esc");
    EXPECT_TRUE(WaitUntil([&] { return ShowsUserText(board); }, "the user text on the board"));
    WorkOn(board);
    X().Key("Escape");
    ASSERT_EQ(WaitBoardExit(), 0);
    const std::string left = UserIniBytes();
    EXPECT_EQ(left, LeftUserIni());

    StartBoard(); // as it was left: the text shows behind the settings window
    EXPECT_TRUE(WaitUntil([&] { return ShowsUserText(WaitBoardWindow()); },
                          "the user text at the next start"));
    CloseStartupSettings();
    X().Key("Escape");
    ASSERT_EQ(WaitBoardExit(), 0);
    EXPECT_EQ(UserIniBytes(), left);
}

// The settings window at the start, in front of the board, has the keys on
// its Ok: Page Down and the arrow keys pressed for the board change no
// setting (on the language list they would choose another language unseen),
// and Return closes the window.
// Without a window manager nothing else gives the keyboard back to the
// board once the settings have gone: the keys reached it only while the
// pointer lay over it.
TEST_F(Settings, ClosedTheyLeaveTheKeyboardWithTheBoard) {
    StartBoard();
    const TXWindow board = WaitBoardWindow();
    WorkOn(WaitSettingsWindow()); // the pointer at their corner, off the board
    X().Key("Escape");
    ASSERT_TRUE(WaitUntil([&] { return !SettingsWindow(); }, "the settings window closed by Esc"));
    EXPECT_TRUE(
        WaitUntil([&] { return X().FocusWindow() == board.Id; }, "the keyboard with the board"));
    X().Key("F1");
    EXPECT_TRUE(WaitUntil([&] { return SettingsWindow().has_value(); },
                          "the settings opened again by F1, the pointer off the board"));
}

TEST_F(Settings, TheBoardsKeysAtTheStartChangeNoSetting) {
    CopyLanguageFiles();
    StartBoard();
    const TXWindow board = WaitBoardWindow();
    WorkOn(WaitSettingsWindow());
    for (const char* key : {"Next", "Down", "Next", "Prior"})
        X().Key(key);
    X().Key("Return");
    WaitUntil([&] { return !SettingsWindow(); }, "the settings window closed by Return");
    WorkOn(board);
    X().Key("Escape");
    ASSERT_EQ(WaitBoardExit(), 0);
    EXPECT_NE(UserIniBytes().find(testsupport::IniBytes({u"LANGUAGE=0"}).substr(2)),
              std::string::npos);
}

// The live folder of another machine's share, its path typed in the folder
// browser that the directory's "..." opens: the board reads it from then on.
TEST_F(Settings, TheDirectoryButtonOpensTheBrowserWhereThePathIsTyped) {
    const std::filesystem::path share = StartDir().parent_path() / "Partage/Live 2025";
    std::filesystem::create_directories(share.parent_path());
    std::filesystem::copy(LiveDir(), share, std::filesystem::copy_options::recursive);
    StartBoard();
    const TXWindow settings = WaitSettingsWindow();
    ClickIn(settings, kDirectoryButtonX, kDirectoryButtonY);
    std::optional<TXWindow> browser;
    ASSERT_TRUE(
        WaitUntil([&] { return (browser = X().FindWindow(kFolderBrowserTitle)).has_value(); },
                  "the folder browser"));
    WorkOn(*browser);
    X().Key("Tab"); // from the tree to the edit box, its text selected
    X().Type(share.string());
    X().Key("Return");
    ASSERT_TRUE(WaitUntil([&] { return !X().FindWindow(kFolderBrowserTitle); },
                          "the browser closed by Return"));
    WorkOn(settings);
    X().Key("Escape");
    ASSERT_TRUE(WaitUntil([&] { return !SettingsWindow(); }, "the settings window closed by Esc"));
    WorkOn(WaitBoardWindow());
    X().Key("Escape");
    ASSERT_EQ(WaitBoardExit(), 0);
    const std::string line =
        testsupport::IniBytes({u"ONLINE_DIRECTORY=" + (share / "").u16string()}).substr(2);
    EXPECT_NE(UserIniBytes().find(line), std::string::npos) << "the chosen folder, with its /";
}

} // namespace
} // namespace operatortest
