/*
 * Finds the bib's place and reads its rank from a vector of ranks indexed by place, which the
 * classification supplies.
 */
#include "rankings/group_rank.h"

#include "racedb/kvdb_competitors.h"

int GetGroupRank(int bib, int field, TKVDbCompetitors& competitors,
                 const TKVCustomClassification& classification) {
    const int place = classification.GetPlace(bib);
    if (place == 0) return 0;
    const std::vector<int>& ranks = classification.GroupRanks(
        &competitors, field, competitors.GetCacheUpdateValue(), [&competitors, field](int entry) {
            // The entry is a bib, so its row is looked up first.
            return competitors.GetValue(competitors.GetIdxFromNum(entry), field);
        });
    return ranks[static_cast<size_t>(place)];
}
