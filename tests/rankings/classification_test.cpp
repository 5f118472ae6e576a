// The default rule of a classification, places and ranks, Update, the
// filtered view and group ranks.
#include "rankings/kv_classification.h"

#include <gtest/gtest.h>

#include "event/event_tables.h"
#include "fixtures/timing_write.h"
#include "rankings/group_rank.h"
#include "rankings/heat_times.h"

namespace {

using testsupport::ExpectRanking;
using testsupport::HeatTimes;
using testsupport::Items;
using testsupport::Ranks;
using testsupport::Row;

// One field of competitors and its expected ranking. Items holds the ranked bibs in order of
// place, and Ranks runs parallel to it.
struct RuleCase {
    const char* Name;
    std::vector<Row> Rows;
    std::vector<int> Items;
    std::vector<int> Ranks;
};

// Keeps the order of the rows and includes the bibs that are not expected to be ranked.
std::vector<int> BibsOf(const std::vector<Row>& rows) {
    std::vector<int> bibs;
    for (const Row& row : rows)
        bibs.push_back(row.Bib);
    return bibs;
}

TEST(Classification, DefaultRule) {
    // A row is bib, status, time and an optional penalty. In the first case bib 5 has 60000 + 1000
    // = 61000, equal to bib 3, so both get rank 2 behind bib 7, and bib 3 stands first. In the
    // last case bib 1 sums to 4000000000, which would wrap to a negative number in 32 bits and
    // wrongly lead, while bib 2 lands exactly on 2147483647.
    const RuleCase cases[] = {
        {"equal sums: the lower bib first, sharing the rank of the first",
         {{5, 0, 60000, 1000}, {3, 0, 61000}, {7, 0, 59000}},
         {7, 3, 5},
         {1, 2, 2}},
        {"ties share the first tied place",
         {{4, 0, 70000}, {3, 0, 60000}, {2, 0, 60000}, {1, 0, 50000}},
         {1, 2, 3, 4},
         {1, 2, 2, 4}},
        {"a status above 0 or no time is not ranked",
         {{1, 1, 50000}, {2, 2, 50000}, {3, 3, 50000}, {4, 0, 0, 500}, {6, 0, 55000}},
         {6},
         {1}},
        {"the penalty counts", {{1, 0, 60000, 2000}, {2, 0, 61000}}, {2, 1}, {1, 2}},
        {"sums beyond 2^31 - 1 keep their order",
         {{1, 0, 2000000000, 2000000000}, {2, 0, 2000000000, 147483647}, {3, 0, 2000000000}},
         {3, 2, 1},
         {1, 2, 3}},
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // New times for each case, so no bib of an earlier case lingers.
        HeatTimes heat;
        for (const Row& row : c.Rows)
            heat.Set(row);
        TKVClassification ranking;
        ranking.SetSource(&heat.Infos);
        ExpectRanking(ranking, BibsOf(c.Rows), c.Items, c.Ranks);
    }
}

TEST(Classification, ValuesAreSumsInSixtyFourBits) {
    HeatTimes heat;
    // Bib 1 overflows 32 bits, bib 2 has a penalty but no time, and bib 3 has a status that keeps
    // it out of the ranking.
    heat.Set({{1, 0, 2000000000, 2000000000}, {2, 0, 0, 3000}, {3, 2, 1000, 5}});
    TKVClassification ranking;
    EXPECT_EQ(ranking.Value(1), 0) << "no source";
    EXPECT_EQ(ranking.Penalty(1), 0);
    ranking.SetSource(&heat.Infos);
    ranking.Build();
    EXPECT_EQ(ranking.Value(1), 4000000000);
    // Value takes a bib and ValueAt a place. Bib 1 is the only one ranked, so it holds place 1.
    EXPECT_EQ(ranking.ValueAt(1), 4000000000);
    // Without a time the value is 0, not the penalty of 3000 alone.
    EXPECT_EQ(ranking.Value(2), 0);
    // Value does not look at the status: 1000 + 5, although bib 3 is unranked.
    EXPECT_EQ(ranking.Value(3), 1005);
    EXPECT_EQ(ranking.Value(0), 0);
    EXPECT_EQ(ranking.Penalty(1), 2000000000);
    EXPECT_EQ(ranking.SpeedAt(1), 0);
    EXPECT_TRUE(ranking.IsTimeRanking());
    EXPECT_FALSE(ranking.IsSpeedRanking());
}

// Without a source, Build and Update must do nothing, and a bib is not even tied with itself.
TEST(Classification, WithoutSourceNothingIsRanked) {
    TKVClassification ranking;
    ranking.Build();
    ranking.Update(4);
    EXPECT_EQ(ranking.GetCount(), 0);
    EXPECT_FALSE(ranking.IsRanked(4));
    EXPECT_FALSE(ranking.IsBefore(1, 2));
    EXPECT_FALSE(ranking.IsTie(1, 1));
}

TEST(Classification, UpdateMovesDropsAndIgnoresEntryZero) {
    HeatTimes heat;
    // Entry 0 gets the best time of all, so it would show up in first place if it were stored.
    heat.Set({{1, 0, 50000}, {2, 0, 60000}, {3, 0, 70000}, {0, 0, 10000}});
    TKVClassification ranking;
    ranking.SetSource(&heat.Infos);
    ranking.Build();
    EXPECT_EQ(Items(ranking), (std::vector<int>{1, 2, 3})) << "entry 0 is never stored";
    ranking.Update(0);
    EXPECT_EQ(Items(ranking), (std::vector<int>{1, 2, 3}));
    // Only Update follows each change from here on, without a new Build. 40000 beats 50000, so bib
    // 3 goes from last to first.
    heat.Set({3, 0, 40000});
    ranking.Update(3);
    EXPECT_EQ(Items(ranking), (std::vector<int>{3, 1, 2}));
    // A status of 2 takes bib 1 out although its time is unchanged.
    heat.Set({1, 2, 50000});
    ranking.Update(1);
    EXPECT_EQ(Items(ranking), (std::vector<int>{3, 2}));
    // Losing its time takes bib 2 out in the same way; the next change brings it back.
    heat.Set({2, 0, 0});
    ranking.Update(2);
    EXPECT_EQ(Items(ranking), (std::vector<int>{3}));
    heat.Set({2, 0, 40000});
    ranking.Update(2);
    EXPECT_EQ(Items(ranking), (std::vector<int>{2, 3})) << "equal sums: lower bib first";
    EXPECT_EQ(Ranks(ranking), (std::vector<int>{1, 1}));
}

// Places count from 1, so 0, negative places and 3 of 2 are out of range. A bib that is not
// ranked, such as 7, likewise gets place and rank 0.
TEST(Classification, PlacesOutOfRangeGiveZero) {
    HeatTimes heat;
    heat.Set({{1, 0, 50000}, {2, 0, 60000}});
    TKVClassification ranking;
    ranking.SetSource(&heat.Infos);
    ranking.Build();
    EXPECT_EQ(ranking.GetRankAtPlace(0), 0);
    EXPECT_EQ(ranking.GetRankAtPlace(-1), 0);
    EXPECT_EQ(ranking.GetRankAtPlace(3), 0);
    EXPECT_EQ(ranking.GetItem(0), 0);
    EXPECT_EQ(ranking.GetItem(3), 0);
    EXPECT_EQ(ranking.ValueAt(3), 0);
    EXPECT_EQ(ranking.GetPlace(7), 0);
    EXPECT_EQ(ranking.GetRank(7), 0);
}

// Ten finishers, bib b in place b.
struct TenFinishers {
    TenFinishers() {
        // Times run from 51000 to 60000, all different, so place and rank are equal at the start.
        for (int bib = 1; bib <= 10; ++bib)
            heat.Set({bib, 0, 50000 + bib * 1000});
        ranking.SetSource(&heat.Infos);
        ranking.Build();
    }
    // Declared before ranking, which keeps a pointer to heat.Infos, so the times are destroyed
    // last.
    HeatTimes heat;
    TKVClassification ranking;
};

TKVList2<int> Set(std::initializer_list<int> bibs) {
    TKVList2<int> set;
    for (const int bib : bibs)
        set.Add(bib);
    return set;
}

TEST(FilteredRanking, TheViewAnswersWhileTheFilterIsOn) {
    TenFinishers fixture;
    HeatTimes& heat = fixture.heat;
    TKVClassification& ranking = fixture.ranking;
    // Bib 9 is given twice and 42 is not ranked; the view holds 9 once and leaves 42 out.
    ranking.SetFilter(Set({9, 5, 9, 42}));
    EXPECT_TRUE(ranking.IsFilterActive());
    EXPECT_EQ(Items(ranking), (std::vector<int>{5, 9}));
    EXPECT_EQ(ranking.GetCount(), 2);
    EXPECT_EQ(ranking.GetPlace(9), 2);
    EXPECT_EQ(ranking.GetRank(9), 2);
    // Place 2 in the view is place 9 among all ten. For bib 4, outside the filter, the view says 0
    // and the whole ranking 4.
    EXPECT_EQ(ranking.GetPlaceInAll(9), 9);
    EXPECT_EQ(ranking.GetPlace(4), 0);
    EXPECT_EQ(ranking.GetPlaceInAll(4), 4);
    // 50000 is below the 51000 of bib 1, so bib 9 leads the view and, once the filter is off, the
    // whole ranking.
    heat.Set({9, 0, 50000});
    ranking.Update(9);
    EXPECT_EQ(Items(ranking), (std::vector<int>{9, 5})) << "Update keeps the filter";
    // Empties the ranking but not the filter, so the Build that follows is filtered at once.
    ranking.Clear();
    EXPECT_TRUE(ranking.IsFilterActive());
    EXPECT_EQ(ranking.GetCount(), 0);
    ranking.Build();
    EXPECT_EQ(Items(ranking), (std::vector<int>{9, 5})) << "Build keeps the filter";
    ranking.ClearFilter();
    EXPECT_EQ(ranking.GetCount(), 10);
    EXPECT_EQ(ranking.GetPlace(9), 1);
}

TEST(FilteredRanking, TheViewIsRefreshedWheneverTheFilterTurnsOn) {
    // Changes made while the filter is off, then the same set again.
    struct Sequence {
        const char* Name;
        // A plain function pointer; the lambdas below capture nothing and so convert to it.
        void (*Change)(HeatTimes&, TKVClassification&);
        std::vector<int> View;
    };
    const Sequence sequences[] = {
        {"Update",
         [](HeatTimes& h, TKVClassification& r) {
             h.Set({9, 0, 1000}), r.Update(9);
         },
         {9, 5}},
        {"Build",
         [](HeatTimes& h, TKVClassification& r) {
             h.Set({5, 2, 1000}), r.Build();
         },
         {9}},
        {"Clear", [](HeatTimes&, TKVClassification& r) { r.Clear(); }, {}},
    };
    for (const Sequence& s : sequences) {
        SCOPED_TRACE(s.Name);
        TenFinishers fixture;
        fixture.ranking.SetFilter(Set({5, 9}));
        EXPECT_EQ(Items(fixture.ranking), (std::vector<int>{5, 9}));
        fixture.ranking.ClearFilter();
        s.Change(fixture.heat, fixture.ranking);
        // The same two bibs in another list type. If the view were reused because the set is
        // equal, it would still show 5 before 9 after the Update case.
        TKVListUnique<int> same;
        same.Add(5);
        same.Add(9);
        fixture.ranking.SetFilter(same);
        EXPECT_EQ(Items(fixture.ranking), s.View);
        EXPECT_EQ(Ranks(fixture.ranking).size(), s.View.size());
    }
}

// A race whose competitors 1 to 7 have the categories below (4: none).
class GroupRanks : public ::testing::Test {
protected:
    // Field numbers of the competitors table, used for both GetGroupRank and GetValue.
    static constexpr int kCategory = 10;
    static constexpr int kSex = 8;

    static fixtures::Race Race() {
        fixtures::Race race = fixtures::StandardRace();
        // Entry i belongs to bib i + 1; other competitors keep the category of the standard race.
        const char* categories[] = {"B", "A", "A", "", "A", "A", "B"};
        for (fixtures::Competitor& competitor : race.Competitors)
            if (competitor.Bib >= 1 && competitor.Bib <= 7)
                competitor.Category = categories[competitor.Bib - 1];
        return race;
    }

    GroupRanks() : event(Race()) {
        // An ASSERT cannot be used in a constructor, because it returns from the function.
        EXPECT_TRUE(event.Open());
        heat.Set({{1, 0, 50000},
                  {2, 0, 51000},
                  {3, 0, 52000},
                  {4, 0, 52500},
                  {5, 0, 52000},
                  {6, 0, 54000},
                  {7, 0, 55000},
                  {8, 2, 40000}});
        ranking.SetSource(&heat.Infos);
        ranking.Build();
    }
    // Gives the group ranks in the order in which the bibs are asked for.
    std::vector<int> Category(std::initializer_list<int> bibs) {
        std::vector<int> ranks;
        for (const int bib : bibs)
            ranks.push_back(GetGroupRank(bib, kCategory, event.Competitors(), ranking));
        return ranks;
    }

    testsupport::EventTables event;
    HeatTimes heat;
    TKVClassification ranking;
};

TEST_F(GroupRanks, TiedMembersShareTheirGroupRank) {
    // Bibs 3 and 5 both have 52000 and share rank 3, so bib 4 gets 5. Within A the order 2, 3, 5,
    // 6 gives 1, 2, 2, 4; within B, bibs 1 and 7 give 1, 2.
    ASSERT_EQ(Items(ranking), (std::vector<int>{1, 2, 3, 5, 4, 6, 7}));
    ASSERT_EQ(Ranks(ranking), (std::vector<int>{1, 2, 3, 3, 5, 6, 7}));
    // 2 is first of A behind a B; 3 and 5 tied; 4 has no category; 8 unranked.
    EXPECT_EQ(Category({1, 2, 3, 5, 4, 6, 7, 8}), (std::vector<int>{1, 1, 2, 2, 0, 4, 2, 0}));
    TDbCompetitors& competitors = event.Competitors();
    const auto sexOf = [&competitors](int bib) {
        return competitors.GetValue(competitors.GetIdxFromNum(bib), kSex);
    };
    for (int bib = 1; bib <= 8; ++bib)
        EXPECT_EQ(GetGroupRank(bib, kSex, competitors, ranking),
                  testsupport::ReferenceGroupRank(bib, sexOf, ranking))
            << bib;
    EXPECT_EQ(Category({6, 7}), (std::vector<int>{4, 2})) << "each field keeps its own ranks";
}

TEST_F(GroupRanks, FollowTheViewAndEveryChange) {
    // Asked before the filter is set, so ranks kept from this call would show up as wrong below.
    EXPECT_EQ(Category({6}), (std::vector<int>{4}));
    TKVList2<int> set;
    for (const int bib : {3, 5, 6, 1})
        set.Add(bib);
    ranking.SetFilter(set);
    ASSERT_EQ(Ranks(ranking), (std::vector<int>{1, 2, 2, 4}));
    // In the view A consists of 3, 5 and 6, so the tied pair moves up to 1 and bib 6 to 3. Bib 2
    // is filtered out and gets 0.
    EXPECT_EQ(Category({1, 3, 5, 6, 2}), (std::vector<int>{1, 1, 1, 3, 0}));
    ranking.ClearFilter();
    // Bib 6 now leads everyone, which pushes 2 to second and the tied 3 and 5 to third in A.
    heat.Set({6, 0, 40000});
    ranking.Update(6);
    EXPECT_EQ(Category({6, 2, 3, 5, 1}), (std::vector<int>{1, 2, 3, 3, 1}));
}

TEST_F(GroupRanks, FollowACategoryChangedByTheTimingProgram) {
    EXPECT_EQ(Category({7, 2}), (std::vector<int>{2, 1}));
    // Bib 2 joins B between 1 and 7, so 7 falls from 2 to 3. The ranking itself is not touched:
    // the refreshed table alone must renew the group ranks.
    fixtures::TimingWrite(event.Start.MainFile(),
                          "UPDATE TCOMPETITORS SET C_CATEGORY = 'B' WHERE C_NUM = 2");
    EXPECT_TRUE(event.Competitors().UpdateCache());
    EXPECT_EQ(Category({7, 2}), (std::vector<int>{3, 2})) << "the table's copy moved";
    fixtures::TimingWrite(event.Start.MainFile(),
                          "UPDATE TCOMPETITORS SET C_CATEGORY = 'A' WHERE C_NUM = 2");
    event.Competitors().UpdateCache();
    // This time the table and the ranking both change before the ranks are asked for again.
    ranking.Build();
    EXPECT_EQ(Category({7, 2}), (std::vector<int>{2, 1}));
}

} // namespace
