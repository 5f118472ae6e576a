// The event's teams table: members by team size, shown by name, entered by
// code or name and stored as the competitor's C_IDX; teams by transponder.
#include "event/db_teams.h"

#include <gtest/gtest.h>

#include "event/event_tables.h"
#include "platform/rtl/utf.h"
#include "racedb/kvdb_parameters.h"

namespace {

using testsupport::EventTables;

// Checks how the teams table links a team to its competitors. The size tests open one race per
// setting and look at which member fields are active. The other tests share a race of teams with
// one extra competitor outside them, opened before each test, and follow the stored C_IDX in both
// directions: from a member field to the name shown, and from an entered text or a transponder
// back to a key. A result of 0 means that nothing was found.
struct SizeCase {
    const char* Name;
    fixtures::Race (*Make)();
    const char* SizeKey; // "" keeps the race's
    int SizeValue;
    int ActiveMembers;
};

// The setting is not the number of members itself: 3 gives a relay of four, as the relay_of_4 row
// expects.
fixtures::Race RelayOfFour() {
    fixtures::Race race = fixtures::RelayRace();
    race.Parameters.Set("BIATHLON_RELAY_NUMBER", 3);
    return race;
}

// The table has eight member fields, so a size of 9 still gives 8. A size counts only while teams
// are on: with CROSS_COUNTRY_TEAM at 0 no member field is active.
const SizeCase kSizes[] = {
    {"team_of_3", fixtures::TeamRace, "", 0, 3},
    {"team_of_8", fixtures::TeamRace, "CROSS_COUNTRY_TEAM_NUMBER", 8, 8},
    {"team_of_9", fixtures::TeamRace, "CROSS_COUNTRY_TEAM_NUMBER", 9, 8},
    {"relay_of_3", fixtures::RelayRace, "", 0, 3},
    {"relay_of_4", RelayOfFour, "", 0, 4},
    {"no_team_event", fixtures::StandardRace, "", 0, 0},
    {"teams_off", fixtures::TeamRace, "CROSS_COUNTRY_TEAM", 0, 0},
};

class DbTeamsSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(DbTeamsSize, MembersAreActiveUpToTheTeamSize) {
    const SizeCase& c = GetParam();
    fixtures::Race race = c.Make();
    if (*c.SizeKey) race.Parameters.Set(c.SizeKey, c.SizeValue);
    EventTables event(race);
    ASSERT_TRUE(event.Open());
    // Member 1 is field 11 and member 8 is field 18, hence 10 + member. With a size of 3, fields
    // 11 to 13 are active and 14 to 18 are not.
    for (int member = 1; member <= 8; ++member)
        EXPECT_EQ(event.Teams().IsFieldActive(10 + member), member <= c.ActiveMembers) << member;
    // These three answers do not depend on the team size and hold even for the race without teams.
    EXPECT_TRUE(event.Teams().IsFieldActive(1));
    EXPECT_TRUE(event.Teams().IsFieldActive(2));
    EXPECT_FALSE(event.Teams().IsFieldActive(3));
}

INSTANTIATE_TEST_SUITE_P(Events, DbTeamsSize, ::testing::ValuesIn(kSizes),
                         [](const auto& size) { return std::string(size.param.Name); });

class DbTeams : public ::testing::Test {
protected:
    static fixtures::Race Race() {
        fixtures::Race race = fixtures::TeamRace();
        // A competitor in no team.
        race.Competitors.push_back(
            {319, 700, "400700", "SEUL", "Jean", "N319", 1, 1990, "Senior H", "FRA", "", 0});
        // Must follow the key of the competitor added above, so that the race's last key is again
        // the highest one in use.
        race.LastCompetitorKey = 319;
        return race;
    }
    // A fatal failure here keeps the test body from running, so the tests can rely on an open
    // event.
    void SetUp() override { ASSERT_TRUE(Event.Open()); }

    EventTables Event{Race()};
};

// Team 2, C_IDX 102, bib 2: members C_IDX 304, 305, 306 with bibs 201-203.
TEST_F(DbTeams, AMemberIsShownByItsCompetitorsName) {
    EXPECT_EQ(Event.Stored("SELECT C_I11 FROM TTEAMS WHERE C_IDX = 102"), "304");
    EXPECT_EQ(Event.Teams().GetDisplayValue(102, 11), u"GOLBERG Pål");
    EXPECT_EQ(Event.Teams().GetDisplayValue(102, 13), u"KRÜGER Simen");
    EXPECT_EQ(Event.Teams().GetDisplayValue(102, 2), u"Norvège");
}

TEST_F(DbTeams, AMemberIsEnteredByCodeOrNameAndStoredAsItsKey) {
    const std::vector<std::pair<WideString, WideString>> cases{
        {u"N304", u"304"},                         // code
        {u"GOLBERG Pål", u"304"},                  // last name and first name
        {u"KRÜGER Simen", u"306"}, {u"201", u"0"}, // a bib is no member
        {u"INCONNU", u"0"},        {u"", u"0"},
    };
    // Field 11 is a member field, so the text is looked up among the competitors and replaced by a
    // key. Field 1 below is an ordinary number and comes back as entered.
    for (const auto& [text, stored] : cases)
        EXPECT_EQ(Event.Teams().TextToValue(11, text), stored) << rtl::Utf16ToUtf8(text);
    EXPECT_EQ(Event.Teams().TextToValue(1, u"7"), u"7");
}

TEST_F(DbTeams, ATeamIsFoundByItsMembersTransponder) {
    const std::vector<std::pair<AnsiString, int>> cases{
        {"400201", 102},                                 // leg 1 of team 2
        {"400203", 102}, {"400601", 106}, {"400700", 0}, // a competitor in no team
        {"999999", 0},                                   // no competitor
        {"", 0},
    };
    // The search takes two steps, from transponder to competitor and from competitor to team.
    // Either can fail, and 400700 finds its competitor but no team.
    for (const auto& [transponder, team] : cases)
        EXPECT_EQ(Event.Teams().GetIdxFromTransponderEx(transponder), team) << transponder;
}

TEST_F(DbTeams, CaptionsAndSettings) {
    TDbTeams& teams = Event.Teams();
    EXPECT_EQ(teams.GetCaption(19), u"Equipe");
    EXPECT_EQ(teams.GetCaption(5), u"");
    EXPECT_EQ(teams.GetCaption(11), rtl::Utf8ToUtf16(Event.Setting("TEAMS_INFO_NAME11")));
    const std::string counter =
        "SELECT UPDATEVALUE FROM TUPDATEVALUES WHERE TABLENAME = 'TPARAMETERS'";
    const std::string before = Event.Stored(counter);
    // Both calls are refused without a write. Whether a member field is active follows from the
    // team size, so field 11 cannot be switched off by hand, while field 8 below can be switched
    // on.
    teams.SetFieldActive(11, false);
    teams.SetFieldActive(1, false);
    EXPECT_EQ(Event.Stored(counter), before);
    EXPECT_FALSE(teams.IsFieldActive(8));
    teams.SetFieldActive(8, true);
    EXPECT_EQ(Event.Setting("TEAMS_INFO_ACTIVE8"), "1");
    EXPECT_TRUE(teams.IsFieldActive(8));
    EXPECT_FALSE(teams.AssignTransponder(102, "123"));
}

TEST_F(DbTeams, MemberNamesAreReadFromMemoryOnceTheCachesAreOn) {
    // All three caches are needed: captions and flags come from the settings, member names from
    // the competitors, and the keys from the teams.
    Event.Parameters->GetEventParameters()->UseCache(true, true);
    Event.Competitors().UseCache(true, true);
    Event.Teams().UseCache(true, true);
    const auto names = [&] {
        std::vector<WideString> all;
        for (int team = 101; team <= 106; ++team)
            for (int field = 1; field <= 19; ++field) {
                all.push_back(Event.Teams().GetDisplayValue(team, field));
                all.push_back(Event.Teams().GetCaption(field));
                all.push_back(Event.Teams().IsFieldActive(field) ? u"1" : u"0");
            }
        return all;
    };
    // Each team adds 19 fields of three texts. Index 3 * 19 + 3 * 10 = 87 skips team 101 and ten
    // fields of team 102, which leads to the displayed value of field 11, its first member.
    EXPECT_EQ(names()[3 * 19 + 3 * 10], u"GOLBERG Pål");
    testsupport::ExpectSameAnswersWhileLocked(Event.Start.MainFile(), names);
}

} // namespace
