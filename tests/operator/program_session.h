#pragma once
// One case of a program of the library's own instead of the board
// (progress-caller, popup-caller): the program alone in an X server of its
// own, with no window manager, no race and no feed. Every program started is
// killed when the case ends.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "operator/child_group.h"
#include "operator/display_number.h"
#include "operator/x_server.h"
#include "support/temp_dir.h"

namespace operatortest {

class ProgramSession : public ::testing::Test {
protected:
    // The program's path.
    explicit ProgramSession(std::filesystem::path program) : FProgram(std::move(program)) {}
    void SetUp() override;
    void TearDown() override;

    // Waits until the condition holds; a test failure naming what was
    // awaited otherwise, or when the program ended meanwhile.
    bool WaitUntil(const std::function<bool()>& condition, std::string_view what);
    // The window of that title, once it shows.
    TXWindow WaitWindow(std::string_view title);

    TXServer& X() { return *FX; }

    // Programs the case runs itself (xwd), installed as Xvfb is. Set before
    // SetUp.
    std::vector<std::string> Tools;

private:
    std::filesystem::path FProgram;
    testsupport::TempDir FDir;
    std::optional<TDisplayNumber> FDisplay;
    TChildGroup FChildren;
    std::unique_ptr<TXServer> FX;
    pid_t FPid = 0;
};

} // namespace operatortest
