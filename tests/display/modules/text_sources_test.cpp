/*
 * Checks the text that GetTextDataSourceValue gives for a source code, and the names that
 * ListTextDataSourceNames puts in a map. A test shapes a fixture race first, since Open writes it
 * to the start directory, makes a new mediator and has it load the event. Value then reads from
 * that mediator's board. Later changes go through the event's file and a second opening, or
 * straight onto the board's flags. Tests that need no event call NewMediator alone.
 */
#include "display/modules/text_sources.h"

#include <gtest/gtest.h>

#include <map>

#include "display/board_access.h"
#include "display/live/mediator.h"
#include "display/test_board.h"
#include "event/parameters.h"
#include "event/start_directory.h"
#include "fixtures/race.h"
#include "fixtures/timing_write.h"
#include "platform/rtl/clock.h"

namespace {

// The mediator following the standard race (event 1, heat 2 live), or the
// race given.
class TextSourcesTest : public ::testing::Test {
protected:
    void Open(const fixtures::Race& race = fixtures::StandardRace()) {
        Start.WriteRace(race);
        NewMediator();
        Mediator->SetEventDirectoryAndServer(Start.Wide() + u"Events", "");
        // Setting the directory may already have loaded the event; it is opened here only if not.
        if (!Mediator->GetBoard().EventLoaded) Mediator->OpenOnlineEvent();
        ASSERT_TRUE(Mediator->GetBoard().EventLoaded);
    }
    ~TextSourcesTest() override {
        // Runs before the members are destroyed, so the tables are released while the mediator,
        // its parameters and the directory still exist.
        if (Mediator) Mediator->ReleaseEventTables();
        ReleaseParametersInstance();
    }
    WideString Value(int code) { return GetTextDataSourceValue(Mediator->GetBoard(), code); }
    // A mediator of its own, on a parameters object of its own.
    void NewMediator() {
        // The old mediator goes first: it was built on the parameters object that the next line
        // destroys.
        Mediator.reset();
        Parameters = std::make_unique<TParameters>();
        Mediator = std::make_unique<TMediator>(*Parameters);
    }

    // Members are destroyed in reverse order, so the mediator must stay declared after the
    // parameters it refers to.
    testsupport::StartDirectory Start;
    std::unique_ptr<TParameters> Parameters;
    std::unique_ptr<TMediator> Mediator;
};

TEST_F(TextSourcesTest, StandardRaceLiveInHeatTwo) {
    // The ranking of the live heat, so that the count is the heat's own.
    fixtures::Race race = fixtures::StandardRace();
    race.TimingParameters.Set("TIMING_CURRENT_CLASSIFICATION", 0);
    Open(race);
    // Heat 2: 30 start lines, one fall, one missed gate, 20 at the finish.
    const std::pair<int, WideString> cases[] = {
        {13, u"Coupe des Écrins - Slalom géant de l'Eychauda"},
        {14, u"Coupe des Écrins"},
        {15, u"Slalom géant de l'Eychauda"},
        {91, u"Classement"},
        {95, u"En course"},
        {97, u"Départ"},
        {101, u"Arrivée"},
        {102, u"Absents :"},
        {103, u"Abandons :"},
        {104, u"Disqualifiés :"},
        {109, u"Classés :"},
        {110, u"Liste :"},
        {111, u"Liste de départ"},
        {112, u"0"},
        {113, u"1"},
        {114, u"1"},
        {119, u"20"},
        {120, u"30"},
        {0, u""},
        {1001, u""},
        {500, u""},
    };
    // In this table a label ending in a colon has its count ten codes higher: 103 is "Abandons :"
    // and 113 its "1". The 20 classified are not the 30 listed less the two who are out: 8 more
    // have no result yet.
    for (const auto& [code, text] : cases)
        EXPECT_EQ(Value(code), text) << code;
}

// The standard race's own choice, the event ranking: its count is that of
// the heats chosen for it. The race chooses none (FINAL_RANKING_USE_HEAT<n>
// missing), so nobody is ranked; both heats give heat 2's 20 finishers (all
// finished heat 1); heat 1 alone gives its 52.
struct EventRankingCase {
    // -1 leaves both settings unwritten. Only UseHeat1 is tested for it, so UseHeat2 is then
    // ignored.
    int UseHeat1;
    int UseHeat2;
    const char16_t* Classified;
};

// The fixture is already a Test, so only the parameter interface is added; TestWithParam would
// bring in a second Test base.
class ClassifiedByTheEventRanking : public TextSourcesTest,
                                    public ::testing::WithParamInterface<EventRankingCase> {};

TEST_P(ClassifiedByTheEventRanking, CountsTheRankingOfTheHeatsUsed) {
    fixtures::Race race = fixtures::StandardRace();
    ASSERT_EQ(race.TimingParameters.Get("TIMING_CURRENT_CLASSIFICATION"), "2");
    if (GetParam().UseHeat1 >= 0) {
        race.Parameters.Set("FINAL_RANKING_USE_HEAT1", GetParam().UseHeat1);
        race.Parameters.Set("FINAL_RANKING_USE_HEAT2", GetParam().UseHeat2);
    }
    Open(race);
    ASSERT_EQ(Mediator->GetCurrentChoice(), 2);
    EXPECT_EQ(Value(119), GetParam().Classified);
    // The list count stays at the live heat's 30 start lines, whichever heats are ranked.
    EXPECT_EQ(Value(120), u"30");
}

INSTANTIATE_TEST_SUITE_P(StandardRace, ClassifiedByTheEventRanking,
                         ::testing::Values(EventRankingCase{-1, -1, u"0"},
                                           EventRankingCase{1, 1, u"20"},
                                           EventRankingCase{1, 0, u"52"}));

TEST_F(TextSourcesTest, TwoLineTitleAndAFilter) {
    fixtures::Race race = fixtures::StandardRace();
    race.Parameters.Set("TITLE1", "Coupe des Écrins\r\nFinale régionale");
    race.Parameters.Set("TITLE2", "");
    // The timing program's filter "Dames", switched off for now.
    const std::string filter = "Dames\\CR\\0\\CR\\1\\CR\\0\\CR\\1|10";
    race.TimingParameters.Set("TIMING_FILTER_ACTIVE", 0);
    // The count is the length of the filter's text, taken from the string so that the two stay in
    // step.
    race.TimingParameters.Set("TIMING_FILTER_COUNT", static_cast<int>(filter.size()));
    race.TimingParameters.Set("TIMING_FILTER_LINE1", filter);
    Open(race);
    // Code 13 stops at the title's line break, while 14 joins both lines with a slash. The empty
    // TITLE2 leaves no dash behind.
    EXPECT_EQ(Value(13), u"Coupe des Écrins");
    EXPECT_EQ(Value(14), u"Coupe des Écrins / Finale régionale");
    EXPECT_EQ(Value(15), u"");
    // The timing program switches it on; the live event is opened again.
    fixtures::TimingWrite(Start.MainFile(), "UPDATE TTIMEPARAMETERS SET C_VALUE = '1' "
                                            "WHERE C_PARAM = 'TIMING_FILTER_ACTIVE'");
    Mediator->OpenOnlineEvent();
    ASSERT_TRUE(Mediator->GetBoard().EventLoaded);
    ASSERT_EQ(Mediator->GetBoard().FilterName, u"Dames");
    EXPECT_EQ(Value(13), u"Coupe des Écrins [Dames]");
    EXPECT_EQ(Value(14), u"Coupe des Écrins / Finale régionale [Dames]");
    // An empty second title stays empty: the filter's name is not added to it.
    EXPECT_EQ(Value(15), u"");
}

TEST_F(TextSourcesTest, RoundEventsShowTheRoundNameAndNoLabelsNorCounts) {
    Open();
    // The event stays loaded, so the empty texts below come from the flag and not from missing
    // data.
    testsupport::FakeBoard(*Mediator).IsParallel = true;
    EXPECT_EQ(Value(91), u"Manche 2");
    for (const int code : {95, 97, 101, 102, 103, 104, 109, 110, 111, 112, 113, 114, 119, 120})
        EXPECT_EQ(Value(code), u"") << code;
    EXPECT_EQ(Value(13), u"Coupe des Écrins - Slalom géant de l'Eychauda");
    // Cleared first, so that the skicross flag alone must blank the label.
    testsupport::FakeBoard(*Mediator).IsParallel = false;
    testsupport::FakeBoard(*Mediator).IsSkicross = true;
    EXPECT_EQ(Value(104), u"");
}

TEST_F(TextSourcesTest, NothingLoadedGivesEmptyCountsAndRanking) {
    NewMediator();
    for (const int code : {91, 112, 113, 114, 119, 120})
        EXPECT_EQ(Value(code), u"") << code;
    // A label needs no event, whereas the counts above are empty rather than "0".
    EXPECT_EQ(Value(95), u"En course");
}

TEST_F(TextSourcesTest, PcClockShowsTwoDigitHoursWithColons) {
    NewMediator();
    rtl::TFakeClock clock;
    rtl::TScopedClock useClock(clock);
    testsupport::SetTimeOfDay(clock, 9, 5);
    EXPECT_EQ(Value(1), u"09:05:00");
    // One hour and 59 seconds in milliseconds: 09:05:00 becomes 10:05:59.
    clock.Advance(3600000 + 59000);
    EXPECT_EQ(Value(1), u"10:05:59");
}

TEST(TextSourceNames, NineteenSourcesInCodeOrder) {
    std::map<int, WideString> names{{1, u"OLD"}, {7, u"KEPT"}};
    ListTextDataSourceNames(names);
    // Code 1 is overwritten and 7, which is no source's code, is kept: 19 sources and one old
    // entry make 20.
    EXPECT_EQ(names.size(), 20u);
    EXPECT_EQ(names.begin()->second, u"LABEL : PC CLOCK");
    EXPECT_EQ(names.at(7), u"KEPT");
    EXPECT_EQ(names.at(13), u"LABEL : TITLE");
    EXPECT_EQ(names.rbegin()->second, u"VALUE : LIST");
}

} // namespace
