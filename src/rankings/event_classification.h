#pragma once
// TEventClassification: the ranking of an event over several heats. The
// used heats (FINAL_RANKING_USE_HEAT<i>) before the live heat are read and
// ranked once at Init; the live heat joins through the live display's own
// heat ranking (SetCurrentHeat). A bib's results are combined by the
// event's FINAL_RANKING_TYPE (see heat_combination.h); positions 1, 2, ...
// number the used heats, the live heat last when used. The used heats are
// not limited in number.
//
// Order: with one used heat, that heat's own rules; otherwise Compare (a
// class of the count of results, then the combined value), the higher bib
// first on a full tie. Compare is a strict weak ordering and IsTie its
// equivalence, so Build sorts on a key and Update halves as in the heat
// rankings.
#include <memory>
#include <unordered_map>
#include <vector>

#include "rankings/heat_combination.h"
#include "rankings/kv_classification.h"

class TKVDbStartList;
class THeatClassification;
class TParameters;

class TEventClassification : public TKVClassification {
public:
    TEventClassification();
    TEventClassification(const TEventClassification&) = delete;
    TEventClassification& operator=(const TEventClassification&) = delete;
    ~TEventClassification() override;

    // Every candidate of the used heats' rankings, once, in heat order.
    void FillItems(TKVList2<int>& list) override;
    bool IsRanked(int bib) const override;
    bool IsBefore(int a, int b) const override;
    bool IsTie(int a, int b) const override;
    int64_t PreviousValue(int bib) const override = 0;
    // Type 0: the sum of the heats' penalties; otherwise 0.
    int Penalty(int bib) const override;
    // The order keys are kept per bib: Build and Clear forget them all,
    // Update the bib's.
    void Clear() override;
    void Update(int bib) override;
    void Build() override;

    // Reads the rules and the used heats 1 .. heatCount of the event, with
    // their time infos and time-only heat rankings, built once.
    virtual void Init(int heatCount, TParameters& parameters);
    // The live heat's ranking (not owned): its source becomes this ranking's
    // source; when the live heat is used it takes the last position.
    virtual void SetCurrentHeat(THeatClassification* ranking);
    // The views by position; null outside 1 .. GetUsedCount().
    virtual TKVDbTimeInfos* GetHeatTimeInfos(int position) const;
    virtual THeatClassification* GetHeatClassification(int position) const;
    virtual bool IsRoundRanking() const { return false; }
    // The bib's value, speed and penalty in the heat at the position; 0
    // without a heat ranking there.
    virtual int64_t HeatValue(int position, int bib) const;
    virtual int HeatSpeed(int position, int bib) const;
    virtual int HeatPenalty(int position, int bib) const;
    // 0 when placed (in all items); else the highest status over the used heats.
    virtual int GetStatus(int bib) const;
    virtual bool IsCountedHeat(int heat, int bib) const;
    virtual bool HasStarted(int bib) const;
    virtual int GetFinishedCount() const;
    // Status 99: the bibs ranked in the first used heat that are not on the
    // second heat's start list (type 0 with two used heats); otherwise the
    // bibs with the status in any used heat, once each, ascending.
    virtual void GetBibsWithStatus(int status, TKVList2<int>& list) const;

    // The combination of the bib's results; without the live position when
    // includeCurrent is false.
    virtual void Compute(int bib, TCombination& out, bool withPositions, bool includeCurrent) const;
    // 1 a first, -1 b first, 0 not separated.
    virtual int Compare(int a, int b) const;

    // Init's steps without an event, also for tests: the rules, then each
    // used heat with its time infos and ranking (owned; built here).
    void SetRules(int type, int disciplineType, int liveHeat, bool liveHeatUsed);
    void AddUsedHeat(int heat, std::unique_ptr<TKVDbTimeInfos> infos,
                     std::unique_ptr<THeatClassification> ranking);

    int GetRankingType() const { return mType; }
    int GetUsedCount() const { return static_cast<int>(mHeats.size()); }
    int GetUsedHeat(int position) const;
    int GetCurrentPosition() const { return mCurrentPosition; }
    int GetLiveHeat() const { return mLiveHeat; }

protected:
    // The result that the rules read: the heat's value (time) or speed.
    virtual int64_t HeatResult(int position, int bib) const = 0;
    virtual bool IsLargerBetter() const = 0;
    // Whether the combined value sorts ascending (true) or descending.
    virtual bool IsSmallerValueFirst() const = 0;
    int GetSortKeyLength() const override;
    void FillSortKey(int bib, int64_t* key) const override;
    int64_t CombinedValue(int bib) const;

private:
    // 16 bytes: Update's halving reads one per comparison, at random bibs.
    struct TOrderKey {
        int64_t Value = 0;
        int CountClass = 0;
        bool Known = false;
    };
    struct THeat {
        int Number = 0;
        std::unique_ptr<TKVDbTimeInfos> OwnedInfos;
        std::unique_ptr<THeatClassification> OwnedRanking;
        TKVDbTimeInfos* Infos = nullptr;
        THeatClassification* Ranking = nullptr;
    };
    // A bib's result in each used heat (the live one included or not), in
    // position order.
    struct THeatResults;
    void GatherResults(int bib, bool includeCurrent, THeatResults& results) const;
    // The count class and the signed value that Compare orders by, computed
    // once until the bib is updated or the ranking built again.
    const TOrderKey& OrderKey(int bib) const;
    TOrderKey& OrderKeySlot(int bib) const;
    TOrderKey OrderKeyOf(const THeatResults& results) const;
    void ForgetOrderKeys();
    int PositionOf(int heat) const;
    static bool HasStartedIn(const TKVDbTimeInfos* infos, int bib);

    int mType = 0;
    bool mTiesAllowed = true;
    bool mAnyHeat = false;
    int mLiveHeat = 1;
    bool mLiveHeatUsed = false;
    int mCurrentPosition = 0;
    std::vector<THeat> mHeats; // index position - 1
    std::unique_ptr<TKVDbStartList> mSecondStartList;
    mutable std::vector<TOrderKey> mOrderKeys; // by bib, for bibs 0 .. kNearBibs - 1
    mutable std::unordered_map<int, TOrderKey> mFarOrderKeys;
};

// Combined times: smaller is better.
class TEventTimeClassification : public TEventClassification {
public:
    int64_t Value(int bib) const override { return CombinedValue(bib); }
    // Type 0: the sum without the live heat; type 6 with the live heat
    // third: the best of the first two; otherwise 0.
    int64_t PreviousValue(int bib) const override;

protected:
    int64_t HeatResult(int position, int bib) const override { return HeatValue(position, bib); }
    bool IsLargerBetter() const override { return false; }
    bool IsSmallerValueFirst() const override { return true; }
};

// Combined speeds: larger is better, but the differences (4, 5) rank the
// smaller first.
class TEventSpeedClassification : public TEventClassification {
public:
    bool IsTimeRanking() const override { return false; }
    bool IsSpeedRanking() const override { return true; }
    int64_t Value(int /*bib*/) const override { return 0; }
    int Speed(int bib) const override;
    int64_t PreviousValue(int /*bib*/) const override { return 0; }

protected:
    int64_t HeatResult(int position, int bib) const override { return HeatSpeed(position, bib); }
    bool IsLargerBetter() const override { return true; }
    bool IsSmallerValueFirst() const override;
};
