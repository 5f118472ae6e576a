#pragma once
// A start directory for the main window in a temporary folder, with the
// platform clock faked: the splash box and the settings dialog of the start
// are answered by script, and the window is made and released on demand.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

#include "display/main_form.h"
#include "display/mediator.h"
#include "display/settings_dialog_hook.h"
#include "foundation/file_utils.h"
#include "platform/rtl/clock.h"
#include "support/ini_bytes.h"
#include "support/modal_script.h"
#include "support/temp_dir.h"

namespace testsupport {

class MainWindowFixture : public ::testing::Test {
protected:
    MainWindowFixture()
        : FStartDirectory(IncludeTrailingSeparator(Start.Path().u16string())), FClock(Clock),
          FDialog([this] {
              ++SettingsDialogs;
              if (OnSettingsDialog) OnSettingsDialog();
          }) {}
    // The window goes first, while the start directory and the clock are its.
    ~MainWindowFixture() override { Form.reset(); }

    // user.ini with these lines after [Parameters].
    void WriteUserIni(std::initializer_list<std::u16string> lines) {
        std::string bytes = IniBytes({u"[Parameters]"});
        for (const std::u16string& line : lines)
            bytes += IniBytes({line}).substr(2);
        WriteBytes(Start.Path() / "user.ini", bytes);
    }
    std::string UserIniBytes() const { return ReadBytes(Start.Path() / "user.ini"); }

    // The window made as at start: the splash closed by script.
    TMainForm& Open() {
        ModalScript script;
        script.Result(mrOk);
        Form = std::make_unique<TMainForm>(nullptr);
        return *Form;
    }
    // As at exit.
    void Close() { Form.reset(); }
    TMediator& Mediator() { return *GetMediatorInstance(); }

    TempDir Start;
    rtl::TFakeClock Clock;
    std::unique_ptr<TMainForm> Form;
    int SettingsDialogs = 0;
    std::function<void()> OnSettingsDialog;

private:
    TScopedStartDirectory FStartDirectory;
    rtl::TScopedClock FClock;
    TScopedSettingsDialog FDialog;
};

} // namespace testsupport
