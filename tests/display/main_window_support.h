#pragma once
// A start directory for the main window in a temporary folder, with the
// platform clock faked: the splash box and the settings dialog of the start
// are answered by script, and the window is made and released on demand.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

#include "display/live/mediator.h"
#include "display/window/main_form.h"
#include "event/parameters.h"
#include "event/start_directory.h"
#include "foundation/file_utils.h"
#include "foundation/library.h"
#include "platform/net/event_loop.h"
#include "platform/rtl/clock.h"
#include "support/ini_bytes.h"
#include "support/modal_script.h"
#include "support/temp_dir.h"

namespace testsupport {

class MainWindowFixture : public ::testing::Test {
protected:
    MainWindowFixture() : FClock(Clock) {}
    // The window goes first, while the start directory and the clock are its.
    ~MainWindowFixture() override { Form.reset(); }

    // A file of the start directory, as wide text.
    std::u16string Wide(const std::string& name) const { return Start.File(name).u16string(); }
    // The standard race in the Events folder, user.ini naming it as the live directory.
    void WriteLiveRace(const fixtures::Race& race,
                       std::initializer_list<std::u16string> more = {}) {
        Start.WriteRace(race);
        WriteUserIni({u"ONLINE_DIRECTORY=" + Start.Events().u16string() + u"/",
                      u"ADJUST_ONLINE_DIRECTORY=1", u"VERSION=3"});
        AppendUserIni(more);
    }
    // Ticks of the window's timer every 100 ms of the fake clock until the
    // condition holds; false when maxMs passed.
    template <class Condition> bool TickUntil(Condition condition, int maxMs) {
        for (int elapsed = 0; elapsed <= maxMs; elapsed += 100) {
            if (condition()) return true;
            Clock.Advance(100);
            Form->TimerTimer(nullptr);
        }
        return condition();
    }
    // From now on Ticks counts the window's timer ticks (each still the
    // mediator's tick).
    void CountTicks() {
        Form->SetTickStep([this](uint32_t now) {
            ++Ticks;
            return Mediator().MediatorTick(now);
        });
    }
    // Runs the event loop until the window's timer ticked n more times; false
    // when that took more than 60 s (a window of the largest size paints for
    // seconds first on a loaded machine).
    bool PumpTicks(int n) {
        const int until = Ticks + n;
        return net::PumpUntil([&] { return Ticks >= until; }, 60000);
    }
    // user.ini with these lines after [Parameters].
    void WriteUserIni(std::initializer_list<std::u16string> lines) {
        std::string bytes = IniBytes({u"[Parameters]"});
        for (const std::u16string& line : lines)
            bytes += IniBytes({line}).substr(2);
        WriteBytes(Start.Path() / "user.ini", bytes);
    }
    void AppendUserIni(std::initializer_list<std::u16string> lines) {
        std::string bytes = UserIniBytes();
        for (const std::u16string& line : lines)
            bytes += IniBytes({line}).substr(2);
        WriteBytes(Start.Path() / "user.ini", bytes);
    }
    std::string UserIniBytes() const { return ReadBytes(Start.Path() / "user.ini"); }

    // The window made as at start: the splash closed by script.
    TMainForm& Open() {
        ModalScript script;
        script.Result(mrOk);
        // The program's parameters object, released with the library's
        // process-wide objects when the window goes.
        RegisterLibraryRelease(ReleaseParametersInstance);
        Form = std::make_unique<TMainForm>(nullptr, *GetParametersInstance(),
                                           [this](TSettingsHost& window) {
                                               FWindow = &window;
                                               ++SettingsDialogs;
                                               if (OnSettingsDialog) OnSettingsDialog();
                                           });
        FWindow = Form.get();
        return *Form;
    }
    // As at exit.
    void Close() {
        Form.reset();
        FWindow = nullptr;
    }
    // The main window, also while it is being made (the settings dialog of
    // its start runs then).
    TSettingsHost& Window() { return *FWindow; }
    TMediator& Mediator() { return Window().GetMediator(); }

    StartDirectory Start;
    rtl::TFakeClock Clock;
    std::unique_ptr<TMainForm> Form;
    int SettingsDialogs = 0;
    int Ticks = 0;
    std::function<void()> OnSettingsDialog;

private:
    rtl::TScopedClock FClock;
    TSettingsHost* FWindow = nullptr;
};

} // namespace testsupport
