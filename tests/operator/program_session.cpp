/*
 * Runs one program alone in an Xvfb of the case's own: SetUp checks the tools, then starts the
 * server and the program on its display, the waits watch that program's pid, and TearDown ends
 * both.
 */
#include "operator/program_session.h"

#include <unistd.h>

#include "operator/board_session.h"

namespace operatortest {

void ProgramSession::SetUp() {
    std::vector<std::string> programs = Tools;
    programs.insert(programs.begin(), "Xvfb");
    // Checked before anything starts: a missing program fails the case under root and skips it for
    // other users, and either way SetUp returns at the first one.
    for (const std::string& program : programs)
        if (TXServer::Program(program).empty()) {
            if (::geteuid() == 0)
                FAIL() << program << " is not installed (./test installs it as root)";
            GTEST_SKIP() << program << " is not installed";
        }
    FDisplay.emplace();
    FX = std::make_unique<TXServer>(FChildren, FDisplay->Number(), FDir.Path() / "xvfb.log");
    FPid = FChildren.Start({{FProgram.string()},
                            FDir.Path(),
                            FDir.Path() / (FProgram.filename().string() + ".log"),
                            ProgramEnvironment(*FX, FDir.Path()),
                            -1});
}

void ProgramSession::TearDown() {
    FX.reset(); // the connection goes before its server
    FChildren.KillAll();
}

bool ProgramSession::WaitUntil(const std::function<bool()>& condition, std::string_view what) {
    return WaitWhileRunning(FChildren, FPid, FProgram.filename().string(), FX.get(), condition,
                            what);
}

TXWindow ProgramSession::WaitWindow(std::string_view title) {
    std::optional<TXWindow> window;
    WaitUntil([&] { return (window = FX->FindWindow(title)).has_value(); }, title);
    // When the wait failed, the case goes on with a default TXWindow, not a window found.
    return window.value_or(TXWindow{});
}

} // namespace operatortest
