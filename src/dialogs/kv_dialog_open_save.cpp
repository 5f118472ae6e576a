/*
 * Runs the open and save dialogs through one shared object that remembers directories and the last
 * chosen name. The four public choosers differ only in the arguments they hand to Run, which loops
 * until a name is accepted or the dialog is cancelled. The proposed name and default extension are
 * set beforehand and used up by the next Run.
 */
#include "dialogs/kv_dialog_open_save.h"

#include <memory>

#include "dialogs/kv_dialog_msg.h"
#include "foundation/file_utils.h"
#include "foundation/text_utils.h"
#include "racedb/translation_store.h"
#include "unicode/controls/uc_file_dialogs.h"

namespace {

// Returns a reference to the pointer itself, so the functions at the end of the file can both set
// and clear it. It is null before the first use and after a deletion.
TKVDialogOpenSave*& Instance() {
    static TKVDialogOpenSave* instance = nullptr;
    return instance;
}

} // namespace

// The platform's own overwrite question is off: the library asks, so tests
// and people see the same box.
bool ConfirmReplaceFile(const WideString& fileName) {
    // The focus starts on "Non", so pressing Enter at once keeps the existing file.
    return ShowQuestionAttention(ReplaceFirst(
        GetMessageText("TKVDialogOpenSave", "ReplaceFile",
                       u"Le fichier \"%s\" existe déjà.\r\nVoulez-vous le remplacer ?"),
        u"%s", fileName));
}

TKVDialogOpenSave::TKVDialogOpenSave() : FLastDir(GetStartDirectory()) {}

TKVDialogOpenSave::~TKVDialogOpenSave() = default;

bool TKVDialogOpenSave::Run(bool saving, const WideString& filter, const WideString& directory,
                            bool overwritePrompt, bool keepLastDir) {
    // Cleared before anything can fail, so each return of false leaves an empty name.
    FFileName.clear();
    // A moved-from string has no guaranteed content, hence the explicit clear. Both settings are
    // consumed by a cancelled run too, and by an open as well as a save, so set them right before
    // the call they are meant for.
    WideString proposed = std::move(FProposedName);
    FProposedName.clear();
    const WideString extension = std::move(FDefaultExtension);
    FDefaultExtension.clear();
    for (;;) {
        std::unique_ptr<TUcOpenDialog> dialog = saving ? std::make_unique<TUcSaveDialog>(nullptr)
                                                       : std::make_unique<TUcOpenDialog>(nullptr);
        dialog->Filter = filter;
        dialog->SetInitialDir(directory);
        dialog->Options |= ofHideReadOnly | (saving ? 0U : ofFileMustExist);
        dialog->FileName = proposed;
        if (!dialog->ExecuteWide()) return false;
        WideString chosen = dialog->FileName;
        if (chosen.empty()) return false;
        // The extension is given without its dot. With "txt", "race.v2" becomes "race.v2.txt".
        if (saving && !extension.empty() && ExtractExtension(chosen) != LowerWideText(extension))
            chosen += u"." + extension;
        // A name with no file behind it counts as no choice, whatever the dialog let through.
        if (!saving && !IsExistingFile(chosen)) return false;
        // "Non" to the overwrite question returns to the dialog with the name.
        if (saving && overwritePrompt && IsExistingFile(chosen) && !ConfirmReplaceFile(chosen)) {
            // Includes any extension added above, so the dialog comes back with the full name that
            // was asked about.
            proposed = chosen;
            continue;
        }
        FFileName = chosen;
        if (!keepLastDir) FLastDir = ExtractPath(chosen);
        return true;
    }
}

bool TKVDialogOpenSave::Open(const WideString& filter) {
    return Run(false, filter, FLastDir, false, false);
}

bool TKVDialogOpenSave::Save(const WideString& filter, bool overwritePrompt) {
    return Run(true, filter, FLastDir, overwritePrompt, false);
}

bool TKVDialogOpenSave::OpenInDirectory(const WideString& filter) {
    if (FFixedDir.empty()) return Open(filter);
    return Run(false, filter, FFixedDir, false, true);
}

bool TKVDialogOpenSave::SaveInDirectory(const WideString& filter, bool overwritePrompt) {
    if (FFixedDir.empty()) return Save(filter, true);
    return Run(true, filter, FFixedDir, overwritePrompt, true);
}

// The object stays owned here, so callers must not delete it. Pointers they kept are dangling
// after DeleteOpenSaveDialog.
TKVDialogOpenSave* GetOpenSaveDialog() {
    if (!Instance()) Instance() = new TKVDialogOpenSave();
    return Instance();
}

void DeleteOpenSaveDialog() {
    delete Instance();
    // Without this the next GetOpenSaveDialog would return the freed object; instead it makes a
    // new one, starting again from the start directory.
    Instance() = nullptr;
}
