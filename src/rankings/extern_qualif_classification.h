#pragma once
// TExternQualifClassification: the ranking of a separate qualifying event,
// joined to the current event by the text of one competitor field (bibs
// differ between the two events). It opens the qualifying event in a
// TParameters of its own, builds its event ranking once and filters it to
// the competitors found in the current event, so places, counts and ranks
// count only those. Queries from the current event take competitor row keys
// (C_IDX); every answer is 0 without a match or without a ranking.
//
// Each table's matching texts are read once (the first row of a text, as
// the table's own search gives it, stands for it): every current row's
// qualifying bib and every qualifying row's current row are then a hash
// look-up, not a search per competitor.
// An event being joined already (a qualifying event that names this event,
// or a cycle of them) gives no ranking: see TQualifJoinGuard.
#include <memory>
#include <unordered_map>
#include <vector>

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
    // The matching texts of a table: each row with its text (null when
    // empty), and the first row of each text.
    struct TTexts {
        std::unordered_map<WideString, int> FirstRow;
        std::vector<std::pair<int, const WideString*>> Rows;
    };
    static void ReadTexts(TDbCompetitors& table, int field, TTexts& texts);
    void IndexQualif();
    // The qualifying ranking's entry of a qualifying bib: the bib, or its
    // row key when the qualifying event is itself ranked by rounds.
    int EntryOf(int bib) const;

    int mField = 0;
    TDbCompetitors* mCompetitors = nullptr;
    std::unique_ptr<TParameters> mQualifParameters;
    std::unique_ptr<TEventClassification> mRanking;
    bool mIndexed = false;
    // Current row -> qualifying bib (0: no match), for every current row.
    std::unordered_map<int, int> mBibOfIdx;
    // Qualifying row -> the current row of the same text.
    std::unordered_map<int, int> mCurrentRowOfQualifRow;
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
