#pragma once
// One heat's time infos in memory (a table of their own in a temporary
// file), a lapped list, and what a ranking shows: its entries by place and
// their ranks.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <vector>

#include "event/db_time_infos.h"
#include "racedb/kvdb.h"
#include "racedb/kvdb_start_list.h"
#include "rankings/kv_custom_classification.h"
#include "support/temp_dir.h"

namespace testsupport {

struct Row {
    int Bib;
    int Status;
    int Time;
    int Penalty = 0;
    std::vector<int> Inters = {}; // inter 1, 2, ...
    int Speed = 0;                // speed 1
};

class HeatTimes {
public:
    explicit HeatTimes(int discipline = 3) : Infos(0, "TTIMEINFOS_HEAT1", 1, discipline) {
        EXPECT_TRUE(Db.Open(Dir.Wide("race.kvdb"), true));
        Infos.SetDb(&Db);
        Infos.Create();
        Infos.UpdateCache();
        Infos.SetStorageMode(TKVDbCustomTimeInfos::kMemoryOnly);
        Infos.SetTimePrecision(5);
        Infos.SetSpeedPrecision(3);
    }

    void Set(const Row& row) {
        Infos.SetStatus(row.Bib, row.Status);
        Infos.SetTime(row.Bib, row.Time);
        Infos.SetPenalty(row.Bib, row.Penalty);
        for (int k = 1; k <= 9; ++k)
            Infos.SetInter(row.Bib, k,
                           k <= static_cast<int>(row.Inters.size()) ? row.Inters[k - 1] : 0);
        Infos.SetSpeed(row.Bib, 1, row.Speed);
    }
    void Set(std::initializer_list<Row> rows) {
        for (const Row& row : rows)
            Set(row);
    }

    // A lapped list holding the bibs in line order; owned by the caller.
    std::unique_ptr<TKVDbStartList> NewLappedList(const std::vector<int>& bibs) {
        auto list =
            std::make_unique<TKVDbStartList>(0, "TLAPPED_HEAT1_" + std::to_string(++mLists));
        list->SetDb(&Db);
        list->Create();
        list->UpdateCache();
        for (const int bib : bibs)
            list->Add(bib, 0);
        return list;
    }

    TempDir Dir;
    TKVDb Db;
    TDbTimeInfos Infos;

private:
    int mLists = 0;
};

inline std::vector<int> Items(const TKVCustomClassification& ranking) {
    std::vector<int> items;
    for (int place = 1; place <= ranking.GetCount(); ++place)
        items.push_back(ranking.GetItem(place));
    return items;
}

inline std::vector<int> Ranks(const TKVCustomClassification& ranking) {
    std::vector<int> ranks;
    for (int place = 1; place <= ranking.GetCount(); ++place)
        ranks.push_back(ranking.GetRankAtPlace(place));
    return ranks;
}

// Build gives the order and ranks; so do Updates of every bib into an
// empty ranking, in the reverse of the bibs' order (the binary search of
// Update on the rules themselves, against Build's sort).
inline void ExpectRanking(TKVCustomClassification& ranking, const std::vector<int>& bibs,
                          const std::vector<int>& items, const std::vector<int>& ranks) {
    ranking.Build();
    EXPECT_EQ(Items(ranking), items);
    EXPECT_EQ(Ranks(ranking), ranks);
    ranking.Clear();
    for (auto bib = bibs.rbegin(); bib != bibs.rend(); ++bib)
        ranking.Update(*bib);
    EXPECT_EQ(Items(ranking), items) << "by Update";
    EXPECT_EQ(Ranks(ranking), ranks) << "by Update";
}

} // namespace testsupport

namespace testsupport {

// The group rank by its plain definition: the entries of the same key at
// the places before the bib's, less those tied with it.
template <class KeyOf>
int ReferenceGroupRank(int bib, KeyOf keyOf, const TKVCustomClassification& ranking) {
    const int place = ranking.GetPlace(bib);
    if (place == 0) return 0;
    const auto key = keyOf(bib);
    if (key.empty()) return 0;
    std::vector<int> same;
    for (int p = 1; p < place; ++p)
        if (keyOf(ranking.GetItem(p)) == key) same.push_back(p);
    int n = static_cast<int>(same.size()) + 1;
    while (n > 1 && ranking.GetRankAtPlace(same[static_cast<size_t>(n - 2)]) ==
                        ranking.GetRankAtPlace(place))
        --n;
    return n;
}

} // namespace testsupport
