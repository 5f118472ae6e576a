// The layout editor of the settings window as an operator works it: the
// board rescaled through Resize and its two prompts, Move's prompts, the
// module list's selection.
#include "operator/board_session.h"

#include <algorithm>
#include <set>

namespace operatortest {
namespace {

// Places in the settings window: the Resize button, and, in the editing
// mode, the Main Window group's width, the module list's first row and the
// Move button.
constexpr int kResizeX = 143, kResizeY = 136;
constexpr int kWidthX = 508, kWidthY = 32;
constexpr int kFirstModuleX = 520, kFirstModuleY = 108;
constexpr int kMoveX = 834, kMoveY = 324;
// The first module's row of the list, between its number and the end of its type.
constexpr TScreenRect kFirstModuleRow{480, 101, 60, 14};
// The inside of a prompt's number field.
constexpr TScreenRect kPromptValue{12, 30, 200, 13};
// The second row, white while the list shows it unselected.
constexpr TScreenRect kSecondModuleRow{480, 126, 60, 14};
constexpr int kRowArea = 60 * 14;
// A point of a prompt's face, and its colour (the tool-tip colour).
constexpr TScreenRect kFace{5, 5, 1, 1};
bool IsPromptFace(uint32_t pixel) { return (pixel & 0xFFFFFF) == 0xFFFFE1; }
bool IsWhite(uint32_t pixel) { return (pixel & 0xFFFFFF) == 0xFFFFFF; }

class LayoutEditor : public BoardSession {
protected:
    // A window other than the board and the settings, once it shows: a
    // prompt of the editor, not one already seen.
    TXWindow WaitPrompt(const TXWindow& board, const TXWindow& settings) {
        std::optional<TXWindow> prompt;
        WaitUntil(
            [&] {
                for (const TXWindow& window : X().Windows())
                    if (window.Id != board.Id && window.Id != settings.Id &&
                        !FPrompts.contains(window.Id)) {
                        prompt = window; // drawn, once its face shows
                        return IsPromptFace(GrabIn(window, kFace).At(0, 0));
                    }
                return false;
            },
            "a prompt of the layout editor");
        if (prompt) FPrompts.insert(prompt->Id);
        return prompt.value_or(TXWindow{});
    }
    void WaitPromptGone(const TXWindow& prompt) {
        WaitUntil(
            [&] {
                const std::vector<TXWindow> windows = X().Windows();
                return std::none_of(windows.begin(), windows.end(),
                                    [&](const TXWindow& w) { return w.Id == prompt.Id; });
            },
            "the prompt closed by Return");
    }
    // A number typed over the prompt's preselected value, then Return.
    void Answer(const TXWindow& board, const TXWindow& settings, std::string_view number) {
        const TXWindow prompt = WaitPrompt(board, settings);
        WorkOn(prompt);
        X().Type(number);
        X().Key("Return");
        WaitPromptGone(prompt);
    }
    // The settings window in the editing mode (Ctrl+Alt+E), once its
    // module list shows.
    TXWindow EditingMode() {
        X().Key("F1");
        TXWindow settings = WaitSettingsWindow();
        WorkOn(settings);
        X().Key("Control+Alt+e");
        WaitUntil(
            [&] {
                const std::optional<TXWindow> wide = SettingsWindow();
                return wide && wide->Rect.Width > 2 * 451 - 10 && (settings = *wide).Id != 0 &&
                       CountIn(settings, kSecondModuleRow, IsWhite) > kRowArea * 3 / 4;
            },
            "the settings window in the editing mode, its module list drawn");
        return settings;
    }

private:
    std::set<unsigned long> FPrompts;
};

// The starts of the text lines in a column of the board: a row of pixels
// with ink after one without.
std::vector<int> LineStarts(const TShot& column) {
    std::vector<int> starts;
    bool before = false;
    for (int y = 0; y < column.Height; ++y) {
        bool ink = false;
        for (int x = 0; x < column.Width && !ink; ++x)
            ink = IsInk(column.At(x, y));
        if (ink && !before) starts.push_back(y);
        before = ink;
    }
    return starts;
}

// The board of 800 x 600 rescaled to 1024 x 768: its ranking grid's rows
// (22 pixels high) become 28 pixels high.
constexpr TScreenRect kScaledBibs{64, 118, 58, 250};
constexpr int kScaledRowPitch = 28;

// The bibs of the ranking grid, one line a row, each at least as far below
// the one before as the rows were before the rescale.
bool ReadableRows(const TShot& bibs) {
    const std::vector<int> starts = LineStarts(bibs);
    if (starts.size() < 8) return false;
    for (size_t i = 1; i < starts.size(); ++i)
        if (starts[i] - starts[i - 1] < kScaledRowPitch - 4) return false;
    return true;
}

// Speaker mode lets the grid scroll through the whole ranking, but the rows
// a rescale lays out are those the grid shows: they stay readable, and so
// do they in the model that closing the settings saves and the next start
// loads.
TEST_F(LayoutEditor, ARescaleInSpeakerModeKeepsTheRankingReadableAndSavesItSo) {
    WriteUserIni({"MODE_SPEAKER=1", "RANKING_PAGE1_DURATION=3600000"});
    const TXWindow board = StartOnTheLeader();
    X().Key("F1");
    const TXWindow settings = WaitSettingsWindow();
    ClickIn(settings, kResizeX, kResizeY);
    Answer(board, settings, "1024");
    Answer(board, settings, "768");
    TXWindow scaled = board;
    ASSERT_TRUE(WaitUntil(
        [&] {
            scaled = X().FindWindow(kBoardTitle).value_or(board);
            return scaled.Rect.Width == 1024 && scaled.Rect.Height == 768;
        },
        "the board at 1024 x 768"));
    EXPECT_TRUE(WaitUntil([&] { return ReadableRows(GrabIn(scaled, kScaledBibs)); },
                          "the rescaled ranking, a readable row for each bib"));
    WorkOn(settings);
    X().Key("Escape");
    ASSERT_TRUE(WaitUntil([&] { return !SettingsWindow(); }, "the settings closed by Esc"));
    WorkOn(scaled);
    X().Key("Escape");
    ASSERT_EQ(WaitBoardExit(), 0);

    StartBoard(); // on the model the settings saved
    const TXWindow again = CloseStartupSettings();
    EXPECT_TRUE(WaitUntil([&] { return ReadableRows(GrabIn(again, kScaledBibs)); },
                          "the saved ranking, a readable row for each bib"));
}

// The module list keeps showing the modules that Move acts on when the
// focus goes elsewhere; Move's prompts open on their preselected 0.
TEST_F(LayoutEditor, TheSelectedModuleShowsAfterTheFocusLeftAndMoveOpensOnZero) {
    const TXWindow board = StartOnTheLeader();
    const TXWindow settings = EditingMode();
    const TScreenRect row = kFirstModuleRow;
    const int area = row.Width * row.Height;
    ClickIn(settings, kFirstModuleX, kFirstModuleY);
    ASSERT_TRUE(WaitUntil([&] { return CountIn(settings, row, IsWhite) < area / 4; },
                          "the first module selected"));
    ClickIn(settings, kWidthX, kWidthY); // the focus goes to the window's width
    EXPECT_TRUE(WaitUntil([&] { return CountIn(settings, row, IsWhite) < area / 4; },
                          "the first module still selected, the focus elsewhere"));
    ClickIn(settings, kMoveX, kMoveY);
    const TXWindow dx = WaitPrompt(board, settings);
    EXPECT_TRUE(WaitUntil([&] { return CountIn(dx, kPromptValue, IsInk) > 0; },
                          "DX's preselected 0 in its field"));
    WorkOn(dx);
    X().Key("Escape");
    WaitPromptGone(dx);
}

// The editing mode's Ok button, and a column through it and through the
// module list's scroll bar.
constexpr TScreenRect kEditingOk{778, 460, 100, 30};
constexpr int kScrollBarX = 777;
bool IsArrow(uint32_t pixel) { return (pixel & 0xFFFFFF) == 0; }

// The Ok button that the editing mode's width brings under the module
// list's group leaves the list's scroll bar whole: its down arrow shows
// above the button.
TEST_F(LayoutEditor, TheEditingModesOkButtonCoversNoneOfTheModuleList) {
    StartOnTheLeader();
    const TXWindow settings = EditingMode();
    const TScreenRect aboveOk{kScrollBarX, 300, 1, kEditingOk.Top - 300};
    EXPECT_TRUE(WaitUntil([&] { return CountIn(settings, aboveOk, IsArrow) > 0; },
                          "the list's down arrow above the Ok button"));
}

} // namespace
} // namespace operatortest
