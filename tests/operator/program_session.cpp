#include "operator/program_session.h"

#include <chrono>
#include <unistd.h>

#include "operator/board_session.h"

namespace operatortest {

void ProgramSession::SetUp() {
    std::vector<std::string> programs = Tools;
    programs.insert(programs.begin(), "Xvfb");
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
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!condition()) {
        if (!FChildren.Running(FPid)) {
            ADD_FAILURE() << FProgram.filename().string() << " ended while waiting for: " << what;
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

TXWindow ProgramSession::WaitWindow(std::string_view title) {
    std::optional<TXWindow> window;
    WaitUntil([&] { return (window = FX->FindWindow(title)).has_value(); }, title);
    return window.value_or(TXWindow{});
}

} // namespace operatortest
