/*
 * Turns a round's group size and group count into settings for the start-list dialog and runs it.
 */
#include "rankings/round_start_list.h"

#include "event/db_competitors.h"
#include "racedb/start_list_dialog.h"
#include "racedb/translation_store.h"

int EditRoundStartList(TDbCompetitors* competitors, TKVDbStartList* list, int groupSize,
                       int groups) {
    if (!competitors || !list) return 0;
    TKVStartListDialogSettings settings;
    settings.Caption = GetCommonMessage(680, u"Liste de départ");
    settings.GroupSize = groupSize > 0 ? groupSize : 1;
    // Multiplied as long long because a saturated group count would overflow int; 4 x 8 gives 32
    // rows.
    const long long rows = static_cast<long long>(groupSize) * groups;
    if (groupSize > 0 && groups > 0 && rows <= kMaxRoundRows)
        settings.MaxRows = static_cast<int>(rows);
    settings.KeepEmptyRows = true;
    return RunStartListDialog(*competitors, *list, settings);
}
