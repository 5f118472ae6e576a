#pragma once
// TKVDialogOpenSave: the process-wide file chooser. It shows the platform's
// open and save dialogs and remembers for the whole run the directory where a
// file was last chosen, so every open or save starts there (the start
// directory at first). Filters are "description|pattern;pattern|..." and
// match names without regard to case. The save dialog with the overwrite
// question asks before it takes an existing file ("Non" returns to the
// dialog).
#include "platform/rtl/string_types.h"

class TKVDialogOpenSave {
public:
    TKVDialogOpenSave();
    TKVDialogOpenSave(const TKVDialogOpenSave&) = delete;
    TKVDialogOpenSave& operator=(const TKVDialogOpenSave&) = delete;
    virtual ~TKVDialogOpenSave();

    // An existing file; true when one was chosen (its directory becomes the
    // last directory).
    bool Open(const WideString& filter);
    // A name to save to (it need not exist); true when one was chosen.
    bool Save(const WideString& filter, bool overwritePrompt);
    // As Open and Save, but in the fixed directory when one is set (the
    // last directory then stays); without one, as Open / Save with the
    // overwrite question always on.
    bool OpenInDirectory(const WideString& filter);
    bool SaveInDirectory(const WideString& filter, bool overwritePrompt);
    // The full name chosen by the last call; empty after a cancelled one.
    const WideString& GetFileName() const { return FFileName; }

    const WideString& GetLastDir() const { return FLastDir; }
    void SetFixedDir(const WideString& directory) { FFixedDir = directory; }
    // A name proposed in the next dialog only.
    void SetProposedName(const WideString& name) { FProposedName = name; }
    // The next save only: a name chosen without this extension (any case)
    // is given it before the overwrite question, so the file it names is the
    // one asked about.
    void SetDefaultExtension(const WideString& extension) { FDefaultExtension = extension; }

private:
    bool Run(bool saving, const WideString& filter, const WideString& directory,
             bool overwritePrompt, bool keepLastDir);

    WideString FLastDir;
    WideString FFixedDir;
    WideString FFileName;
    WideString FProposedName;
    WideString FDefaultExtension;
};

// The one instance, made on first use.
TKVDialogOpenSave* GetOpenSaveDialog();
// Deletes the instance when there is one and forgets it.
void DeleteOpenSaveDialog();
// Asks, in the language of the translation store, whether the existing file
// may be replaced; true on Yes.
bool ConfirmReplaceFile(const WideString& fileName);
