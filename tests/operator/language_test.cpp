// The language chosen in F1 as a person chooses it: the list opened with a
// click, English taken with the arrow keys and Return. The board's labels and
// its grids' column titles show in English together, and the settings window
// opened again is worded in English.
#include <algorithm>

#include "operator/board_session.h"

namespace operatortest {
namespace {

// The classification's label and its column titles, in board coordinates:
// the label's rows from the top of the region, then the title row's.
constexpr TScreenRect kLabelAndTitles{10, 44, 780, 48};
constexpr int kLabelRows = 20, kTitleTop = 28, kTitleRows = 18;

bool SameRows(const TShot& a, const TShot& b, int top, int rows) {
    const auto first = a.Pixels.begin() + top * a.Width;
    return std::equal(first, first + rows * a.Width, b.Pixels.begin() + top * b.Width);
}

class Language : public BoardSession {
protected:
    void SetUp() override {
        BoardSession::SetUp();
        CopyLanguageFiles();
    }
};

TEST_F(Language, ChosenInF1ShowsAtOnceOnTheBoardAndInTheSettings) {
    const TXWindow board = StartOnTheLeader();
    const TShot french = GrabIn(board, kLabelAndTitles);
    X().Key("F1");
    const TXWindow settings = WaitSettingsWindow();
    ClickIn(settings, kLanguageX, kLanguageY);
    X().Key("Down"); // Français, then English
    X().Key("Return");
    TShot english;
    ASSERT_TRUE(WaitUntil(
        [&] {
            english = GrabIn(board, kLabelAndTitles);
            return !SameRows(english, french, 0, kLabelRows);
        },
        "the classification's label in English"));
    // The column titles changed with the label, not at the ranking's next change.
    EXPECT_FALSE(SameRows(english, french, kTitleTop, kTitleRows));

    WorkOn(settings);
    X().Key("Escape");
    WaitUntil([&] { return !SettingsWindow(); }, "the settings window closed by Esc");
    WorkOn(board);
    X().Key("F1");
    EXPECT_TRUE(WaitUntil(
        [&] {
            for (const TXWindow& window : X().Windows())
                if (window.Title.ends_with(" - Settings (F1)")) return true;
            return false;
        },
        "the settings window titled in English"));
}

} // namespace
} // namespace operatortest
