// Every window the board opens shows on the screen what it drew, at once,
// and keeps showing it while the board ticks behind it: with no window
// manager, under a stacking one (openbox) and under a compositing desktop
// (openbox and xcompmgr). What the screen shows under the window (the root
// window, as a screen recorder or a VNC server reads it), read once the
// window has opened and without moving it, is the window's own drawing,
// read from the window itself. One board goes through them all: the
// question whether to convert an old event, the start-up settings, the
// folder browser of their "...", F3's bib box, F5's window and its filter
// dialog, and the settings opened again by F1.
#include "operator/board_session.h"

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

struct TDesktopCase {
    const char* Name;
    std::vector<TDesktopProgram> Programs;
};

void PrintTo(const TDesktopCase& desktop, std::ostream* out) { *out << desktop.Name; }

const TDesktopCase kDesktops[] = {
    {"NoWindowManager", {}},
    {"Openbox", {{"openbox", "WM_S0"}}},
    {"OpenboxAndXcompmgr", {{"openbox", "WM_S0"}, {"xcompmgr", "_NET_WM_CM_S0"}}},
};

class BoxesOnScreen : public BoardSession, public ::testing::WithParamInterface<TDesktopCase> {
protected:
    BoxesOnScreen() {
        MakeRaceOptions = {"--version", "1.5"};
        Desktop = GetParam().Programs;
    }

    // What the window drew, once it drew (not mostly black), is what the
    // screen shows where it lies.
    bool ShowsAsDrawn(const TXWindow& window) {
        const TShot drawn = X().GrabWindow(window);
        const int black = drawn.Count([](uint32_t pixel) { return pixel == 0; });
        return 2 * black < drawn.Width * drawn.Height && X().Grab(window.Rect) == drawn;
    }
    void ExpectShownAsDrawn(const TXWindow& window, const std::string& what) {
        EXPECT_TRUE(WaitUntil([&] { return ShowsAsDrawn(window); },
                              what + " on the screen as it drew itself"));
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
    OpenEachBoxOverTheBoard(CloseStartupSettings());
}

INSTANTIATE_TEST_SUITE_P(Desktops, BoxesOnScreen, ::testing::ValuesIn(kDesktops),
                         [](const auto& desktop) { return std::string(desktop.param.Name); });

} // namespace
} // namespace operatortest
