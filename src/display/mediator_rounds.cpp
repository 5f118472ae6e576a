// What the mediator asks of the round managers of parallel and ski-cross
// heats: made at each opening of such a heat, their row counts for the
// pages and grids, and the time infos of a parallel heat's runs.
//
// The round managers are not part of the build yet: a parallel or
// ski-cross heat then has no manager, its P lines change nothing and its
// pages count over the shown classification.
#include "display/mediator.h"

void TMediator::MakeRoundManagers() {
    ParallelManager.reset();
    SkicrossManager.reset();
}

int TMediator::GetRoundRowCount() const { return 0; }

TKVDbCustomTimeInfos* TMediator::ParallelRunInfos(int /*run*/) const { return nullptr; }

int TMediator::ParallelRunCount() const { return 0; }
