// Keys in the dialogs as a person uses them: Tab shows where the focus went
// and Return clicks the focused button; Return in a list that is down
// chooses from it and leaves the window open.
#include "operator/board_session.h"

namespace operatortest {
namespace {

// The black of the line round the focused button and of its dotted focus
// rectangle (the caption's black is there with or without the focus).
bool IsFrameBlack(uint32_t pixel) { return (pixel & 0xFFFFFF) == 0; }
// The focus adds at least the dotted rectangle's pixels to a button's black.
constexpr int kFocusInk = 40;

// The Ok buttons of the F5 and the settings windows.
constexpr TScreenRect kChoiceOk{176, 96, 100, 30};
constexpr TScreenRect kSettingsOk{327, 460, 100, 30};

TEST_F(BoardSession, TabShowsTheFocusOnAButtonAndReturnClicksIt) {
    StartOnTheLeader();
    X().Key("F5");
    const TXWindow choice = WaitDialog();
    WorkOn(choice);
    ASSERT_TRUE(WaitUntil([&] { return CountIn(choice, kChoiceOk, IsButtonFace) > 0; },
                          "the Ok button drawn"));
    const int unfocused = CountIn(choice, kChoiceOk, IsFrameBlack); // the focus is in the list
    X().Key("Tab"); // past the filter box, which is disabled
    EXPECT_TRUE(
        WaitUntil([&] { return CountIn(choice, kChoiceOk, IsFrameBlack) > unfocused + kFocusInk; },
                  "the focus shown on Ok"));
    X().Key("Return"); // Ok is not the default button: Return clicks it as it has the focus
    WaitDialogGone("the F5 window closed by Return on its Ok button");
}

TEST_F(BoardSession, ReturnInAListThatIsDownChoosesAndLeavesTheSettingsOpen) {
    const TXWindow board = StartOnTheLeader();
    X().Key("F1");
    const TXWindow settings = WaitSettingsWindow();
    // The list: the one window that is neither the board nor the settings.
    const auto listShows = [&] {
        for (const TXWindow& window : X().Windows())
            if (window.Id != board.Id && window.Id != settings.Id) return true;
        return false;
    };
    ClickIn(settings, kLanguageX, kLanguageY);
    ASSERT_TRUE(WaitUntil(listShows, "the language list down"));
    X().Key("Return");
    ASSERT_TRUE(WaitUntil([&] { return !listShows(); }, "the list closed"));
    ASSERT_TRUE(WaitUntil([&] { return CountIn(settings, kSettingsOk, IsButtonFace) > 0; },
                          "the Ok button drawn"));
    const int unfocused = CountIn(settings, kSettingsOk, IsFrameBlack);
    // Still open, the settings take the next key: Shift+Tab goes round to Ok.
    X().Key("Shift+Tab");
    EXPECT_TRUE(WaitUntil(
        [&] { return CountIn(settings, kSettingsOk, IsFrameBlack) > unfocused + kFocusInk; },
        "the settings still open, the focus on their Ok"));
    X().Key("Return");
    EXPECT_TRUE(WaitUntil([&] { return !SettingsWindow(); }, "the settings closed by Return"));
}

} // namespace
} // namespace operatortest
