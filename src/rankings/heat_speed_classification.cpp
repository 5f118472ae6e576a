/*
 * Orders a heat by net speed once the statuses are equal. Speed is where the penalty is taken off,
 * and IsBefore, IsTie, FillSortKey and GetGap go through it, while IsRanked looks at the raw first
 * speed. FillSortKey has to give the same order as IsBefore.
 */
#include "rankings/heat_speed_classification.h"

#include <algorithm>
#include <limits>

#include "foundation/kv_time.h"

bool THeatSpeedClassification::IsRanked(int bib) const {
    const TKVDbTimeInfos* source = GetSource();
    if (source == nullptr) return false;
    const int byStatus = RankedByStatus(bib, source->GetStatus(bib));
    if (byStatus >= 0) return byStatus == 1;
    return source->GetSpeed(bib, 1) > 0;
}

int THeatSpeedClassification::Speed(int bib) const {
    const TKVDbTimeInfos* source = GetSource();
    if (source == nullptr || bib == 0 || source->GetStatus(bib) > 0) return 0;
    const int speed = source->GetSpeed(bib, 1);
    if (speed <= 0) return speed;
    // The subtraction is done in 64 bits and held to the int range, so a large penalty cannot wrap
    // around.
    const int64_t less =
        int64_t{speed} - TruncateMs(source->GetPenalty(bib), source->GetSpeedPrecision());
    return static_cast<int>(std::clamp<int64_t>(less, std::numeric_limits<int>::min(),
                                                std::numeric_limits<int>::max()));
}

bool THeatSpeedClassification::IsBefore(int a, int b) const {
    const TKVDbTimeInfos* source = GetSource();
    if (source == nullptr) return false;
    const int sa = source->GetStatus(a);
    const int sb = source->GetStatus(b);
    if (sa != sb) return sa < sb;
    if (sa == 0) {
        const int va = Speed(a);
        const int vb = Speed(b);
        if (va != vb) return va > vb;
    }
    return IsBeforeByLineOrBib(a, b, sa);
}

bool THeatSpeedClassification::IsTie(int a, int b) const {
    const TKVDbTimeInfos* source = GetSource();
    if (source == nullptr || !GetTiesAllowed()) return false;
    const int status = source->GetStatus(a);
    if (status != source->GetStatus(b) || status != 0) return false;
    return Speed(a) == Speed(b);
}

// status; the higher speed first; lapped line; the higher bib first.
void THeatSpeedClassification::FillSortKey(int bib, int64_t* key) const {
    const int status = GetSource()->GetStatus(bib);
    key[0] = status;
    // Keys sort ascending, hence the minus sign: 90000 becomes -90000 and comes before -85000.
    // With another status the word is 0, because IsBefore does not compare speeds then.
    key[1] = status == 0 ? -int64_t{Speed(bib)} : 0;
    key[2] = IsLappedStatus(status) ? LappedLine(bib) : 0;
    key[3] = -int64_t{bib};
}

int64_t THeatSpeedClassification::GetGap(int bib, bool& atInter) const {
    if (GetSource() == nullptr) return 0;
    atInter = false;
    const int speed = Speed(bib);
    if (speed == 0) return 0;
    // The leader comes first in the subtraction, since the higher speed is better: 90000 against
    // 85000 gives a gap of 5000.
    return int64_t{Speed(GetItem(1))} - speed;
}
