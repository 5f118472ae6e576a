// Every window the board opens shows on the screen what it drew, at once,
// and keeps showing it while the board ticks behind it: with no window
// manager, under a stacking one (openbox) and under a compositing desktop
// (openbox and xcompmgr). What the screen shows under the window, read once
// the window has opened and without moving it, as a VNC server reads it and
// as xwd -root does (screen_reading.h), is the window's own drawing, read
// from the window itself. One board goes through them all: the
// question whether to convert an old event, the start-up settings, the
// folder browser of their "...", then, with the board moved to the middle of
// the screen where they open, F3's bib box, F5's window and its filter
// dialog, and the settings opened again by F1.
#include "operator/board_session.h"
#include "operator/screen_reading.h"

namespace operatortest {
namespace {

// The conversion question: its width and its "Oui" button.
constexpr int kQuestionWidth = 361;
constexpr int kYesCentreX = 88 + 40;
constexpr int kYesCentreFromBottom = 29 - 1 - 13;
// The settings window's "..." beside the live directory.
constexpr int kDirectoryButtonX = 413, kDirectoryButtonY = 306;
constexpr std::string_view kFolderBrowserTitle = "Rechercher un dossier";
// F5's window: its classification box, its filter box (for the event's
// classification) and its Ok button.
constexpr int kChoiceX = 150, kChoiceY = 38;
constexpr int kFilterBoxX = 40, kFilterBoxY = 68;
constexpr int kOkX = 226, kOkY = 111;
constexpr std::string_view kFilterTitle = "Filtre";
// The board moved to the middle of the screen, where the boxes open, so that
// each lies wholly inside it (from 0,0 F5's window and its filter dialog
// stuck out past its right edge).
constexpr int kBoardLeft = 600, kBoardTop = 300;

class BoxesOnScreen : public BoardSession, public ::testing::WithParamInterface<TDesktopCase> {
protected:
    BoxesOnScreen() {
        MakeRaceOptions = {"--version", "1.5"};
        Desktop = GetParam().Programs;
        Tools = {"xwd"};
    }

    void ExpectShownAsDrawn(const TXWindow& window, const std::string& what) {
        operatortest::ExpectShownAsDrawn(
            X(), window, what,
            [this](const auto& condition, auto awaited) { return WaitUntil(condition, awaited); });
    }

    // A key for a window, once it has the keyboard: a window manager
    // settling a window just shown can take the keyboard back from it.
    void KeyFor(const TXWindow& window, std::string_view key) {
        WorkOn(window);
        WaitUntil([&] { return X().FocusWindow() == window.Id; }, "the keyboard given");
        X().Key(key);
    }

    std::optional<TXWindow> Question() {
        for (TXWindow& window : X().Windows())
            if (window.Rect.Width == kQuestionWidth) return window;
        return std::nullopt;
    }
    std::optional<TXWindow> WaitTitled(std::string_view title) {
        std::optional<TXWindow> window;
        WaitUntil([&] { return (window = X().FindWindow(title)).has_value(); }, title);
        return window;
    }
    void WaitGone(std::string_view title) {
        WaitUntil([&] { return !X().FindWindow(title); }, std::string(title) + " closed");
    }

    // The start: the question over the settings, answered Oui, then the
    // folder browser opened from the settings and closed by Esc.
    void AnswerTheQuestionAndBrowse() {
        std::optional<TXWindow> question;
        ASSERT_TRUE(WaitUntil([&] { return (question = Question()).has_value(); },
                              "the question whether to convert the event"));
        ExpectShownAsDrawn(*question, "the question");
        ClickIn(*question, kYesCentreX, question->Rect.Height - kYesCentreFromBottom);
        ASSERT_TRUE(WaitUntil([&] { return !Question(); }, "the question answered"));
        const TXWindow settings = WaitSettingsWindow();
        ExpectShownAsDrawn(settings, "the start-up settings");
        ClickIn(settings, kDirectoryButtonX, kDirectoryButtonY);
        const std::optional<TXWindow> browser = WaitTitled(kFolderBrowserTitle);
        ASSERT_TRUE(browser);
        ExpectShownAsDrawn(*browser, "the folder browser");
        KeyFor(*browser, "Escape");
        WaitGone(kFolderBrowserTitle);
    }

    // The board at the middle of the screen, once it is there (a window
    // manager's frame shifts it by its borders).
    TXWindow MoveToTheMiddle(const TXWindow& board) {
        X().MoveWindow(board, kBoardLeft, kBoardTop);
        std::optional<TXWindow> moved;
        WaitUntil(
            [&] {
                for (const TXWindow& window : X().Windows())
                    if (window.Id == board.Id && window.Rect.Left >= kBoardLeft &&
                        window.Rect.Top >= kBoardTop)
                        moved = window;
                return moved.has_value();
            },
            "the board moved to the middle of the screen");
        return moved.value_or(board);
    }

    // Over the board: F3's box, closed by Esc; F5's window and its filter
    // dialog, each closed; the settings opened by F1.
    void OpenEachBoxOverTheBoard(const TXWindow& board) {
        KeyFor(board, "F3");
        const TXWindow ask = WaitDialog();
        ExpectShownAsDrawn(ask, "F3's bib box");
        KeyFor(ask, "Escape");
        WaitDialogGone("the bib box closed by Esc");
        KeyFor(board, "F5");
        const TXWindow choice = WaitDialog();
        ExpectShownAsDrawn(choice, "F5's window");
        ChooseInDropList(choice, kChoiceX, kChoiceY, 2); // past the heat: the event
        ClickIn(choice, kFilterBoxX, kFilterBoxY);
        const std::optional<TXWindow> filter = WaitTitled(kFilterTitle);
        ASSERT_TRUE(filter);
        ExpectShownAsDrawn(*filter, "the filter dialog");
        KeyFor(*filter, "Escape");
        WaitGone(kFilterTitle);
        ClickIn(choice, kOkX, kOkY);
        WaitDialogGone("F5's window closed by its Ok button");
        KeyFor(board, "F1");
        ExpectShownAsDrawn(WaitSettingsWindow(), "the settings opened by F1");
    }
};

TEST_P(BoxesOnScreen, EachWindowShowsWhatItDrewAtOnce) {
    WriteUserIni({"MODE_SPEAKER=1", "RANKING_PAGE1_DURATION=3600000"});
    StartBoard();
    AnswerTheQuestionAndBrowse();
    if (HasFatalFailure()) return;
    OpenEachBoxOverTheBoard(MoveToTheMiddle(CloseStartupSettings()));
}

INSTANTIATE_TEST_SUITE_P(Desktops, BoxesOnScreen, ::testing::ValuesIn(DesktopCases(3)),
                         DesktopCaseName);

} // namespace
} // namespace operatortest
