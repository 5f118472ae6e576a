// The windows of the library that lie over a form, a hint and a popup menu,
// show on the screen what they drew, read as a VNC server reads it and as
// xwd -root does (screen_reading.h): a hint's native window is made anew as
// it shows, a menu's is not.
#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "operator/program_session.h"
#include "operator/screen_reading.h"

namespace operatortest {
namespace {

constexpr std::string_view kPopupCallerTitle = "Appelant";
constexpr std::string_view kHintText = "Un conseil";

class PopupsOnScreen : public ProgramSession {
protected:
    PopupsOnScreen() : ProgramSession(POPUP_CALLER_PATH) { Tools = {"xwd"}; }

    void ExpectShownAsDrawn(const TXWindow& window, std::string_view what) {
        operatortest::ExpectShownAsDrawn(
            X(), window, what,
            [this](const auto& condition, auto awaited) { return WaitUntil(condition, awaited); });
    }
};

TEST_F(PopupsOnScreen, AHintAndAPopupMenuOverTheirFormShowWhatTheyDrew) {
    const TXWindow caller = WaitWindow(kPopupCallerTitle);
    ExpectShownAsDrawn(WaitWindow(kHintText), "the hint");
    // A right click in the form, below the hint: the menu pops up there.
    const int x = caller.Rect.Left + 150, y = caller.Rect.Top + 120;
    X().Click(x, y, 3);
    std::optional<TXWindow> menu;
    ASSERT_TRUE(WaitUntil(
        [&] {
            for (const TXWindow& window : X().Windows())
                if (window.Rect.Left == x && window.Rect.Top == y) menu = window;
            return menu.has_value();
        },
        "the popup menu"));
    ExpectShownAsDrawn(*menu, "the popup menu");
}

} // namespace
} // namespace operatortest
