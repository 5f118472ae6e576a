// Windows as a person handles them with a window manager: a dialog moved and
// then resized stays where it was put, its Ok button at the bottom right; the
// board moved is written to user.ini where it was put.
#include "operator/board_session.h"

namespace operatortest {
namespace {

// The F5 window's Ok button: 100 x 30, 24 from the right, 14 from the bottom.
TScreenRect OkOf(const TScreenRect& window) {
    return TScreenRect{window.Width - 124, window.Height - 44, 100, 30};
}

// ASCII text as UTF-16LE, as user.ini holds it.
std::string Wide(std::string_view text) {
    std::string bytes;
    for (char c : text) {
        bytes += c;
        bytes += '\0';
    }
    return bytes;
}

class Windows : public BoardSession {
protected:
    // The window is shown at that place with that size.
    bool At(const TXWindow& window, const TScreenRect& rect) {
        for (const TXWindow& shown : X().Windows())
            if (shown.Id == window.Id)
                return shown.Rect.Left == rect.Left && shown.Rect.Top == rect.Top &&
                       shown.Rect.Width == rect.Width && shown.Rect.Height == rect.Height;
        return false;
    }
};

TEST_F(Windows, ADialogMovedThenResizedStaysWithItsOkAtTheBottomRight) {
    StartOnTheLeader();
    X().Key("F5");
    const TXWindow choice = WaitDialog();
    // A window shows before it is drawn: the button is taken once it is there.
    ASSERT_TRUE(WaitUntil([&] { return CountIn(choice, OkOf(choice.Rect), IsButtonFace) > 0; },
                          "the Ok button drawn"));
    const TShot ok = GrabIn(choice, OkOf(choice.Rect));
    const TScreenRect moved{60, 700, choice.Rect.Width, choice.Rect.Height};
    X().MoveWindow(choice, moved.Left, moved.Top);
    ASSERT_TRUE(WaitUntil([&] { return At(choice, moved); }, "the F5 window moved"));
    const TXWindow resized{choice.Id, choice.Title, TScreenRect{60, 700, 520, 300}};
    X().ResizeWindow(choice, resized.Rect.Width, resized.Rect.Height);
    ASSERT_TRUE(WaitUntil([&] { return GrabIn(resized, OkOf(resized.Rect)) == ok; },
                          "Ok at the bottom right of the window where it was put"));
    EXPECT_TRUE(At(choice, resized.Rect));
}

// A dialog minimized would leave the board blocked behind it with nothing
// on the screen to answer: its frame offers no minimize, as on Windows.
TEST_F(Windows, ADialogCannotBeMinimizedTheBoardCan) {
    WriteUserIni({"BORDER=1"});
    const TXWindow board = StartOnTheLeader();
    EXPECT_TRUE(X().Minimizable(board));
    X().Key("F5");
    EXPECT_FALSE(X().Minimizable(WaitDialog()));
}

// A window manager that minimizes a dialog anyway: the dialog comes back,
// as the board it blocks would otherwise wait behind nothing.
TEST_F(Windows, AModalDialogMinimizedComesBack) {
    StartOnTheLeader();
    X().Key("F5");
    const TXWindow choice = WaitDialog();
    X().Minimize(choice); // hidden at once
    EXPECT_EQ(WaitDialog().Id, choice.Id);
}

TEST_F(Windows, TheBoardMovedIsWrittenWhereItWasPut) {
    StartBoard();
    const TXWindow board = CloseStartupSettings();
    const TXWindow moved{board.Id, board.Title,
                         TScreenRect{300, 200, board.Rect.Width, board.Rect.Height}};
    X().MoveWindow(board, moved.Rect.Left, moved.Rect.Top);
    ASSERT_TRUE(WaitUntil([&] { return At(board, moved.Rect); }, "the board moved"));
    WorkOn(moved);
    X().Key("Escape");
    ASSERT_EQ(WaitBoardExit(), 0);
    const std::string ini = testsupport::ReadBytes(StartDir() / "user.ini");
    EXPECT_NE(ini.find(Wide("\r\nLEFT=300\r\nTOP=200\r\n")), std::string::npos);
}

} // namespace
} // namespace operatortest
