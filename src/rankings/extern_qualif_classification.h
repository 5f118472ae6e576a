#pragma once
// TExternQualifClassification: the ranking of a separate qualifying event,
// joined to the current event by the text of one competitor field (bibs
// differ between the two events). It opens the qualifying event in a
// TParameters of its own, builds its event ranking once and filters it to
// the competitors found in the current event, so places, counts and ranks
// count only those. Queries from the current event take competitor row keys
// (C_IDX); every answer is 0 without a match or without a ranking.
//
// Each table's matching texts are indexed once (text -> first row in the
// table's default order), so a match costs a hash look-up, not a search.
// An event being joined already (a qualifying event that names this event,
// or a cycle of them) gives no ranking: see TQualifJoinGuard.
#include <memory>
#include <unordered_map>

#include "platform/rtl/string_types.h"

class TDbCompetitors;
class TEventClassification;
class TParameters;

class TExternQualifClassification {
public:
    TExternQualifClassification(int event, int field, TDbCompetitors* competitors);
    TExternQualifClassification(const TExternQualifClassification&) = delete;
    TExternQualifClassification& operator=(const TExternQualifClassification&) = delete;
    ~TExternQualifClassification();

    // The competitor's bib in the qualifying event; 0 when none.
    int MapToQualif(int idx);
    int GetCount() const;
    // The current event's row of the competitor at that qualifying place.
    int GetIdxAtPlace(int place);
    int GetBibAtPlace(int place);
    int GetRank(int idx);
    int GetStatus(int idx);
    bool HasRanking() const { return mRanking != nullptr; }
    // Forgets the matches and the indexes of texts; they are made again on
    // demand (for measuring a cold join).
    void ForgetMatches();

    // Whether an event is being joined in this process now (its ranking is
    // being built): joining it again would never end.
    static bool IsJoining(int event);

private:
    // The texts of the field of every row of a table, first row kept.
    static std::unordered_map<WideString, int> IndexTexts(TDbCompetitors& table, int field);
    void IndexQualif();

    int mField = 0;
    TDbCompetitors* mCompetitors = nullptr;
    std::unique_ptr<TParameters> mQualifParameters;
    std::unique_ptr<TEventClassification> mRanking;
    std::unordered_map<int, int> mBibOfIdx;
    bool mIndexed = false;
    std::unordered_map<WideString, int> mQualifRowOfText;
    std::unordered_map<WideString, int> mCurrentRowOfText;
};

// Marks events as being joined for its life; nested joins see them.
class TQualifJoinGuard {
public:
    explicit TQualifJoinGuard(int event);
    TQualifJoinGuard(const TQualifJoinGuard&) = delete;
    TQualifJoinGuard& operator=(const TQualifJoinGuard&) = delete;
    ~TQualifJoinGuard();

private:
    int mEvent;
};
