// The round-manager and qualifying-ranking factories, and the join with the
// qualifying event, on fixture events: the parallel or ski-cross race as
// event 1, the standard race as its qualifying event 2.
#include <gtest/gtest.h>

#include "event/db_time_infos.h"
#include "racedb/kvdb_parameters.h"
#include "racedb/kvdb_retry.h"
#include "racedb/kvdb_start_list.h"
#include "racedb/timing_program.h"
#include "rankings/event_classification.h"
#include "rankings/extern_qualif_classification.h"
#include "rankings/parallel_manager.h"
#include "rankings/skicross_manager.h"
#include "round_events.h"
#include "support/prompt_script.h"
#include "support/trace_capture.h"

namespace {

using testsupport::RoundEvent;

const WideString kEventCaption = u"Epreuve de qualification";
const WideString kFieldPrompt = u"Quel champs permet de reconnaitre les concurrents ?";

// The standard race's bib 1 (key 62) is bib 16, key 262 here.
constexpr int kKeyOfQualifBib1 = 262;

TEST(QualifyingJoin, MatchesByFieldAndRenumbers) {
    fixtures::Race race = fixtures::ParallelRace();
    // Two rows with bib 1's code (the first in the table's order answers
    // for both), one with no code.
    race.Competitors.push_back(
        {300, 40, "", "AUTRE", "Même code", "X12294", 1, 2000, "", "", "", 0});
    race.Competitors.push_back({301, 41, "", "SANS", "Code", "", 1, 2000, "", "", "", 0});
    RoundEvent event(race);
    ASSERT_TRUE(event.Open());
    auto join = event.Parameters->CreateExternQualifClassification();
    ASSERT_NE(join, nullptr);
    ASSERT_TRUE(join->HasRanking());
    EXPECT_EQ(join->MapToQualif(kKeyOfQualifBib1), 1);
    EXPECT_EQ(join->MapToQualif(300), 1);
    EXPECT_EQ(join->MapToQualif(301), 0);
    EXPECT_EQ(join->GetRank(301), 0);
    EXPECT_EQ(join->GetStatus(301), 0);
    EXPECT_EQ(join->MapToQualif(0), 0);
    // Only the 16 common competitors count, bib 1 once, renumbered 1, 2, ...
    ASSERT_GT(join->GetCount(), 0);
    EXPECT_LE(join->GetCount(), 16);
    int previousRank = 0;
    for (int place = 1; place <= join->GetCount(); ++place) {
        const int key = join->GetIdxAtPlace(place);
        ASSERT_NE(key, 0) << place;
        EXPECT_TRUE(key >= 200 && key <= 300) << key; // no row without code
        const int rank = join->GetRank(key);
        EXPECT_TRUE(rank >= previousRank && rank <= place) << place;
        previousRank = rank;
        EXPECT_EQ(join->GetBibAtPlace(place), event.Competitors().GetIntValue(key, 1));
    }
    EXPECT_EQ(join->GetRank(join->GetIdxAtPlace(1)), 1);
    EXPECT_EQ(join->GetIdxAtPlace(join->GetCount() + 1), 0);
}

TEST(QualifyingJoin, MissingEventGivesNothing) {
    fixtures::Race race = fixtures::ParallelRace();
    race.Parameters.Set("PARALLEL_EVENT_QUALIF", 9);
    RoundEvent event(race);
    ASSERT_TRUE(event.Open());
    auto join = event.Parameters->CreateExternQualifClassification();
    ASSERT_NE(join, nullptr);
    EXPECT_FALSE(join->HasRanking());
    EXPECT_EQ(join->GetCount(), 0);
    EXPECT_EQ(join->MapToQualif(kKeyOfQualifBib1), 0);
    EXPECT_EQ(join->GetIdxAtPlace(1), 0);
}

// This event as its own qualification, or two events naming each other,
// end at once without a qualifying ranking for the inner one.
TEST(QualifyingJoin, SelfAndCycleEnd) {
    testsupport::TraceCapture log;
    fixtures::Race race = fixtures::ParallelRace();
    race.Parameters.Set("PARALLEL_EVENT_QUALIF", 1);
    {
        RoundEvent event(race, false);
        ASSERT_TRUE(event.Open());
        EXPECT_EQ(event.Parameters->CreateExternQualifClassification(), nullptr);
        EXPECT_NE(event.Parameters->CreateEventClassification(1), nullptr);
    }
    fixtures::Race other = fixtures::ParallelRace();
    other.EventNumber = 2;
    other.WriteOnline = false;
    other.Parameters.Set("PARALLEL_EVENT_QUALIF", 1);
    race.Parameters.Set("PARALLEL_EVENT_QUALIF", 2);
    RoundEvent event(race, false);
    fixtures::WriteRace(event.Start.Events(), other);
    ASSERT_TRUE(event.Open());
    auto join = event.Parameters->CreateExternQualifClassification();
    ASSERT_NE(join, nullptr);
    EXPECT_GT(join->GetCount(), 0);
    EXPECT_FALSE(TExternQualifClassification::IsJoining(1));
    EXPECT_FALSE(TExternQualifClassification::IsJoining(2));
}

TEST(RoundFactories, GivenTablesStayTheCallers) {
    RoundEvent event(fixtures::ParallelRace());
    ASSERT_TRUE(event.Open());
    TParameters& parameters = *event.Parameters;
    auto list = parameters.CreateStartList(1);
    {
        auto manager = parameters.CreateParallelManager(1, list.get());
        EXPECT_EQ(manager->GetStartList(), list.get());
        for (int run = 1; run <= 3; ++run)
            EXPECT_NE(manager->GetTimeInfos(run), nullptr) << run;
        EXPECT_EQ(manager->GetTimeInfos(4), nullptr);
        EXPECT_EQ(manager->GetInterCount(), parameters.GetInterCount());
    }
    EXPECT_EQ(list->GetNum(1), 1); // still alive
}

TEST(RoundFactories, SkicrossManagerTakesQualifyingPlaces) {
    RoundEvent event(fixtures::SkiCrossRace());
    ASSERT_TRUE(event.Open());
    auto join = event.Parameters->CreateExternQualifClassification();
    ASSERT_NE(join, nullptr);
    auto manager = event.Parameters->CreateSkicrossManager(1, nullptr, nullptr);
    for (int place = 1; place <= join->GetCount(); ++place)
        EXPECT_EQ(manager->GetQualifPlace(join->GetBibAtPlace(place)), place);
}

// A ski-cross event never asks: without a qualifying event it has none.
TEST(RoundFactories, SkicrossNeverAsks) {
    fixtures::Race race = fixtures::SkiCrossRace();
    race.Parameters.Set("SKICROSS_EVENT_QUALIF", 0);
    RoundEvent event(race);
    ASSERT_TRUE(event.Open());
    testsupport::PromptScript nothingAsked;
    EXPECT_EQ(event.Parameters->CreateExternQualifClassification(), nullptr);
    auto manager = event.Parameters->CreateSkicrossManager(1, nullptr, nullptr);
    EXPECT_EQ(manager->GetQualifPlace(1), TKVManageSkicross::kNoQualifPlace);
}

fixtures::Race WithoutQualifyingEvent() {
    fixtures::Race race = fixtures::ParallelRace();
    race.Parameters.Erase("PARALLEL_EVENT_QUALIF");
    race.Parameters.Erase("PARALLEL_QUALIF_FIELD");
    return race;
}

TEST(RoundFactories, AsksOnceThenStored) {
    RoundEvent event(WithoutQualifyingEvent());
    ASSERT_TRUE(event.Open());
    {
        testsupport::PromptScript cancel;
        cancel.ExpectSelect(kEventCaption, 0);
        EXPECT_EQ(event.Parameters->CreateExternQualifClassification(), nullptr);
    }
    // A cancel holds for the run (see below): the next runs ask again.
    event.Parameters = std::make_unique<TParameters>();
    ASSERT_TRUE(event.Open());
    {
        testsupport::PromptScript cancelField;
        cancelField.ExpectSelect(kEventCaption, 2).ExpectField(kFieldPrompt, std::nullopt);
        EXPECT_EQ(event.Parameters->CreateExternQualifClassification(), nullptr);
    }
    EXPECT_EQ(event.Setting("PARALLEL_EVENT_QUALIF"), "");
    event.Parameters = std::make_unique<TParameters>();
    ASSERT_TRUE(event.Open());
    {
        testsupport::PromptScript answer;
        answer.ExpectSelect(kEventCaption, 2).ExpectField(kFieldPrompt, 6);
        auto join = event.Parameters->CreateExternQualifClassification();
        ASSERT_NE(join, nullptr);
        // Every field, the recommended ones marked, the code preselected.
        const TKVFieldChoiceOptions& options = answer.LastFieldChoice().Options;
        EXPECT_TRUE(options.WithIndexField && options.WithNameField && options.MarkRecommended);
        EXPECT_FALSE(options.OnlyNonText);
        EXPECT_EQ(answer.LastFieldChoice().Preselected, 6);
        EXPECT_EQ(join->MapToQualif(kKeyOfQualifBib1), 1);
    }
    EXPECT_EQ(event.Setting("PARALLEL_EVENT_QUALIF"), "2");
    EXPECT_EQ(event.Setting("PARALLEL_QUALIF_FIELD"), "6");
    testsupport::PromptScript nothingAsked;
    EXPECT_NE(event.Parameters->CreateExternQualifClassification(), nullptr);
    // A stored event with field 0 does not ask either.
    event.Parameters->GetEventParameters()->SetIntValue("PARALLEL_QUALIF_FIELD", 0);
    auto unmatched = event.Parameters->CreateExternQualifClassification();
    ASSERT_NE(unmatched, nullptr);
    EXPECT_EQ(unmatched->GetCount(), 0);
}

// The board builds the event's ranking again at each write of the timing
// program: a question the operator cancelled stays cancelled for the run,
// for that event only, or it would come back over the board at every finish.
TEST(RoundFactories, ACancelHoldsForTheRunOfThatEvent) {
    for (const int chosenEvent : {0, 2}) {
        RoundEvent event(WithoutQualifyingEvent());
        ASSERT_TRUE(event.Open());
        {
            testsupport::PromptScript cancel;
            cancel.ExpectSelect(kEventCaption, chosenEvent);
            if (chosenEvent != 0) cancel.ExpectField(kFieldPrompt, std::nullopt);
            EXPECT_EQ(event.Parameters->CreateExternQualifClassification(), nullptr);
        }
        {
            testsupport::PromptScript nothingAsked;
            EXPECT_EQ(event.Parameters->CreateExternQualifClassification(), nullptr);
            ASSERT_TRUE(event.Open());
            EXPECT_EQ(event.Parameters->CreateExternQualifClassification(), nullptr);
        }
        EXPECT_EQ(event.Setting("PARALLEL_EVENT_QUALIF"), "");
        // Another event of the same run is asked about.
        fixtures::Race other = WithoutQualifyingEvent();
        other.EventNumber = 3;
        fixtures::WriteRace(event.Start.Events(), other);
        ASSERT_TRUE(event.Parameters->OpenEvent(false, 3, false));
        testsupport::PromptScript asked;
        asked.ExpectSelect(kEventCaption, 2).ExpectField(kFieldPrompt, 6);
        EXPECT_NE(event.Parameters->CreateExternQualifClassification(), nullptr);
    }
}

// The timing program holds the file while the answers are stored: neither
// is kept, and the next call asks again.
class LockingPrompts : public testsupport::PromptScript {
public:
    explicit LockingPrompts(const std::filesystem::path& file) : FLocker(file.string()) {}
    bool SelectCompetitorsField(const WideString& prompt, TKVDbCompetitors& table,
                                const TKVFieldChoiceOptions& options, int& field) override {
        FLocker.Exec("BEGIN EXCLUSIVE");
        return PromptScript::SelectCompetitorsField(prompt, table, options, field);
    }
    void Release() { FLocker.Exec("COMMIT"); }

private:
    testsupport::TimingProgram FLocker;
};

TEST(RoundFactories, FailedStoreAsksAgain) {
    RoundEvent event(WithoutQualifyingEvent());
    ASSERT_TRUE(event.Open());
    TScopedRetryBound bound(20);
    {
        testsupport::TraceCapture log;
        LockingPrompts locked(event.Start.MainFile());
        locked.ExpectSelect(kEventCaption, 2).ExpectField(kFieldPrompt, 6);
        EXPECT_NE(event.Parameters->CreateExternQualifClassification(), nullptr);
        locked.Release();
    }
    EXPECT_EQ(event.Setting("PARALLEL_EVENT_QUALIF"), "");
    EXPECT_EQ(event.Setting("PARALLEL_QUALIF_FIELD"), "");
    testsupport::PromptScript again;
    again.ExpectSelect(kEventCaption, 2).ExpectField(kFieldPrompt, 6);
    EXPECT_NE(event.Parameters->CreateExternQualifClassification(), nullptr);
    EXPECT_EQ(event.Setting("PARALLEL_QUALIF_FIELD"), "6");
}

} // namespace
