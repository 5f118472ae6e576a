// The heat rankings at an intermediate and by speed: their rules, values
// and gaps.
#include <gtest/gtest.h>

#include "rankings/heat_inter_time_classification.h"
#include "rankings/heat_speed_classification.h"
#include "rankings/heat_times.h"

namespace {

using testsupport::ExpectRanking;
using testsupport::HeatTimes;
using testsupport::Items;
using testsupport::Ranks;
using testsupport::Row;

// Checks two heat rankings, one by intermediate time and one by speed, on rows held in memory.
// Rows go into a HeatTimes, whose Infos becomes the ranking's source; options are set before the
// ranking is built, and the order and ranks are compared with a table. The bibs collected here go
// to ExpectRanking, which needs them to repeat the ranking entry by entry through Update. The
// other tests read single values and gaps.
std::vector<int> Fill(HeatTimes& heat, const std::vector<Row>& rows) {
    std::vector<int> bibs;
    for (const Row& row : rows) {
        heat.Set(row);
        bibs.push_back(row.Bib);
    }
    return bibs;
}

struct InterCase {
    const char* Name;
    int Inter;
    bool Earlier;
    std::vector<int> Items;
    std::vector<int> Ranks;
};

// 5 is first at inter 2; 1 and 2 tie there; the penalty, the finish time
// of 6 and the status of 4 take no part but a status above 0 is out; 3 and
// 7 have inter 1 only.
const std::vector<Row> kInterRows{
    {1, 0, 0, 0, {10000, 20000}},
    {2, 0, 0, 0, {9000, 20000}},
    {3, 0, 0, 0, {9000}},
    {4, 1, 0, 0, {5000, 15000}},
    {5, 0, 0, 0, {0, 19000}},
    {6, 0, 70000, 5000, {10000, 21000}},
    {7, 0, 0, 0, {8000}},
    {8, 0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0, 4000}},
    {9, 0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
};

TEST(HeatInterTimeClassification, Rules) {
    // With earlier intermediates, 5 (19,000), 2 and 1 (20,000) and 6 (21,000) come first, then 7
    // (8,000) and 3 (9,000), whose smaller times are from inter 1 only. The tie of 2 and 1 uses up
    // places 2 and 3, so 6 has rank 4.
    const InterCase cases[] = {
        {"intermediate 2", 2, false, {5, 2, 1, 6}, {1, 2, 2, 4}},
        {"intermediate 2 and earlier ones", 2, true, {5, 2, 1, 6, 7, 3}, {1, 2, 2, 4, 5, 6}},
        {"intermediate 1 has no earlier ones", 1, true, {7, 3, 2, 6, 1}, {1, 2, 2, 4, 4}},
        {"intermediate 12 with earlier ones reads 9 to 1",
         12,
         true,
         {8, 5, 2, 1, 6, 7, 3},
         {1, 2, 3, 4, 5, 6, 7}},
        {"intermediate 12 alone ranks nobody", 12, false, {}, {}},
    };
    for (const InterCase& c : cases) {
        SCOPED_TRACE(c.Name);
        HeatTimes heat;
        const std::vector<int> bibs = Fill(heat, kInterRows);
        THeatInterTimeClassification ranking(c.Inter);
        ranking.SetSource(&heat.Infos);
        ranking.UseEarlierInters(c.Earlier);
        ExpectRanking(ranking, bibs, c.Items, c.Ranks);
    }
}

TEST(HeatInterTimeClassification, ValuesAndGaps) {
    HeatTimes heat;
    Fill(heat, kInterRows);
    THeatInterTimeClassification ranking(2);
    ranking.SetSource(&heat.Infos);
    ranking.UseEarlierInters(true);
    ranking.Build();
    EXPECT_EQ(ranking.Value(1), 20000);
    EXPECT_EQ(ranking.Value(3), 0);
    EXPECT_EQ(ranking.Penalty(6), 0);
    // Starts as true so that the false expected below proves that GetGap writes the flag.
    bool atInter = true;
    EXPECT_EQ(ranking.GetGap(1, atInter), 1000);
    EXPECT_FALSE(atInter);
    // Bib 3 is compared at inter 1, where leader 5 holds 0, so the gap is 9,000 - 0 and the flag
    // turns true.
    EXPECT_EQ(ranking.GetGap(3, atInter), 9000) << "the leader has no inter 1";
    EXPECT_TRUE(atInter);
    // After this Build bib 3 is no longer ranked, so its gap is 0 and the flag false.
    ranking.UseEarlierInters(false);
    ranking.Build();
    EXPECT_EQ(ranking.GetGap(3, atInter), 0);
    EXPECT_FALSE(atInter);
}

struct SpeedCase {
    int Precision;
    int SpeedOfBib1;
    std::vector<int> Items;
    std::vector<int> Ranks;
};

TEST(HeatSpeedClassification, RulesAtEachSpeedPrecision) {
    // Bib 1: 98,000 less a penalty of 25 truncated to the precision.
    const std::vector<Row> rows{{1, 0, 0, 25, {}, 98000}, {2, 0, 0, 0, {}, 97980},
                                {3, 0, 0, 0, {}, 97975},  {4, 0, 0, 0, {}, 0},
                                {5, 1, 0, 0, {}, 99000},  {6, 2, 0, 0, {}, 99000},
                                {7, 2, 0, 0, {}, 99500},  {8, 2, 0, 0, {}, 0}};
    // At precision 3 bib 1 has 98,000 - 25 = 97,975 and ties with 3; at 2 the penalty counts as
    // 20, giving 97,980 and a tie with 2; at 1 it counts as 0, and bibs 2 and 3 tie behind.
    const SpeedCase cases[] = {
        {3, 97975, {2, 3, 1, 8, 6}, {1, 2, 2, 4, 5}},
        {2, 97980, {2, 1, 3, 8, 6}, {1, 1, 3, 4, 5}},
        {1, 98000, {1, 3, 2, 8, 6}, {1, 2, 2, 4, 5}},
    };
    for (const SpeedCase& c : cases) {
        SCOPED_TRACE(c.Precision);
        HeatTimes heat;
        std::vector<int> bibs = Fill(heat, rows);
        heat.Infos.SetSpeedPrecision(static_cast<uint8_t>(c.Precision));
        THeatSpeedClassification ranking;
        ranking.SetSource(&heat.Infos);
        // The released list passes to the ranking. Only 8 and 6 are in it, so 7, with the same
        // status, stays out.
        ranking.SetLappedList(heat.NewLappedList({8, 6}).release(), true);
        EXPECT_EQ(ranking.Speed(1), c.SpeedOfBib1);
        ExpectRanking(ranking, bibs, c.Items, c.Ranks);
        // SpeedAt takes a place, Speed a bib.
        EXPECT_EQ(ranking.SpeedAt(1), ranking.Speed(c.Items[0]));
        bool atInter = true;
        EXPECT_EQ(ranking.GetGap(c.Items[1], atInter),
                  ranking.Speed(c.Items[0]) - ranking.Speed(c.Items[1]));
        EXPECT_FALSE(atInter);
        EXPECT_EQ(ranking.GetGap(8, atInter), 0);
        EXPECT_EQ(ranking.Speed(5), 0) << "status above 0";
        EXPECT_EQ(ranking.Value(1), 0);
        EXPECT_EQ(ranking.Penalty(1), 25);
    }
}

TEST(HeatSpeedClassification, SpeedPenaltyTruncation) {
    HeatTimes heat;
    heat.Set({1, 0, 0, 25, {}, 980});
    THeatSpeedClassification ranking;
    EXPECT_EQ(ranking.Speed(1), 0) << "no source";
    ranking.SetSource(&heat.Infos);
    EXPECT_EQ(ranking.Speed(1), 955);
    // Takes effect without a Build: 25 is cut to 20, so 980 - 20 = 960.
    heat.Infos.SetSpeedPrecision(2);
    EXPECT_EQ(ranking.Speed(1), 960);
    EXPECT_EQ(ranking.Speed(0), 0);
    EXPECT_TRUE(ranking.IsSpeedRanking());
    EXPECT_FALSE(ranking.IsTimeRanking());
}

} // namespace
