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
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "operator/child_group.h"
#include "operator/display_number.h"
#include "operator/x_server.h"
#include "support/temp_dir.h"

namespace operatortest {

using namespace std::chrono_literals;

// The bound of every wait on the board: long enough for a loaded machine.
inline constexpr std::chrono::milliseconds kPatience = 20s;

// Text on the grid's light rows, and the board's light text on its navy.
bool IsInk(uint32_t pixel);
bool IsLight(uint32_t pixel);
// The face of a dialog's button, drawn.
bool IsButtonFace(uint32_t pixel);

// Waits until the condition holds, the server paused between looks; a test
// failure naming what was awaited otherwise, or the program (its pid, 0 for
// none yet) when it ended meanwhile.
bool WaitWhileRunning(TChildGroup& children, pid_t pid, std::string_view program, TXServer* x,
                      const std::function<bool()>& condition, std::string_view what,
                      std::chrono::milliseconds bound = kPatience);

// What a program of ours is started with on that server: Qt on X, and a home
// and a runtime directory (made, private) in the case's directory.
std::map<std::string, std::string> ProgramEnvironment(const TXServer& x,
                                                      const std::filesystem::path& dir);

// Places of the built-in board of 800 x 600, in board coordinates: the
// classification grid's first row (its bib, its time, and its gap to the
// leader, blank for the leader only), and the user text band (its left
// part, which a dialog at the screen's centre never covers).
inline constexpr TScreenRect kFirstRowBib{50, 98, 45, 17};
inline constexpr TScreenRect kFirstRowTime{625, 98, 75, 17};
inline constexpr TScreenRect kFirstRowGap{740, 98, 32, 17};
inline constexpr TScreenRect kUserText{10, 550, 700, 40};
// The settings window's language list, in its coordinates.
inline constexpr int kLanguageX = 120, kLanguageY = 32;

// The windows' titles.
inline constexpr std::string_view kBoardTitle = "Brivana";
inline constexpr std::string_view kSettingsTitleEnd = " - Paramètres (F1)";

// A program of the desktop the board runs in, and the selection it owns once
// it works: a window manager (openbox, WM_S0), a compositing manager
// (xcompmgr, _NET_WM_CM_S0).
struct TDesktopProgram {
    std::string Name;
    std::string Selection;
};

// A desktop a case is run on, one after another, and the name it gives
// the case.
struct TDesktopCase {
    const char* Name;
    std::vector<TDesktopProgram> Programs;
};
void PrintTo(const TDesktopCase& desktop, std::ostream* out);
std::string DesktopCaseName(const ::testing::TestParamInfo<TDesktopCase>& desktop);
// The first of these desktops, as many as asked: no window manager, openbox,
// openbox and xcompmgr.
std::vector<TDesktopCase> DesktopCases(size_t count);

class BoardSession : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // user.ini of the start directory: the live directory, the feed's host,
    // the settings version, and these lines of [Parameters] ("KEY=value").
    void WriteUserIni(const std::vector<std::string>& lines);
    void StartBoard();
    // The language files, into the start directory (before StartBoard).
    void CopyLanguageFiles();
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
    // A window other than the board, once it shows, and once it has gone.
    TXWindow WaitDialog();
    void WaitDialogGone(std::string_view what);
    // The window a person works on: the keyboard given to it as a window
    // manager gives it (the program moves the input focus itself, and a
    // request of its own stamped with an older event's time can be refused
    // by the server under load, leaving the keys with the window below a
    // modal one), and the pointer over its bottom-right corner, away from
    // its controls, where the keys go once that window has gone.
    void WorkOn(const TXWindow& window);
    // Opens the drop list of the box at (x, y) by a click, moves down the
    // times given and chooses by Return; returns once the list's window is
    // gone, since a click while it shows only closes it.
    void ChooseInDropList(const TXWindow& window, int x, int y, int downs);
    // A click at a point of a window, the keyboard given to it first as a
    // window manager's click does.
    void ClickIn(const TXWindow& window, int x, int y);
    // The pixels of a region of a window that pass the test.
    int CountIn(const TXWindow& window, TScreenRect region,
                const std::function<bool(uint32_t)>& test);
    TShot GrabIn(const TXWindow& window, TScreenRect region);
    // The classification's first row shows the leader, or another competitor.
    bool LeaderOnTop(const TXWindow& board);
    bool OtherOnTop(const TXWindow& board);

    // The start-up settings window, closed with Esc as a person does: the
    // keyboard given to it (WorkOn), then the key; then the pointer goes
    // over the board.
    TXWindow CloseStartupSettings();
    // The board started and its start-up settings closed, once the
    // classification shows the leader on top.
    TXWindow StartOnTheLeader();

    // More options of make-race for the case's race, set before SetUp.
    std::vector<std::string> MakeRaceOptions;
    // The desktop's programs, started in this order on the X server before
    // the board; none by default (no window manager). Set before SetUp.
    std::vector<TDesktopProgram> Desktop;
    // Programs the case runs itself (xwd), installed as the desktop's are.
    // Set before SetUp.
    std::vector<std::string> Tools;

    TXServer& X() { return *FX; }
    const std::filesystem::path& StartDir() const { return FStart; }
    const std::filesystem::path& LiveDir() const { return FLive; }
    std::string BoardLog() const;

private:
    void StartDesktop();

    testsupport::TempDir FDir;
    std::filesystem::path FStart;
    std::filesystem::path FLive;
    // Held until the programs have gone.
    std::optional<TDisplayNumber> FDisplay;
    TChildGroup FChildren;
    std::unique_ptr<TXServer> FX;
    pid_t FBoard = 0;
};

} // namespace operatortest
