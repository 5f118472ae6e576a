#pragma once
// TKVManageParallel: one round of a parallel event (round 1 the final). The
// round's start list is a sequence of duels, duel d on lines 2d - 1 (lane 1)
// and 2d (lane 2); its time infos hold one table per run, runs 1 to 9. The
// manager answers who rides where, who won a duel (statuses, then time sums
// over the runs where both have a time, else data column 1, larger wins) and
// by how much, and the lane colours.
//
// Tables given as owned are deleted with the manager. Every query reads the
// tables as they are; Refresh brings their memory copies up to date. Queries
// outside the duel, lane and run ranges answer 0; a run up to the run count
// that has no table counts as a run without time and data. Runs beyond 9
// have no table, so every loop over runs stops at 9 whatever the count.
#include <array>
#include <memory>

#include "platform/graphics/colors.h"
#include "platform/rtl/string_types.h"

class TDbCompetitors;
class TKVClassification;
class TKVDbParameters;
class TKVDbStartList;
class TKVDbTimeInfos;
template <typename T> class TKVList2;

class TKVManageParallel {
public:
    static constexpr int kMaxRuns = 9;

    TKVManageParallel();
    TKVManageParallel(const TKVManageParallel&) = delete;
    TKVManageParallel& operator=(const TKVManageParallel&) = delete;
    virtual ~TKVManageParallel();

    virtual void SetRound(int round) { mRound = round; }
    virtual void SetInterCount(int count) { mInterCount = count; }
    virtual void SetParameters(TKVDbParameters* parameters) { mParameters = parameters; }
    virtual void SetCompetitors(TDbCompetitors* competitors) { mCompetitors = competitors; }
    virtual void SetStartList(TKVDbStartList* list, bool owned);
    // Ignored outside runs 1-9.
    virtual void SetTimeInfos(int run, TKVDbTimeInfos* table, bool owned);
    // Not null: the round is ranked by this classification (qualification mode).
    virtual void SetQualifClassification(TKVClassification* ranking) { mQualif = ranking; }
    virtual void LoadSettings();
    // Brings the start list and the run tables up to date with their files.
    virtual void Refresh();

    virtual TKVDbParameters* GetParameters() const { return mParameters; }
    virtual TDbCompetitors* GetCompetitors() const { return mCompetitors; }
    virtual TKVDbStartList* GetStartList() const { return mStartList; }
    virtual TKVDbTimeInfos* GetTimeInfos(int run) const;
    virtual TKVClassification* GetQualifClassification() const { return mQualif; }
    // Opens the start-list editor on the round's list (duels of two, a row
    // for each lane of the round's duels when their count is known, empty
    // rows kept); its modal result, 0 without a list, competitors or editor.
    virtual int EditStartList();
    virtual TColor GetLane1Colour() const;
    virtual TColor GetLane2Colour() const;
    virtual int GetRound() const { return mRound; }
    virtual int GetInterCount() const { return mInterCount; }
    virtual int GetRunCount() const { return mRunCount; }
    virtual int GetDuelCount() const { return mDuelCount; }
    virtual int GetLaneCount() const { return 2; }
    virtual int GetMaxGapRun1() const { return mMaxGapRun1; }
    virtual int GetDuelOfBib(int bib) const;
    // 1 the bib won its duel, 2 it lost, 0 undecided.
    virtual int GetWinner(int bib) const;
    virtual int GetRun1Status(int bib) const;
    virtual int GetCompetitorAt(int duel, int lane) const;
    virtual int GetCompetitorOfResult(int duel, int result) const;
    virtual WideString GetWinnerText(int bib) const;
    virtual int GetRunData1(int bib, int run) const;
    virtual int GetRunTime(int bib, int run) const;
    virtual int GetRunData2(int bib, int run) const;
    virtual int GetRunInter(int bib, int run, int inter) const;
    virtual int GetGap(int bib) const;
    // The sum of the bib's times in runs 1 to n, 0 as soon as one is 0 (runs
    // past 9 have no time).
    virtual int GetTotalTime(int bib, int runs) const;
    // Writes in one transaction; database errors are swallowed.
    virtual void SetCompetitorAt(int duel, int lane, int bib);
    virtual void SwapLanes(int duel);
    virtual void GetWinners(TKVList2<int>& list) const;

    int GetOpponent(int bib) const;

private:
    // The table of a run that the round uses: 1 to min(run count, 9).
    const TKVDbTimeInfos* RunTable(int run) const;
    int UsedRuns() const;
    // Sums over the used runs where both have a time; c the bib's, d the opponent's.
    void BothTimedSums(int bib, int opponent, long long& c, long long& d) const;
    void DataSums(int bib, int opponent, long long& c, long long& d) const;
    WideString FormatGap(long long ms) const;
    WideString QualifText(int bib) const;

    int mRound = 0;
    int mInterCount = 0;
    int mRunCount = 1;
    int mDuelCount = 0;
    int mMaxGapRun1 = 0;
    bool mStandardColours = true;
    TKVDbParameters* mParameters = nullptr;
    TDbCompetitors* mCompetitors = nullptr;
    TKVDbStartList* mStartList = nullptr;
    std::unique_ptr<TKVDbStartList> mOwnedStartList;
    std::array<TKVDbTimeInfos*, kMaxRuns> mRuns{};
    std::array<std::unique_ptr<TKVDbTimeInfos>, kMaxRuns> mOwnedRuns;
    TKVClassification* mQualif = nullptr;
};
