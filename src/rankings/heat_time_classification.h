#pragma once
// THeatTimeClassification: a heat ranked by status, then time + penalty,
// optionally by the last intermediate reached (with an intermediate count
// above 0 a competitor still on the course is ranked after the finishers),
// then by the lapped line, the higher bib first on a full tie.
// Intermediates beyond 9 do not exist: a larger count is read as 9.
#include "rankings/heat_classification.h"

class THeatTimeClassification : public THeatClassification {
public:
    bool IsRanked(int bib) const override;
    bool IsBefore(int a, int b) const override;
    bool IsTie(int a, int b) const override;
    int64_t Value(int bib) const override;
    int64_t GetGap(int bib, bool& atInter) const override;

    // The intermediate count of the event of the parameters given.
    virtual void LoadInterCount(TParameters& parameters);
    void SetInterCount(int count) {
        mInterCount = count;
        ForgetSortHeads();
    }
    int GetInterCount() const { return mInterCount; }

protected:
    int GetSortKeyLength() const override;
    void FillSortKey(int bib, int64_t* key) const override;

private:
    // The intermediates that take part: min(count, 9).
    int Inters() const;
    // Time + penalty, or 0 without a time.
    int64_t Result(int bib) const;

    int mInterCount = 0;
};
