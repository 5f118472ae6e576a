// The round-manager and qualifying-ranking factories of TParameters.
#include <map>
#include <unordered_map>

#include "event/db_competitors.h"
#include "event/db_time_infos.h"
#include "event/parameters.h"
#include "platform/rtl/trace.h"
#include "racedb/kv_prompts.h"
#include "racedb/kvdb.h"
#include "racedb/kvdb_parameters.h"
#include "racedb/kvdb_start_list.h"
#include "racedb/kvdb_transaction_guard.h"
#include "racedb/translation_store.h"
#include "rankings/extern_qualif_classification.h"
#include "rankings/parallel_manager.h"
#include "rankings/skicross_manager.h"

namespace {

constexpr int kCodeField = 6;

void TraceJoin(const WideString& text) {
    TraceText(MakeTraceText(u"TParameters", TTraceLevel::Warning,
                            u"CreateExternQualifClassification", text));
}

} // namespace

// Heats count up to the final while rounds count down to it: with 4 heats, heat 1 becomes round 4
// and heat 4 round 1. A start list passed in stays the caller's and must outlive the manager;
// without one, a list is created and handed over as owned.
std::unique_ptr<TKVManageParallel> TParameters::CreateParallelManager(int heat,
                                                                      TKVDbStartList* startList) {
    auto manager = std::make_unique<TKVManageParallel>();
    manager->SetRound(GetHeatCount() - heat + 1);
    manager->SetInterCount(GetInterCount());
    manager->SetParameters(mEventParameters.get());
    manager->SetCompetitors(mCompetitors.get());
    if (startList != nullptr)
        manager->SetStartList(startList, false);
    else
        manager->SetStartList(CreateStartList(heat).release(), true);
    // Only runs 1 to 3 get a table; with a higher run count the others count as runs without time
    // and data.
    for (int run = 1; run <= 3; ++run)
        manager->SetTimeInfos(run, CreateTimeInfos(heat, run).release(), true);
    manager->LoadSettings();
    return manager;
}

// Numbers rounds as CreateParallelManager does; a table passed in is borrowed, one created here is
// owned. The qualifying places are optional: without a ranking the manager's map stays empty and
// GetQualifPlace answers kNoQualifPlace.
std::unique_ptr<TKVManageSkicross>
TParameters::CreateSkicrossManager(int heat, TKVDbStartList* startList, TDbTimeInfos* timeInfos) {
    auto manager = std::make_unique<TKVManageSkicross>();
    manager->SetRound(GetHeatCount() - heat + 1);
    manager->SetParameters(mEventParameters.get());
    manager->SetCompetitors(mCompetitors.get());
    if (startList != nullptr)
        manager->SetStartList(startList, false);
    else
        manager->SetStartList(CreateStartList(heat).release(), true);
    if (timeInfos != nullptr)
        manager->SetTimeInfos(timeInfos, false);
    else
        manager->SetTimeInfos(CreateTimeInfos(heat, 0).release(), true);
    if (auto qualif = CreateExternQualifClassification()) {
        std::unordered_map<int, int> places;
        for (int place = 1; place <= qualif->GetCount(); ++place) {
            const int bib = qualif->GetBibAtPlace(place);
            // A place without a bib is skipped; a bib found at two places keeps the later one,
            // since the assignment overwrites.
            if (bib != 0) places[bib] = place;
        }
        manager->SetQualifPlaces(places);
    }
    // Has to follow SetRound and SetParameters: the heat count is worked out from the round, the
    // colours are read from the parameters.
    manager->LoadSettings();
    return manager;
}

// Answers null without an open event, for other disciplines, when no qualifying event is known or
// when the join would loop. Only a parallel event asks the user for a missing event number;
// ski-cross goes without.
std::unique_ptr<TExternQualifClassification> TParameters::CreateExternQualifClassification() {
    if (!IsEventOpen()) return nullptr;
    const int discipline = GetDiscipline();
    const bool parallel = IsParallelDiscipline(discipline);
    if (!parallel && !IsSkicrossDiscipline(discipline)) return nullptr;
    TKVDbParameters& p = *mEventParameters;
    const char* eventKey = parallel ? "PARALLEL_EVENT_QUALIF" : "SKICROSS_EVENT_QUALIF";
    const char* fieldKey = parallel ? "PARALLEL_QUALIF_FIELD" : "SKICROSS_QUALIF_FIELD";
    int event = p.GetIntValue(eventKey, 0);
    int field = p.GetIntValue(fieldKey, 0);
    if (event == 0 && !parallel) return nullptr;
    if (event == 0) {
        const WideString eventFile = GetEventDirectory() + GetEventFileName(GetEventNumber(), 1);
        if (mDeclinedQualif.contains(eventFile)) return nullptr;
        // Until both answers are given, a cancel holds for the run.
        mDeclinedQualif.insert(eventFile);
        event = SelectEvent(
            GetMessageText("CommonParallel", "QualifyingEvent", u"Epreuve de qualification"));
        if (event == 0) return nullptr;
        field = kCodeField;
        const TKVFieldChoiceOptions everyField{.WithIndexField = true,
                                               .WithNameField = true,
                                               .OnlyNonText = false,
                                               .MarkRecommended = true};
        if (!GetPrompts().SelectCompetitorsField(
                GetCommonMessage(356, u"Quel champs permet de reconnaitre les concurrents ?"),
                *mCompetitors, everyField, field))
            return nullptr;
        mDeclinedQualif.erase(eventFile);
        // Both answers or neither: a lone event number would keep the
        // question from coming back while the field stays unknown.
        TKVDbTransactionGuard transaction;
        try {
            transaction.Begin(mEventParameters.get());
            p.SetIntValue(eventKey, event);
            p.SetIntValue(fieldKey, field);
            transaction.Commit();
        } catch (const TKVDbException& error) {
            // A failed write does not stop the join: event and field still serve for this ranking.
            // As neither value was stored, the next call asks again.
            transaction.Rollback();
            p.UpdateCache();
            TraceJoin(u"the qualifying event was not stored: " + error.GetMessage());
        }
    }
    // An event cannot qualify from itself, nor from one whose join is still under way: if event 5
    // names 7 and 7 names 5, following the chain would never end.
    if (event == GetEventNumber() || TExternQualifClassification::IsJoining(event)) {
        TraceJoin(u"qualifying event joined already: no qualifying ranking");
        return nullptr;
    }
    // Has to stay alive while the ranking is constructed in the return statement below.
    TQualifJoinGuard self(GetEventNumber());
    return std::make_unique<TExternQualifClassification>(event, field, mCompetitors.get());
}
