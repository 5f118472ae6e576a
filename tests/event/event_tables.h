#pragma once
// An event opened from a race of the fixtures, for the tests of the event's
// tables: the start directory, the race's files in it, and the parameters
// object that opens them.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "event/db_competitors.h"
#include "event/db_teams.h"
#include "event/start_directory.h"
#include "fixtures/plain_sqlite.h"
#include "platform/rtl/clock.h"
#include "racedb/kvdb_retry.h"
#include "racedb/timing_program.h"
#include "support/trace_capture.h"

namespace testsupport {

// The race without its competitors table nor the settings that describe it,
// as a table the opening has to make.
inline fixtures::Race WithoutCompetitorsTable(fixtures::Race race) {
    race.OmittedTables.insert("TCOMPETITORS");
    std::vector<std::string> keys;
    for (const auto& [key, value] : race.Parameters.Rows())
        if (key.rfind("COMPETITORS_INFO_", 0) == 0 || key == "COMPETITORS_FORMAT_VERSION")
            keys.push_back(key);
    for (const std::string& key : keys)
        race.Parameters.Erase(key);
    return race;
}

// The question asked before an event of a version below 2 is converted.
inline const WideString kConvertQuestion =
    u"Do you want to convert this event in version 2.xx ? (Then, this event will not work with "
    u"older versions of Alvestro 1.xx. It is strongly recommended to save your event before "
    u"convert it) ?";

class EventTables {
public:
    explicit EventTables(const fixtures::Race& race, int regulation = 0) {
        Start.WriteRace(race, regulation);
        Parameters = std::make_unique<TParameters>();
    }
    bool Open() { return Parameters->OpenEvent(false, 1, false); }
    TDbCompetitors& Competitors() { return *Parameters->GetCompetitors(); }
    TDbTeams& Teams() { return *Parameters->GetTeams(); }
    // A value of the main file, read by a connection of its own.
    std::string Stored(const std::string& sql) const { return QueryValue(Start.MainFile(), sql); }
    std::string Setting(const std::string& key) const {
        return Stored("SELECT C_VALUE FROM TPARAMETERS WHERE C_PARAM = '" + key + "'");
    }

    StartDirectory Start;
    std::unique_ptr<TParameters> Parameters;
};

// Asks again while the timing program holds the file locked: the answers
// must come from memory, the same and without a retry traced.
template <class Answers>
void ExpectSameAnswersWhileLocked(const std::filesystem::path& file, Answers answers) {
    const auto before = answers();
    rtl::TFakeClock clock;
    rtl::TScopedClock useClock(clock);
    TScopedRetryBound bound(20);
    TimingProgram locker(file.string());
    locker.Exec("BEGIN EXCLUSIVE");
    TraceCapture log;
    EXPECT_EQ(answers(), before);
    EXPECT_TRUE(log.Texts().empty());
    locker.Exec("COMMIT");
}

} // namespace testsupport
