// The ranking factories of the parameters object on fixture events: the
// class per discipline, the lapped list, ties, and the event ranking's Init.
#include <gtest/gtest.h>

#include <set>

#include "event/db_time_infos.h"
#include "event/event_tables.h"
#include "racedb/kvdb_start_list.h"
#include "rankings/event_classification.h"
#include "rankings/heat_inter_time_classification.h"
#include "rankings/heat_speed_classification.h"
#include "rankings/heat_time_classification.h"

namespace {

using testsupport::EventTables;

struct FactoryCase {
    const char* Name;
    fixtures::Race (*Make)();
    int Discipline; // 0 keeps the race's
    int DisciplineType;
    bool Speed;
    bool Lapped;
    bool TiesAllowed;
};

const FactoryCase kFactoryCases[] = {
    {"alpine", fixtures::StandardRace, 0, 0, false, false, true},
    {"alpine, discipline type 11", fixtures::StandardRace, 0, 11, false, false, false},
    {"speed ties whatever the discipline type", fixtures::StandardRace, 11, 11, true, false, true},
    {"parallel qualification ranks as an ordinary event", fixtures::StandardRace, 14, 0, false,
     false, true},
    {"cross-country owns the lapped list", fixtures::TeamRace, 0, 1, false, true, true},
    {"biathlon owns the lapped list", fixtures::RelayRace, 0, 1, false, true, true},
};

TEST(RankingFactories, ClassPerDiscipline) {
    for (const FactoryCase& c : kFactoryCases) {
        SCOPED_TRACE(c.Name);
        fixtures::Race race = c.Make();
        if (c.Discipline != 0) race.Parameters.Set("DISCIPLINE", c.Discipline);
        race.Parameters.Set("DISCIPLINE_TYPE", c.DisciplineType);
        EventTables event(race);
        ASSERT_TRUE(event.Open());
        TParameters& parameters = *event.Parameters;

        auto heat = parameters.CreateHeatClassification(1);
        EXPECT_EQ(dynamic_cast<THeatSpeedClassification*>(heat.get()) != nullptr, c.Speed);
        EXPECT_EQ(dynamic_cast<THeatTimeClassification*>(heat.get()) != nullptr, !c.Speed);
        EXPECT_EQ(heat->GetTiesAllowed(), c.TiesAllowed);
        EXPECT_EQ(heat->GetLappedList() != nullptr, c.Lapped);
        if (c.Lapped) {
            // Heat 1's list holds bib 6; heat 2 has none and gets an empty one.
            EXPECT_EQ(heat->GetLappedList()->GetLine(6), 1);
            EXPECT_EQ(parameters.CreateHeatClassification(2)->GetLappedList()->Count(), 0);
        }
        auto eventRanking = parameters.CreateEventClassification(1);
        EXPECT_EQ(dynamic_cast<TEventSpeedClassification*>(eventRanking.get()) != nullptr, c.Speed);
        EXPECT_EQ(dynamic_cast<TEventTimeClassification*>(eventRanking.get()) != nullptr, !c.Speed);
        EXPECT_EQ(parameters.CreateHeatInterClassification(2)->GetInter(), 2);
    }
}

// Init reads the used heats and the type; with one used heat the event
// ranking orders as that heat's ranking does.
TEST(RankingFactories, EventRankingInit) {
    fixtures::Race race = fixtures::StandardRace();
    race.Parameters.Set("FINAL_RANKING_TYPE", 0);
    race.Parameters.Set("FINAL_RANKING_USE_HEAT1", 1);
    race.Parameters.Set("FINAL_RANKING_USE_HEAT2", 1);
    EventTables event(race);
    ASSERT_TRUE(event.Open());
    TParameters& parameters = *event.Parameters;

    auto single = parameters.CreateEventClassification(1);
    EXPECT_EQ(single->GetUsedCount(), 1);
    EXPECT_EQ(single->GetLiveHeat(), 2);
    single->Build();
    auto heat1 = parameters.CreateHeatClassification(1);
    auto infos1 = parameters.CreateTimeInfos(1, 0);
    heat1->SetSource(infos1.get());
    heat1->Build();
    ASSERT_GT(heat1->GetCount(), 0);
    ASSERT_EQ(single->GetCount(), heat1->GetCount());
    for (int place = 1; place <= heat1->GetCount(); ++place) {
        EXPECT_EQ(single->GetItem(place), heat1->GetItem(place));
        EXPECT_EQ(single->GetRankAtPlace(place), heat1->GetRankAtPlace(place));
    }
    EXPECT_EQ(single->GetStatus(single->GetItem(1)), 0) << "placed";

    // Heats 1 and 2 stored, type 0: 99 lists heat 1's ranked bibs that are
    // not on heat 2's start list, in place order.
    auto both = parameters.CreateEventClassification(2);
    EXPECT_EQ(both->GetUsedCount(), 2);
    both->Build();
    auto startList2 = parameters.CreateStartList(2);
    std::vector<int> expected;
    for (int place = 1; place <= heat1->GetCount(); ++place)
        if (startList2->GetLine(heat1->GetItem(place)) == 0)
            expected.push_back(heat1->GetItem(place));
    ASSERT_FALSE(expected.empty());
    TKVList2<int> missing;
    both->GetBibsWithStatus(99, missing);
    std::vector<int> got;
    for (int i = 1; i <= missing.Count(); ++i)
        got.push_back(missing[i]);
    EXPECT_EQ(got, expected);
    // Not ranked in the event (one heat only): their status is heat 1's, 0.
    for (const int bib : expected) {
        EXPECT_EQ(both->GetPlaceInAll(bib), 0);
        EXPECT_TRUE(both->HasStarted(bib));
    }
}

} // namespace
