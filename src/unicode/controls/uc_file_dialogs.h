#pragma once
// The open and save dialogs with wide names, filters, titles and folders,
// and the chosen files in a wide list.
#include "platform/ui/controls/dialogs.h"
#include "unicode/text/uc_string_list.h"

class TUcOpenDialog : public TOpenDialog {
public:
    explicit TUcOpenDialog(TComponent* owner) : TOpenDialog(owner) {}
    WideString ClassName() const override { return u"TUcOpenDialog"; }

    const WideString& GetInitialDir() const { return InitialDir; }
    // A final separator goes, unless it is the whole text or follows a drive's ":".
    void SetInitialDir(const WideString& directory);
    // The chosen files in full (several with ofAllowMultiSelect).
    TUcStringList& Files() { return FFiles; }
    // Empties Files, runs the dialog; true with Files set and FileName the
    // first of them when a file was chosen, false leaving FileName as it
    // was. Without DefaultExt the dialog adds the extension of the name it
    // proposes; returns ofExtensionDifferent when the chosen name has
    // another one, and never ofReadOnly (the dialog offers no such box).
    bool ExecuteWide();

private:
    TUcStringList FFiles;
};

class TUcSaveDialog : public TUcOpenDialog {
public:
    explicit TUcSaveDialog(TComponent* owner) : TUcOpenDialog(owner) {}
    WideString ClassName() const override { return u"TUcSaveDialog"; }

protected:
    bool Saving() const override { return true; }
};

// The folder browser (rtl::BrowseForFolder) with its edit box, in the new
// dialog style: caption above it, root at the top of its tree (empty or
// missing: the whole tree), directory selected when it opens (emptied first
// when it does not exist) and out; true when chosen, false leaving it as it
// opened. No folder outside the root is taken (without a browser the folder
// chooser answers in its place, starting at the directory). A chosen path of
// 260 units or more raises EOSError, as a path the shell cannot return.
bool WideSelectDirectory(const WideString& caption, const WideString& root, WideString& directory);
// Makes WideSelectDirectory over the whole tree the folder chooser
// (rtl::ChooseDirectory: the foundation's SelectDirectory); the program
// installs it, on the windowing layer's folder browser
// (ui::InstallDialogHandlers).
void InstallWideSelectDirectory();
