#pragma once
// The process-wide default scoreboard settings, made once on first use and
// freed at the end of the program.
#include "dialogs/kv_scoreboard.h"

const TKVScoreboardInfo& DefaultScoreboardInfo();
