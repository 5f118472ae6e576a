// What the mediator asks of the round managers of parallel and ski-cross
// heats: made at each opening of such a heat, and the time infos of a
// parallel heat's runs. Their row counts are the board state's.
#include "display/live/mediator.h"

#include "event/db_time_infos.h"
#include "event/parameters.h"
#include "racedb/kvdb_start_list.h"
#include "rankings/parallel_manager.h"
#include "rankings/skicross_manager.h"

void TMediator::MakeRoundManagers() {
    TParameters& parameters = Parameters;
    Board.Tables.ParallelManager =
        Board.IsParallel
            ? parameters.CreateParallelManager(Board.CurrentHeat, Board.Tables.HeatStartList.get())
            : nullptr;
    Board.Tables.SkicrossManager =
        Board.IsSkicross
            ? parameters.CreateSkicrossManager(Board.CurrentHeat, Board.Tables.HeatStartList.get(),
                                               Board.Tables.HeatTimeInfos.get())
            : nullptr;
}

TKVDbCustomTimeInfos* TMediator::ParallelRunInfos(int run) const {
    if (!Board.Tables.ParallelManager || run < 1 ||
        run > Board.Tables.ParallelManager->GetRunCount())
        return nullptr;
    return Board.Tables.ParallelManager->GetTimeInfos(run);
}

int TMediator::ParallelRunCount() const {
    return Board.Tables.ParallelManager ? Board.Tables.ParallelManager->GetRunCount() : 0;
}
