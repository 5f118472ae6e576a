// Opening an event written by an older timing program: the conversion
// question, the upgrade steps by version, the timing records rewritten table
// by table, and making a new event.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "event/db_time_infos.h"
#include "event/event_tables.h"
#include "fixtures/database_dump.h"
#include "fixtures/race.h"
#include "fixtures/timing_write.h"
#include "platform/rtl/clock.h"
#include "racedb/kvdb_parameters.h"
#include "racedb/kvdb_retry.h"
#include "racedb/kvdb_start_list.h"
#include "racedb/kvdb_time_records.h"
#include "racedb/timing_program.h"
#include "support/prompt_script.h"
#include "support/temp_dir.h"

namespace {

using testsupport::EventTables;
using testsupport::kConvertQuestion;
using testsupport::QueryRows;
using testsupport::QueryValue;

const WideString kCreateQuestion = u"Cette épreuve n'existe pas. Voulez-vous la créer ?";

// A fake clock that lets a test act at each pause before a timing point.
class PausingClock : public rtl::TFakeClock {
public:
    std::function<void(int)> OnPointPause = [](int) {};
    int Pauses = 0;

    void Sleep(uint32_t milliseconds) override {
        if (milliseconds == 150) OnPointPause(++Pauses);
        TFakeClock::Sleep(milliseconds);
    }
};

bool OpenAnswering(EventTables& event, bool convert) {
    testsupport::PromptScript user;
    user.ExpectQuestionAttention(kConvertQuestion, convert);
    return event.Open();
}

// The competitors of an old event, converted in steps before its timing
// points, as the board does.
void ConvertCompetitorsInSteps(TParameters& parameters) {
    for (int step = 0; parameters.IsConvertingCompetitors() && step < 100; ++step)
        parameters.StepUpgrade([] { return true; });
    ASSERT_FALSE(parameters.IsConvertingCompetitors());
    ASSERT_TRUE(parameters.IsUpgradePending());
}

// The board's work in a process of its own, killed (SIGKILL) in its middle.
void RunKilledBoard(const std::function<void()>& work) {
    const pid_t board = ::fork();
    ASSERT_NE(board, -1);
    if (board == 0) {
        work();
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(board, &status, 0), board);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
}

std::vector<std::string> Records(const std::filesystem::path& file, const std::string& table) {
    return QueryRows(file, "SELECT * FROM " + table + " ORDER BY C_LINE");
}

std::vector<std::string> RecordTables(int heats, int inters) {
    std::vector<std::string> names;
    for (int heat = 1; heat <= heats; ++heat)
        for (int point = 0; point <= inters + 1; ++point)
            names.push_back(TParameters::GetTimeRecordsName(heat, point, inters));
    return names;
}

// Every timing point's rows in the file as today's layout has them for the
// standard race with one intermediate.
void ExpectRecordsOfToday(const std::filesystem::path& file) {
    fixtures::Race today = fixtures::StandardRace();
    today.Parameters.Set("INTER_NUMBER", 1);
    testsupport::StartDirectory reference;
    reference.WriteRace(today);
    for (const std::string& table : RecordTables(2, 1))
        EXPECT_EQ(Records(file, table), Records(reference.CompanionFile(), table)) << table;
}

std::string Golden(const std::string& name) {
    return std::string(LUMENO_EVENT_GOLDEN_DIR) + "/" + name;
}

// The golden file's text; with LUMENO_UPDATE_GOLDEN set, the text given is
// written there first.
std::string CheckedGolden(const std::string& name, const std::string& actual) {
    if (std::getenv("LUMENO_UPDATE_GOLDEN"))
        std::ofstream(Golden(name), std::ios::binary) << actual;
    std::ifstream in(Golden(name), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(EventUpgrade, AnEventWithoutVersionRunsEveryStepWhenTheUserAgrees) {
    EventTables event(fixtures::VersionedRace(""));
    rtl::TFakeClock clock;
    rtl::TScopedClock useClock(clock);
    ASSERT_TRUE(OpenAnswering(event, true));
    EXPECT_EQ(event.Setting("SOFTWARE_VERSION"), "2.15");
    // 0.95
    EXPECT_EQ(event.Setting("CONFIG_INTER9"), "9");
    EXPECT_EQ(event.Stored("SELECT C_VALUE FROM TEDITINGPARAMETERS WHERE C_PARAM = "
                           "'TITLES_ALIGN_PAGE1'"),
              "1");
    EXPECT_EQ(event.Stored("SELECT COUNT(*) FROM TEDITINGFORMATS"), "0");
    // 2.00: the records equal those of today's timing program.
    const fixtures::Race today = fixtures::StandardRace();
    testsupport::StartDirectory reference;
    reference.WriteRace(today);
    for (const std::string& table : RecordTables(2, 2))
        EXPECT_EQ(Records(event.Start.CompanionFile(), table),
                  Records(reference.CompanionFile(), table))
            << table;
    // 2.14 and 2.15
    EXPECT_EQ(event.Setting("FFS_CODEX_COUNT"), "1");
    EXPECT_EQ(event.Setting("FFS_JURY03C"), event.Setting("FFS_JURY3C"));
    EXPECT_EQ(clock.TickCount64(), 2u * 4u * 150u);
    event.Parameters->CloseEvent();
    const std::string dump = fixtures::DumpDatabase(event.Start.MainFile()) +
                             fixtures::DumpDatabase(event.Start.CompanionFile());
    EXPECT_EQ(dump, CheckedGolden("versioned_race_opened.txt", dump));
}

TEST(EventUpgrade, NoLeavesNoEventAndBothFilesAsTheyWere) {
    EventTables event(fixtures::VersionedRace(""));
    const std::string main = testsupport::ReadBytes(event.Start.MainFile());
    const std::string companion = testsupport::ReadBytes(event.Start.CompanionFile());
    EXPECT_FALSE(OpenAnswering(event, false));
    EXPECT_FALSE(event.Parameters->IsEventOpen());
    EXPECT_EQ(testsupport::ReadBytes(event.Start.MainFile()), main);
    EXPECT_EQ(testsupport::ReadBytes(event.Start.CompanionFile()), companion);
}

// Two heats, one intermediate, the second heat's intermediate table missing.
TEST(EventUpgrade, TimingRecordsAreRewrittenPointByPoint) {
    fixtures::Race race = fixtures::VersionedRace("1.5");
    race.Parameters.Set("INTER_NUMBER", 1);
    race.OmittedTables.insert("TTIMERECORDS_HEAT2_INTER1");
    EventTables event(race);
    rtl::TFakeClock clock;
    rtl::TScopedClock useClock(clock);
    ASSERT_TRUE(OpenAnswering(event, true));
    EXPECT_EQ(clock.TickCount64(), 5u * 150u); // no pause before the missing table
    EXPECT_EQ(event.Setting("SOFTWARE_VERSION"), "2.15");
    const std::filesystem::path file = event.Start.CompanionFile();
    // Start of bib 1: 36,000,000 ms and 250 µs.
    EXPECT_EQ(QueryValue(file, "SELECT C_HOUR2 FROM TTIMERECORDS_HEAT1_START WHERE C_NUM = 1"),
              "36000000250");
    EXPECT_EQ(QueryValue(file, "SELECT C_HOUR1 FROM TTIMERECORDS_HEAT1_START WHERE C_NUM = 1"),
              "0");
    // Old 1, 2 and 99: absent, abandon, an impulse of no competitor.
    EXPECT_EQ(QueryValue(file, "SELECT C_STATUS FROM TTIMERECORDS_HEAT1_INTER1 WHERE C_NUM = 25"),
              "512");
    EXPECT_EQ(QueryValue(file, "SELECT C_STATUS FROM TTIMERECORDS_HEAT1_FINISH WHERE C_NUM = 0"),
              "1");
    EXPECT_EQ(QueryValue(file, "SELECT COUNT(*) FROM sqlite_master WHERE name = "
                               "'TTIMERECORDS_HEAT2_INTER1'"),
              "0");
    fixtures::Race today = fixtures::StandardRace();
    today.Parameters.Set("INTER_NUMBER", 1);
    testsupport::StartDirectory reference;
    reference.WriteRace(today);
    for (const char* table :
         {"TTIMERECORDS_HEAT1_START", "TTIMERECORDS_HEAT1_INTER1", "TTIMERECORDS_HEAT1_FINISH",
          "TTIMERECORDS_HEAT2_START", "TTIMERECORDS_HEAT2_FINISH"})
        EXPECT_EQ(Records(file, table), Records(reference.CompanionFile(), table)) << table;
}

// In steps (the board), the opening converts no timing point and nothing
// pauses: after the competitors, each step converts the next point, and the
// next ones while it is asked for more; a step the timing program refuses
// waits and is tried again at the next; after the last, the later steps run.
TEST(EventUpgrade, InStepsEachStepConvertsPointsAndAHeldOneWaits) {
    fixtures::Race race = fixtures::VersionedRace("1.5");
    race.Parameters.Set("INTER_NUMBER", 1);
    EventTables event(race);
    PausingClock clock;
    rtl::TScopedClock useClock(clock);
    event.Parameters->SetUpgradeInSteps(true);
    ASSERT_TRUE(OpenAnswering(event, true));
    TParameters& parameters = *event.Parameters;
    ASSERT_TRUE(parameters.IsUpgradePending());
    EXPECT_EQ(parameters.GetUpgradeTotal(), 2 * 3);
    EXPECT_EQ(event.Setting("SOFTWARE_VERSION"), "1.5");
    ConvertCompetitorsInSteps(parameters);
    {
        testsupport::TimingProgram writer(event.Start.CompanionFile().string());
        ASSERT_EQ(writer.Exec("BEGIN EXCLUSIVE"), 0);
        TKVDbWaitBudget noWait(0);
        EXPECT_FALSE(parameters.StepUpgrade());
        EXPECT_EQ(parameters.GetUpgradeDone(), 0);
        EXPECT_TRUE(parameters.IsUpgradeWaiting());
        ASSERT_EQ(writer.Exec("COMMIT"), 0);
    }
    for (int step = 1; step < 3; ++step) {
        EXPECT_FALSE(parameters.StepUpgrade());
        EXPECT_EQ(parameters.GetUpgradeDone(), step);
        EXPECT_FALSE(parameters.IsUpgradeWaiting());
    }
    // A step asked for more takes the next points in one transaction.
    int asked = 0;
    EXPECT_FALSE(parameters.StepUpgrade([&] { return ++asked < 3; }));
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(parameters.GetUpgradeDone(), 5);
    EXPECT_TRUE(parameters.StepUpgrade());
    EXPECT_FALSE(parameters.IsUpgradePending());
    EXPECT_EQ(event.Setting("SOFTWARE_VERSION"), "2.15");
    EXPECT_EQ(clock.TickCount64(), 0u) << "no pause";
    EXPECT_EQ(QueryValue(event.Start.CompanionFile(),
                         "SELECT C_HOUR2 FROM TTIMERECORDS_HEAT1_START WHERE C_NUM = 1"),
              "36000000250");
}

// A point that cannot be converted among others (a view where a heat's
// intermediate table should be: it cannot be dropped as a table) undoes the
// step's points; the steps after take them one by one, so that only it
// fails; the others are converted and the version stays.
TEST(EventUpgrade, InStepsAPointThatFailsAmongOthersFailsAlone) {
    fixtures::Race race = fixtures::VersionedRace("1.5");
    race.Parameters.Set("INTER_NUMBER", 1);
    EventTables event(race);
    const std::filesystem::path file = event.Start.CompanionFile();
    {
        testsupport::TimingProgram writer(file.string());
        ASSERT_EQ(writer.Exec("DROP TABLE TTIMERECORDS_HEAT1_INTER1"), 0);
        ASSERT_EQ(writer.Exec("CREATE VIEW TTIMERECORDS_HEAT1_INTER1 AS SELECT 1 AS C_LINE"), 0);
    }
    event.Parameters->SetUpgradeInSteps(true);
    ASSERT_TRUE(OpenAnswering(event, true));
    TParameters& parameters = *event.Parameters;
    ConvertCompetitorsInSteps(parameters);
    const auto always = [] { return true; };
    EXPECT_FALSE(parameters.StepUpgrade(always));
    EXPECT_EQ(parameters.GetUpgradeDone(), 0) << "the start of heat 1 undone";
    int steps = 1;
    while (!parameters.StepUpgrade(always) && steps < 20)
        ++steps;
    EXPECT_EQ(steps, 6) << "one point a step after the failure";
    EXPECT_EQ(event.Setting("SOFTWARE_VERSION"), "1.5");
    EXPECT_NE(parameters.GetUpgradeFailure().find(u"TTIMERECORDS_HEAT1_INTER1"), WideString::npos)
        << "the failure is said";
    EXPECT_TRUE(parameters.IsEventOpen());
    EXPECT_EQ(QueryValue(file, "SELECT C_HOUR2 FROM TTIMERECORDS_HEAT1_START WHERE C_NUM = 1"),
              "36000000250");
    const std::string finishes =
        QueryValue(file, "SELECT COUNT(C_HOUR2) FROM TTIMERECORDS_HEAT2_FINISH");
    EXPECT_NE(finishes, "");
    EXPECT_NE(finishes, "0");
}

// A board killed in the middle of a step (its transaction open, points
// already rewritten in it, the journal beside the file): the next opening
// finds every old row where it was, and converts them all.
TEST(EventUpgrade, InStepsABoardKilledMidStepLosesNothing) {
    fixtures::Race race = fixtures::VersionedRace("1.5");
    race.Parameters.Set("INTER_NUMBER", 1);
    EventTables event(race);
    const std::filesystem::path file = event.Start.CompanionFile();
    const std::vector<std::string> oldRows = Records(file, "TTIMERECORDS_HEAT1_START");
    event.Parameters->SetUpgradeInSteps(true);
    RunKilledBoard([&] {
        if (!OpenAnswering(event, true)) return;
        ConvertCompetitorsInSteps(*event.Parameters);
        event.Parameters->StepUpgrade([asked = 0]() mutable {
            if (++asked == 2) ::raise(SIGKILL);
            return true;
        });
    });
    EXPECT_TRUE(std::filesystem::exists(file.string() + "-journal"));
    EXPECT_EQ(Records(file, "TTIMERECORDS_HEAT1_START"), oldRows);

    ASSERT_TRUE(OpenAnswering(event, true));
    int steps = 1;
    while (!event.Parameters->StepUpgrade([] { return true; }) && steps < 20)
        ++steps;
    EXPECT_EQ(event.Setting("SOFTWARE_VERSION"), "2.15");
    EXPECT_EQ(QueryValue(file, "PRAGMA integrity_check"), "ok");
    ExpectRecordsOfToday(file);
}

// Runs an action at the start of each statement of a connection, given the
// statement's text, for the watch's life.
class StatementWatch {
public:
    StatementWatch(TKVDb& db, std::function<void(std::string_view)> action)
        : FHandle(db.GetHandle()), FAction(std::move(action)) {
        sqlite3_trace_v2(
            FHandle, SQLITE_TRACE_STMT,
            [](unsigned, void* watch, void*, void* sql) {
                static_cast<StatementWatch*>(watch)->FAction(static_cast<const char*>(sql));
                return 0;
            },
            this);
    }
    ~StatementWatch() { sqlite3_trace_v2(FHandle, 0, nullptr, nullptr); }
    StatementWatch(const StatementWatch&) = delete;
    StatementWatch& operator=(const StatementWatch&) = delete;

private:
    sqlite3* FHandle;
    std::function<void(std::string_view)> FAction;
};

// A board killed while it converts an old event's competitors: while it
// copies them (parts done, one going on: nothing of the copy is in the
// file, which keeps its old table and no journal), inside the transaction
// that replaces the table (the rollback journal beside the file undoes it
// at the next opening), after it, the old table set aside and not cleared
// yet (the next opening clears it), or once done. In each case the next
// opening converts the event to what a conversion in one go gives, row by
// row, and leaves nothing else in the file.
TEST(EventUpgrade, InStepsABoardKilledWhileItCopiesTheCompetitorsLosesNothing) {
    const fixtures::Race race = fixtures::VersionedRace("1.5", fixtures::LargeRace(450));
    std::string inOneGo;
    {
        EventTables undisturbed(race);
        ASSERT_TRUE(OpenAnswering(undisturbed, true));
        undisturbed.Parameters->CloseEvent();
        inOneGo = fixtures::DumpDatabase(undisturbed.Start.MainFile());
    }
    const std::string competitors = "SELECT * FROM TCOMPETITORS ORDER BY C_IDX";
    struct Moment {
        const char* Name;
        const char* Statement; // killed when it starts; none: in the copy's parts
        bool Journal;
        bool Replaced;
        bool OldTableLeft; // set aside, not cleared yet
    };
    for (const Moment m :
         {Moment{"copying", nullptr, false, false, false},
          Moment{"replacing", "INSERT INTO main.TCOMPETITORS", true, false, false},
          Moment{"replaced", "DROP TABLE main.TCOMPETITORS_REPLACED", false, true, true},
          Moment{"done", "", false, true, false}}) {
        SCOPED_TRACE(m.Name);
        EventTables event(race);
        const std::filesystem::path file = event.Start.MainFile();
        const std::vector<std::string> oldRows = QueryRows(file, competitors);
        event.Parameters->SetUpgradeInSteps(true);
        RunKilledBoard([&] {
            if (!OpenAnswering(event, true)) return;
            TParameters& parameters = *event.Parameters;
            const StatementWatch kill(*parameters.GetEventDb(), [m](std::string_view sql) {
                if (m.Statement && *m.Statement && sql.starts_with(m.Statement)) ::raise(SIGKILL);
            });
            parameters.StepUpgrade(); // the copy begun, its first rows
            parameters.StepUpgrade([m, asked = 0]() mutable {
                if (!m.Statement && ++asked == 2) ::raise(SIGKILL);
                return true;
            });
            for (int step = 0; step < 50 && parameters.IsConvertingCompetitors(); ++step)
                parameters.StepUpgrade([] { return true; });
            if (m.Replaced) ::raise(SIGKILL);
        });
        EXPECT_EQ(std::filesystem::exists(file.string() + "-journal"), m.Journal);
        if (!m.Replaced) {
            EXPECT_EQ(QueryRows(file, competitors), oldRows);
        }
        EXPECT_EQ(QueryValue(file, "SELECT COUNT(*) FROM sqlite_master WHERE name LIKE "
                                   "'%CONVERTING%'"),
                  "0")
            << "no copy in the file";
        EXPECT_EQ(QueryValue(file, "SELECT COUNT(*) FROM sqlite_master WHERE name = "
                                   "'TCOMPETITORS_REPLACED'"),
                  m.OldTableLeft ? "1" : "0");

        ASSERT_TRUE(OpenAnswering(event, true));
        int steps = 1;
        while (!event.Parameters->StepUpgrade([] { return true; }) && steps < 50)
            ++steps;
        EXPECT_EQ(event.Parameters->GetUpgradeFailure(), u"");
        event.Parameters->CloseEvent();
        EXPECT_EQ(QueryValue(file, "PRAGMA integrity_check"), "ok");
        EXPECT_TRUE(fixtures::DumpDatabase(file) == inOneGo);
    }
}

// A board stopped while it clears the old competitors it set aside (its
// table replaced, a part of the old rows deleted) leaves the rest in the
// file; the next opening clears them, and the event ends converted.
TEST(EventUpgrade, InStepsTheOldCompetitorsABoardLeftAreClearedAtTheNextOpening) {
    EventTables event(fixtures::VersionedRace("1.5", fixtures::LargeRace(3000)));
    const std::filesystem::path file = event.Start.MainFile();
    const auto setAside = [&file] {
        return QueryValue(file, "SELECT COUNT(*) FROM sqlite_master WHERE name = "
                                "'TCOMPETITORS_REPLACED'") == "1"
                   ? QueryValue(file, "SELECT COUNT(*) FROM TCOMPETITORS_REPLACED")
                   : std::string();
    };
    event.Parameters->SetUpgradeInSteps(true);
    ASSERT_TRUE(OpenAnswering(event, true));
    for (int step = 0; step < 100 && setAside() != "1000"; ++step)
        event.Parameters->StepUpgrade([] { return true; });
    ASSERT_TRUE(event.Parameters->IsConvertingCompetitors());
    event.Parameters->CloseEvent();
    ASSERT_EQ(setAside(), "1000") << "a part of the old rows deleted";

    ASSERT_TRUE(event.Open()); // the answer kept for the file
    EXPECT_TRUE(event.Parameters->IsConvertingCompetitors()) << "the old rows to clear";
    int steps = 1;
    while (!event.Parameters->StepUpgrade([] { return true; }) && steps < 50)
        ++steps;
    EXPECT_EQ(event.Parameters->GetUpgradeFailure(), u"");
    event.Parameters->CloseEvent();
    EXPECT_EQ(setAside(), "");
    EXPECT_EQ(QueryValue(file, "SELECT COUNT(*) FROM sqlite_master WHERE name LIKE "
                               "'TCOMPETITORS_%'"),
              "0");
    EXPECT_EQ(QueryValue(file, "SELECT COUNT(*) FROM TCOMPETITORS"), "3000");
    EXPECT_EQ(QueryValue(file, "PRAGMA integrity_check"), "ok");
    EXPECT_EQ(event.Setting("SOFTWARE_VERSION"), "2.15");
}

// A part of the clearing that fails otherwise than on a lock (a full disk;
// here a trigger refuses the deletes) leaves the old rows set aside and the
// event converted, no failure said; the next opening clears them.
TEST(EventUpgrade, InStepsOldCompetitorsThatCannotBeClearedAreLeftToTheNextOpening) {
    EventTables event(fixtures::VersionedRace("1.5", fixtures::LargeRace(3000)));
    const std::filesystem::path file = event.Start.MainFile();
    const std::string setAside = "SELECT COUNT(*) FROM sqlite_master WHERE name = "
                                 "'TCOMPETITORS_REPLACED'";
    event.Parameters->SetUpgradeInSteps(true);
    ASSERT_TRUE(OpenAnswering(event, true));
    for (int step = 0; step < 100 && QueryValue(file, setAside) == "0"; ++step)
        event.Parameters->StepUpgrade([] { return true; });
    fixtures::TimingWrite(file, "CREATE TRIGGER KEEP BEFORE DELETE ON TCOMPETITORS_REPLACED "
                                "BEGIN SELECT RAISE(ABORT, 'kept'); END");
    int steps = 1;
    while (!event.Parameters->StepUpgrade([] { return true; }) && steps < 50)
        ++steps;
    EXPECT_EQ(event.Parameters->GetUpgradeFailure(), u"");
    event.Parameters->CloseEvent();
    EXPECT_EQ(event.Setting("SOFTWARE_VERSION"), "2.15");
    EXPECT_EQ(QueryValue(file, "SELECT COUNT(*) FROM TCOMPETITORS_REPLACED"), "3000");
    EXPECT_EQ(QueryValue(file, "SELECT COUNT(*) FROM TCOMPETITORS"), "3000");

    fixtures::TimingWrite(file, "DROP TRIGGER KEEP");
    ASSERT_TRUE(event.Open());
    for (steps = 1; !event.Parameters->StepUpgrade([] { return true; }) && steps < 50; ++steps) {}
    event.Parameters->CloseEvent();
    EXPECT_EQ(QueryValue(file, setAside), "0");
    EXPECT_EQ(QueryValue(file, "PRAGMA integrity_check"), "ok");
}

// The transaction that puts an old event's competitors in today's layout
// holds the file against the timing program, whose writes wait 100 ms for
// it and are never tried again: it writes the new rows and little else (the
// old table set aside under another name, not freed page by page, nor its
// pages taken again and saved in the journal first), so at its commit the
// journal holds a few pages, not the table. The old rows go after it, a
// slice a step, and nothing of them is left in the file.
TEST(EventUpgrade, InStepsTheCompetitorsReplacementWritesTheNewRowsAndTheOldOnesGoAfter) {
    EventTables event(fixtures::VersionedRace("1.5", fixtures::LargeRace(3000)));
    const std::filesystem::path file = event.Start.MainFile();
    const std::filesystem::path journal = file.string() + "-journal";
    const uintmax_t size = std::filesystem::file_size(file);
    event.Parameters->SetUpgradeInSteps(true);
    ASSERT_TRUE(OpenAnswering(event, true));
    std::vector<uintmax_t> journals; // at each commit after the new rows were written
    int steps = 0;
    {
        bool replacing = false;
        const StatementWatch commits(*event.Parameters->GetEventDb(), [&](std::string_view sql) {
            if (sql.starts_with("INSERT INTO main.TCOMPETITORS ")) replacing = true;
            if (sql.starts_with("COMMIT") && replacing)
                journals.push_back(
                    std::filesystem::exists(journal) ? std::filesystem::file_size(journal) : 0);
            if (sql.starts_with("COMMIT")) replacing = false;
        });
        for (; event.Parameters->IsConvertingCompetitors() && steps < 100; ++steps)
            event.Parameters->StepUpgrade([] { return true; });
    }
    ASSERT_FALSE(event.Parameters->IsConvertingCompetitors());
    ASSERT_EQ(journals.size(), 1u);
    EXPECT_LT(journals[0], size / 10) << "the file: " << size;
    EXPECT_EQ(QueryValue(file, "SELECT COUNT(*) FROM sqlite_master WHERE name LIKE "
                               "'TCOMPETITORS_%'"),
              "0");
}

// The timing program reads one table while it is rewritten: that table keeps
// its old rows, the version stays, and the next opening converts it, and
// only it.
TEST(EventUpgrade, ATableThatCannotBeWrittenKeepsItsRowsAndTheVersion) {
    fixtures::Race race = fixtures::VersionedRace("");
    race.Parameters.Set("INTER_NUMBER", 1);
    EventTables event(race);
    const std::filesystem::path file = event.Start.CompanionFile();
    const std::vector<std::string> oldRows = Records(file, "TTIMERECORDS_HEAT1_INTER1");
    PausingClock clock;
    rtl::TScopedClock useClock(clock);
    {
        testsupport::TimingProgram reader(file.string());
        clock.OnPointPause = [&](int pause) {
            if (pause == 2) reader.HoldReading("SELECT * FROM TTIMERECORDS_HEAT1_INTER1");
            if (pause == 3) reader.StopReading();
        };
        ASSERT_TRUE(OpenAnswering(event, true));
        clock.OnPointPause = [](int) {};
    }
    EXPECT_EQ(Records(file, "TTIMERECORDS_HEAT1_INTER1"), oldRows);
    EXPECT_EQ(event.Setting("SOFTWARE_VERSION"), "0.95");
    const std::vector<std::string> converted = Records(file, "TTIMERECORDS_HEAT1_START");
    EXPECT_NE(converted, Records(file, "TTIMERECORDS_HEAT1_INTER1"));

    {
        testsupport::PromptScript user; // the answer given holds for the run
        ASSERT_TRUE(event.Open());
    }
    // Six pauses the first time; one the second, before the one table left.
    EXPECT_EQ(clock.Pauses, 7);
    EXPECT_EQ(event.Setting("SOFTWARE_VERSION"), "2.15");
    EXPECT_EQ(Records(file, "TTIMERECORDS_HEAT1_START"), converted);
    ExpectRecordsOfToday(file);
    EXPECT_TRUE(event.Open()); // no question any more
}

// Tables the timing program wrote in lower case are the same tables to
// SQLite, and are converted like the others.
TEST(EventUpgrade, TablesNamedInAnyCaseAreConverted) {
    EventTables event(fixtures::VersionedRace("1.5"));
    const std::filesystem::path file = event.Start.CompanionFile();
    {
        testsupport::TimingProgram writer(file.string());
        ASSERT_EQ(writer.Exec("ALTER TABLE TTIMERECORDS_HEAT1_START RENAME TO T_MOVED"), 0);
        ASSERT_EQ(writer.Exec("ALTER TABLE T_MOVED RENAME TO ttimerecords_heat1_start"), 0);
    }
    rtl::TFakeClock clock;
    rtl::TScopedClock useClock(clock);
    ASSERT_TRUE(OpenAnswering(event, true));
    EXPECT_EQ(event.Setting("SOFTWARE_VERSION"), "2.15");
    testsupport::StartDirectory reference;
    reference.WriteRace(fixtures::StandardRace());
    EXPECT_EQ(Records(file, "TTIMERECORDS_HEAT1_START"),
              Records(reference.CompanionFile(), "TTIMERECORDS_HEAT1_START"));
}

// An old time whose microseconds do not fit in 64 bits counts 0, like any
// other value that is no number, instead of wrapping.
TEST(EventUpgrade, AnOldTimeTooLargeForMicrosecondsCountsZero) {
    EventTables event(fixtures::VersionedRace("1.5"));
    const std::filesystem::path file = event.Start.CompanionFile();
    {
        testsupport::TimingProgram writer(file.string());
        ASSERT_EQ(writer.Exec("UPDATE TTIMERECORDS_HEAT2_START SET C_MS = "
                              "'9223372036854775807' WHERE C_LINE = 1"),
                  0);
    }
    rtl::TFakeClock clock;
    rtl::TScopedClock useClock(clock);
    ASSERT_TRUE(OpenAnswering(event, true));
    EXPECT_EQ(QueryValue(file, "SELECT C_HOUR2 FROM TTIMERECORDS_HEAT2_START WHERE C_LINE = 1"),
              "0");
}

// A timing point of more rows than one statement writes: every row, in its
// order, numbered from 1, and the table's counter moved a row at a time.
TEST(EventUpgrade, APointOfThousandsOfRowsKeepsThemAll) {
    EventTables event(fixtures::VersionedRace("1.5"));
    const std::filesystem::path file = event.Start.CompanionFile();
    const char* table = "TTIMERECORDS_HEAT2_START";
    {
        testsupport::TimingProgram writer(file.string());
        ASSERT_EQ(
            writer.Exec("WITH RECURSIVE n(i) AS (SELECT 1000 UNION ALL SELECT i + 1 FROM n "
                        "WHERE i < 2200) INSERT INTO TTIMERECORDS_HEAT2_START SELECT i, i, 0, "
                        "36000000, 0, 0, 0, '', 0 FROM n"),
            0);
    }
    const int rows = std::stoi(QueryValue(file, "SELECT COUNT(*) FROM TTIMERECORDS_HEAT2_START"));
    ASSERT_GT(rows, 1200);
    const std::string counter =
        "SELECT UPDATEVALUE FROM TUPDATEVALUES WHERE TABLENAME = 'TTIMERECORDS_HEAT2_START'";
    const std::string before = QueryValue(file, counter);
    const int moved = before.empty() ? 0 : std::stoi(before);
    rtl::TFakeClock clock;
    rtl::TScopedClock useClock(clock);
    ASSERT_TRUE(OpenAnswering(event, true));
    EXPECT_EQ(QueryValue(file, std::string("SELECT COUNT(*) || ' ' || MIN(C_LINE) || ' ' || "
                                           "MAX(C_LINE) FROM ") +
                                   table),
              std::to_string(rows) + " 1 " + std::to_string(rows));
    EXPECT_EQ(QueryValue(file, std::string("SELECT C_NUM FROM ") + table +
                                   " WHERE C_LINE = " + std::to_string(rows)),
              "2200");
    EXPECT_EQ(QueryValue(file, counter), std::to_string(moved + rows));
}

// A damaged heat or intermediate count would have the conversion pause and
// look for billions of tables: the step is refused, nothing is changed and
// the event opens as it is.
TEST(EventUpgrade, AHugeHeatOrIntermediateCountLeavesTheRecordsAsTheyWere) {
    for (const auto& [key, value] : std::vector<std::pair<std::string, int>>{
             {"HEAT_NUMBER", 2147483647}, {"INTER_NUMBER", 2147483647}, {"INTER_NUMBER", 5000}}) {
        fixtures::Race race = fixtures::VersionedRace("1.5");
        race.Parameters.Set(key, value);
        EventTables event(race);
        const std::vector<std::string> oldRows =
            Records(event.Start.CompanionFile(), "TTIMERECORDS_HEAT1_START");
        rtl::TFakeClock clock;
        rtl::TScopedClock useClock(clock);
        ASSERT_TRUE(OpenAnswering(event, true)) << key << " " << value;
        EXPECT_EQ(clock.TickCount64(), 0u) << key << " " << value;
        EXPECT_EQ(event.Setting("SOFTWARE_VERSION"), "1.5") << key << " " << value;
        EXPECT_EQ(Records(event.Start.CompanionFile(), "TTIMERECORDS_HEAT1_START"), oldRows);
    }
}

struct KeyCase {
    const char* Label;
    const char* Version;
    std::vector<std::pair<std::string, std::string>> Expected;
};

class LateSteps : public testing::TestWithParam<KeyCase> {};

TEST_P(LateSteps, StepsRunByTheVersionReadAtOpening) {
    const KeyCase& c = GetParam();
    fixtures::Race race = fixtures::VersionedRace(c.Version);
    EventTables event(race);
    rtl::TFakeClock clock;
    rtl::TScopedClock useClock(clock);
    testsupport::PromptScript user;
    ASSERT_TRUE(event.Open());
    EXPECT_EQ(clock.TickCount64(), 0u);
    EXPECT_EQ(event.Setting("SOFTWARE_VERSION"), "2.15");
    for (const auto& [key, value] : c.Expected)
        EXPECT_EQ(event.Setting(key), value) << key;
}

INSTANTIATE_TEST_SUITE_P(
    Events, LateSteps,
    testing::Values(
        KeyCase{
            "v2_14_keeps_its_codex",
            "2.14",
            {{"FFS_CODEX_COUNT", fixtures::VersionedRace("2.14").Parameters.Get("FFS_CODEX_COUNT")},
             {"FFS_JURY03", fixtures::VersionedRace("2.14").Parameters.Get("FFS_JURY3")},
             {"FFS_JURY03C", fixtures::VersionedRace("2.14").Parameters.Get("FFS_JURY3C")},
             {"FFS_JURY032", fixtures::VersionedRace("2.14").Parameters.Get("FFS_JURY32")},
             {"FFS_JURY01", fixtures::VersionedRace("2.14").Parameters.Get("FFS_JURY1")},
             {"FFS_TRANSMISSION_TYPE",
              fixtures::VersionedRace("2.14").Parameters.Get("M_FFS_TRANSMISSION_TYPE")}}},
        KeyCase{"v2_13_gets_the_codex",
                "2.13",
                {{"CODEX_CATEGORY", "*"},
                 {"CODEX_SEX", "3"},
                 {"FFS_CODEX_COUNT", "1"},
                 {"FFS_CODEX1_CATEGORY", "*"},
                 {"FFS_CODEX1_SEX", "3"},
                 {"FFS_CODEX_ACTIVE", "1"},
                 {"FFS_JURY03", fixtures::VersionedRace("2.13").Parameters.Get("FFS_JURY3")}}},
        KeyCase{"v2_15_runs_nothing", "2.15", {{"FFS_JURY03", ""}}}),
    [](const testing::TestParamInfo<KeyCase>& c) { return c.param.Label; });

TEST(EventUpgrade, OpeningTheStandardRaceAndItsLiveHeatWritesNothing) {
    EventTables event(fixtures::StandardRace());
    const std::string main = testsupport::ReadBytes(event.Start.MainFile());
    const std::string companion = testsupport::ReadBytes(event.Start.CompanionFile());
    ASSERT_TRUE(event.Open());
    TParameters& parameters = *event.Parameters;
    EXPECT_EQ(parameters.CreateStartList(2)->Count(), 30);
    EXPECT_NE(parameters.CreateTimeInfos(2, 0), nullptr);
    for (int point = 0; point <= 3; ++point)
        EXPECT_NE(parameters.CreateTimeRecords(2, point), nullptr);
    EXPECT_EQ(parameters.CreateTimingParameters()->GetIntValue("LUMENO_ZONE_COUNT", 0), 9);
    parameters.CloseEvent();
    EXPECT_EQ(testsupport::ReadBytes(event.Start.MainFile()), main);
    EXPECT_EQ(testsupport::ReadBytes(event.Start.CompanionFile()), companion);
}

class EventCreation : public testing::Test {
protected:
    EventCreation() {
        Start.WriteIni("Ski.ini", {u"[Parameters]", u"EVENT_DIRECTORY=" + Start.Wide() + u"Events",
                                   u"SOFTWARE_VERSION=2.22", u"REGULATION=0"});
        // Values as the timing program keeps them in ini files: the UTF-8
        // bytes, one character each.
        Start.WriteIni("DefaultEvent.ini",
                       {u"[Parameters]", u"TITLE1=Nouvelle \u00C3\u00A9preuve", u"HEAT_NUMBER=2",
                        u"[EditingParameters]", u"DISPLAY_TITLE1=1", u"[Other]", u"KEY=1"});
        std::filesystem::create_directory(Start.Events());
        TSystemTime today;
        today.Year = 2026;
        today.Month = 2;
        today.Day = 14;
        Clock.SetLocalTime(today);
        Parameters = std::make_unique<TParameters>();
    }
    std::filesystem::path Main() const { return Start.Events() / "Event007.kvdb"; }
    std::string Setting(const std::string& key) const {
        return QueryValue(Main(), "SELECT C_VALUE FROM TPARAMETERS WHERE C_PARAM = '" + key + "'");
    }

    testsupport::StartDirectory Start;
    rtl::TFakeClock Clock;
    rtl::TScopedClock UseClock{Clock};
    std::unique_ptr<TParameters> Parameters;
};

TEST_F(EventCreation, ANewEventGetsItsKeysAndTheDefaultsOfDefaultEventIni) {
    {
        testsupport::PromptScript user;
        user.ExpectQuestion(kCreateQuestion, true);
        ASSERT_TRUE(Parameters->OpenEvent(true, 7, false));
    }
    EXPECT_EQ(Setting("SOTWARE"), "ALVESTRO");
    EXPECT_EQ(Setting("SOFTWARE_VERSION"), "2.22");
    EXPECT_EQ(Setting("DATE"), "46067");
    EXPECT_EQ(Setting("SEPARATE_FILES"), "1");
    EXPECT_EQ(Setting("TITLE1"), "Nouvelle épreuve");
    EXPECT_EQ(Setting("HEAT_NUMBER"), "2");
    EXPECT_EQ(Setting("KEY"), "");
    EXPECT_EQ(QueryValue(Main(), "SELECT C_VALUE FROM TEDITINGPARAMETERS WHERE C_PARAM = "
                                 "'DISPLAY_TITLE1'"),
              "1");
    EXPECT_TRUE(Parameters->IsSeparateFiles());
    EXPECT_EQ(Parameters->GetHeatCount(), 2);
    EXPECT_TRUE(std::filesystem::exists(Start.Events() / "Event007Ex.kvdb"));
}

TEST_F(EventCreation, NothingIsMadeWhenRefusedOrNotAsked) {
    {
        testsupport::PromptScript user; // no question without create
        EXPECT_FALSE(Parameters->OpenEvent(false, 7, false));
    }
    {
        testsupport::PromptScript user;
        user.ExpectQuestion(kCreateQuestion, false);
        EXPECT_FALSE(Parameters->OpenEvent(true, 7, false));
    }
    EXPECT_FALSE(std::filesystem::exists(Main()));
    EXPECT_FALSE(Parameters->IsEventOpen());
    testsupport::PromptScript user; // silent: no question
    EXPECT_TRUE(Parameters->OpenEvent(true, 7, true));
    EXPECT_EQ(Setting("SOFTWARE_VERSION"), "2.22");
}

TEST_F(EventCreation, WithoutDefaultEventIniANewEventGetsItsKeysOnly) {
    std::filesystem::remove(Start.File("DefaultEvent.ini"));
    ASSERT_TRUE(Parameters->OpenEvent(true, 7, true));
    EXPECT_EQ(Setting("SOFTWARE_VERSION"), "2.22");
    EXPECT_EQ(Setting("TITLE1"), "");
    EXPECT_FALSE(std::filesystem::exists(Start.File("DefaultEvent.ini")));
}

} // namespace
