/*
 * Runs the main window on a temporary start directory to check which display model it opens with
 * and what it does to the files it finds there. Each test first fills the directory with user.ini,
 * model files and sometimes leftovers, and only then calls Open, since the choice of model and the
 * clean-up happen during that call. The results are read from the form's module count and model
 * name, from the directory's contents and from the captured traces. The two built-in models are
 * told apart by their module counts, 10 and 8.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "display/modules/display_model.h"
#include "foundation/scramblers.h"
#include "platform/rtl/file_io.h"
#include "support/trace_capture.h"

#include "display/main_window_support.h"

namespace {

class MainWindowModels : public testsupport::MainWindowFixture {
protected:
    // Keeps the model's file name in the start directory. copy_file throws if the target already
    // exists, so a model can be copied only once into a directory that has not been emptied.
    void CopyModel(const char* name) {
        std::filesystem::copy_file(std::filesystem::path(LUMENO_MODELS_DIR) / name,
                                   Start.Path() / name);
    }
};

TEST_F(MainWindowModels, FallsBackOnTheBuiltInModels) {
    const struct {
        const char* Name;
        std::u16string Version;
        // Null leaves lumeno.ini out altogether, which differs from a file whose content cannot be
        // used.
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
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        testsupport::TempDir scratch; // fresh start directory contents
        // Each case needs an empty directory: a default model left by the case before would be
        // found by "no model at all", and copying the same model again would throw.
        std::filesystem::remove_all(Start.Path());
        std::filesystem::create_directory(Start.Path());
        WriteUserIni({c.Version});
        if (c.CurrentModel) testsupport::WriteBytes(Start.Path() / "lumeno.ini", c.CurrentModel);
        if (c.Default) CopyModel("default_800_600.dis");
        if (c.Default1) CopyModel("default1_800_600.dis");
        Open();
        EXPECT_EQ(Form->GetModelName(), c.ModelName);
        EXPECT_EQ(Form->GetModules().Count(), c.Modules);
        // Without a model there are no modules, and the window's size is left unchecked.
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
    // The current model is a copy of the second default, so 8 modules show that lumeno.ini was
    // loaded, where falling back on the first default would give 10. The name "Mine" can come only
    // from user.ini.
    std::filesystem::copy_file(Start.Path() / "default1_800_600.dis", Start.Path() / "lumeno.ini");
    WriteUserIni({u"VERSION=3", u"MODEL_NAME=Mine"});
    Open();
    EXPECT_EQ(Form->GetModules().Count(), 8);
    EXPECT_EQ(Form->GetModelName(), u"Mine");
}

// A model that exists but does not load goes aside under a name of its own
// before the start's fallback model can be saved over it (the settings
// dialog's closing saves the board to lumeno.ini), and the trace says so.
TEST_F(MainWindowModels, AModelThatDoesNotLoadIsKeptAsideBeforeAnythingWritesOverIt) {
    // Used twice: as plain text, and scrambled with the model key so that the module code itself
    // is what fails.
    const std::string unknownModule =
        testsupport::IniBytes({u"[Parameters]", u"WIDTH=640", u"HEIGHT=480", u"MODULE_COUNT=1",
                               u"MODULE_1=7", u"[Module1]", u"LEFT=5"});
    const struct {
        const char* Name;
        std::string Bytes; // lumeno.ini's; empty: none
        bool Scramble;
    } cases[] = {
        {"random bytes", "\x13\xF7\x02\x88zz\xFF\x01", false},
        {"a plain ini text", unknownModule, false},
        {"a module code of no module", unknownModule, true},
        {"no lumeno.ini", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        std::filesystem::remove_all(Start.Path());
        std::filesystem::create_directory(Start.Path());
        WriteUserIni({u"VERSION=3"});
        CopyModel("default_800_600.dis");
        const std::filesystem::path current = Start.Path() / "lumeno.ini";
        // The bytes go to plain.ini first because scrambling works from one file to another; an
        // unscrambled case just renames it to lumeno.ini.
        if (!c.Bytes.empty()) testsupport::WriteBytes(Start.Path() / "plain.ini", c.Bytes);
        if (c.Scramble)
            ScrambleFileCopy(Wide("plain.ini"), current.u16string(), kDisplayModelKey);
        else if (!c.Bytes.empty())
            std::filesystem::rename(Start.Path() / "plain.ini", current);
        // Read before Open, which moves the file away, to compare with the copy set aside.
        const std::string bytes = testsupport::ReadBytes(current);
        // Must exist before Open so that the trace written while the model loads is captured.
        testsupport::TraceCapture traces;
        Open();
        ASSERT_EQ(Form->GetModules().Count(), 10); // the built-in model
        Form->SaveDisplay(current.u16string());    // as the settings dialog closes
        Close();
        std::vector<std::filesystem::path> aside;
        // rfind with position 0 matches only at the start of the name, so this is a prefix test.
        for (const auto& entry : std::filesystem::directory_iterator(Start.Path()))
            if (entry.path().filename().string().rfind("lumeno.ini.unreadable-", 0) == 0)
                aside.push_back(entry.path());
        if (c.Bytes.empty()) {
            EXPECT_TRUE(aside.empty());
            continue;
        }
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(testsupport::ReadBytes(aside[0]), bytes);
        const std::u16string name = aside[0].filename().u16string();
        EXPECT_TRUE(
            std::any_of(traces.Texts().begin(), traces.Texts().end(), [&](const WideString& text) {
                // The trace has to give the exact name the file was set aside under.
                return text.find(name) != WideString::npos;
            }));
    }
}

// A board killed while it wrote user.ini or a model, or while it worked on a
// model's copy, left those files: the next start removes them (but not a
// running board's), and the files a board writes name its process.
TEST_F(MainWindowModels, AStartRemovesTheFilesAKilledBoardLeft) {
    testsupport::TempDir temp;
    // Set before Open so that the board looks for leftovers, and makes its working copies, in this
    // directory.
    testsupport::ScopedTempDirectory useTemp(temp.Path());
    const std::string gone = "999999999"; // no process has it
    // The parent process is alive while the test runs and is not the test itself, so its files
    // stand for those of another running board.
    const std::string running = std::to_string(::getppid());
    const std::string self = std::to_string(::getpid());
    // The third name carries no process number and is still expected to go; the last lies in the
    // temporary directory, not the start directory.
    const std::vector<std::filesystem::path> stale = {
        Start.Path() / ("user.ini.tmp-" + gone + "-a1B2c3"),
        Start.Path() / ("lumeno.ini.tmp-" + gone + "-Zz9yY8"),
        Start.Path() / "user.ini.tmp-k3J9qP",
        temp.Path() / ("lumeno-" + gone + "-4.tmp"),
    };
    const std::vector<std::filesystem::path> kept = {
        Start.Path() / ("user.ini.tmp-" + running + "-a1B2c3"),
        temp.Path() / ("lumeno-" + running + "-1.tmp"),
    };
    for (const auto& file : stale)
        testsupport::WriteBytes(file, "left");
    for (const auto& file : kept)
        testsupport::WriteBytes(file, "in use");
    WriteUserIni({u"VERSION=3"});
    CopyModel("default_800_600.dis");
    std::vector<std::string> replacements;
    // Records the name of each temporary file just before it replaces its target, the last moment
    // that name can be seen.
    rtl::TScopedBeforeRenameHook hook([&](const AnsiString& path) {
        replacements.push_back(std::filesystem::path(path).filename().string());
    });
    Open();
    for (const auto& file : stale)
        EXPECT_FALSE(std::filesystem::exists(file)) << file;
    for (const auto& file : kept)
        EXPECT_TRUE(std::filesystem::exists(file)) << file;
    Form->SaveDisplay(Wide("lumeno.ini"));
    Close();
    // Without this, the loop below would pass even if no file had been replaced.
    ASSERT_FALSE(replacements.empty());
    for (const std::string& name : replacements)
        EXPECT_NE(name.find(".tmp-" + self + "-"), std::string::npos) << name;
    // The model's working copies are gone (Qt may have made its runtime folder there).
    std::vector<std::string> working;
    for (const auto& entry : std::filesystem::directory_iterator(temp.Path()))
        if (entry.path().filename().string().rfind("lumeno-", 0) == 0)
            working.push_back(entry.path().filename().string());
    // Only the running process's file may remain, so the board's own working copies must be gone
    // once it is closed.
    EXPECT_EQ(working, std::vector<std::string>{kept[1].filename().string()});
}

} // namespace
