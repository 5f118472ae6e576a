/*
 * Ranks a heat by time with penalty and places bibs without a result by the intermediates they
 * reached. IsBefore compares two bibs, and FillSortKey writes the same criteria as integers that
 * sort ascending, so a change to one needs the same change in the other. Both take the
 * intermediates from the last to the first within the limit set by Inters. IsTie looks at the
 * results alone and is therefore looser than the order.
 */
#include "rankings/heat_time_classification.h"

#include <algorithm>

#include "event/parameters.h"

void THeatTimeClassification::LoadInterCount(TParameters& parameters) {
    SetInterCount(parameters.GetInterCount());
}

int THeatTimeClassification::Inters() const { return std::clamp(mInterCount, 0, 9); }

int64_t THeatTimeClassification::Result(int bib) const {
    const TKVDbTimeInfos* source = GetSource();
    const int time = source->GetTime(bib);
    return time != 0 ? int64_t{time} + source->GetPenalty(bib) : 0;
}

bool THeatTimeClassification::IsRanked(int bib) const {
    const TKVDbTimeInfos* source = GetSource();
    if (source == nullptr) return false;
    const int byStatus = RankedByStatus(bib, source->GetStatus(bib));
    if (byStatus >= 0) return byStatus == 1;
    // When the status leaves it open, one counted intermediate is enough to be ranked; with a
    // count of 0 only a time is.
    for (int k = Inters(); k >= 1; --k)
        if (source->GetInter(bib, k) > 0) return true;
    return source->GetTime(bib) > 0;
}

bool THeatTimeClassification::IsBefore(int a, int b) const {
    const TKVDbTimeInfos* source = GetSource();
    if (source == nullptr) return false;
    const int sa = source->GetStatus(a);
    const int sb = source->GetStatus(b);
    if (sa != sb) return sa < sb;
    if (sa == 0) {
        const int64_t ta = Result(a);
        const int64_t tb = Result(b);
        if (ta != 0 && tb > ta) return true;
        if (tb != 0 && ta > tb) return false;
        // A result comes before none, also without intermediates: a time
        // whose penalty brings the sum to 0 would otherwise be placed by its
        // bib against every result, an order that is not transitive.
        if ((ta != 0) != (tb != 0)) return ta != 0;
        // Equal results reach this loop too: two finishers with the same sum are ordered by the
        // last intermediate at which they differ, although IsTie may still report a tie.
        for (int k = Inters(); k >= 1; --k) {
            const int order = CompareInters(source->GetInter(a, k), source->GetInter(b, k));
            if (order != 0) return order > 0;
        }
    }
    return IsBeforeByLineOrBib(a, b, sa);
}

bool THeatTimeClassification::IsTie(int a, int b) const {
    const TKVDbTimeInfos* source = GetSource();
    if (source == nullptr || !GetTiesAllowed()) return false;
    const int status = source->GetStatus(a);
    if (status != source->GetStatus(b) || status != 0) return false;
    const int64_t ta = Result(a);
    return ta != 0 && ta == Result(b);
}

// With 2 intermediates the key has 9 words: status in word 0, result in 1 and 2, intermediates in
// 3 to 6, lapped line in 7 and bib in 8.
int THeatTimeClassification::GetSortKeyLength() const { return 5 + 2 * Inters(); }

// status; no result, result; for each intermediate from the last: none, time;
// lapped line; the higher bib first.
void THeatTimeClassification::FillSortKey(int bib, int64_t* key) const {
    const TKVDbTimeInfos* source = GetSource();
    const int status = source->GetStatus(bib);
    const int inters = Inters();
    // Words that do not apply to a status must be equal for its bibs, so that the later words
    // decide.
    std::fill(key, key + GetSortKeyLength(), 0);
    key[0] = status;
    if (status == 0) {
        const int64_t result = Result(bib);
        key[1] = result == 0 ? 1 : 0;
        key[2] = result;
        for (int k = inters; k >= 1; --k) {
            const int inter = source->GetInter(bib, k);
            int64_t* at = key + 3 + 2 * (inters - k);
            at[0] = inter == 0 ? 1 : 0;
            at[1] = inter;
        }
    }
    if (IsLappedStatus(status)) key[3 + 2 * inters] = LappedLine(bib);
    key[4 + 2 * inters] = -int64_t{bib};
}

int64_t THeatTimeClassification::Value(int bib) const {
    const TKVDbTimeInfos* source = GetSource();
    if (source == nullptr || bib == 0) return 0;
    // Result leaves out only a time of 0; here a status above 0 or a negative time gives 0 as
    // well.
    if (source->GetStatus(bib) > 0) return 0;
    const int time = source->GetTime(bib);
    return time <= 0 ? 0 : int64_t{time} + source->GetPenalty(bib);
}

int64_t THeatTimeClassification::GetGap(int bib, bool& atInter) const {
    const TKVDbTimeInfos* source = GetSource();
    if (source == nullptr) return 0;
    atInter = false;
    const int leader = GetItem(1);
    const int64_t value = Value(bib);
    if (value != 0) return value - Value(leader);
    if (Inters() == 0) return 0;
    atInter = true;
    for (int k = Inters(); k >= 1; --k) {
        const int inter = source->GetInter(bib, k);
        // Both times are taken at the last intermediate this bib has: 40300 against the leader's
        // 40100 gives 200, even when the leader has already finished.
        if (inter != 0) return int64_t{inter} - source->GetInter(leader, k);
    }
    return 0;
}
