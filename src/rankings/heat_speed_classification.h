#pragma once
// THeatSpeedClassification: a heat of a speed event, ranked by status, then
// by the first speed less the penalty (truncated to the speed precision),
// the highest first, then by the lapped line and the higher bib.
#include "rankings/heat_classification.h"

class THeatSpeedClassification : public THeatClassification {
public:
    bool IsRanked(int bib) const override;
    bool IsBefore(int a, int b) const override;
    bool IsTie(int a, int b) const override;
    bool IsTimeRanking() const override { return false; }
    bool IsSpeedRanking() const override { return true; }
    int64_t Value(int /*bib*/) const override { return 0; }
    int Speed(int bib) const override;
    int64_t GetGap(int bib, bool& atInter) const override;

protected:
    int GetSortKeyLength() const override { return 4; }
    void FillSortKey(int bib, int64_t* key) const override;
};
