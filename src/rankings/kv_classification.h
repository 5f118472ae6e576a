#pragma once
// TKVClassification: a classification of the bibs of one heat's time infos
// (its source, not owned). The default rule ranks a bib whose status is 0
// and whose time is above 0, by time + penalty, the lower bib first on
// equal sums. Without a source nothing is ranked and every value is 0.
// Sums of a time and a penalty are 64-bit: both may reach 2^31 - 1.
#include "racedb/kvdb_time_infos.h"
#include "rankings/kv_custom_classification.h"

class TKVClassification : public TKVCustomClassification {
public:
    // The source's bibs that have a row; the list is not touched without a source.
    void FillItems(TKVList2<int>& list) override;
    bool IsRanked(int bib) const override;
    bool IsBefore(int a, int b) const override;
    bool IsTie(int a, int b) const override;
    int GetShift(int /*entry*/) const override { return 0; }

    virtual void SetSource(TKVDbTimeInfos* source) {
        mSource = source;
        ForgetSortHeads();
    }
    virtual TKVDbTimeInfos* GetSource() const { return mSource; }
    virtual bool IsTimeRanking() const { return true; }
    virtual int64_t ValueAt(int place) const { return Value(GetItem(place)); }
    // Milliseconds: time + penalty; 0 for bib 0 or a time of 0 or below.
    virtual int64_t Value(int bib) const;
    virtual int64_t PreviousValue(int /*bib*/) const { return 0; }
    virtual bool IsSpeedRanking() const { return false; }
    virtual int SpeedAt(int place) const { return Speed(GetItem(place)); }
    // Thousandths.
    virtual int Speed(int /*bib*/) const { return 0; }
    virtual int Penalty(int bib) const;

protected:
    int GetSortKeyLength() const override { return 2; }
    void FillSortKey(int bib, int64_t* key) const override;
    // Time + penalty (a missing time counting as 0).
    int64_t Total(int bib) const;

private:
    TKVDbTimeInfos* mSource = nullptr;
};
