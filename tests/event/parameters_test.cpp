// The parameters object with and without an open event: cached event
// values, the event directory, the event's files, the process-wide instance.
#include "event/parameters.h"

#include <gtest/gtest.h>

#include "event/start_directory.h"
#include "fixtures/timing_write.h"
#include "platform/rtl/clock.h"
#include "racedb/kvdb_parameters.h"
#include "racedb/kvdb_retry.h"
#include "racedb/timing_program.h"
#include "support/trace_capture.h"

namespace {

// The timing program holding the main file in an exclusive transaction, on
// a fake clock with a short retry budget; committed when it ends. Traces
// sent meanwhile are kept.
class LockedFile {
public:
    // FLocker opens the file last of all the members, so the fake clock, the retry bound and the
    // trace capture are already in force when the lock is taken.
    explicit LockedFile(const std::filesystem::path& file) : FLocker(file.string()) {
        // An exclusive transaction keeps other connections from reading as well as from writing,
        // which is what makes the getters under test give up.
        FLocker.Exec("BEGIN EXCLUSIVE");
    }
    // Nothing was written in the transaction, so the commit just gives up the lock and leaves the
    // content as it was. It runs before the members go, while FLocker is still open.
    ~LockedFile() { FLocker.Exec("COMMIT"); }
    LockedFile(const LockedFile&) = delete;
    LockedFile& operator=(const LockedFile&) = delete;
    const std::vector<WideString>& Traces() const { return FLog.Texts(); }

private:
    // The order of these members matters: FUseClock refers to FClock, so the clock has to be built
    // before it and destroyed after it.
    rtl::TFakeClock FClock;
    rtl::TScopedClock FUseClock{FClock};
    TScopedRetryBound FBound{20};
    testsupport::TraceCapture FLog;
    testsupport::TimingProgram FLocker;
};

// Fixture with the standard race on disk and a parameters object that has no event open yet; a
// test that needs the event opens it itself.
class ParametersTest : public ::testing::Test {
protected:
    // Runs after the members are built, so Parameters has already started on an empty directory.
    // That does no harm to the event directory, because the first-run defaults name the same
    // Events folder as the Ski.ini written here.
    void SetUp() override { Start.WriteStandardRace(); }
    // Changes event keys as the timing program does, then forgets the cache.
    void Change(const std::string& key, const std::string& value) {
        // INSERT OR REPLACE serves both for a key the race already has and for one it lacks, so a
        // test need not know which it is.
        fixtures::TimingWrite(Start.MainFile(), "INSERT OR REPLACE INTO TPARAMETERS VALUES ('" +
                                                    key + "', '" + value + "')");
        // Without this a getter that was already called would go on answering the value it read
        // before the change.
        Parameters->ResetCache();
    }

    // Declared before Parameters so that the start directory is in place when TParameters is
    // constructed and is still there when it is destroyed.
    testsupport::StartDirectory Start;
    std::unique_ptr<TParameters> Parameters = std::make_unique<TParameters>();
};

// With no event the getters answer fixed defaults, most of them 0. The regulation is the
// exception: it comes from the program settings and not from the event file, so the 41 set here is
// answered without an event.
TEST_F(ParametersTest, WithoutAnEventTheDefaultsAndTheRegulationOfTheSettings) {
    Parameters->GetProgramParameters()->SetIntValue("REGULATION", 41);
    EXPECT_FALSE(Parameters->IsEventOpen());
    EXPECT_EQ(Parameters->GetTimeAccuracy(), 5);
    EXPECT_EQ(Parameters->GetSpeedAccuracy(), 3);
    EXPECT_EQ(Parameters->GetLevel(), 0);
    EXPECT_EQ(Parameters->GetDiscipline(), 0);
    EXPECT_EQ(Parameters->GetDisciplineType(), 0);
    EXPECT_EQ(Parameters->GetInterCount(), 0);
    EXPECT_EQ(Parameters->GetHeatCount(), 0);
    EXPECT_EQ(Parameters->GetEsfBaseTime(1), 0);
    EXPECT_EQ(Parameters->GetFederationProfile(), 0);
    EXPECT_EQ(Parameters->GetRegulation(), 41);
    EXPECT_EQ(Parameters->GetRegulationName(41), u"USSA");
}

// The expected numbers are those of the standard race. Time accuracy is the telling one: 4 from
// the file against 5 without an event, so the test can tell a read value from a default.
TEST_F(ParametersTest, TheStandardRaceOpensAndAnswersItsKeys) {
    ASSERT_TRUE(Parameters->OpenEvent(false, 1, false));
    EXPECT_EQ(Parameters->GetEventNumber(), 1);
    EXPECT_TRUE(Parameters->IsSeparateFiles());
    EXPECT_EQ(Parameters->GetTimeAccuracy(), 4);
    EXPECT_EQ(Parameters->GetSpeedAccuracy(), 3);
    EXPECT_EQ(Parameters->GetHeatCount(), 2);
    EXPECT_EQ(Parameters->GetInterCount(), 2);
    EXPECT_EQ(Parameters->GetLevel(), 0);
    EXPECT_EQ(Parameters->GetDisciplineType(), 0);
    EXPECT_EQ(Parameters->GetDiscipline(), 3);
    EXPECT_EQ(Parameters->GetFederationProfile(), 3);
    EXPECT_EQ(Parameters->GetNoPointsValue(), 99990);
    EXPECT_FALSE(Parameters->IsTeamEvent(3));
    Parameters->GetCategories().Load();
    // The third argument is a category text. For the same first two arguments u"Invité" comes back
    // as it is, while an empty text makes the category table decide and gives u"Jeune".
    EXPECT_EQ(Parameters->GetCategories().GetCategory(2, 2000, u""), u"Senior D");
    EXPECT_EQ(Parameters->GetCategories().GetCategory(1, 2006, u"Invité"), u"Invité");
    EXPECT_EQ(Parameters->GetCategories().GetCategory(1, 2006, u""), u"Jeune");
    // The 4 read above must not outlive the event: after closing, the getter is back at the
    // default of 5.
    Parameters->CloseEvent();
    EXPECT_FALSE(Parameters->IsEventOpen());
    EXPECT_EQ(Parameters->GetTimeAccuracy(), 5);
}

// Guards against getters that write, for example by storing a default for a key they did not find.
// Both files are compared byte by byte, so even a rewrite with equal values would show if it moved
// anything.
TEST_F(ParametersTest, OpeningAndReadingEveryGetterLeavesBothFilesAsTheyWere) {
    const std::string main = testsupport::ReadBytes(Start.MainFile());
    const std::string companion = testsupport::ReadBytes(Start.CompanionFile());
    ASSERT_TRUE(Parameters->OpenEvent(false, 1, false));
    // The second round follows a ResetCache, so the cached getters go to the file again instead of
    // answering from memory.
    for (int round = 0; round < 2; ++round) {
        Parameters->GetTimeAccuracy();
        Parameters->GetSpeedAccuracy();
        Parameters->GetHeatCount();
        Parameters->GetRegulation();
        Parameters->GetNoPointsValue();
        Parameters->GetTeamSize(21);
        Parameters->GetTeamSize(31);
        Parameters->GetInterCount();
        Parameters->GetEsfBaseTime(1);
        Parameters->GetFederationProfile();
        Parameters->GetHeatName(1, true);
        Parameters->GetInterName(1);
        Parameters->GetCategories().Load();
        Parameters->ResetCache();
    }
    // Destroying the object first brings whatever is written on closing into the comparison too.
    Parameters.reset();
    EXPECT_EQ(testsupport::ReadBytes(Start.MainFile()), main);
    EXPECT_EQ(testsupport::ReadBytes(Start.CompanionFile()), companion);
}

TEST_F(ParametersTest, AChangedIntermediateCountIsSeenOnlyAfterResetCache) {
    ASSERT_TRUE(Parameters->OpenEvent(false, 1, false));
    EXPECT_EQ(Parameters->GetInterCount(), 2);
    fixtures::TimingWrite(Start.MainFile(),
                          "UPDATE TPARAMETERS SET C_VALUE = '3' WHERE C_PARAM = 'INTER_NUMBER'");
    // The file already says 3, but the count was cached by the first call, so it stays 2 until
    // ResetCache.
    EXPECT_EQ(Parameters->GetInterCount(), 2);
    Parameters->ResetCache();
    EXPECT_EQ(Parameters->GetInterCount(), 3);
}

// These values are the counterpart of the cached ones: the timing program may change them during
// the race and they are seen with no ResetCache. The base time of 2 goes from 0 to 61000 that way.
TEST_F(ParametersTest, HeatCountAndEsfBaseTimesAreReadAtEveryCall) {
    ASSERT_TRUE(Parameters->OpenEvent(false, 1, false));
    EXPECT_EQ(Parameters->GetEsfBaseTime(2), 0);
    fixtures::TimingWrite(Start.MainFile(),
                          "UPDATE TPARAMETERS SET C_VALUE = '3' WHERE C_PARAM = 'HEAT_NUMBER';"
                          "INSERT INTO TPARAMETERS VALUES ('HEADER_ESF_BASE_TIME2', '61000')");
    EXPECT_EQ(Parameters->GetHeatCount(), 3);
    EXPECT_EQ(Parameters->GetEsfBaseTime(2), 61000);
    // The heat number is the suffix of the key. Only HEADER_ESF_BASE_TIME2 was inserted, so heat 1
    // has no key and still answers 0.
    EXPECT_EQ(Parameters->GetEsfBaseTime(1), 0);
}

TEST_F(ParametersTest, AGetterGivingUpOnALockedFileKeepsNothing) {
    ASSERT_TRUE(Parameters->OpenEvent(false, 1, false));
    ASSERT_EQ(Parameters->GetInterCount(), 2);
    {
        // GetTimeAccuracy has not been called yet, so it has to read the locked file. It gives up
        // with 0, which is neither the stored 4 nor the default 5, and a trace is sent.
        LockedFile locked(Start.MainFile());
        EXPECT_EQ(Parameters->GetTimeAccuracy(), 0);
        EXPECT_FALSE(locked.Traces().empty());
        // The stored name cannot be read while painting: the default name.
        EXPECT_EQ(Parameters->GetInterName(1), u"Inter 1");
    }
    // The lock is gone and ResetCache was not called. Getting 4 proves that the 0 of the failed
    // read was not put in the cache.
    EXPECT_EQ(Parameters->GetTimeAccuracy(), 4);
    EXPECT_EQ(Parameters->GetInterName(1), u"Mi-parcours");
}

// Once read, the values the board asks for at every grid cell come from
// memory: a file locked by the timing program changes nothing and costs no
// read, whatever the value, -1 included.
TEST_F(ParametersTest, CachedValuesAreMemoryReadsWhateverTheValue) {
    // The keys behind the getters in the lambda below. CROSS_COUNTRY_TEAM is left out because it
    // is set to 1 in both rounds, so that discipline 21 is a team event and its size comes from
    // the number key.
    const char* const keys[] = {
        "TIME_ACCURACY",        "SPEED_ACCURACY", "LEVEL",          "DISCIPLINE_TYPE",
        "DISCIPLINE",           "INTER_NUMBER",   "BIATHLON_RELAY", "CROSS_COUNTRY_TEAM_NUMBER",
        "BIATHLON_RELAY_NUMBER"};
    // A cache that used -1 as its mark for "not read yet" would pass with 3 but read the file
    // again at every call with -1.
    for (const char* value : {"3", "-1"}) {
        SCOPED_TRACE(value);
        for (const char* key : keys)
            Change(key, value);
        Change("CROSS_COUNTRY_TEAM", "1");
        Parameters->GetProgramParameters()->SetIntValue("REGULATION", std::stoi(value));
        ASSERT_TRUE(Parameters->OpenEvent(false, 1, false));
        auto read = [this] {
            return std::vector<int>{Parameters->GetTimeAccuracy(), Parameters->GetSpeedAccuracy(),
                                    Parameters->GetLevel(),        Parameters->GetDisciplineType(),
                                    Parameters->GetDiscipline(),   Parameters->GetInterCount(),
                                    Parameters->GetRegulation(),   Parameters->IsTeamEvent(31),
                                    Parameters->IsTeamEvent(21),   Parameters->GetTeamSize(21)};
        };
        // The first pass fills the cache; the same calls are repeated below under the lock.
        const std::vector<int> first = read();
        // The regulation is cached as well although it comes from the settings, so this new value
        // must not show in the second pass.
        Parameters->GetProgramParameters()->SetIntValue("REGULATION", 5);
        // The lock ends with each round, which lets the next round's Change write to the file. An
        // attempt to read would leave a trace, so the empty trace list shows that no getter tried.
        LockedFile locked(Start.MainFile());
        EXPECT_EQ(read(), first);
        EXPECT_TRUE(locked.Traces().empty());
    }
}

// One row of the no-points table; DisciplineType and Level go into the event file, Regulation into
// the program settings.
struct RegulationNoPointsCase {
    int DisciplineType;
    int Regulation;
    int Level;
    int Expected;
};

// Discipline types 11 and 21 give 0 under the regulations tried. For types 0 and 1 the regulation
// decides: 11 and 21 give 99900, 41 gives 99000, 31 and 5 give 99999. Regulation 0 also looks at
// the level: 99999 at level 2, 99990 at levels 0 and 1.
TEST_F(ParametersTest, NoPointsValueByRegulationLevelAndDisciplineType) {
    const RegulationNoPointsCase cases[] = {
        {11, 0, 2, 0},     {21, 41, 0, 0},    {0, 0, 2, 99999},  {0, 0, 0, 99990},
        {0, 0, 1, 99990},  {1, 11, 2, 99900}, {0, 21, 0, 99900}, {0, 41, 1, 99000},
        {0, 31, 0, 99999}, {0, 5, 0, 99999},
    };
    ASSERT_TRUE(Parameters->OpenEvent(false, 1, false));
    for (const RegulationNoPointsCase& c : cases) {
        // Set before the two Change calls on purpose: the regulation is cached, and their
        // ResetCache is what makes the new one visible.
        Parameters->GetProgramParameters()->SetIntValue("REGULATION", c.Regulation);
        Change("DISCIPLINE_TYPE", std::to_string(c.DisciplineType));
        Change("LEVEL", std::to_string(c.Level));
        EXPECT_EQ(Parameters->GetNoPointsValue(), c.Expected)
            << c.DisciplineType << " " << c.Regulation << " " << c.Level;
    }
}

// Flag and Number are the event keys a row writes before asking; Team and Size are the answers
// expected for Discipline.
struct TeamCase {
    int Discipline;
    const char* Flag;
    const char* FlagValue;
    const char* Number;
    const char* NumberValue;
    bool Team;
    int Size;
};

// In cross-country (21) the number is the team size, so 3 gives 3; in biathlon (31) one is added,
// so 3 gives 4. Adding one to 2147483647 would overflow, so the size stops there. The flag has to
// be exactly 1: 2 makes no team. Discipline 3 has no teams whatever the keys say.
TEST_F(ParametersTest, TeamRulesOfCrossCountryAndBiathlon) {
    const TeamCase cases[] = {
        {31, "BIATHLON_RELAY", "1", "BIATHLON_RELAY_NUMBER", "3", true, 4},
        {31, "BIATHLON_RELAY", "0", "BIATHLON_RELAY_NUMBER", "3", false, 0},
        {21, "CROSS_COUNTRY_TEAM", "1", "CROSS_COUNTRY_TEAM_NUMBER", "3", true, 3},
        {21, "CROSS_COUNTRY_TEAM", "2", "CROSS_COUNTRY_TEAM_NUMBER", "3", false, 0},
        {3, "CROSS_COUNTRY_TEAM", "1", "BIATHLON_RELAY_NUMBER", "3", false, 0},
        // The largest relay number gives the largest team, not a negative one.
        {31, "BIATHLON_RELAY", "1", "BIATHLON_RELAY_NUMBER", "2147483647", true, 2147483647},
    };
    ASSERT_TRUE(Parameters->OpenEvent(false, 1, false));
    for (const TeamCase& c : cases) {
        Change(c.Flag, c.FlagValue);
        Change(c.Number, c.NumberValue);
        EXPECT_EQ(Parameters->IsTeamEvent(c.Discipline), c.Team) << c.Discipline << c.Flag;
        EXPECT_EQ(Parameters->GetTeamSize(c.Discipline), c.Size) << c.Discipline << c.Flag;
    }
}

// Asking for the directory creates it when just its last level is missing, and the answer ends in
// one slash whether or not the setting did. An empty setting, or one whose parent is missing,
// gives an empty text.
TEST_F(ParametersTest, EventDirectoryIsMadeOneLevelDeep) {
    struct Case {
        std::u16string Setting;
        std::u16string Expected;
    };
    const std::u16string base = Start.Wide();
    const Case cases[] = {
        {u"", u""},
        {base + u"Events", base + u"Events/"},
        {base + u"Events/", base + u"Events/"},
        {base + u"New", base + u"New/"},
        {base + u"Missing/New", u""},
    };
    for (const Case& c : cases) {
        Parameters->GetProgramParameters()->SetWideValue("EVENT_DIRECTORY", c.Setting);
        EXPECT_EQ(Parameters->GetEventDirectory(), c.Expected);
    }
    EXPECT_TRUE(std::filesystem::is_directory(Start.File("New")));
    // The failed case must not leave half of the path behind.
    EXPECT_FALSE(std::filesystem::exists(Start.File("Missing")));
}

// The number is padded to three digits and grows beyond that: 7 gives 007, 1234 stays whole. The
// second argument picks the main file (1) or the companion (2); another kind, or event 0, gives an
// empty name.
TEST_F(ParametersTest, EventFileNames) {
    EXPECT_EQ(TParameters::GetEventFileName(7, 1), u"Event007.kvdb");
    EXPECT_EQ(TParameters::GetEventFileName(7, 2), u"Event007Ex.kvdb");
    EXPECT_EQ(TParameters::GetEventFileName(1234, 1), u"Event1234.kvdb");
    EXPECT_EQ(TParameters::GetEventFileName(0, 1), u"");
    EXPECT_EQ(TParameters::GetEventFileName(7, 3), u"");
}

TEST_F(ParametersTest, EventFilesAreFoundWhateverTheirCase) {
    std::filesystem::rename(Start.MainFile(), Start.Events() / "EVENT001.KVDB");
    std::filesystem::rename(Start.CompanionFile(), Start.Events() / "event001ex.kvdb");
    ASSERT_TRUE(Parameters->OpenEvent(false, 1, false));
    EXPECT_EQ(Parameters->GetHeatCount(), 2);
    // The companion was found under its other spelling, so no second one was made beside it. This
    // check needs a file system that tells upper from lower case.
    EXPECT_FALSE(std::filesystem::exists(Start.CompanionFile()));
}

TEST_F(ParametersTest, AMissingCompanionIsMadeAndAMissingEventClosesTheOpenOne) {
    std::filesystem::remove(Start.CompanionFile());
    ASSERT_TRUE(Parameters->OpenEvent(false, 1, false));
    EXPECT_TRUE(std::filesystem::exists(Start.CompanionFile()));
    // Event 2 has no main file. The failed call still closes event 1, so a caller must not count
    // on the former event after a false.
    EXPECT_FALSE(Parameters->OpenEvent(false, 2, false));
    EXPECT_FALSE(Parameters->IsEventOpen());
    EXPECT_FALSE(Parameters->OpenEvent(false, 0, false)); // no selection list to choose from
    // Unlike the companion, a missing main file is not created by trying to open it.
    EXPECT_FALSE(std::filesystem::exists(Start.Events() / "Event002.kvdb"));
}

TEST_F(ParametersTest, ACompanionThatCannotBeMadeLeavesNoEventOpen) {
    std::filesystem::remove(Start.CompanionFile());
    // A directory under the companion's name makes it impossible to create the file there.
    std::filesystem::create_directory(Start.CompanionFile());
    EXPECT_FALSE(Parameters->OpenEvent(false, 1, false));
    EXPECT_FALSE(Parameters->IsEventOpen());
    // The main file itself is sound and could be opened; it must not stay open when its companion
    // fails.
    EXPECT_FALSE(Parameters->GetEventDb()->IsOpen());
}

// A main file that is no database, or that the timing program holds locked
// past the retry budget, does not open; it is left as it was.
TEST_F(ParametersTest, AMainFileThatCannotBeReadLeavesNoEventOpen) {
    {
        LockedFile locked(Start.MainFile());
        EXPECT_FALSE(Parameters->OpenEvent(false, 1, false));
        EXPECT_FALSE(Parameters->IsEventOpen());
    }
    // The bytes do not start with the SQLite header, so the file is rejected as a database. The
    // lock was released at the end of the block above, so the file can be overwritten here.
    const std::string garbage(4096, 'x');
    testsupport::WriteBytes(Start.MainFile(), garbage);
    EXPECT_FALSE(Parameters->OpenEvent(false, 1, false));
    EXPECT_FALSE(Parameters->IsEventOpen());
    EXPECT_FALSE(Parameters->GetEventDb()->IsOpen());
    EXPECT_EQ(testsupport::ReadBytes(Start.MainFile()), garbage);
}

TEST_F(ParametersTest, ReopeningEmptiesTheCache) {
    ASSERT_TRUE(Parameters->OpenEvent(false, 1, false));
    EXPECT_EQ(Parameters->GetTimeAccuracy(), 4);
    fixtures::TimingWrite(Start.MainFile(),
                          "UPDATE TPARAMETERS SET C_VALUE = '2' WHERE C_PARAM = 'TIME_ACCURACY'");
    // The same event is opened again without closing it first; the cached 4 must give way to the 2
    // now in the file.
    ASSERT_TRUE(Parameters->OpenEvent(false, 1, false));
    EXPECT_EQ(Parameters->GetTimeAccuracy(), 2);
}

// Neither the fixture's own object nor the one from NewParameters becomes the registered one; that
// is reserved for the object of GetParametersInstance, until it is released.
TEST_F(ParametersTest, TheProcessWideInstanceIsTheLibrarysSettingsObject) {
    TParameters* instance = GetParametersInstance();
    EXPECT_EQ(GetParametersInstance(), instance);
    EXPECT_EQ(RegisteredParameters(), instance);
    std::unique_ptr<TParameters> other(NewParameters());
    EXPECT_NE(other.get(), instance);
    EXPECT_EQ(RegisteredParameters(), instance);
    ReleaseParametersInstance();
    EXPECT_EQ(RegisteredParameters(), nullptr);
    // Releasing again when there is no instance has to be accepted.
    ReleaseParametersInstance();
}

} // namespace
