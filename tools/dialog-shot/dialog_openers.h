#pragma once
// The dialogs dialog-shot opens, by name: each opener shows its dialog
// modally on the open event and returns its modal result. A dialog of the
// library is added with one line in the table of dialog_openers.cpp.
#include <vector>

class TParameters;

struct TDialogRun {
    TParameters& Parameters; // the event open
    int Heat = 1;
};

using TDialogOpener = int (*)(TDialogRun& run);

struct TDialogEntry {
    const char* Name;
    const char* What; // one line for --list
    TDialogOpener Open;
};

const std::vector<TDialogEntry>& DialogEntries();
// The entry of that name, or null.
const TDialogEntry* FindDialog(const char* name);
