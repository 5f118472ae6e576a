#include "dialog_openers.h"

#include <cstring>
#include <memory>

#include "dialogs/kv_dialog_competitors_filters_list.h"
#include "dialogs/kv_dialog_prepare_start_time.h"
#include "dialogs/kv_dialog_start_list.h"
#include "dialogs/kv_dialog_start_list_prepare.h"
#include "event/db_competitors.h"
#include "event/parameters.h"
#include "racedb/competitors_filter.h"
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

// Every bib of the event, in the table's order.
TKVIntList AllBibs(TParameters& event) {
    TKVIntList bibs;
    event.GetCompetitors()->GetNumList(bibs, TKVIntList(), nullptr);
    return bibs;
}

// The filters list on every bib, starting empty.
int OpenFiltersList(TDialogRun& run) {
    TKVCompetitorsFilterList filters;
    const int result =
        TKVDialogCompetitorsFiltersList(nullptr, &filters, false, AllBibs(run.Parameters),
                                        run.Parameters.GetCompetitors())
            .ShowModal();
    for (int i = 1; i <= filters.Count(); ++i)
        delete filters.Get(i);
    return result;
}

// Rows added to nothing but the picture: the start list from a ranking of
// every bib, as the editor's commands open it.
class TScratchRows : public TKVStartListRows {
public:
    void ClearBibs() override {}
    void AppendBibs(const TKVList2<int>&) override {}
};

int OpenStartListPrepare(TDialogRun& run) {
    TScratchRows rows;
    return TKVDialogStartListPrepare(nullptr, AllBibs(run.Parameters),
                                     run.Parameters.GetCompetitors(), &rows)
        .ShowModal();
}

int OpenPrepareStartTime(TDialogRun&) { return TKVDialogPrepareStartTime(nullptr).ShowModal(); }

const std::vector<TDialogEntry> kDialogs = {
    {"start-list", "the start-list editor of the heat (a round as its manager opens it)",
     OpenStartList},
    {"filters-list", "the competitor filters list on every bib, empty", OpenFiltersList},
    {"prepare-list", "the start list from a ranking of every bib (rows added nowhere)",
     OpenStartListPrepare},
    {"prepare-times", "the start-time preparation (its result used nowhere)", OpenPrepareStartTime},
};

} // namespace

const std::vector<TDialogEntry>& DialogEntries() { return kDialogs; }

const TDialogEntry* FindDialog(const char* name) {
    for (const TDialogEntry& entry : kDialogs)
        if (std::strcmp(entry.Name, name) == 0) return &entry;
    return nullptr;
}
