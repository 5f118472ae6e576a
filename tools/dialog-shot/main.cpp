// dialog-shot --race DIR --dialog NAME [--event N] [--heat H] [--script FILE] [--out DIR]
// dialog-shot --list
//
// Opens a dialog of the library offscreen on event N (1 unless given) of the
// race in DIR (the timing program's folder: Event001.kvdb...), plays the
// script's steps in it (dialog_script.h), writes a PNG of the window after
// every step into DIR of --out (dialog-shots unless given), printing each
// path, and leaves the database as the dialog wrote it. Without a script a
// picture is taken and the dialog is left with Esc. Exit status 1 when a step
// failed or steps were left over, 2 for a wrong command line.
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
    bool List = false;
};

bool Whole(const char* text, int first, int last, int& value) {
    return TryStrToInt(AnsiString(text), value) && value >= first && value <= last;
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
                         "[--script FILE] [--out DIR]\n       dialog-shot --list\n");
    return 2;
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

int Run(const TOptions& options, const TDialogEntry& entry, TScriptPlayer& player) {
    TTemporaryStart start;
    if (start.Path().empty()) {
        std::fprintf(stderr, "dialog-shot: cannot make a temporary start directory\n");
        return 1;
    }
    TScopedStartDirectory useStart(Utf8ToWide(start.Path().string() + "/"));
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
        return 0;
    }
    const TDialogEntry* entry = FindDialog(options.Dialog.c_str());
    if (!entry) {
        std::fprintf(stderr, "dialog-shot: no dialog %s (--list names them)\n",
                     options.Dialog.c_str());
        return 2;
    }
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
        status = Run(options, *entry, player);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "dialog-shot: %s\n", failure.what());
    }
    if (player.Left() != 0)
        std::fprintf(stderr, "dialog-shot: %zu step(s) not played\n", player.Left());
    return status != 0 || player.Failures() != 0 || player.Left() != 0 ? 1 : 0;
}
