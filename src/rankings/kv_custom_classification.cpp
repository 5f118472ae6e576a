/*
 * Keeps entries in ranked order and derives a filtered view, ranks and group ranks from them.
 * Build collects and sorts the candidates, while Update moves a single entry; both then apply
 * shifts, bring the view up to date and call Changed. Ranks are computed on demand: Changed
 * invalidates them and moves a counter on, against which each group cache compares its own.
 * IsBefore and FillSortKey must agree on the order of ranked entries, because Build may sort by
 * keys while Update may settle a place with IsBefore.
 */
#include "rankings/kv_custom_classification.h"

#include <algorithm>
#include <array>
#include <unordered_map>

#include "rankings/entry_set.h"
#include "rankings/key_order.h"

struct TKVCustomClassification::TGroupCache {
    const void* Table = nullptr;
    int Field = 0;
    int Stamp = 0;
    uint64_t Changes = 0;
    // Indexed by place from 1, with slot 0 unused; an entry with an empty key has rank 0 here.
    std::vector<int> ByPlace;
    // The group of each entry met (0: empty key), read once per stamp.
    std::unordered_map<int, int> GroupOfEntry;
    std::unordered_map<WideString, int> GroupOfKey;
};

TKVCustomClassification::TKVCustomClassification() = default;

TKVCustomClassification::~TKVCustomClassification() = default;

void TKVCustomClassification::Changed() {
    ++mChanges;
    mRanksValid = false;
}

void TKVCustomClassification::Clear() {
    mItems.Clear();
    mView.Clear();
    mHeads.ForgetOthers();
    Changed();
}

// Sorts by integer keys when their length is in range, otherwise by IsBefore. mHeadKeyLength
// records which was used: 0 tells PlaceToInsert not to rely on kept heads.
void TKVCustomClassification::SortRanked(std::vector<int>& entries) {
    const int length = GetSortKeyLength();
    if (length <= 0 || length > kMaxSortKey) {
        mHeadKeyLength = 0;
        std::sort(entries.begin(), entries.end(), [this](int a, int b) { return IsBefore(a, b); });
        return;
    }
    // Each entry's values are read once; the first words of its key are
    // kept for Update.
    const auto width = static_cast<size_t>(length);
    const size_t head = std::min(width, TSortHeads::kWords);
    std::vector<int64_t> keys(entries.size() * width);
    mHeads.ForgetOthers();
    if (!entries.empty()) mHeads.Reserve(*std::max_element(entries.begin(), entries.end()));
    for (size_t i = 0; i < entries.size(); ++i) {
        int64_t* key = &keys[i * width];
        FillSortKey(entries[i], key);
        TSortHeads::THead kept{};
        std::copy_n(key, head, kept.begin());
        mHeads.Set(entries[i], kept);
    }
    mHeadKeyLength = length;
    const std::vector<uint32_t> order = OrderByKeys(keys, width);
    std::vector<int> sorted(entries.size());
    for (size_t i = 0; i < order.size(); ++i)
        sorted[i] = entries[order[i]];
    entries.swap(sorted);
}

void TKVCustomClassification::Build() {
    TKVList2<int> candidates;
    FillItems(candidates);
    // Unranked, repeated and 0 entries are dropped in one pass.
    TEntrySet seen;
    std::vector<int> ranked;
    const int count = candidates.Count();
    ranked.reserve(static_cast<size_t>(count));
    for (int i = 1; i <= count; ++i) {
        const int entry = candidates[i];
        if (entry == 0 || !seen.Insert(entry)) continue;
        if (IsRanked(entry)) ranked.push_back(entry);
    }
    SortRanked(ranked);
    mItems.Assign(ranked);
    // A wholesale change: the keys of the group ranks are read again.
    for (const auto& cache : mGroupCaches) {
        cache->GroupOfEntry.clear();
        cache->GroupOfKey.clear();
    }
    // The shifts wait until the sorted list is complete and run from its last entry to its first,
    // each starting from the place the entry holds by then.
    for (auto it = ranked.rbegin(); it != ranked.rend(); ++it)
        ApplyShift(*it);
    RefreshView();
    Changed();
}

int TKVCustomClassification::PlaceToInsert(int entry) {
    // The items are in order, so "comes before item p" turns from false to
    // true once: the first such place is found by halving.
    const int length = GetSortKeyLength();
    // Heads kept for another key length may hold other values in the same words, so IsBefore has
    // to decide alone.
    if (mHeadKeyLength == 0 || length != mHeadKeyLength)
        return mItems.FirstPlaceWhere([this, entry](int item) { return IsBefore(entry, item); });
    std::array<int64_t, kMaxSortKey> key{};
    FillSortKey(entry, key.data());
    TSortHeads::THead head{};
    const size_t words = std::min(static_cast<size_t>(length), TSortHeads::kWords);
    std::copy_n(key.begin(), words, head.begin());
    mHeads.Set(entry, head);
    return mItems.FirstPlaceWhere([this, entry, &head, words](int item) {
        const TSortHeads::THead& other = mHeads.Get(item);
        // The first differing word decides; when the kept words are equal, IsBefore compares the
        // full values.
        for (size_t k = 0; k < words; ++k)
            if (head[k] != other[k]) return head[k] < other[k];
        return IsBefore(entry, item);
    });
}

// The entry leaves the items before its new place is searched, because its changed values would
// break the order that the halving relies on. If it is no longer ranked it stays out: ApplyShift
// then does nothing, and UpdateView only takes it out of the view.
void TKVCustomClassification::Update(int entry) {
    if (entry == 0) return;
    const int place = mItems.PlaceOf(entry);
    if (place != 0) mItems.Remove(place);
    if (IsRanked(entry))
        mItems.Insert(PlaceToInsert(entry), entry);
    else
        mHeads.Forget(entry);
    ApplyShift(entry);
    UpdateView(entry);
    Changed();
}

void TKVCustomClassification::UpdateView(int entry) {
    // Only the entry moved among the items: the others keep their order, so
    // the view changes by this entry alone.
    if (!mFilterActive || !mFilterSet.Contains(entry)) return;
    const int viewPlace = mView.PlaceOf(entry);
    if (viewPlace != 0) mView.Remove(viewPlace);
    const int place = mItems.PlaceOf(entry);
    if (place == 0) return;
    // The entry goes before the first viewed one that stands later among the items, so mItems must
    // already hold its final place, shift included.
    mView.Insert(
        mView.FirstPlaceWhere([this, place](int viewed) { return mItems.PlaceOf(viewed) > place; }),
        entry);
}

void TKVCustomClassification::ApplyShift(int entry) {
    const int shift = GetShift(entry);
    if (shift == 0) return;
    const int place = mItems.PlaceOf(entry);
    if (place == 0) return;
    mItems.Remove(place);
    // The entry is out at this point, so Count + 1 is the last place. Among 5 entries, place 4
    // with shift 3 gives 7, held to 5; place 2 with shift -4 gives -2, held to 1.
    const int target = std::clamp(place + shift, 1, mItems.Count() + 1);
    mItems.Insert(target, entry);
}

void TKVCustomClassification::RefreshView() {
    if (!mFilterActive) return;
    mView.Clear();
    for (const int entry : mItems.Entries())
        if (mFilterSet.Contains(entry)) mView.Append(entry);
}

void TKVCustomClassification::SetFilter(const TKVList2<int>& set) {
    // Repeats are dropped before comparing, so they alone do not make an unchanged filter look
    // new; a different order does.
    TRankedEntries given;
    const int count = set.Count();
    for (int i = 1; i <= count; ++i)
        if (!given.Contains(set[i])) given.Append(set[i]);
    const bool same = given.Entries() == mFilterSet.Entries();
    const bool wasActive = mFilterActive;
    mFilterActive = true;
    // A view left while the flag was off may be stale: it is refreshed
    // whenever the flag turns on, even for the same set.
    if (same && wasActive) return;
    if (!same) mFilterSet.Assign(given.Entries());
    RefreshView();
    Changed();
}

void TKVCustomClassification::SetFilter(const TKVListUnique<int>& set) {
    SetFilter(static_cast<const TKVList2<int>&>(set));
}

void TKVCustomClassification::ClearFilter() {
    if (!mFilterActive) return;
    mFilterActive = false;
    Changed();
}

// A tied entry takes the rank of the one before it and an untied one its own place: with places 2
// and 3 tied, four entries get 1, 2, 2, 4. Only neighbours are compared, so tied entries have to
// stand next to each other.
void TKVCustomClassification::ComputeRanks() const {
    const std::vector<int> entries = List().Entries();
    mRanks.assign(entries.size(), 0);
    for (size_t i = 0; i < entries.size(); ++i) {
        const bool tied = i > 0 && IsTie(entries[i], entries[i - 1]);
        mRanks[i] = tied ? mRanks[i - 1] : static_cast<int>(i) + 1;
    }
    mRanksValid = true;
}

int TKVCustomClassification::GetRankAtPlace(int place) const {
    if (place < 1 || place > GetCount()) return 0;
    if (!mRanksValid) ComputeRanks();
    return mRanks[static_cast<size_t>(place - 1)];
}

// Walks the list once, keeping for each group the members so far and the last rank. With ranks 1,
// 2, 2, 4 and groups B, A, A, A, group A gets 1, 1, 3: the tied pair shares 1, and the next member
// counts both of them.
void TKVCustomClassification::ComputeGroupRanks(
    TGroupCache& cache, const std::function<WideString(int entry)>& keyOf) const {
    struct TGroup {
        int Count = 0;
        int LastRank = 0;
        int LastGroupRank = 0;
    };
    std::vector<TGroup> groups(cache.GroupOfKey.size() + 1);
    const std::vector<int> entries = List().Entries();
    const int count = static_cast<int>(entries.size());
    cache.ByPlace.assign(static_cast<size_t>(count) + 1, 0);
    for (int place = 1; place <= count; ++place) {
        const int entry = entries[static_cast<size_t>(place - 1)];
        auto known = cache.GroupOfEntry.find(entry);
        if (known == cache.GroupOfEntry.end()) {
            // The key is asked for only once per entry, so a changed key is not noticed until the
            // stamp changes or Build clears the cache.
            const WideString key = keyOf(entry);
            int id = 0;
            if (!key.empty()) {
                id = cache.GroupOfKey.emplace(key, static_cast<int>(cache.GroupOfKey.size()) + 1)
                         .first->second;
                if (static_cast<size_t>(id) >= groups.size()) groups.resize(size_t(id) + 1);
            }
            known = cache.GroupOfEntry.emplace(entry, id).first;
        }
        if (known->second == 0) continue;
        TGroup& group = groups[static_cast<size_t>(known->second)];
        const int rank = GetRankAtPlace(place);
        // Members of the group tied with the entry share its group rank.
        const int groupRank =
            group.Count > 0 && group.LastRank == rank ? group.LastGroupRank : group.Count + 1;
        ++group.Count;
        group.LastRank = rank;
        group.LastGroupRank = groupRank;
        cache.ByPlace[static_cast<size_t>(place)] = groupRank;
    }
}

const std::vector<int>&
TKVCustomClassification::GroupRanks(const void* table, int field, int stamp,
                                    const std::function<WideString(int entry)>& keyOf) const {
    TGroupCache* cache = nullptr;
    for (const auto& kept : mGroupCaches)
        if (kept->Table == table && kept->Field == field) cache = kept.get();
    if (cache == nullptr) {
        mGroupCaches.push_back(std::make_unique<TGroupCache>());
        cache = mGroupCaches.back().get();
        cache->Table = table;
        cache->Field = field;
        cache->Stamp = stamp;
        // A value that differs from mChanges forces the first computation below.
        cache->Changes = mChanges - 1;
    }
    // A new stamp discards the keys as well as the ranks; a change of the list alone keeps the
    // known keys and only recomputes the ranks.
    if (cache->Stamp != stamp) {
        cache->GroupOfEntry.clear();
        cache->GroupOfKey.clear();
        cache->Changes = mChanges - 1;
    }
    if (cache->Changes != mChanges) {
        ComputeGroupRanks(*cache, keyOf);
        cache->Changes = mChanges;
        cache->Stamp = stamp;
    }
    // The reference points into the cache, and a later call for the same table and field may
    // overwrite what it shows.
    return cache->ByPlace;
}
