// dialog-shot --race DIR --dialog NAME [--event N] [--heat H] [--language L] [--script FILE]
//             [--out DIR]
// dialog-shot --list
//
// Opens a dialog of the library offscreen on event N (1 unless given) of the
// race in DIR (the timing program's folder: Event001.kvdb...), plays the
// script's steps in it (dialog_script.h), writes a PNG of the window after
// every step into DIR of --out (dialog-shots unless given), printing each
// path, and leaves the database as the dialog wrote it. Without a script a
// picture is taken and the dialog is left with Esc. --language puts the
// board's language L in force (its code in user.ini's LANGUAGE, or its file's
// name: 70 or pol), as the board does: the texts of its file, installed
// beside the program or written by the build, and the code page of the
// timing PC's 8-bit files (1250 in Polish); French and Windows-1252 unless
// given. Exit status 1 when a step failed or steps were left over, 2 for a
// wrong command line or a language without its file.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "dialog_openers.h"
#include "dialog_script.h"
#include "dialogs/kv_dialog_prompts.h"
#include "dialogs/kv_dialog_start_list.h"
#include "dialogs/kv_dialog_time_infos_modify.h"
#include "dialogs/program_languages.h"
#include "event/parameters.h"
#include "foundation/file_utils.h"
#include "foundation/int_text.h"
#include "foundation/text_utils.h"
#include "platform/ui/application.h"
#include "platform/ui/controls/message_box.h"
#include "platform/ui/modal_hook.h"
#include "racedb/kvdb_parameters.h"

namespace {

struct TOptions {
    std::string Race;
    std::string Dialog;
    int Event = 1;
    int Heat = 1;
    std::string Script;
    std::string Out = "dialog-shots";
    // --language as given, and the language it names (nullptr: none).
    bool LanguageGiven = false;
    std::string LanguageText;
    const TKVLanguage* Language = nullptr;
    bool List = false;
};

bool Whole(const char* text, int first, int last, int& value) {
    return TryStrToInt(AnsiString(text), value) && value >= first && value <= last;
}

// A language by its code (70) or its file's name (pol, pol.kvlg); nullptr
// when none is.
const TKVLanguage* LanguageNamed(const std::string& text) {
    int code = 0;
    if (TryStrToInt(AnsiString(text), code)) return FindLanguage(code);
    const WideString name = LowerWideText(Utf8ToWide(text));
    for (const TKVLanguage& language : ProgramLanguages()) {
        const WideString file = language.File;
        if (name == file || name + u".kvlg" == file) return &language;
    }
    return nullptr;
}

bool Parse(int argc, char** argv, TOptions& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--list") {
            options.List = true;
        } else if (arg == "--race" && hasValue) {
            options.Race = argv[++i];
        } else if (arg == "--dialog" && hasValue) {
            options.Dialog = argv[++i];
        } else if (arg == "--event" && hasValue) {
            if (!Whole(argv[++i], 1, 999, options.Event)) return false;
        } else if (arg == "--heat" && hasValue) {
            if (!Whole(argv[++i], 1, 100, options.Heat)) return false;
        } else if (arg == "--language" && hasValue) {
            options.LanguageGiven = true;
            options.LanguageText = argv[++i];
            options.Language = LanguageNamed(options.LanguageText);
        } else if (arg == "--script" && hasValue) {
            options.Script = argv[++i];
        } else if (arg == "--out" && hasValue) {
            options.Out = argv[++i];
        } else {
            return false;
        }
    }
    return options.List || (!options.Race.empty() && !options.Dialog.empty());
}

int Usage() {
    std::fprintf(stderr, "usage: dialog-shot --race DIR --dialog NAME [--event N] [--heat H] "
                         "[--language L] [--script FILE] [--out DIR]\n"
                         "       dialog-shot --list   (the dialogs, and the languages L)\n");
    return 2;
}

// The language's file as this program's installation or build has it: the
// installed language files from bin/, else the build's; empty when neither
// holds it.
std::filesystem::path LanguageFile(const TKVLanguage& language) {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return {};
    const std::string name = WideToUtf8(language.File);
    for (const char* folder : {LUMENO_LANG_FROM_BIN, LUMENO_BUILT_LANG_FROM_BIN}) {
        const std::filesystem::path file = program.parent_path() / folder / name;
        if (std::filesystem::is_regular_file(file, error)) return file;
    }
    return {};
}

// The language --language names, and its file (none for French without one:
// the texts' own); false, said, when the option names no language or its file
// is missing.
bool FindLanguageFile(const TOptions& options, std::filesystem::path& file) {
    if (!options.LanguageGiven) return true;
    if (!options.Language) {
        std::fprintf(stderr, "dialog-shot: no language %s (--list names them)\n",
                     options.LanguageText.c_str());
        return false;
    }
    file = LanguageFile(*options.Language);
    if (file.empty() && options.Language->Code != 0) {
        std::fprintf(stderr, "dialog-shot: no language file %s beside the program\n",
                     WideToUtf8(options.Language->File).c_str());
        return false;
    }
    return true;
}

// The start directory's language: its file copied in, then put in force;
// false, said, when the copy fails.
bool UseLanguage(const TKVLanguage& language, const std::filesystem::path& file,
                 const std::filesystem::path& start) {
    std::error_code error;
    if (!file.empty()) std::filesystem::copy_file(file, start / file.filename(), error);
    if (error) {
        std::fprintf(stderr, "dialog-shot: cannot copy %s: %s\n", file.c_str(),
                     error.message().c_str());
        return false;
    }
    ApplyLanguage(language.Code, Utf8ToWide(start.string() + "/"));
    return true;
}

void ListLanguages() {
    std::printf("\nlanguages (--language):\n");
    for (const TKVLanguage& language : ProgramLanguages()) {
        const std::string file = WideToUtf8(language.File);
        std::printf("%-4d %-4s %s, Windows-%u\n", language.Code,
                    file.substr(0, file.find('.')).c_str(), WideToUtf8(language.Name).c_str(),
                    LanguageCodePage(language));
    }
}

bool ReadSteps(const std::string& path, std::vector<TScriptStep>& steps) {
    std::string error;
    if (path.empty()) {
        std::istringstream none("shot\nanswer cancel\n");
        return ParseScript(none, steps, error);
    }
    std::ifstream in(path);
    if (!in) error = "cannot read " + path;
    if (in && ParseScript(in, steps, error)) return true;
    std::fprintf(stderr, "dialog-shot: %s\n", error.c_str());
    return false;
}

// A start directory of its own, so no settings of the user's are read or
// written; removed at the end.
class TTemporaryStart {
public:
    TTemporaryStart() {
        std::string pattern = (std::filesystem::temp_directory_path() / "dialog-shot-XXXXXX");
        if (mkdtemp(pattern.data())) FPath = pattern;
    }
    TTemporaryStart(const TTemporaryStart&) = delete;
    TTemporaryStart& operator=(const TTemporaryStart&) = delete;
    ~TTemporaryStart() {
        std::error_code ignored;
        if (!FPath.empty()) std::filesystem::remove_all(FPath, ignored);
    }
    const std::filesystem::path& Path() const { return FPath; }

private:
    std::filesystem::path FPath;
};

int Run(const TOptions& options, const std::filesystem::path& languageFile,
        const TDialogEntry& entry, TScriptPlayer& player) {
    TTemporaryStart start;
    if (start.Path().empty()) {
        std::fprintf(stderr, "dialog-shot: cannot make a temporary start directory\n");
        return 1;
    }
    TScopedStartDirectory useStart(Utf8ToWide(start.Path().string() + "/"));
    if (options.Language && !UseLanguage(*options.Language, languageFile, start.Path())) return 1;
    ui::TScopedModalHook hook([&player](TModalRequest& request) { player.Take(request); });
    TParameters* parameters = GetParametersInstance();
    const std::filesystem::path race = std::filesystem::absolute(options.Race);
    parameters->GetProgramParameters()->SetWideValue("EVENT_DIRECTORY", Utf8ToWide(race.string()));
    int status = 0;
    if (!parameters->OpenEvent(false, options.Event, true)) {
        std::fprintf(stderr, "dialog-shot: no event %d in %s\n", options.Event, race.c_str());
        status = 1;
    } else {
        TDialogRun run{*parameters, options.Heat};
        std::printf("dialog-shot: %s ended with %d\n", entry.Name, entry.Open(run));
    }
    ReleaseParametersInstance();
    return status;
}

} // namespace

int main(int argc, char** argv) {
    TOptions options;
    if (!Parse(argc, argv, options)) return Usage();
    if (options.List) {
        for (const TDialogEntry& entry : DialogEntries())
            std::printf("%-16s %s\n", entry.Name, entry.What);
        ListLanguages();
        return 0;
    }
    const TDialogEntry* entry = FindDialog(options.Dialog.c_str());
    if (!entry) {
        std::fprintf(stderr, "dialog-shot: no dialog %s (--list names them)\n",
                     options.Dialog.c_str());
        return 2;
    }
    std::filesystem::path languageFile;
    if (!FindLanguageFile(options, languageFile)) return 2;
    std::vector<TScriptStep> steps;
    if (!ReadSteps(options.Script, steps)) return 2;
    std::error_code error;
    std::filesystem::create_directories(options.Out, error);
    Application->Initialize();
    ui::InstallDialogHandlers();
    // As in the program: questions in the library's dialogs, the editors installed.
    TKVDialogPrompts dialogs;
    TScopedPrompts useDialogs(&dialogs);
    InstallTimeInfosDialog();
    InstallStartListDialog();
    TScriptPlayer player(std::move(steps), options.Out);
    int status = 1;
    try {
        status = Run(options, languageFile, *entry, player);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "dialog-shot: %s\n", failure.what());
    }
    if (player.Left() != 0)
        std::fprintf(stderr, "dialog-shot: %zu step(s) not played\n", player.Left());
    return status != 0 || player.Failures() != 0 || player.Left() != 0 ? 1 : 0;
}
