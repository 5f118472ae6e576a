#include "dialogs/kv_dialog_scoreboard_info.h"

const TKVScoreboardInfo& DefaultScoreboardInfo() {
    // Made once, however often it is asked for.
    static const TKVScoreboardInfo info;
    return info;
}
