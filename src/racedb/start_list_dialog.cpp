/*
 * Holds one process-wide runner for the start-list editor and forwards each request to it.
 */
#include "racedb/start_list_dialog.h"

#include <utility>

namespace {

// Built on first use, so static initialisers elsewhere can already install a runner.
TKVStartListDialogRunner& Runner() {
    static TKVStartListDialogRunner runner;
    return runner;
}

} // namespace

TKVStartListDialogRunner SetStartListDialogRunner(TKVStartListDialogRunner runner) {
    return std::exchange(Runner(), std::move(runner));
}

int RunStartListDialog(TKVDbCompetitors& competitors, TKVDbStartList& list,
                       const TKVStartListDialogSettings& settings) {
    if (!Runner()) return 0;
    return Runner()(competitors, list, settings);
}
