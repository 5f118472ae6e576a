/*
 * Keeps one process-wide dialog maker, which SetTimeInfosDialogMaker swaps and MakeTimeInfosDialog
 * calls.
 */
#include "racedb/time_infos_dialog.h"

#include <utility>

namespace {

TKVTimeInfosDialogMaker& Maker() {
    // Built at the first call, so installing a maker does not depend on the order of static
    // initialisation.
    static TKVTimeInfosDialogMaker maker;
    return maker;
}

} // namespace

TKVTimeInfosDialogMaker SetTimeInfosDialogMaker(TKVTimeInfosDialogMaker maker) {
    return std::exchange(Maker(), std::move(maker));
}

std::unique_ptr<TKVTimeInfosDialog> MakeTimeInfosDialog(bool penaltyAsNumber,
                                                        TKVDbCustomTimeInfos& table,
                                                        TKVDbCompetitors* competitors) {
    if (!Maker()) return nullptr;
    return Maker()(penaltyAsNumber, table, competitors);
}
