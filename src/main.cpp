// lumeno: the live results display. One window, the board, made in the start
// directory (the current directory): user.ini, the display models and the
// language files are there. Esc closes it.
#include <exception>
#include <memory>

#include "dialogs/kv_dialog_prompts.h"
#include "dialogs/kv_dialog_start_list.h"
#include "dialogs/kv_dialog_time_infos_modify.h"
#include "display/editors/main_parameters_dialog.h"
#include "display/window/main_form.h"
#include "event/parameters.h"
#include "foundation/library.h"
#include "platform/rtl/exceptions.h"
#include "platform/ui/application.h"
#include "platform/ui/controls/message_box.h"
#include "unicode/controls/uc_file_dialogs.h"

int main() {
    try {
        Application->Initialize();
        // Message boxes, the folder browser and the exception display.
        ui::InstallDialogHandlers();
        // The folder chooser is the folder browser, where a path can be typed.
        InstallWideSelectDirectory();
        // The data layer's questions are asked in the library's dialogs.
        TKVDialogPrompts dialogs;
        TScopedPrompts useDialogs(&dialogs);
        // A time-infos table of the library edits its values in the library's editor.
        InstallTimeInfosDialog();
        // The round managers open the library's start-list editor.
        InstallStartListDialog();
        // The board reads the event through the process-wide parameters
        // object, which the library's release at the board's end deletes.
        RegisterLibraryRelease(ReleaseParametersInstance);
        // F1 and every start open the settings dialog on the board.
        auto form = std::make_unique<TMainForm>(nullptr, *GetParametersInstance(),
                                                ShowMainParametersDialog);
        Application->MainForm = form.get();
        Application->Run();
    } catch (const std::exception& error) {
        Application->ShowException(error);
        return 1;
    } catch (...) {
        // Something that is not an exception: shown as one with no message.
        Application->ShowException(Exception(u""));
        return 1;
    }
    return 0;
}
