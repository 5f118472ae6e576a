// The heat manager of a ski-cross round on fixture events: heats and slots,
// places and statuses, the qualified, colours by bib or qualification order.
#include <gtest/gtest.h>

#include <climits>

#include "event/db_time_infos.h"
#include "foundation/kv_list.h"
#include "racedb/kvdb_parameters.h"
#include "rankings/skicross_manager.h"
#include "round_events.h"

namespace {

// GetQualified fills a list that is read from 1 to Count() inclusive, so the loop starts at 1. The
// copy into a vector lets a test compare bibs and their order in one EXPECT_EQ.
std::vector<int> Qualified(const TKVManageSkicross& manager) {
    TKVList2<int> list;
    manager.GetQualified(list);
    std::vector<int> bibs;
    for (int i = 1; i <= list.Count(); ++i)
        bibs.push_back(list.Get(i));
    return bibs;
}

TEST(SkicrossManager, HeatsSlotsAndPlaces) {
    testsupport::RoundEvent event(fixtures::SkiCrossRace(), false);
    ASSERT_TRUE(event.Open());
    TParameters& parameters = *event.Parameters;
    auto semi = parameters.CreateSkicrossManager(2, nullptr, nullptr);
    EXPECT_EQ(semi->GetRound(), 2);
    EXPECT_EQ(semi->GetHeatCount(), 2);
    EXPECT_EQ(semi->GetPerHeat(), 4);
    EXPECT_EQ(semi->GetHeatOfBib(11), 2); // line 6: heat 2, slot 2
    EXPECT_EQ(semi->GetCompetitorAt(2, 2), 11);
    // A slot past the four of a heat answers 0, which stands for no competitor; so does place 0
    // below.
    EXPECT_EQ(semi->GetCompetitorAt(2, 5), 0);
    EXPECT_EQ(semi->GetCompetitorAtPlace(2, 1), 2);
    EXPECT_EQ(semi->GetCompetitorAtPlace(2, 0), 0);
    // Bib 2 has place 1 in heat 2 and still comes after 11 of the same heat, so the list must not
    // be read as an order of finish.
    EXPECT_EQ(Qualified(*semi), (std::vector<int>{1, 4, 11, 2}));

    // A result of 12: status 2, no place, the abandon text as place text.
    auto first = parameters.CreateSkicrossManager(1, nullptr, nullptr);
    EXPECT_EQ(first->GetHeatCount(), 4);
    EXPECT_EQ(first->GetStatusInHeat(12), 2);
    EXPECT_EQ(first->GetPlaceInHeat(12), 0);
    // The expected text comes from the manager's own time infos, so the wording is not fixed here.
    // The next check is needed because two empty texts would also be equal.
    EXPECT_EQ(first->GetPlaceText(12), first->GetTimeInfos()->GetStatusText(2));
    EXPECT_FALSE(first->GetPlaceText(12).empty());
    EXPECT_EQ(first->GetPlaceText(9), u"2");
    EXPECT_EQ(first->GetPlaceText(0), u"");

    auto final = parameters.CreateSkicrossManager(3, nullptr, nullptr);
    EXPECT_EQ(final->GetHeatCount(), 2); // small final on
    EXPECT_EQ(final->GetPlaceInHeat(1), 0);
    EXPECT_TRUE(Qualified(*final).size() == 2); // the small final's 3 and 9
}

TEST(SkicrossManager, HeatCountsBySettings) {
    fixtures::Race race = fixtures::SkiCrossRace();
    race.Parameters.Set("SKICROSS_FORCE_5_SERIES", 1);
    race.Parameters.Set("SKICROSS_SMALL_FINAL", 0);
    testsupport::RoundEvent event(race, false);
    ASSERT_TRUE(event.Open());
    auto manager = event.Parameters->CreateSkicrossManager(1, nullptr, nullptr);
    const struct {
        // SetRound counts back from the final, the other way round from CreateSkicrossManager: 1
        // is the single last heat and the heats double with each step, 1, 2, 4, 8. The forced
        // setting turns the 4 of round 3 into 5. Rounds below 1 give one heat, and round 40 would
        // need 2^39 heats, so the count stops at INT_MAX.
        int Round, Heats;
    } counts[] = {{3, 5}, {1, 1}, {2, 2}, {4, 8}, {0, 1}, {-3, 1}, {40, INT_MAX}};
    for (const auto& c : counts) {
        manager->SetRound(c.Round);
        manager->LoadSettings();
        EXPECT_EQ(manager->GetHeatCount(), c.Heats) << c.Round;
    }
}

// N of 5: places 1 and 2 go on; N of 0: no bib has a heat.
TEST(SkicrossManager, PerHeatFiveAndZero) {
    fixtures::Round round;
    round.Lines = {1, 2, 3, 4, 5, 6, 7};
    // The braces hold one place per slot, not bibs in order of finish: bib 1 is third, bib 2 first
    // and bib 3 second, hence the qualified 2 and 3.
    round.Results = {{fixtures::ResultRow{1, 0, 0, {3, 1, 2, 5, 4}}}};
    fixtures::Race race = testsupport::OneRound(fixtures::SkiCrossRace(), round);
    race.Parameters.Set("SKICROSS_NUMBER_BY_SERIE", 5);
    testsupport::RoundEvent event(race, false);
    ASSERT_TRUE(event.Open());
    auto manager = event.Parameters->CreateSkicrossManager(1, nullptr, nullptr);
    EXPECT_EQ(Qualified(*manager), (std::vector<int>{2, 3}));
    EXPECT_EQ(manager->GetHeatOfBib(7), 2);
    EXPECT_EQ(manager->GetStartOrderInHeat(7), 2); // 6 and 7

    // The new value goes into the event's parameters, and LoadSettings then brings it into the
    // manager that already exists.
    event.Parameters->GetEventParameters()->SetIntValue("SKICROSS_NUMBER_BY_SERIE", 0);
    manager->LoadSettings();
    EXPECT_EQ(manager->GetHeatOfBib(1), 0);
    EXPECT_EQ(manager->GetCompetitorAt(1, 1), 0);
    EXPECT_EQ(manager->GetPlaceInHeat(2), 0);
    EXPECT_EQ(manager->GetColour(1), TKVManageSkicross::kNoColour);
    EXPECT_TRUE(Qualified(*manager).empty());
}

// Heat [1 8 9 16]: mode 0 by ascending bib; mode 1 by qualification place,
// the bibs without one last in slot order.
TEST(SkicrossManager, Colours) {
    testsupport::RoundEvent event(fixtures::SkiCrossRace(), false);
    ASSERT_TRUE(event.Open());
    auto manager = event.Parameters->CreateSkicrossManager(1, nullptr, nullptr);
    const struct {
        int Bib, ByBib, ByQualif;
    } orders[] = {{1, 1, 2}, {8, 2, 1}, {9, 3, 3}, {16, 4, 4}, {99, 0, 0}};
    // Bib 8 has place 1 and bib 1 place 5, so they come first and second by rank among the heat's
    // own bibs. Bib 12 is not in this heat, so its place 2 moves nobody.
    manager->SetQualifPlaces({{8, 1}, {1, 5}, {12, 2}});
    for (const auto& o : orders) {
        EXPECT_EQ(manager->GetStartOrderInHeat(o.Bib), o.ByBib) << o.Bib;
        EXPECT_EQ(manager->GetQualifOrderInHeat(o.Bib), o.ByQualif) << o.Bib;
    }
    EXPECT_EQ(manager->GetColour(9), clLime);
    EXPECT_EQ(manager->GetTextColour(9), "clBlack");
    EXPECT_EQ(manager->GetColour(1), clRed);
    EXPECT_EQ(manager->GetColour(99), TKVManageSkicross::kNoColour);
    EXPECT_EQ(manager->GetTextColour(99), "");

    TKVDbParameters& p = *event.Parameters->GetEventParameters();
    p.SetIntValue("SKICROSS_COLOR_MODE", 1);
    manager->LoadSettings();
    EXPECT_EQ(manager->GetColour(8), clRed);
    EXPECT_EQ(manager->GetColour(1), clBlue);
    // A mode other than 0 and 1 gives no colour at all.
    p.SetIntValue("SKICROSS_COLOR_MODE", 2);
    manager->LoadSettings();
    EXPECT_EQ(manager->GetColour(8), TKVManageSkicross::kNoColour);
    p.SetBoolValue("SKICROSS_USE_COLOR", false);
    // Back to mode 0, which gave colours above, so only the switched-off SKICROSS_USE_COLOR can
    // explain the missing one.
    p.SetIntValue("SKICROSS_COLOR_MODE", 0);
    manager->LoadSettings();
    EXPECT_EQ(manager->GetColour(8), TKVManageSkicross::kNoColour);
    EXPECT_EQ(manager->GetTextColour(8), "");
}

} // namespace
