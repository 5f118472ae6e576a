// The progress box's caller in a real X server: a person starts the work,
// turns to another program while it runs, and once the box has gone the
// caller is in front again, with the keyboard, and answers the next key.
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "operator/program_session.h"

namespace operatortest {
namespace {

constexpr std::string_view kCallerTitle = "Appelant";
constexpr std::string_view kBoxTitle = "...";

class ProgressBox : public ProgramSession {
protected:
    ProgressBox() : ProgramSession(PROGRESS_CALLER_PATH) {}

    // Where the window lies among those that show: higher is in front.
    int StackPlace(const TXWindow& window) {
        const std::vector<TXWindow> windows = X().Windows();
        for (size_t i = 0; i < windows.size(); ++i)
            if (windows[i].Id == window.Id) return static_cast<int>(i);
        return -1;
    }
};

TEST_F(ProgressBox, TheCallerIsInFrontWithTheKeyboardOnceTheBoxHasGone) {
    const TXWindow caller = WaitWindow(kCallerTitle);
    X().GiveFocus(caller);
    X().Key("Return"); // its default button starts the work
    const TXWindow box = WaitWindow(kBoxTitle);
    // The person turns to another program, whose window covers the caller;
    // the pointer rests there, where the keys would go with no window given them.
    const TXWindow other = X().ShowOtherProgram(
        "Autre", TScreenRect{caller.Rect.Left + 50, caller.Rect.Top + 50, 400, 300});
    X().MoveTo(other.Rect.Left + 350, other.Rect.Top + 250);
    ASSERT_GT(StackPlace(other), StackPlace(caller));
    // Back to the box, whose Esc ends the work.
    X().GiveFocus(box);
    X().Key("Escape");
    ASSERT_TRUE(WaitUntil([&] { return !X().FindWindow(kBoxTitle); }, "the box gone"));
    EXPECT_TRUE(
        WaitUntil([&] { return X().FocusWindow() == caller.Id; }, "the keyboard with the caller"));
    EXPECT_GT(StackPlace(caller), StackPlace(other)) << "the caller in front";
    // Enabled, with the keys: Return starts the work again.
    X().Key("Return");
    EXPECT_TRUE(WaitUntil([&] { return X().FindWindow(kBoxTitle).has_value(); },
                          "the box of the work started again"));
}

} // namespace
} // namespace operatortest
