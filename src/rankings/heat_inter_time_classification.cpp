/*
 * Ranks bibs by their time at one intermediate and, when the flag is set, falls back to the
 * earlier ones, the last first. IsRanked, IsBefore, FillSortKey and GetGap walk the same range,
 * given by Earlier. IsBefore and FillSortKey must put ranked bibs in the same order, so they have
 * to be changed together.
 */
#include "rankings/heat_inter_time_classification.h"

#include <algorithm>

// For n = 1 this is 0 and the loops over earlier intermediates do not run; for n = 12 it is 9.
int THeatInterTimeClassification::Earlier() const { return std::clamp(mInter - 1, 0, 9); }

bool THeatInterTimeClassification::IsRanked(int bib) const {
    if (GetSource() == nullptr || GetSource()->GetStatus(bib) > 0) return false;
    if (Inter(bib, mInter) > 0) return true;
    if (!mEarlier) return false;
    for (int k = Earlier(); k >= 1; --k)
        if (Inter(bib, k) > 0) return true;
    return false;
}

bool THeatInterTimeClassification::IsBefore(int a, int b) const {
    if (GetSource() == nullptr) return false;
    const int ia = Inter(a, mInter);
    const int ib = Inter(b, mInter);
    if (ia != 0 && ib > ia) return true;
    if (ib != 0 && ia > ib) return false;
    if (mEarlier) {
        const int order = CompareInters(ia, ib);
        if (order != 0) return order > 0;
        for (int k = Earlier(); k >= 1; --k) {
            const int earlier = CompareInters(Inter(a, k), Inter(b, k));
            if (earlier != 0) return earlier > 0;
        }
    }
    return a > b;
}

bool THeatInterTimeClassification::IsTie(int a, int b) const {
    if (GetSource() == nullptr) return false;
    const int ia = Inter(a, mInter);
    // Bibs without a time at n are never tied, even when their earlier times are equal.
    return ia != 0 && ia == Inter(b, mInter);
}

int THeatInterTimeClassification::GetSortKeyLength() const {
    // With the flag and n = 4, three earlier intermediates give 3 + 6 = 9 words.
    return 3 + (mEarlier ? 2 * Earlier() : 0);
}

// none, time at n; with the flag, none, time at each earlier intermediate
// from the last; the higher bib first.
void THeatInterTimeClassification::FillSortKey(int bib, int64_t* key) const {
    const int inter = Inter(bib, mInter);
    key[0] = inter == 0 ? 1 : 0;
    key[1] = inter;
    int64_t* at = key + 2;
    if (mEarlier)
        for (int k = Earlier(); k >= 1; --k, at += 2) {
            const int earlier = Inter(bib, k);
            at[0] = earlier == 0 ? 1 : 0;
            at[1] = earlier;
        }
    *at = -int64_t{bib};
}

int64_t THeatInterTimeClassification::Value(int bib) const {
    if (GetSource() == nullptr || bib == 0) return 0;
    const int inter = Inter(bib, mInter);
    return inter > 0 ? inter : 0;
}

int64_t THeatInterTimeClassification::GetGap(int bib, bool& atInter) const {
    if (GetSource() == nullptr) return 0;
    atInter = false;
    const int leader = GetItem(1);
    const int64_t value = Value(bib);
    if (value != 0) return value - Value(leader);
    if (!mEarlier) return 0;
    // From here the flag stays true, even if no intermediate is found and the gap is 0.
    atInter = true;
    for (int k = Earlier(); k >= 1; --k) {
        const int inter = Inter(bib, k);
        if (inter != 0) return int64_t{inter} - Inter(leader, k);
    }
    return 0;
}
