// The progress box's caller in a real X server: a person starts the work,
// turns to another program while it runs, and once the box has gone the
// caller is in front again, with the keyboard, and answers the next key.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "operator/board_session.h"
#include "operator/child_group.h"
#include "operator/display_number.h"
#include "operator/x_server.h"
#include "support/temp_dir.h"

namespace operatortest {
namespace {

constexpr std::string_view kCallerTitle = "Appelant";
constexpr std::string_view kBoxTitle = "...";

class ProgressBox : public ::testing::Test {
protected:
    void SetUp() override {
        if (TXServer::Program().empty()) {
            if (::geteuid() == 0) FAIL() << "Xvfb is not installed (./test installs it as root)";
            GTEST_SKIP() << "Xvfb is not installed";
        }
        FDisplay.emplace();
        FX = std::make_unique<TXServer>(FChildren, FDisplay->Number(), FDir.Path() / "xvfb.log");
        const std::filesystem::path runtime = FDir.Path() / "runtime";
        std::filesystem::create_directories(runtime);
        std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
        FCaller = FChildren.Start({{PROGRESS_CALLER_PATH},
                                   FDir.Path(),
                                   FDir.Path() / "caller.log",
                                   {{"DISPLAY", FX->DisplayName()},
                                    {"QT_QPA_PLATFORM", "xcb"},
                                    {"XDG_RUNTIME_DIR", runtime.string()},
                                    {"HOME", FDir.Path().string()}},
                                   -1});
    }
    void TearDown() override {
        FX.reset();
        FChildren.KillAll();
    }

    bool WaitUntil(const std::function<bool()>& condition, std::string_view what) {
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        while (!condition()) {
            if (!FChildren.Running(FCaller)) {
                ADD_FAILURE() << "progress-caller ended while waiting for: " << what;
                return false;
            }
            if (std::chrono::steady_clock::now() >= deadline) {
                ADD_FAILURE() << "not seen within " << kPatience.count() << " ms: " << what;
                return false;
            }
            FX->Pause();
        }
        return true;
    }
    TXWindow WaitWindow(std::string_view title) {
        std::optional<TXWindow> window;
        WaitUntil([&] { return (window = FX->FindWindow(title)).has_value(); }, title);
        return window.value_or(TXWindow{});
    }
    // Where the window lies among those that show: higher is in front.
    int StackPlace(const TXWindow& window) {
        const std::vector<TXWindow> windows = FX->Windows();
        for (size_t i = 0; i < windows.size(); ++i)
            if (windows[i].Id == window.Id) return static_cast<int>(i);
        return -1;
    }

    TXServer& X() { return *FX; }

private:
    testsupport::TempDir FDir;
    std::optional<TDisplayNumber> FDisplay;
    TChildGroup FChildren;
    std::unique_ptr<TXServer> FX;
    pid_t FCaller = 0;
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
