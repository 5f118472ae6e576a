#pragma once
// THeatClassification: the base of the rankings of one heat. It adds whether
// two competitors may be tied (not in a discipline type 11 event), and the
// heat's lapped list (optionally owned): a competitor who abandoned while
// listed there stays ranked after the finishers, by the line. Every heat
// ranking puts the higher bib first on a full tie.
#include "rankings/kv_classification.h"

class TKVDbStartList;
class TParameters;

class THeatClassification : public TKVClassification {
public:
    THeatClassification() = default;
    THeatClassification(const THeatClassification&) = delete;
    THeatClassification& operator=(const THeatClassification&) = delete;
    ~THeatClassification() override;

    // The source's bibs, then the lapped list's bibs not listed yet.
    void FillItems(TKVList2<int>& list) override;
    // Ties are allowed unless the event's discipline type is 11.
    virtual void Init(TParameters& parameters);
    // Deletes the current list when owned.
    virtual void SetLappedList(TKVDbStartList* list, bool owned);
    virtual TKVDbStartList* GetLappedList() const { return mLappedList; }
    // GetCount without lapped list; with it, the place of the last entry
    // whose status is 0 (0 when none).
    virtual int GetFinishedCount() const;
    // The source's bibs with the status; for the abandon status with a
    // lapped list, those of the lapped list are left out.
    virtual void GetBibsWithStatus(int status, TKVList2<int>& list) const;
    virtual int GetStatus(int bib) const;
    // The gap to the leader (place 1); `atInter` tells whether it is
    // measured at an intermediate. 0 without source, flag untouched.
    virtual int64_t GetGap(int bib, bool& atInter) const = 0;

    bool GetTiesAllowed() const { return mTiesAllowed; }

protected:
    // The bib's line in the lapped list; 0 without list or when absent.
    int LappedLine(int bib) const;
    // True when the status is the abandon status and a lapped list is set.
    bool IsLappedStatus(int status) const;
    // The last steps of a heat ranking's order, for equal statuses: the
    // smaller lapped line (abandons with a lapped list), then the higher bib.
    bool IsBeforeByLineOrBib(int a, int b, int status) const;
    // One intermediate of two competitors: the earlier time first, a time
    // before none. 1 a first, -1 b first, 0 undecided.
    static int CompareInters(int ia, int ib);
    // Ranked by the status alone: an abandon listed in the lapped list is
    // ranked, a status above 0 is not. 1 ranked, 0 not ranked, -1 undecided.
    int RankedByStatus(int bib, int status) const;

private:
    bool mTiesAllowed = true;
    TKVDbStartList* mLappedList = nullptr;
    bool mOwnsLappedList = false;
};
