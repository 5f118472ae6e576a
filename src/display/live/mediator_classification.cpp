// The classification shown: chosen by the timing program's timing
// parameters unless the operator's F5 choice says otherwise, optionally
// restricted by a competitor filter.
#include <map>
#include <string>

#include "display/live/mediator.h"
#include "event/db_time_infos.h"
#include "event/parameters.h"
#include "platform/rtl/clock.h"
#include "racedb/competitors_filter.h"
#include "racedb/kvdb_competitors.h"
#include "racedb/kvdb_parameters.h"
#include "racedb/translation_store.h"
#include "rankings/event_classification.h"
#include "rankings/heat_inter_time_classification.h"
#include "rankings/heat_time_classification.h"

// Brings the shown ranking up to date from the heat's time infos: settle the choice and filter,
// make the ranking object if needed, build it, then filter it. Without time infos or timing
// parameters it returns with the board untouched, so EventLoaded stays false after OpenOnlineEvent
// cleared it.
void TMediator::ReloadClassification() {
    if (!Board.Tables.HeatTimeInfos || !Board.Tables.TimingParams) return;
    TParameters& parameters = Parameters;
    Board.Tables.HeatTimeInfos->SetTimePrecision(parameters.GetTimeAccuracy());
    Board.Tables.HeatTimeInfos->SetSpeedPrecision(parameters.GetSpeedAccuracy());

    int choice = 0;
    bool filterOn = false;
    WideString filterText;
    // Code 0 takes both the ranking and the filter from the timing parameters; a filter left in
    // the operator's choice is then ignored.
    if (ChosenClassification.Code != 0) {
        choice = ChosenClassification.Code;
        filterOn = ChosenClassification.FilterActive;
        if (filterOn) filterText = ChosenClassification.FilterText;
    } else {
        choice = Board.Tables.TimingParams->GetIntValue("TIMING_CURRENT_CLASSIFICATION", 0);
        filterOn = Board.Tables.TimingParams->GetBoolValue("TIMING_FILTER_ACTIVE", false);
        if (filterOn) filterText = Board.Tables.TimingParams->GetWideTextValue("TIMING_FILTER");
    }
    // The ranking object is kept while the choice stays the same. FinishOpening sets CurrentChoice
    // to -1 so that a reopened event, perhaps at another heat, gets new objects.
    if (choice != CurrentChoice || !Board.Tables.ShownClassification) MakeClassification(choice);
    Board.Tables.ShownClassification->SetSource(Board.Tables.HeatTimeInfos.get());
    Board.Tables.ShownClassification->Build();
    ApplyFilter(filterOn, filterText);
    FindWidestZone();
    // Set only after the ranking stands, since CanChooseClassification refuses the operator's
    // choice until then.
    Board.EventLoaded = true;
    ++Board.Generation;
    for (int& counter : Board.GridCounters)
        ++counter;
}

void TMediator::MakeClassification(int choice) {
    TParameters& parameters = Parameters;
    CurrentChoice = choice;
    // The old rankings go once the new ones stand (the shown event ranking
    // refers to the heat ranking under it).
    std::unique_ptr<TKVClassification> oldShown = std::move(Board.Tables.ShownClassification);
    // The move leaves HeatClassification empty; only the event choice below fills it again.
    std::unique_ptr<TKVClassification> oldHeat = std::move(Board.Tables.HeatClassification);
    // Codes 0 and 1 both show the heat, so timing parameters that name no classification (default
    // 0) still give a ranking.
    if (choice <= 1) {
        auto heat = parameters.CreateHeatClassification(Board.CurrentHeat);
        if (auto* timed = dynamic_cast<THeatTimeClassification*>(heat.get());
            timed && InterRankingDiscipline)
            timed->SetInterCount(parameters.GetInterCount()); // this board's event
        Board.Tables.ShownClassification = std::move(heat);
    } else if (choice == 2) {
        auto heat = parameters.CreateHeatClassification(Board.CurrentHeat);
        // This heat ranking needs its own source and build here: ReloadClassification does both
        // only for the shown one.
        heat->SetSource(Board.Tables.HeatTimeInfos.get());
        heat->Build();
        // With heat 3 live this passes 2; the live heat comes in through SetCurrentHeat.
        auto event = parameters.CreateEventClassification(Board.CurrentHeat - 1);
        // The pointer stays good after the move below, which changes the owner and not the object;
        // the heat ranking must live as long as the event ranking.
        event->SetCurrentHeat(heat.get());
        Board.Tables.HeatClassification = std::move(heat);
        Board.Tables.ShownClassification = std::move(event);
    } else {
        // Code 5 gives intermediate 3.
        auto inter = parameters.CreateHeatInterClassification(choice - 2);
        if (InterRankingDiscipline) inter->UseEarlierInters(true);
        Board.Tables.ShownClassification = std::move(inter);
    }
}

// The filter acts on the shown classification only.
void TMediator::ApplyFilter(bool on, const WideString& text) {
    if (!on || !Board.Tables.CompetitorTable) {
        Board.Tables.ShownClassification->ClearFilter();
        Board.FilterName.clear();
        return;
    }
    std::unique_ptr<TKVCompetitorsFilter> filter(Board.Tables.CompetitorTable->NewFilter());
    filter->SetText(text);
    TKVIntList bibs;
    // The filter becomes a fixed list of bibs, so a competitor edited later is matched anew only
    // at the next reload.
    Board.Tables.CompetitorTable->GetNumList(bibs, TKVIntList(), filter.get());
    Board.Tables.ShownClassification->SetFilter(bibs);
    Board.FilterName = filter->GetName();
}

// The first of the widest columns wins; without a width above 0 the code stays.
void TMediator::FindWidestZone() {
    int best = 0;
    const int count = Board.GetZoneCount();
    for (int n = 1; n <= count; ++n) {
        const int width = Board.GetZoneWidth(gkClassification, n);
        // Widths 40, 60, 60 choose column 2: the third is not greater.
        if (width > best) {
            best = width;
            Board.WidestZoneCode = Board.GetZoneCode(gkClassification, n);
        }
    }
}

bool TMediator::CanChooseClassification() const {
    return Board.EventLoaded && Board.Tables.HeatTimeInfos && !Board.IsParallel;
}

std::map<int, WideString> TMediator::GetClassificationChoices() const {
    std::map<int, WideString> choices;
    choices[0] = u"= " + GetTimingProgramName();
    choices[1] = GetCommonMessage(705, u"Manche");
    choices[2] = GetCommonMessage(708, u"Epreuve");
    const WideString interText = GetCommonMessage(611, u"Inter %d");
    // With two intermediates the codes run from 0 to 4, as MakeClassification reads them.
    for (int n = 1; n <= Board.InterCount; ++n) {
        WideString text = interText;
        const size_t at = text.find(u"%d");
        if (at != WideString::npos) {
            const std::string digits = std::to_string(n);
            // Replaces the two characters of the placeholder: "Inter %d" becomes "Inter 3" for n =
            // 3. A text without it is offered unchanged.
            text.replace(at, 2, WideString(digits.begin(), digits.end()));
        }
        choices[2 + n] = text;
    }
    return choices;
}

// The choice is stored first, so it holds even when no event is loaded and the reload returns
// early; the next opening then uses it.
void TMediator::ChooseClassification(const TClassificationChoice& choice) {
    ChosenClassification = choice;
    Board.CurrentPage = 1;
    Board.NextPageTime = GetTickCount() + static_cast<uint32_t>(Board.FirstPageDuration);
    ReloadClassification();
}
