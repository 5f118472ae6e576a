#pragma once
// One operator session: the real lumeno in a start directory of its own on
// the standard race made by make-race, feed-sim playing that race's feed on
// 127.0.0.1:5409, and an X server of its own. Run as root, the test process
// first moves into a private network namespace (its loopback brought up), so
// the feed's port never clashes with another test or a real timing PC.
// Every program started is killed when the session ends.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "operator/child_group.h"
#include "operator/x_server.h"
#include "support/temp_dir.h"

namespace operatortest {

using namespace std::chrono_literals;

// The bound of every wait on the board: long enough for a loaded machine.
inline constexpr std::chrono::milliseconds kPatience = 20s;

// The windows' titles.
inline constexpr std::string_view kBoardTitle = "Brivana";
inline constexpr std::string_view kSettingsTitleEnd = " - Paramètres (F1)";

class BoardSession : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // user.ini of the start directory: the live directory, the feed's host,
    // the settings version, and these lines of [Parameters] ("KEY=value").
    void WriteUserIni(const std::vector<std::string>& lines);
    void StartBoard();
    // Waits for the board to end by itself; its exit status.
    int WaitBoardExit();
    bool BoardRunning() { return FChildren.Running(FBoard); }

    // Waits until the condition holds; a test failure naming what was awaited otherwise.
    bool WaitUntil(const std::function<bool()>& condition, std::string_view what,
                   std::chrono::milliseconds bound = kPatience);
    // The board's window and the settings window, once they show.
    TXWindow WaitBoardWindow();
    TXWindow WaitSettingsWindow();
    std::optional<TXWindow> SettingsWindow();

    // The start-up settings window, closed with Esc as a person does: the
    // pointer over it, then the key; then the pointer goes over the board.
    TXWindow CloseStartupSettings();

    TXServer& X() { return *FX; }
    const std::filesystem::path& StartDir() const { return FStart; }
    std::string BoardLog() const;

private:
    testsupport::TempDir FDir;
    std::filesystem::path FStart;
    TChildGroup FChildren;
    std::unique_ptr<TXServer> FX;
    pid_t FBoard = 0;
};

} // namespace operatortest
