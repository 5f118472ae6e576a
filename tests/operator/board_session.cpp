/*
 * Carries out an operator session: SetUp checks the programs, isolates the network, makes the
 * race, then starts the X server, the desktop and the feed; StartBoard adds the board itself.
 * FChildren holds the processes started, FX is the way to windows, keys and pixels, and FBoard is
 * the board's pid, 0 until it is started. The waits go through WaitWhileRunning, which polls a
 * condition and gives up at a deadline or when the board has ended. Screen checks move a region
 * from window to screen coordinates, grab it and count the pixels that pass a test.
 */
#include "operator/board_session.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sched.h>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

#include "support/ini_bytes.h"
#include "support/private_network.h"

namespace operatortest {

namespace {

void WriteFile(const char* path, const std::string& text) {
    std::ofstream out(path);
    out << text;
    // The stream buffers, so a refusal by the kernel shows up only at the flush; a file that could
    // not be opened ends here too.
    if (!out.flush()) throw std::runtime_error(std::string("cannot write ") + path);
}

// Another user gets a network of its own inside a user namespace of its own,
// where it stays itself (its user and group map to themselves).
bool EnterOwnUserAndNetwork() {
    // Read before the unshare: until the maps are written, the new namespace reports a placeholder
    // id instead of the real one.
    const uid_t user = ::geteuid();
    const gid_t group = ::getegid();
    // Asked for in one call, the user namespace is made first and gives the right to make the
    // network one. A failure leaves the process as it was, so the caller can carry on; once this
    // succeeds, later failures throw instead.
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNET) != 0) return false;
    // Must come before gid_map: the kernel refuses an unprivileged group map while setgroups is
    // still allowed.
    WriteFile("/proc/self/setgroups", "deny");
    // The fields are the id inside, the id outside and how many ids: user 1000 writes "1000 1000
    // 1".
    WriteFile("/proc/self/uid_map", std::to_string(user) + " " + std::to_string(user) + " 1");
    WriteFile("/proc/self/gid_map", std::to_string(group) + " " + std::to_string(group) + " 1");
    return true;
}

// The test process and all it starts get a network of their own. As another
// user, where the system allows no user namespace, they share the machine's.
void EnterPrivateNetwork() {
    // SetUp runs for every test, but the move is made once per process. The flag is set only after
    // the loopback is up, so a return without a namespace is tried again by the next test.
    static bool entered = false;
    if (entered) return;
    if (::geteuid() != 0) {
        if (!EnterOwnUserAndNetwork()) return;
    } else if (::unshare(CLONE_NEWNET) != 0) {
        throw std::runtime_error("no private network namespace: " +
                                 std::string(std::strerror(errno)));
    }
    testsupport::BringLoopbackUp();
    entered = true;
}

std::string ReadText(const std::filesystem::path& path) { return testsupport::ReadBytes(path); }

std::u16string Widened(const std::string& utf8) {
    std::u16string out;
    for (size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            out += static_cast<char16_t>(c);
            ++i;
        } else { // two-byte sequences are all the tests write
            // "é" is C3 A9: 0x03 shifted by 6 is 0xC0, and with 0x29 added it gives 0xE9. Longer
            // sequences would come out wrong, so test lines must stay below U+0800.
            out += static_cast<char16_t>(((c & 0x1F) << 6) | (utf8[i + 1] & 0x3F));
            i += 2;
        }
    }
    return out;
}

bool EndsWith(const std::string& text, std::string_view end) {
    // The length is checked first, since the subtraction would wrap for a text shorter than the
    // ending.
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

} // namespace

bool IsInk(uint32_t pixel) {
    // The three channels sum to at most 765, so below 384 means darker than about half. Button
    // face gives 212 + 208 + 200 = 620 and is no ink; a dark background would count as ink, so
    // this suits light rows only.
    return ((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF) < 384;
}

bool IsButtonFace(uint32_t pixel) { return (pixel & 0xFFFFFF) == 0xD4D0C8; }

bool IsLight(uint32_t pixel) {
    // Each channel must pass by itself, so a bright but saturated colour such as FFFF00 fails on
    // its blue.
    return ((pixel >> 16) & 0xFF) > 160 && ((pixel >> 8) & 0xFF) > 160 && (pixel & 0xFF) > 160;
}

// The test framework finds this by its name and prints a failing case by its desktop instead of as
// raw bytes.
void PrintTo(const TDesktopCase& desktop, std::ostream* out) { *out << desktop.Name; }

std::string DesktopCaseName(const ::testing::TestParamInfo<TDesktopCase>& desktop) {
    return desktop.param.Name;
}

std::vector<TDesktopCase> DesktopCases(size_t count) {
    std::vector<TDesktopCase> desktops = {
        {"NoWindowManager", {}},
        {"Openbox", {{"openbox", "WM_S0"}}},
        {"OpenboxAndXcompmgr", {{"openbox", "WM_S0"}, {"xcompmgr", "_NET_WM_CM_S0"}}},
    };
    // The count is capped because a larger one would append empty cases with a null name; asking
    // for 5 gives the 3 above, and 0 gives none.
    desktops.resize(std::min(count, desktops.size()));
    return desktops;
}

void BoardSession::SetUp() {
    const std::string xvfb = TXServer::Program();
    if (xvfb.empty()) {
        // A missing program fails the test for root, but only skips it for another user. These
        // checks come before any process is started or namespace entered.
        if (::geteuid() == 0) FAIL() << "Xvfb is not installed (./test installs it as root)";
        GTEST_SKIP() << "Xvfb is not installed";
    }
    std::vector<std::string> programs = Tools;
    for (const TDesktopProgram& program : Desktop)
        programs.push_back(program.Name);
    for (const std::string& program : programs)
        if (TXServer::Program(program).empty()) {
            if (::geteuid() == 0)
                FAIL() << program << " is not installed (./test installs it as root)";
            GTEST_SKIP() << program << " is not installed";
        }
    // Before the first child is started, since children inherit the network the process is in at
    // that moment.
    EnterPrivateNetwork();
    FLive = FDir.Path() / "live";
    const std::filesystem::path& live = FLive;
    FStart = FDir.Path() / "start";
    std::filesystem::create_directories(live);
    std::filesystem::create_directories(FStart);
    const std::filesystem::path feed = FDir.Path() / "race.feed";
    std::vector<std::string> makeRace{MAKE_RACE_PATH, live.string(), "--feed", feed.string()};
    // The case's own options go last, after the fixed arguments.
    makeRace.insert(makeRace.end(), MakeRaceOptions.begin(), MakeRaceOptions.end());
    ASSERT_EQ(RunToEnd({makeRace, {}, FDir.Path() / "make-race.log", {}, -1}, kPatience), 0)
        << ReadText(FDir.Path() / "make-race.log");
    for (const char* model : {"default_800_600.dis", "default1_800_600.dis"})
        std::filesystem::copy_file(std::filesystem::path(MODELS_DIR) / model, FStart / model);
    // The display number is claimed before the server that uses it starts.
    FDisplay.emplace();
    FX = std::make_unique<TXServer>(FChildren, FDisplay->Number(), FDir.Path() / "xvfb.log");
    StartDesktop();
    const std::filesystem::path simLog = FDir.Path() / "feed-sim.log";
    FChildren.Start({{FEED_SIM_PATH, "--loop", feed.string()}, {}, simLog, {}, -1});
    // FBoard is still 0 here, so the wait watches no process: if the feed never reports that it
    // listens, the wait ends at its time limit.
    WaitUntil([&] { return ReadText(simLog).find("listening") != std::string::npos; },
              "feed-sim listening");
    // A default file, so a test can call StartBoard straight away; one that needs more lines
    // writes its own first.
    WriteUserIni({});
}

void BoardSession::StartDesktop() {
    for (const TDesktopProgram& program : Desktop) {
        FChildren.Start({{TXServer::Program(program.Name)},
                         FDir.Path(),
                         FDir.Path() / (program.Name + ".log"),
                         {{"DISPLAY", FX->DisplayName()}, {"HOME", FDir.Path().string()}},
                         -1});
        // The next program starts once this one owns its selection, so a compositing manager
        // listed second finds the window manager already at work.
        WaitUntil([&] { return FX->SelectionOwned(program.Selection); }, program.Name + " at work");
    }
}

void BoardSession::TearDown() {
    // The log is shown only for a failed test whose board was started; a session that stopped
    // during SetUp has none to show.
    if (HasFailure() && FBoard != 0) std::cerr << "lumeno's output:\n" << BoardLog() << '\n';
    FX.reset(); // the connection goes before its server
    FChildren.KillAll();
}

void BoardSession::WriteUserIni(const std::vector<std::string>& lines) {
    // The section header comes first and the caller's lines are appended last, so they fall under
    // [Parameters]. The text is composed afresh on each call and does not carry over lines from an
    // earlier one.
    std::vector<std::u16string> wide{
        u"[Parameters]", u"ONLINE_DIRECTORY=" + (FDir.Path() / "live/").u16string(),
        u"ADJUST_ONLINE_DIRECTORY=1", u"SERVER=127.0.0.1", u"VERSION=3"};
    for (const std::string& line : lines)
        wide.push_back(Widened(line));
    testsupport::WriteBytes(FStart / "user.ini", testsupport::IniBytes(wide));
}

void BoardSession::CopyLanguageFiles() {
    // copy_file throws when the target exists, so this can be called once per session.
    for (const auto& file : std::filesystem::directory_iterator(LUMENO_LANG_DIR))
        std::filesystem::copy_file(file.path(), FStart / file.path().filename());
}

std::map<std::string, std::string> ProgramEnvironment(const TXServer& x,
                                                      const std::filesystem::path& dir) {
    const std::filesystem::path runtime = dir / "runtime";
    std::filesystem::create_directories(runtime);
    // This replaces the mode with 0700, the owner-only access expected of an XDG runtime
    // directory. Repeated calls for one directory are fine, since an existing one is accepted
    // above.
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    return {{"DISPLAY", x.DisplayName()},
            {"QT_QPA_PLATFORM", "xcb"},
            {"XDG_RUNTIME_DIR", runtime.string()},
            {"HOME", dir.string()}};
}

void BoardSession::StartBoard() {
    // Keeping the pid makes each later WaitUntil fail at once when the board ends, instead of
    // waiting out its limit.
    FBoard = FChildren.Start({{LUMENO_PROGRAM_PATH},
                              FStart,
                              FDir.Path() / "lumeno.log",
                              ProgramEnvironment(*FX, FDir.Path()),
                              -1});
}

bool WaitWhileRunning(TChildGroup& children, pid_t pid, std::string_view program, TXServer* x,
                      const std::function<bool()>& condition, std::string_view what,
                      std::chrono::milliseconds bound) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    // The condition is looked at first, so it wins even if the program has just ended or the time
    // is up, and it is tried at least once. Failures are recorded without stopping the test;
    // callers that can't go on must check the result.
    while (!condition()) {
        if (pid != 0 && !children.Running(pid)) {
            ADD_FAILURE() << program << " ended while waiting for: " << what;
            return false;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            ADD_FAILURE() << "not seen within " << bound.count() << " ms: " << what;
            return false;
        }
        if (x) x->Pause();
    }
    return true;
}

int BoardSession::WaitBoardExit() {
    const std::optional<int> status = FChildren.WaitExit(FBoard, kPatience);
    if (!status) {
        ADD_FAILURE() << "lumeno did not end";
        return -1;
    }
    return *status;
}

bool BoardSession::WaitUntil(const std::function<bool()>& condition, std::string_view what,
                             std::chrono::milliseconds bound) {
    return WaitWhileRunning(FChildren, FBoard, "lumeno", FX.get(), condition, what, bound);
}

TXWindow BoardSession::WaitBoardWindow() {
    // Filled by the condition itself, so the window returned is the very one that ended the wait.
    // After a timeout the caller gets an empty window, with the failure already recorded.
    std::optional<TXWindow> board;
    WaitUntil([&] { return (board = FX->FindWindow(kBoardTitle)).has_value(); },
              "the board's window");
    return board.value_or(TXWindow{});
}

std::optional<TXWindow> BoardSession::SettingsWindow() {
    // Only the end of the title is compared. The look is immediate, so it serves both for waiting
    // until the window shows and until it has gone.
    for (TXWindow& window : FX->Windows())
        if (EndsWith(window.Title, kSettingsTitleEnd)) return window;
    return std::nullopt;
}

TXWindow BoardSession::WaitSettingsWindow() {
    std::optional<TXWindow> settings;
    WaitUntil([&] { return (settings = SettingsWindow()).has_value(); }, "the settings window");
    return settings.value_or(TXWindow{});
}

TXWindow BoardSession::CloseStartupSettings() {
    // Taken before the settings are closed, because the pointer is later placed by this rectangle:
    // for 800 x 600 at (0, 0) it goes to (400, 580).
    const TXWindow board = WaitBoardWindow();
    // Given the keyboard first, as for any window worked on: under load the
    // keyboard stayed with another window (after the old event's question,
    // answered with a click) and the Esc never reached the settings.
    WorkOn(WaitSettingsWindow());
    FX->Key("Escape");
    WaitUntil([&] { return !SettingsWindow(); }, "the settings window closed by Esc");
    // Without a window manager the keys go to the window under the pointer.
    FX->MoveTo(board.Rect.Left + board.Rect.Width / 2, board.Rect.Top + board.Rect.Height - 20);
    return board;
}

TXWindow BoardSession::StartOnTheLeader() {
    StartBoard();
    const TXWindow board = CloseStartupSettings();
    WaitUntil([&] { return LeaderOnTop(board); }, "the classification, the leader on top");
    return board;
}

TXWindow BoardSession::WaitDialog() {
    // Whichever window is listed first without the board's title is taken, so earlier boxes must
    // be gone before this is called.
    std::optional<TXWindow> dialog;
    WaitUntil(
        [&] {
            for (TXWindow& window : FX->Windows())
                if (window.Title != kBoardTitle) return (dialog = window).has_value();
            return false;
        },
        "a dialog over the board");
    return dialog.value_or(TXWindow{});
}

void BoardSession::WaitDialogGone(std::string_view what) {
    WaitUntil(
        [&] {
            for (TXWindow& window : FX->Windows())
                if (window.Title != kBoardTitle) return false;
            return true;
        },
        what);
}

void BoardSession::WorkOn(const TXWindow& window) {
    FX->GiveFocus(window);
    // Three pixels in from the corner: a window of 361 x 200 at (100, 50) puts the pointer at
    // (458, 247).
    FX->MoveTo(window.Rect.Left + window.Rect.Width - 3, window.Rect.Top + window.Rect.Height - 3);
}

void BoardSession::ClickIn(const TXWindow& window, int x, int y) {
    FX->GiveFocus(window);
    FX->Click(window.Rect.Left + x, window.Rect.Top + y);
}

void BoardSession::ChooseInDropList(const TXWindow& window, int x, int y, int downs) {
    // The list is recognised by the window count rising by one or more and then returning to this
    // number, so no other window may open or close meanwhile.
    const size_t windows = FX->Windows().size();
    ClickIn(window, x, y);
    ASSERT_TRUE(WaitUntil([&] { return FX->Windows().size() > windows; }, "the drop list"));
    // Sent only once the list shows, or the keys would go to the window below. With 0 downs,
    // Return takes the entry already selected.
    for (int i = 0; i < downs; ++i)
        FX->Key("Down");
    FX->Key("Return");
    ASSERT_TRUE(WaitUntil([&] { return FX->Windows().size() == windows; }, "the drop list closed"));
}

TShot BoardSession::GrabIn(const TXWindow& window, TScreenRect region) {
    // The region is a copy, so the caller's constant stays in window coordinates. With the board
    // at (600, 300), kFirstRowTime starts at 1225, 398. The window's position is the one it had
    // when looked up, so a moved window must be looked up again.
    region.Left += window.Rect.Left;
    region.Top += window.Rect.Top;
    return FX->Grab(region);
}

int BoardSession::CountIn(const TXWindow& window, TScreenRect region,
                          const std::function<bool(uint32_t)>& test) {
    return GrabIn(window, region).Count(test);
}

bool BoardSession::LeaderOnTop(const TXWindow& board) {
    // Ink in the time shows that the row is filled; without that check a board not yet drawn,
    // whose gap is blank too, would pass for the leader.
    return CountIn(board, kFirstRowTime, IsInk) > 0 && CountIn(board, kFirstRowGap, IsInk) == 0;
}

bool BoardSession::OtherOnTop(const TXWindow& board) {
    // Not the plain opposite of LeaderOnTop: while the row has no time, both are false.
    return CountIn(board, kFirstRowTime, IsInk) > 0 && CountIn(board, kFirstRowGap, IsInk) > 0;
}

std::string BoardSession::BoardLog() const { return ReadText(FDir.Path() / "lumeno.log"); }

} // namespace operatortest
