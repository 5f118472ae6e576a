#pragma once
// THeatInterTimeClassification: a heat ranked at intermediate n by the
// intermediate time, the higher bib first on equal times. With the
// earlier-intermediates flag, competitors who have not reached n yet are
// ranked after those who have, by their last earlier intermediate. No
// status and no penalty take part, except that a status above 0 is not
// ranked.
#include "rankings/heat_classification.h"

class THeatInterTimeClassification : public THeatClassification {
public:
    explicit THeatInterTimeClassification(int n) : mInter(n) {}

    bool IsRanked(int bib) const override;
    bool IsBefore(int a, int b) const override;
    bool IsTie(int a, int b) const override;
    int64_t Value(int bib) const override;
    int Penalty(int /*bib*/) const override { return 0; }
    int64_t GetGap(int bib, bool& atInter) const override;

    virtual void UseEarlierInters(bool use) {
        mEarlier = use;
        ForgetSortHeads();
    }
    int GetInter() const { return mInter; }

protected:
    int GetSortKeyLength() const override;
    void FillSortKey(int bib, int64_t* key) const override;

private:
    // The earlier intermediates that take part: n - 1 down to 1, at most 9.
    int Earlier() const;
    int Inter(int bib, int k) const { return GetSource()->GetInter(bib, k); }

    int mInter;
    bool mEarlier = false;
};
