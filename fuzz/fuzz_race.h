#pragma once
// What the targets that open the timing program's files share: the start
// directory's Ski.ini naming the live directory, the race the board shows
// live, and its live moment.
#include <filesystem>

#include "fixtures/race.h"
#include "platform/rtl/clock.h"

namespace fuzz {

// Ski.ini of the start directory at the current version, with the live
// directory and the regulation given.
void WriteSkiIni(const std::filesystem::path& start, const std::filesystem::path& events,
                 int regulation);
// The standard race whose event ranking adds both heats.
fixtures::Race LiveRace();
// The local time of the standard race's live moment: 14/02/2026 13:22:30.
TSystemTime LiveMoment();

} // namespace fuzz
