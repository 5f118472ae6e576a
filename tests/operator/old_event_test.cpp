// The live event written by a timing program before 2.00: the board asks
// whether to convert it, in a message box over the start-up settings; the
// operator clicks "Oui", and once the settings are closed the board shows
// the converted event's ranking. Return answers "Non": the board then says
// why it shows no event, in its title and its log. While the question waits
// the board beside it shows itself drawn, its clock going on, with no window
// manager and under openbox.
#include <algorithm>
#include <string>

#include "operator/board_session.h"
#include "operator/screen_reading.h"
#include "support/temp_dir.h"

namespace operatortest {
namespace {

// The message box's width and its "Oui" button: 80 x 27 at 88 from the
// left, in the button row at the bottom of the box.
constexpr int kMessageWidth = 361;
constexpr int kYesCentreX = 88 + 40;
constexpr int kYesCentreFromBottom = 29 - 1 - 13;
// The title of the built-in board, above its ranking.
constexpr TScreenRect kTitle{10, 2, 560, 20};
// The built-in board's clock, at the right of its title, and the label
// above its running list: yellow on the board's navy.
constexpr TScreenRect kClock{650, 2, 145, 24};
constexpr TScreenRect kRunningLabel{10, 300, 120, 20};

// Room enough for a window manager's frame around a window (its title bar).
constexpr int kFrameMargin = 40;

bool IsYellow(uint32_t pixel) {
    return ((pixel >> 16) & 0xFF) > 160 && ((pixel >> 8) & 0xFF) > 160 && (pixel & 0xFF) < 100;
}

class OldEventSession : public BoardSession {
protected:
    OldEventSession() { MakeRaceOptions = {"--version", "1.5"}; }

    std::optional<TXWindow> Question() {
        for (TXWindow& window : X().Windows())
            if (window.Rect.Width == kMessageWidth) return window;
        return std::nullopt;
    }
};

TEST_F(OldEventSession, OuiConvertsTheEventAndTheBoardShowsIt) {
    WriteUserIni({"RANKING_PAGE1_DURATION=3600000", "RANKING_PAGE_DURATION=3600000"});
    StartBoard();
    std::optional<TXWindow> question;
    ASSERT_TRUE(WaitUntil([&] { return (question = Question()).has_value(); },
                          "the question whether to convert the event"));
    ClickIn(*question, kYesCentreX, question->Rect.Height - kYesCentreFromBottom);
    ASSERT_TRUE(WaitUntil([&] { return !Question(); }, "the question answered"));
    const TXWindow board = CloseStartupSettings();
    EXPECT_TRUE(WaitUntil([&] { return LeaderOnTop(board); }, "the converted event's ranking"));
    EXPECT_FALSE(Question()) << "asked again";
}

TEST_F(OldEventSession, NonLeavesTheEventAndTheBoardSaysWhy) {
    StartBoard();
    std::optional<TXWindow> question;
    ASSERT_TRUE(WaitUntil([&] { return (question = Question()).has_value(); },
                          "the question whether to convert the event"));
    WorkOn(*question);
    X().Key("Return"); // the focus is on "Non"
    ASSERT_TRUE(WaitUntil([&] { return !Question(); }, "the question answered"));
    const TXWindow board = CloseStartupSettings();
    EXPECT_TRUE(WaitUntil([&] { return CountIn(board, kTitle, IsLight) > 100; },
                          "the title saying why the board shows no event"));
    EXPECT_NE(testsupport::ReadBytes(StartDir() / "lumeno.log")
                  .find("Event001.kvdb : Épreuve d'une version 1.xx non convertie (réponse Non)"),
              std::string::npos);
    EXPECT_FALSE(LeaderOnTop(board));
    EXPECT_FALSE(Question()) << "asked again";
}

class BoardBehindTheQuestion : public OldEventSession,
                               public ::testing::WithParamInterface<TDesktopCase> {
protected:
    BoardBehindTheQuestion() {
        Desktop = GetParam().Programs;
        Tools = {"xwd"};
    }
};

// The question opens inside the board's first tick, before anything of the
// board had been refreshed: the board showed its empty grids only, no
// clock, no labels, until someone answered.
TEST_P(BoardBehindTheQuestion, ShowsTheBoardDrawnWhileTheQuestionWaits) {
    StartBoard();
    std::optional<TXWindow> question;
    ASSERT_TRUE(WaitUntil([&] { return (question = Question()).has_value(); },
                          "the question whether to convert the event"));
    const TXWindow board = WaitBoardWindow();
    const TXWindow settings = WaitSettingsWindow();
    // The board's parts that neither the settings nor the question cover,
    // with their frames under a window manager: above them, and left of them.
    const int dialogsLeft =
        std::min(settings.Rect.Left, question->Rect.Left) - kFrameMargin - board.Rect.Left;
    const int dialogsTop =
        std::min(settings.Rect.Top, question->Rect.Top) - kFrameMargin - board.Rect.Top;
    ASSERT_GE(dialogsTop, kClock.Top + kClock.Height);
    ASSERT_GE(dialogsLeft, kRunningLabel.Left + kRunningLabel.Width);
    const TScreenRect clearParts[] = {
        {0, 0, board.Rect.Width, std::min(board.Rect.Height, dialogsTop)},
        {0, 0, std::min(board.Rect.Width, dialogsLeft), board.Rect.Height},
    };
    EXPECT_TRUE(WaitUntil(
        [&] {
            return CountIn(board, kClock, IsYellow) > 50 &&
                   CountIn(board, kRunningLabel, IsYellow) > 50;
        },
        "the board's clock and labels behind the question"));
    const TShot clock = GrabIn(board, kClock);
    EXPECT_TRUE(WaitUntil([&] { return GrabIn(board, kClock) != clock; },
                          "the board's clock going on behind the question"));
    // The screen there shows the board's own drawing, however it is read.
    for (const TScreenRect& part : clearParts)
        for (const TScreenReading& reading : kScreenReadings) {
            const TScreenRect onScreen{board.Rect.Left + part.Left, board.Rect.Top + part.Top,
                                       part.Width, part.Height};
            EXPECT_TRUE(WaitUntil(
                [&] { return (X().*reading.Read)(onScreen) == X().GrabWindow(board, part); },
                std::string("the board beside the question as it drew itself, ") + reading.How));
        }
    EXPECT_TRUE(Question()) << "the question still waits";
}

INSTANTIATE_TEST_SUITE_P(Desktops, BoardBehindTheQuestion, ::testing::ValuesIn(DesktopCases(2)),
                         DesktopCaseName);

} // namespace
} // namespace operatortest
