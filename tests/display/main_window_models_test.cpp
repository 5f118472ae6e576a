/*
 * Starts the main window on a prepared start directory and checks which display model it ends up
 * with, by model name, module count and client size. The fixture writes user.ini and makes or
 * releases the window; model files must be in place before Open, because the window is checked as
 * soon as that returns.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "main_window_support.h"

namespace {

class MainWindowModels : public testsupport::MainWindowFixture {
protected:
    void CopyModel(const char* name) {
        std::filesystem::copy_file(std::filesystem::path(LUMENO_MODELS_DIR) / name,
                                   Start.Path() / name);
    }
};

TEST_F(MainWindowModels, FallsBackOnTheBuiltInModels) {
    const struct {
        const char* Name;
        std::u16string Version;
        const char* CurrentModel; // lumeno.ini's bytes, or null for none
        bool Default, Default1;
        const char16_t* ModelName;
        int Modules;
    } cases[] = {
        {"version 2 drops lumeno.ini", u"VERSION=2", "current", true, true, u"DEFAULT_800_600", 10},
        {"random bytes as lumeno.ini", u"VERSION=3", "\x13\xF7\x02\x88zz\xFF\x01", true, true,
         u"DEFAULT_800_600", 10},
        {"only the second default", u"VERSION=3", nullptr, false, true, u"DEFAULT1_800_600", 8},
        {"no model at all", u"VERSION=3", nullptr, false, false, u"", 0},
    };
    // Every case shares one fixture, so the directory is emptied first and the window closed last;
    // otherwise a model left by one case could satisfy the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        testsupport::TempDir scratch; // fresh start directory contents
        std::filesystem::remove_all(Start.Path());
        std::filesystem::create_directory(Start.Path());
        WriteUserIni({c.Version});
        if (c.CurrentModel) testsupport::WriteBytes(Start.Path() / "lumeno.ini", c.CurrentModel);
        if (c.Default) CopyModel("default_800_600.dis");
        if (c.Default1) CopyModel("default1_800_600.dis");
        Open();
        EXPECT_EQ(Form->GetModelName(), c.ModelName);
        EXPECT_EQ(Form->GetModules().Count(), c.Modules);
        // With no model there is no size to expect, so only the empty name and zero modules are
        // checked.
        if (c.Modules) {
            EXPECT_EQ(Form->ClientWidth(), 800);
            EXPECT_EQ(Form->ClientHeight(), 600);
        }
        Close();
    }
}

TEST_F(MainWindowModels, TheCurrentModelWinsOverTheDefaults) {
    CopyModel("default_800_600.dis");
    CopyModel("default1_800_600.dis");
    // The second default has 8 modules and the first 10, so a count of 8 below shows that
    // lumeno.ini was loaded and not the first default.
    std::filesystem::copy_file(Start.Path() / "default1_800_600.dis", Start.Path() / "lumeno.ini");
    WriteUserIni({u"VERSION=3", u"MODEL_NAME=Mine"});
    Open();
    EXPECT_EQ(Form->GetModules().Count(), 8);
    EXPECT_EQ(Form->GetModelName(), u"Mine");
}

} // namespace
