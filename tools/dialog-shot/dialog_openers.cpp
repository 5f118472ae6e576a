#include "dialog_openers.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>

#include "dialogs/credit_lines.h"
#include "dialogs/kv_dialog_calculator.h"
#include "dialogs/kv_dialog_competitors_filters_list.h"
#include "dialogs/kv_dialog_edit.h"
#include "dialogs/kv_dialog_prepare_start_time.h"
#include "dialogs/kv_dialog_progress.h"
#include "dialogs/kv_dialog_start_list.h"
#include "dialogs/kv_dialog_start_list_prepare.h"
#include "dialogs/splash_screen.h"
#include "event/db_competitors.h"
#include "event/db_time_infos.h"
#include "event/parameters.h"
#include "platform/ui/form.h"
#include "racedb/competitors_filter.h"
#include "racedb/kvdb_start_list.h"
#include "racedb/time_infos_dialog.h"
#include "racedb/translation_store.h"
#include "rankings/parallel_manager.h"
#include "rankings/skicross_manager.h"
#include "unicode/controls/uc_controls.h"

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

// The input boxes as the board asks: a width within its bounds, a choice.
int OpenInputNumber(TDialogRun&) {
    int32_t width = 0;
    return InputNumber(width, GetCommonMessage(162, u"Largeur") + u" :", 800, 0, 600, 2048) ? 1 : 2;
}

int OpenInputChoice(TDialogRun&) {
    const std::map<int32_t, WideString> modes{{1, GetCommonMessage(689, u"Départ en masse")},
                                              {2, GetCommonMessage(690, u"Départ échelonné")}};
    int32_t mode = 0;
    return InputChoice(mode, u"Type : ", 1, modes) ? 1 : 2;
}

// The events of the race's folder; the number chosen (0 for none).
int OpenSelectEvent(TDialogRun& run) { return run.Parameters.SelectEvent(u""); }

// The time infos of the heat's first competitor.
int OpenTimeInfos(TDialogRun& run) {
    const TKVIntList bibs = AllBibs(run.Parameters);
    const std::unique_ptr<TDbTimeInfos> infos = run.Parameters.CreateTimeInfos(run.Heat, 0);
    if (!infos || bibs.Count() == 0) {
        std::fprintf(stderr, "dialog-shot: no time infos or no competitor in heat %d\n", run.Heat);
        return 0;
    }
    // The program's own table opens no editor: the library's is made
    // through its seam, as a table of the library makes it.
    const std::unique_ptr<TKVTimeInfosDialog> editor =
        MakeTimeInfosDialog(true, *infos, run.Parameters.GetCompetitors());
    if (editor) {
        editor->SelectBib(bibs.Get(1));
        editor->Prepare();
    }
    auto* form = dynamic_cast<TForm*>(editor.get());
    if (!form) std::fprintf(stderr, "dialog-shot: no time-info editor\n");
    return form ? form->ShowModal() : 0;
}

int OpenCalculator(TDialogRun&) { return TKVDialogCalculator(nullptr).ShowModal(); }

// The progress of a work of 120 steps at its 45th, shown until it is closed.
int OpenProgress(TDialogRun&) {
    TKVDialogProgress progress(nullptr, true, true);
    progress.SetMax(120);
    progress.SetPosition(45);
    return progress.ShowModal();
}

// The about box with a few credit lines, without a version check.
int OpenAbout(TDialogRun&) {
    TKVList2<WideString> credits;
    for (const char16_t* line : {u"<4B>Lumeno", u"", u"Affichage des résultats", u"<2*>Équipe"})
        credits.Add(line);
    TKVDialogCopyright about(nullptr, "", 0, credits);
    for (TUcLabel* label : {about.Software, about.SoftwareB})
        label->SetCaption(u"Lumeno");
    about.Version->SetCaption(u"Version 1.0 - 13/12/2026");
    return about.ShowModal();
}

const std::vector<TDialogEntry> kDialogs = {
    {"start-list", "the start-list editor of the heat (a round as its manager opens it)",
     OpenStartList},
    {"filters-list", "the competitor filters list on every bib, empty", OpenFiltersList},
    {"prepare-list", "the start list from a ranking of every bib (rows added nowhere)",
     OpenStartListPrepare},
    {"prepare-times", "the start-time preparation (its result used nowhere)", OpenPrepareStartTime},
    {"input-number", "the number input box (a width from 600 to 2048, 800 first)", OpenInputNumber},
    {"input-choice", "the choice input box (the two start modes)", OpenInputChoice},
    {"select-event", "the event selection list of the race's folder", OpenSelectEvent},
    {"time-infos", "the time-info editor of the heat, on its first competitor", OpenTimeInfos},
    {"calculator", "the time calculator", OpenCalculator},
    {"progress", "the progress box at 45 of 120", OpenProgress},
    {"about", "the about box with a few credit lines", OpenAbout},
};

} // namespace

const std::vector<TDialogEntry>& DialogEntries() { return kDialogs; }

const TDialogEntry* FindDialog(const char* name) {
    for (const TDialogEntry& entry : kDialogs)
        if (std::strcmp(entry.Name, name) == 0) return &entry;
    return nullptr;
}
