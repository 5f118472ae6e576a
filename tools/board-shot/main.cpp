// board-shot [--seconds N] [--every S] [--out DIR]
//
// Runs the board offscreen in the current directory (its start directory:
// user.ini, the models) for N seconds (30 unless given) and writes a PNG of it
// every S seconds (5 unless given) into DIR (board-shots unless given),
// printing each file's path. Every modal window (the splash, the settings
// dialog) is closed as it opens, as a person would. The board then closes as
// with Esc: user.ini is written.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "display/window/main_form.h"
#include "event/parameters.h"
#include "foundation/library.h"
#include "foundation/text_utils.h"
#include "platform/ui/application.h"
#include "platform/ui/controls/message_box.h"
#include "platform/ui/form.h"
#include "platform/ui/grab.h"
#include "platform/ui/modal_hook.h"
#include "platform/ui/timer.h"

namespace {

struct TOptions {
    long Seconds = 30;
    long Every = 5;
    std::string Out = "board-shots";
};

bool Whole(const char* text, long first, long last, long& value) {
    char* stop = nullptr;
    value = std::strtol(text, &stop, 10);
    return *text != 0 && *stop == 0 && value >= first && value <= last;
}

bool Parse(int argc, char** argv, TOptions& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--seconds" && hasValue) {
            if (!Whole(argv[++i], 1, 86400, options.Seconds)) return false;
        } else if (arg == "--every" && hasValue) {
            if (!Whole(argv[++i], 1, 86400, options.Every)) return false;
        } else if (arg == "--out" && hasValue) {
            options.Out = argv[++i];
        } else {
            return false;
        }
    }
    return true;
}

// Writes the next picture of the board; false when it could not.
bool Shoot(TMainForm& board, const std::filesystem::path& directory, int number) {
    char name[32];
    std::snprintf(name, sizeof name, "board-%03d.png", number);
    const std::filesystem::path file = std::filesystem::absolute(directory / name);
    if (!ui::SaveGrabAsPng(board, Utf8ToWide(file.string()))) {
        std::fprintf(stderr, "board-shot: cannot write %s\n", file.c_str());
        return false;
    }
    std::printf("board-shot: %s\n", file.c_str());
    std::fflush(stdout);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    TOptions options;
    if (!Parse(argc, argv, options)) {
        std::fprintf(stderr, "usage: board-shot [--seconds N] [--every S] [--out DIR]\n");
        return 2;
    }
    std::error_code error;
    std::filesystem::create_directories(options.Out, error);
    Application->Initialize();
    ui::InstallDialogHandlers();
    ui::TScopedModalHook closeModals([](TModalRequest& request) {
        if (request.Form) request.Form->SetModalResult(mrOk);
    });
    int status = 0;
    try {
        // The program's parameters object, released with the library's
        // process-wide objects when the board goes.
        RegisterLibraryRelease(ReleaseParametersInstance);
        auto board = std::make_unique<TMainForm>(nullptr, *GetParametersInstance());
        Application->MainForm = board.get();
        int shots = 0;
        TTimer camera(nullptr);
        camera.SetInterval(static_cast<unsigned>(options.Every * 1000));
        camera.OnTimer = [&](TObject*) {
            if (!Shoot(*board, options.Out, ++shots)) status = 1;
            if (shots * options.Every >= options.Seconds) board->Close();
        };
        Application->Run();
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "board-shot: %s\n", failure.what());
        return 1;
    }
    return status;
}
