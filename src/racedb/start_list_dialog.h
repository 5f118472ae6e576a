#pragma once
// The start-list editor as the round managers open it: the dialog library
// builds the editor and installs its runner at start; until it does, nothing
// opens and the answer is 0.
#include <functional>

#include "platform/rtl/string_types.h"

class TKVDbCompetitors;
class TKVDbStartList;

struct TKVStartListDialogSettings {
    WideString Caption;
    int GroupSize = 1; // rows per group (2 for duels, N for heats of N)
    int MaxRows = 0;   // a fixed number of rows; 0 for free length
    bool KeepEmptyRows = false;
};

// Shows the editor modally on the list; its modal result (1 for OK).
using TKVStartListDialogRunner =
    std::function<int(TKVDbCompetitors& competitors, TKVDbStartList& list,
                      const TKVStartListDialogSettings& settings)>;

// Installs the runner (an empty one removes it); returns the previous one.
TKVStartListDialogRunner SetStartListDialogRunner(TKVStartListDialogRunner runner);
// The editor's modal result, or 0 when no runner is installed.
int RunStartListDialog(TKVDbCompetitors& competitors, TKVDbStartList& list,
                       const TKVStartListDialogSettings& settings);
