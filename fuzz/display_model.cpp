// Display models on any bytes, loaded onto a board as the program loads
// them: strictly (a bad module code empties the board) and tolerantly (bad
// entries skipped after one "Bad model" box). The first byte of the input
// chooses whether the rest is the stored file (scrambled) or the plain ini
// text of a model (scrambled here first, so that mutations reach the
// model's keys and values).
//
// Whatever the file, the board holds no more modules than the file has
// lines, at most one box is shown, and what was loaded saves; the saved
// model loads whole into the same kinds of modules and saves again into the
// very same bytes. No working file is left in the temporary directory.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "display/modules/display_model.h"
#include "display/modules/module_factory.h"
#include "display/test_board.h"
#include "foundation/file_utils.h"
#include "foundation/scramblers.h"
#include "fuzz_target.h"
#include "platform/ui/form.h"
#include "platform/ui/modal_hook.h"
#include "support/ini_bytes.h"
#include "unicode/text/wide_conversions.h"

namespace {

namespace fs = std::filesystem;

enum TModelForm : uint8_t { kScrambled, kPlain, kFormCount };

std::vector<int> Kinds(testsupport::TestBoard& board) {
    std::vector<int> kinds;
    for (int i = 1; i <= board.Modules.Count(); ++i)
        kinds.push_back(GetDisplayModuleType(board.Modules.Get(i)));
    return kinds;
}

// The files the model functions left in the temporary directory.
size_t TempFiles() {
    std::error_code error;
    size_t count = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(GetTempDirectory()), error))
        count += entry.path().filename().string().starts_with("dis");
    return count;
}

// The process's set-up: windows offscreen, the mediator's settings files in
// a start directory of the fuzzer's own. The mediator stays from one input
// to the next: a model changes nothing in it but the grids' row counts.
void SetUp() {
    static const bool done = [] {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        fs::create_directories(fs::path(fuzz::WorkDirectory()) / "start");
        return true;
    }();
    static const TScopedStartDirectory start(UTF8ToWideString(fuzz::WorkDirectory() + "/start/"));
    (void)done;
}

int gBoxes = 0;

// Loads, saves, loads the saved model whole and saves it again.
void CheckModel(const WideString& model, size_t lines, bool tolerant) {
    testsupport::TestBoard board;
    LoadDisplay(board, model, tolerant);
    FUZZ_CHECK(size_t(board.Modules.Count()) <= lines);
    const WideString saved = fuzz::WorkFile("saved.dis");
    FUZZ_CHECK(SaveDisplay(board, saved));
    testsupport::TestBoard again;
    FUZZ_CHECK(LoadDisplay(again, saved, false));
    FUZZ_CHECK(Kinds(again) == Kinds(board));
    const WideString savedAgain = fuzz::WorkFile("saved-again.dis");
    FUZZ_CHECK(SaveDisplay(again, savedAgain));
    FUZZ_CHECK(fuzz::ReadFileBytes(fuzz::WorkDirectory() + "/saved.dis") ==
               fuzz::ReadFileBytes(fuzz::WorkDirectory() + "/saved-again.dis"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    SetUp();
    const ui::TScopedModalHook boxes([](TModalRequest& request) {
        ++gBoxes;
        if (request.Form) request.Form->SetModalResult(mrOk);
    });
    const size_t tempFiles = TempFiles();
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const WideString model = fuzz::WorkFile("model.dis");
    if (data[0] % kFormCount == kPlain) {
        fuzz::WriteFileBytes(fuzz::WorkDirectory() + "/plain.ini", bytes);
        FUZZ_CHECK(ScrambleFileCopy(fuzz::WorkFile("plain.ini"), model, kDisplayModelKey));
    } else {
        fuzz::WriteFileBytes(fuzz::WorkDirectory() + "/model.dis", bytes);
    }
    // Each line is at most one module; a file of one text has 1 + its size
    // / 2 lines at the most.
    const size_t lines = 1 + bytes.size() / 2;
    for (const bool tolerant : {false, true}) {
        gBoxes = 0;
        CheckModel(model, lines, tolerant);
        FUZZ_CHECK(gBoxes <= (tolerant ? 1 : 0));
    }
    FUZZ_CHECK(TempFiles() == tempFiles);
    return 0;
}

namespace {

// The lines of a readable model of the repository.
std::vector<std::u16string> ModelLines(const char* name) {
    std::ifstream in(fs::path(LUMENO_MODEL_TEXTS_DIR) / name);
    std::vector<std::u16string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(UTF8ToWideString(line));
    }
    return lines;
}

std::string Scrambled(const std::string& plain) {
    fuzz::WriteFileBytes(fuzz::WorkDirectory() + "/seed.ini", plain);
    ScrambleFileCopy(fuzz::WorkFile("seed.ini"), fuzz::WorkFile("seed.dis"), kDisplayModelKey);
    return fuzz::ReadFileBytes(fuzz::WorkDirectory() + "/seed.dis");
}

} // namespace

// The two built-in models, plain and as stored, and small damaged ones.
std::vector<std::string> FuzzSeeds() {
    const std::string plain = std::string(1, char(kPlain));
    const std::string scrambled = std::string(1, char(kScrambled));
    std::vector<std::string> seeds;
    for (const char* name : {"default_800_600.ini", "default1_800_600.ini"}) {
        const std::string model = testsupport::IniBytes(ModelLines(name));
        seeds.push_back(plain + model);
        seeds.push_back(scrambled + Scrambled(model));
    }
    seeds.push_back(plain + testsupport::IniBytes({u"[Parameters]", u"MODULE_COUNT=2000000000",
                                                   u"MODULE_1=1", u"MODULE_2=7"}));
    seeds.push_back(
        plain + testsupport::IniBytes({u"[Parameters]", u"WIDTH=-5", u"HEIGHT=99999",
                                       u"COLOR=nonsense", u"MODULE_COUNT=1", u"MODULE_1=3",
                                       u"[Module1]", u"ROW_COUNT=-1", u"FONT=;;;", u"TYPE=77"}));
    seeds.push_back(scrambled);
    return seeds;
}
