/*
 * Builds the fixed data that the targets start from: a Ski.ini on disk, a race and a moment; the
 * three functions do not depend on one another and keep no state.
 */
#include "fuzz_race.h"

#include <string>

#include "fuzz_target.h"
#include "support/ini_bytes.h"

namespace fuzz {

void WriteSkiIni(const std::filesystem::path& start, const std::filesystem::path& events,
                 int regulation) {
    // The text holds only ASCII digits and perhaps a minus sign, so widening it char by char below
    // loses nothing.
    const std::string digits = std::to_string(regulation);
    WriteFileBytes(
        start / "Ski.ini",
        testsupport::IniBytes({u"[Parameters]", u"EVENT_DIRECTORY=" + events.u16string(),
                               u"SOFTWARE_VERSION=2.22",
                               u"REGULATION=" + std::u16string(digits.begin(), digits.end())}));
}

fixtures::Race LiveRace() {
    fixtures::Race race = fixtures::StandardRace();
    race.Parameters.Set("FINAL_RANKING_USE_HEAT1", 1);
    race.Parameters.Set("FINAL_RANKING_USE_HEAT2", 1);
    return race;
}

TSystemTime LiveMoment() {
    TSystemTime time;
    time.Year = 2026;
    time.Month = 2;
    time.Day = 14;
    time.Hour = 13;
    time.Minute = 22;
    time.Second = 30;
    return time;
}

} // namespace fuzz
