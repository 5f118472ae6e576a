// The operator's settings: changed in the F1 window (with the mouse, the
// keyboard and Shift+Tab), shown on the board,
// written to user.ini when the board ends with Esc, and found again at the
// next start.
#include "operator/board_session.h"

#include "support/ini_bytes.h"

namespace operatortest {
namespace {

// Places in the settings window: the user text, the durations of the
// first and of the next pages.
constexpr int kUserTextX = 124, kUserTextY = 250;
constexpr int kDurationX = 330, kFirstPageY = 406, kNextPagesY = 430;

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

} // namespace
} // namespace operatortest
