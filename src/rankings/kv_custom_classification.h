#pragma once
// TKVCustomClassification: the root of every ranking. It keeps the ranked
// entries (bibs, or competitor row keys) in rank order, the 1-based position
// being the place, through four tests that a ranking gives: is an entry
// ranked, does one entry come before another, are two entries tied, how far
// must an entry be shifted. Entry 0 is never stored.
//
// While a filter is active, GetCount, GetItem, GetPlace, GetRank and the
// group ranks answer in the view (the ranked entries of the filter set, in
// rank order); GetPlaceInAll always answers in all items. The filter
// survives Build, Update and Clear.
//
// Build sorts in O(n log n). A ranking whose order is a key of integers
// compared lexicographically gives it through the sort-key hooks, so Build
// reads each entry's values once (and sorts the keys by radix when they pack
// into 128 bits). Update finds the new place of one entry by a binary
// search; with sort keys it compares the first words of the keys, kept per
// entry since Build or the entry's last Update, and reads the values of an
// item only on their tie. Ranks and group ranks are computed once per change
// of items, view or filter; callers Update an entry whenever its data
// change.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/kv_list.h"
#include "foundation/kv_list_unique.h"
#include "platform/rtl/string_types.h"
#include "rankings/entry_positions.h"
#include "rankings/sort_heads.h"

class TKVCustomClassification {
public:
    TKVCustomClassification();
    TKVCustomClassification(const TKVCustomClassification&) = delete;
    TKVCustomClassification& operator=(const TKVCustomClassification&) = delete;

    // The candidate entries, in any order.
    virtual void FillItems(TKVList2<int>& list) = 0;
    virtual bool IsRanked(int entry) const = 0;
    virtual bool IsBefore(int a, int b) const = 0;
    virtual bool IsTie(int a, int b) const = 0;
    virtual int GetShift(int entry) const = 0;
    virtual ~TKVCustomClassification();
    // Empties the items and the view; the filter stays.
    virtual void Clear();
    // Re-ranks one entry after its data changed; nothing for entry 0.
    virtual void Update(int entry);
    virtual void Build();
    virtual void SetFilter(const TKVList2<int>& set);
    virtual void SetFilter(const TKVListUnique<int>& set);
    // Clears the flag only; the filter set is kept.
    virtual void ClearFilter();

    bool IsFilterActive() const { return mFilterActive; }
    int GetCount() const { return List().Count(); }
    // 0 outside 1..GetCount.
    int GetItem(int place) const { return List().At(place); }
    // 0 when absent.
    int GetPlace(int entry) const { return List().PlaceOf(entry); }
    int GetPlaceInAll(int entry) const { return mItems.PlaceOf(entry); }
    // Tied entries share the place of the first of them (1, 2, 2, 4); 0
    // outside 1..GetCount.
    int GetRankAtPlace(int place) const;
    int GetRank(int entry) const { return GetRankAtPlace(GetPlace(entry)); }

    // Group ranks by place (index 0 unused) of the current list: the rank
    // among the entries of the same key, tied entries sharing it; 0 for an
    // empty key. `table` and `field` name the keys: the key of an entry is
    // read once until Build or until `stamp` moves; the group ranks once
    // per change of the ranking.
    const std::vector<int>& GroupRanks(const void* table, int field, int stamp,
                                       const std::function<WideString(int entry)>& keyOf) const;

protected:
    // A ranking whose IsBefore, on ranked entries, is the lexicographic order
    // of a key of integers returns the key's length (at most kMaxSortKey) and
    // fills it; 0 sorts through IsBefore.
    static constexpr int kMaxSortKey = 24;
    virtual int GetSortKeyLength() const { return 0; }
    virtual void FillSortKey(int /*entry*/, int64_t* /*key*/) const {}
    // A change of the rules (the source, the intermediates, the used
    // heats...): Update compares by IsBefore alone until the next Build.
    void ForgetSortHeads() { mHeadKeyLength = 0; }

private:
    struct TGroupCache;

    const TRankedEntries& List() const { return mFilterActive ? mView : mItems; }
    void SortRanked(std::vector<int>& entries);
    int PlaceToInsert(int entry);
    void ApplyShift(int entry);
    void RefreshView();
    void UpdateView(int entry);
    void Changed();
    void ComputeRanks() const;
    void ComputeGroupRanks(TGroupCache& cache,
                           const std::function<WideString(int entry)>& keyOf) const;

    bool mFilterActive = false;
    TRankedEntries mItems;
    TRankedEntries mFilterSet;
    TRankedEntries mView;
    // The heads of the items' sort keys, valid while mHeadKeyLength is the
    // ranking's key length (0: none held).
    TSortHeads mHeads;
    int mHeadKeyLength = 0;
    uint64_t mChanges = 0;
    mutable bool mRanksValid = false;
    mutable std::vector<int> mRanks; // index place - 1
    mutable std::vector<std::unique_ptr<TGroupCache>> mGroupCaches;
};
