/*
 * Exercises a display model's round trip: an ini text scrambled with the model key becomes modules
 * and window settings on a test board, and is saved back to a file. The fixture turns readable
 * lines into a model file, LoadDisplay fills the board from it, and SaveDisplay's output is
 * unscrambled again so the tests compare plain ini bytes. The last argument of LoadDisplay chooses
 * between strict loading, which drops the whole board at a bad entry, and tolerant loading, which
 * keeps the good modules and shows a message box. The temporary directory is redirected to one of
 * the fixture's own, so a working file left behind by a load or save shows up.
 */
#include "display/modules/display_model.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

#include "dialogs/kv_dialog_msg.h"
#include "display/live/mediator.h"
#include "display/modules/display_shape.h"
#include "display/modules/display_text.h"
#include "display/modules/module_factory.h"
#include "display/modules/text_sources.h"
#include "display/test_board.h"
#include "event/parameters.h"
#include "foundation/file_utils.h"
#include "foundation/scramblers.h"
#include "platform/rtl/file_io.h"
#include "platform/rtl/utf.h"
#include "platform/ui/controls/graphic_controls.h"
#include "support/ini_bytes.h"
#include "support/modal_script.h"
#include "support/temp_dir.h"
#include "support/trace_capture.h"
#include "unicode/controls/uc_controls.h"

namespace fs = std::filesystem;

namespace {

// The lines of a readable model text of tests/display/data.
std::vector<std::u16string> ModelLines(const std::string& name) {
    // A file that cannot be opened gives an empty list here, and the test fails later at its load.
    std::ifstream in(fs::path(LUMENO_DISPLAY_DATA_DIR) / name);
    std::vector<std::u16string> lines;
    for (std::string line; std::getline(in, line);) {
        // Drops the carriage return of a CRLF copy of the data file, so the lines compare the same
        // whichever line ends it was stored with.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(rtl::Utf8ToUtf16(line));
    }
    return lines;
}

class DisplayModelTest : public ::testing::Test {
protected:
    // UseStart and UseTemp read the paths of Start and Temp, so those directories must be declared
    // before them: members are built in declaration order, whatever the order written here. The
    // reader gives empty text for each source code, so no caption depends on live race data.
    DisplayModelTest() : UseStart(Start.Path().u16string() + u"/"), UseTemp(Temp.Path()) {
        Board.SetTextSourceReader([](int) { return WideString(); });
    }
    // The body runs before the members are destroyed, so the shared parameters go while the start
    // directory is still the fixture's.
    ~DisplayModelTest() override { ReleaseParametersInstance(); }

    // The model's plain lines scrambled into a model file of the directory.
    std::u16string WriteModel(const std::vector<std::u16string>& lines,
                              const std::string& name = "board.dis") {
        // The plain copy exists only as input for the scrambling and is removed at once, leaving
        // just the model in the directory.
        testsupport::WriteBytes(Dir.Path() / "plain.ini", testsupport::IniBytes(lines));
        EXPECT_TRUE(ScrambleFileCopy(Dir.Wide("plain.ini"), Dir.Wide(name), kDisplayModelKey));
        fs::remove(Dir.Path() / "plain.ini");
        return Dir.Wide(name);
    }
    // The plain bytes of a model file.
    std::string PlainBytes(const std::string& name) {
        // Reads through a plain copy that is deleted again, so a test can call this more than
        // once.
        EXPECT_TRUE(UnscrambleFileCopy(Dir.Wide(name), Dir.Wide("plain.out"), kDisplayModelKey));
        std::string bytes = testsupport::ReadBytes(Dir.Path() / "plain.out");
        fs::remove(Dir.Path() / "plain.out");
        return bytes;
    }
    // The names come in directory order, which is not sorted; a test expecting several files would
    // have to sort them first.
    std::vector<std::string> TempFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(Temp.Path()))
            names.push_back(entry.path().filename().string());
        return names;
    }
    std::vector<int> Kinds() {
        // Module positions count from 1, not 0.
        std::vector<int> kinds;
        for (int i = 1; i <= Board.Modules.Count(); ++i)
            kinds.push_back(GetDisplayModuleType(Board.Modules.Get(i)));
        return kinds;
    }

    // The board first: the windowing layer starts before the temporary
    // directory moves, and keeps its own files where they were.
    testsupport::TestBoard Board;
    testsupport::TempDir Dir;
    // The mediator's settings files go there.
    testsupport::TempDir Start;
    TScopedStartDirectory UseStart;
    testsupport::TempDir Temp;
    testsupport::ScopedTempDirectory UseTemp;
};

TEST_F(DisplayModelTest, ReadableModelLoadsAndSavesBackByteForByte) {
    const auto lines = ModelLines("board_model.txt");
    const std::u16string model = WriteModel(lines);
    ASSERT_TRUE(LoadDisplay(Board, model, false));
    // In the factory's codes this is a shape, two texts and an image, in the order of the MODULE_n
    // entries.
    EXPECT_EQ(Kinds(), (std::vector<int>{2, 1, 1, 3}));
    EXPECT_EQ(Board.Window.ClientWidth(), 800);
    EXPECT_EQ(Board.Window.ClientHeight(), 600);
    EXPECT_EQ(Board.Window.Color(), clBlack);
    auto* band = dynamic_cast<TDisplayShape*>(Board.Modules.Get(1));
    ASSERT_NE(band, nullptr);
    // The rectangle holds left, top, right and bottom: a band 800 wide and 60 high, starting at
    // 20.
    EXPECT_EQ(band->GetShapeControl().BoundsRect(), (TRect{0, 20, 800, 80}));
    EXPECT_EQ(band->GetShapeControl().Parent(), &Board.Window);
    EXPECT_TRUE(band->GetShapeControl().Visible());
    auto* finish = dynamic_cast<TDisplayText*>(Board.Modules.Get(3));
    ASSERT_NE(finish, nullptr);
    EXPECT_EQ(finish->GetLabel().Caption(), u"Finish area");
    EXPECT_EQ(finish->GetNominalFontSize(), 12);

    ASSERT_TRUE(SaveDisplay(Board, Dir.Wide("saved.dis")));
    // Equal bytes mean that saving keeps the order of sections and keys and the spelling of the
    // values, not just their meaning.
    EXPECT_EQ(PlainBytes("saved.dis"), testsupport::IniBytes(lines));
    EXPECT_TRUE(TempFiles().empty());
}

TEST_F(DisplayModelTest, UnknownModuleCodeStrictEmptiesTolerantSkipsWithOneBox) {
    auto lines = ModelLines("board_model.txt");
    // Entry 2 changes from a text to code 7, for which the factory makes no module.
    for (auto& line : lines)
        if (line == u"MODULE_2=1") line = u"MODULE_2=7";
    lines.insert(lines.begin() + 9, u"MODULE_5=9"); // a second bad entry: still one box
    for (auto& line : lines)
        if (line == u"MODULE_COUNT=4") line = u"MODULE_COUNT=5";
    const std::u16string model = WriteModel(lines);

    // Strict loading leaves nothing on the board, not even the valid first module.
    EXPECT_FALSE(LoadDisplay(Board, model, false));
    EXPECT_EQ(Board.Modules.Count(), 0);

    // The answer must be set up before the tolerant load, because the box is modal and LoadDisplay
    // returns only once it is closed.
    testsupport::ModalScript script;
    WideString shown;
    script.Form([&](TForm& form) {
        auto* box = dynamic_cast<TKVDialogMsg*>(&form);
        ASSERT_NE(box, nullptr);
        shown = box->StaticText->Caption();
        EXPECT_EQ(box->Label->Caption(), u"Erreur");
        EXPECT_EQ(box->Kind(), TKVMsgKind::Error);
        box->Button0->Click();
    });
    // Tolerant loading still returns false: the result tells that the model was damaged, not that
    // the board is empty.
    EXPECT_FALSE(LoadDisplay(Board, model, true));
    EXPECT_EQ(shown, u"Bad model");
    // The kinds were 2, 1, 1, 3; only the damaged second entry is missing and the others keep
    // their order.
    EXPECT_EQ(Kinds(), (std::vector<int>{2, 1, 3}));
    EXPECT_TRUE(TempFiles().empty());
}

TEST_F(DisplayModelTest, DamagedModuleCountEndsAtTheEntriesThatExist) {
    // Two billion modules are announced but only MODULE_1 exists, so the load has to stop at the
    // missing entries instead of trusting the count.
    const std::u16string model =
        WriteModel({u"[Parameters]", u"MODULE_COUNT=2000000000", u"MODULE_1=2"});
    EXPECT_FALSE(LoadDisplay(Board, model, false));
    EXPECT_EQ(Board.Modules.Count(), 0);
    testsupport::ModalScript script;
    // The cast to a reference throws if the form is anything but the message box, so a wrong form
    // cannot pass unnoticed.
    script.Form([](TForm& form) { dynamic_cast<TKVDialogMsg&>(form).Button0->Click(); });
    EXPECT_FALSE(LoadDisplay(Board, model, true));
    EXPECT_EQ(Kinds(), std::vector<int>{2});
}

TEST_F(DisplayModelTest, ModuleWithoutItsSectionTakesItsDefaults) {
    // WIDTH and HEIGHT here belong to the window. The text module has no section of its own, which
    // even strict loading accepts, and its bounds stay at zero.
    const std::u16string model = WriteModel(
        {u"[Parameters]", u"WIDTH=320", u"HEIGHT=200", u"MODULE_COUNT=1", u"MODULE_1=1"});
    ASSERT_TRUE(LoadDisplay(Board, model, false));
    ASSERT_EQ(Board.Modules.Count(), 1);
    auto* text = dynamic_cast<TDisplayText*>(Board.Modules.Get(1));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetDisplayType(), 0);
    EXPECT_EQ(text->GetLabel().Caption(), u"");
    EXPECT_EQ(text->GetLabel().BoundsRect(), (TRect{0, 0, 0, 0}));
    EXPECT_EQ(text->GetLabel().Font().Name(), u"Arial");
    EXPECT_EQ(text->GetNominalFontSize(), 8);
    EXPECT_EQ(text->GetLabel().Color(), clWhite);
}

TEST_F(DisplayModelTest, FilesThatHoldNoModelGiveAnEmptyBoard) {
    // The fixed seed gives the same noise bytes on each run.
    std::mt19937 random(29);
    std::string noise(4096, '\0');
    for (char& byte : noise)
        byte = static_cast<char>(random());
    testsupport::WriteBytes(Dir.Path() / "noise.dis", noise);
    testsupport::WriteBytes(Dir.Path() / "plain.dis",
                            testsupport::IniBytes({u"[Parameters]", u"MODULE_COUNT=1"}));
    // The two files that exist but hold no scrambled model leave a trace; a missing file fails
    // without one.
    const struct {
        const char* Name;
        bool Traced;
    } cases[] = {{"noise.dis", true}, {"plain.dis", true}, {"missing.dis", false}};
    for (const auto& c : cases) {
        // A good model is loaded before each case, so an empty board afterwards is the work of the
        // failed load, and the width of 800 is what that good model set.
        ASSERT_TRUE(LoadDisplay(Board, WriteModel(ModelLines("board_model.txt")), false));
        testsupport::TraceCapture traces;
        EXPECT_FALSE(LoadDisplay(Board, Dir.Wide(c.Name), true)) << c.Name;
        EXPECT_EQ(Board.Modules.Count(), 0) << c.Name;
        // Not a model: the window keeps its size.
        EXPECT_EQ(Board.Window.ClientWidth(), 800) << c.Name;
        EXPECT_EQ(!traces.Texts().empty(), c.Traced) << c.Name;
        EXPECT_TRUE(TempFiles().empty()) << c.Name;
    }
}

TEST_F(DisplayModelTest, StaleWorkingFileNeverReachesTheSavedModel) {
    // A crash of an older board left its working copy; another board runs.
    testsupport::WriteBytes(
        Temp.Path() / "display.tmp",
        testsupport::IniBytes({u"[Foreign]", u"SECRET=1", u"[Parameters]", u"MODULE_COUNT=9"}));
    ASSERT_TRUE(LoadDisplay(Board, WriteModel(ModelLines("board_model.txt")), false));
    ASSERT_TRUE(SaveDisplay(Board, Dir.Wide("saved.dis")));
    EXPECT_EQ(PlainBytes("saved.dis"), testsupport::IniBytes(ModelLines("board_model.txt")));
    // The leftover is neither used nor deleted, since it may belong to another board still
    // running; the load and save add no file of their own beside it.
    EXPECT_EQ(TempFiles(), std::vector<std::string>{"display.tmp"});
}

TEST_F(DisplayModelTest, FailureBeforeTheRenameKeepsTheOldModel) {
    const std::u16string model = WriteModel(ModelLines("board_model.txt"), "lumeno.ini");
    const std::string before = testsupport::ReadBytes(Dir.Path() / "lumeno.ini");
    ASSERT_TRUE(LoadDisplay(Board, model, false));
    // The board now differs from the file, so a save that got through would change the bytes
    // compared below.
    Board.ClearModules();
    Board.Window.SetBounds(0, 0, 1024, 768);
    const struct {
        const char* Name;
        bool WorkingFileToo;
    } cases[] = {{"the model's rename", false}, {"every rename", true}};
    for (const auto& c : cases) {
        const AnsiString targetDirectory = Dir.Path().string();
        rtl::TScopedBeforeRenameHook hook([&](const AnsiString& tempPath) {
            // The search from position 0 is a prefix test: the first case fails only renames of
            // temporary files inside the model's directory, while a working file elsewhere is
            // still written. The second case fails each rename.
            if (c.WorkingFileToo || tempPath.rfind(targetDirectory, 0) == 0)
                throw std::runtime_error("disk full");
        });
        testsupport::TraceCapture traces;
        // The exception thrown in the hook must not leave SaveDisplay; it comes out as false and a
        // trace, with the working files removed.
        EXPECT_FALSE(SaveDisplay(Board, model)) << c.Name;
        EXPECT_EQ(testsupport::ReadBytes(Dir.Path() / "lumeno.ini"), before) << c.Name;
        EXPECT_TRUE(TempFiles().empty()) << c.Name;
        EXPECT_FALSE(traces.Texts().empty()) << c.Name;
    }
}

} // namespace
