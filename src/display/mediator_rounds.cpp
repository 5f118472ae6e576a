// What the mediator asks of the round managers of parallel and ski-cross
// heats: made at each opening of such a heat, their row counts for the
// pages and grids, and the time infos of a parallel heat's runs.
#include "display/mediator.h"

#include <algorithm>
#include <cstdint>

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

// A duel or a heat is its competitors with a title row and an empty row. A
// damaged round (billions of duels) or heat size gives at most kMaxRoundRows.
int TMediator::GetRoundRowCount() const {
    int64_t blocks = 0;
    int64_t perBlock = 0;
    if (IsParallel && ParallelManager) {
        blocks = ParallelManager->GetDuelCount();
        perBlock = ParallelManager->GetLaneCount();
    } else if (IsSkicross && SkicrossManager) {
        blocks = SkicrossManager->GetHeatCount();
        perBlock = SkicrossManager->GetPerHeat();
    } else {
        return 0;
    }
    const int64_t rows = std::max<int64_t>(blocks, 0) * (std::max<int64_t>(perBlock, 0) + 2);
    return static_cast<int>(std::min<int64_t>(rows, kMaxRoundRows));
}

TKVDbCustomTimeInfos* TMediator::ParallelRunInfos(int run) const {
    if (!ParallelManager || run < 1 || run > ParallelManager->GetRunCount()) return nullptr;
    return ParallelManager->GetTimeInfos(run);
}

int TMediator::ParallelRunCount() const {
    return ParallelManager ? ParallelManager->GetRunCount() : 0;
}
