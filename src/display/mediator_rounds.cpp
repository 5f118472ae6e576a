// What the mediator asks of the round managers of parallel and ski-cross
// heats: made at each opening of such a heat, their row counts for the
// pages and grids, and the time infos of a parallel heat's runs.
#include "display/mediator.h"
#include "event/db_time_infos.h"
#include "event/parameters.h"
#include "racedb/kvdb_start_list.h"
#include "rankings/parallel_manager.h"
#include "rankings/skicross_manager.h"

void TMediator::MakeRoundManagers() {
    TParameters& parameters = *GetParametersInstance();
    ParallelManager =
        IsParallel ? parameters.CreateParallelManager(CurrentHeat, HeatStartList.get()) : nullptr;
    SkicrossManager = IsSkicross ? parameters.CreateSkicrossManager(
                                       CurrentHeat, HeatStartList.get(), HeatTimeInfos.get())
                                 : nullptr;
}

// A duel or a heat is its competitors with a title row and an empty row.
int TMediator::GetRoundRowCount() const {
    if (IsParallel && ParallelManager)
        return ParallelManager->GetDuelCount() * (ParallelManager->GetLaneCount() + 2);
    if (IsSkicross && SkicrossManager)
        return SkicrossManager->GetHeatCount() * (SkicrossManager->GetPerHeat() + 2);
    return 0;
}

TKVDbCustomTimeInfos* TMediator::ParallelRunInfos(int run) const {
    if (!ParallelManager || run < 1 || run > ParallelManager->GetRunCount()) return nullptr;
    return ParallelManager->GetTimeInfos(run);
}

int TMediator::ParallelRunCount() const {
    return ParallelManager ? ParallelManager->GetRunCount() : 0;
}
