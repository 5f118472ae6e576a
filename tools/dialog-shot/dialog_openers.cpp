#include "dialog_openers.h"

#include <cstring>
#include <memory>

#include "dialogs/kv_dialog_start_list.h"
#include "event/db_competitors.h"
#include "event/parameters.h"
#include "racedb/kv_message.h"
#include "racedb/kvdb_start_list.h"
#include "rankings/parallel_manager.h"
#include "rankings/skicross_manager.h"

namespace {

// A parallel or ski-cross round as its manager opens it; any other heat's
// list with the editor's own settings.
int OpenStartList(TDialogRun& run) {
    TParameters& event = run.Parameters;
    const int discipline = event.GetDiscipline();
    if (TParameters::IsParallelDiscipline(discipline))
        return event.CreateParallelManager(run.Heat, nullptr)->EditStartList();
    if (TParameters::IsSkicrossDiscipline(discipline))
        return event.CreateSkicrossManager(run.Heat, nullptr, nullptr)->EditStartList();
    const std::unique_ptr<TKVDbStartList> list = event.CreateStartList(run.Heat);
    if (!list) return 0;
    TKVDialogStartList dialog(nullptr, nullptr, nullptr, event.GetCompetitors(), list.get());
    dialog.SetCaption(GetCommonMessage(680, u"Liste de départ"));
    return dialog.ShowModal();
}

const std::vector<TDialogEntry> kDialogs = {
    {"start-list", "the start-list editor of the heat (a round as its manager opens it)",
     OpenStartList},
};

} // namespace

const std::vector<TDialogEntry>& DialogEntries() { return kDialogs; }

const TDialogEntry* FindDialog(const char* name) {
    for (const TDialogEntry& entry : kDialogs)
        if (std::strcmp(entry.Name, name) == 0) return &entry;
    return nullptr;
}
