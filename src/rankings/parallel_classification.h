#pragma once
// TEventParallelClassification: the final ranking of a parallel (15) or
// ski-cross (22, 42) event. It follows the rounds: whoever reached a later
// round comes first (the big final's duel or heat counting one round more,
// the competitors known only from the qualifying event last); within a
// round the status group (none first), the result (duel won 1, lost 2, or
// the place in the heat; none last), the total time when it decides (none
// last), the qualification rank when there is a qualification (none last),
// then the higher bib. IsTie is the same key without the bib. The order is a
// strict total order (the row key ends it), so any collection order gives
// the same ranking.
//
// Entries are competitor row keys (C_IDX). Init makes one manager per round
// and the qualification; every Build (FillItems) brings the managers' tables
// up to date and collects the keys and their values again, so a duel
// decided since shows. Only collected keys are ranked: Update of any other
// value (a bib from the feed) adds nothing.
#include <memory>
#include <unordered_map>
#include <vector>

#include "rankings/event_classification.h"

class TDbCompetitors;
class TExternQualifClassification;
class TKVManageParallel;
class TKVManageSkicross;

class TEventParallelClassification : public TEventClassification {
public:
    // What the ranking knows of one competitor.
    struct TRoundValues {
        int Round = 0; // round reached: heat index, +1 for the big final; 0 qualification only
        int StatusGroup = 0; // 0 none, else 1..3 by *_FINAL_RANKING_STATUS
        int Result = 0;      // duel 1 won / 2 lost, or the place; 0 none
        int Status = 0;      // status in the last round ridden
        int TotalTime = 0;   // parallel: the runs' total of the last round ridden
        int QualifRank = 0;  // 0 none
        int Bib = 0;
    };

    TEventParallelClassification();
    TEventParallelClassification(const TEventParallelClassification&) = delete;
    TEventParallelClassification& operator=(const TEventParallelClassification&) = delete;
    ~TEventParallelClassification() override;

    void FillItems(TKVList2<int>& list) override;
    bool IsRanked(int key) const override;
    bool IsBefore(int a, int b) const override;
    bool IsTie(int a, int b) const override;
    int64_t Value(int /*key*/) const override { return 0; }
    int64_t PreviousValue(int /*key*/) const override { return 0; }
    int Penalty(int /*key*/) const override { return 0; }

    // The heat count given is not used: the event's HEAT_NUMBER is.
    void Init(int heatCount, TParameters& parameters) override;
    void SetCurrentHeat(THeatClassification* ranking) override;
    TKVDbTimeInfos* GetHeatTimeInfos(int /*position*/) const override { return nullptr; }
    THeatClassification* GetHeatClassification(int /*position*/) const override { return nullptr; }
    bool IsRoundRanking() const override { return true; }
    int64_t HeatValue(int /*position*/, int /*key*/) const override { return 0; }
    int HeatSpeed(int /*position*/, int /*key*/) const override { return 0; }
    int HeatPenalty(int /*position*/, int /*key*/) const override { return 0; }
    int GetStatus(int /*key*/) const override { return 0; }
    bool IsCountedHeat(int /*heat*/, int /*key*/) const override { return false; }
    bool HasStarted(int key) const override;
    int GetFinishedCount() const override { return GetCount(); }
    void GetBibsWithStatus(int status, TKVList2<int>& list) const override;
    int TotalTime(int key) const;

    // Init's steps without an event, also for tests: the rules, then the
    // managers (owned) of heats 1, 2, ... and the qualification (owned).
    void SetRules(int discipline, bool totalTimeDecides, int statusRule);
    void AddParallelManager(std::unique_ptr<TKVManageParallel> manager);
    void AddSkicrossManager(std::unique_ptr<TKVManageSkicross> manager);
    void SetQualification(std::unique_ptr<TExternQualifClassification> qualification);
    void SetCompetitors(TDbCompetitors* competitors) { mCompetitors = competitors; }
    // The values collected for a key; null when not collected.
    const TRoundValues* Values(int key) const;
    int GetRoundCount() const;

protected:
    int64_t HeatResult(int /*position*/, int /*key*/) const override { return 0; }
    bool IsLargerBetter() const override { return false; }
    bool IsSmallerValueFirst() const override { return true; }
    int GetSortKeyLength() const override { return kKeyLength; }
    void FillSortKey(int key, int64_t* out) const override;

private:
    static constexpr int kKeyLength = 7;
    static constexpr int kTieLength = 5;

    void Collect();
    void CollectParallel(int heat, TKVManageParallel& manager);
    void CollectSkicross(int heat, TKVManageSkicross& manager);
    void CollectQualification();
    // The key's entry, appended to the keys when new; null for a bib
    // without competitor row.
    TRoundValues* Meet(int bib);
    int StatusGroupOf(int status) const;
    bool IsLastHeat(int heat) const { return heat == GetRoundCount(); }
    int BibOf(int key) const;

    int mDiscipline = 0;
    bool mTotalTimeDecides = false;
    int mStatusRule = 0;
    TDbCompetitors* mCompetitors = nullptr;
    std::unique_ptr<TExternQualifClassification> mQualification;
    std::vector<std::unique_ptr<TKVManageParallel>> mParallel;
    std::vector<std::unique_ptr<TKVManageSkicross>> mSkicross;
    std::vector<int> mKeys;
    std::unordered_map<int, TRoundValues> mValues;
};
