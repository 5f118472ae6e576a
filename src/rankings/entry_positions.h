#pragma once
// TRankedEntries: an ordered list of distinct entries (bibs or row keys) that
// knows the 1-based place of each one in a single look-up. Places of the
// usual entries (1 to 2^20) live in a flat array, so rewriting the places
// after an insertion costs one memory write per moved entry; other entries
// go through a hash map.
#include <cstddef>
#include <unordered_map>
#include <vector>

class TRankedEntries {
public:
    int Count() const { return static_cast<int>(mEntries.size()); }
    // 0 outside 1..Count.
    int At(int place) const {
        return place >= 1 && place <= Count() ? mEntries[static_cast<std::size_t>(place - 1)] : 0;
    }
    // 0 when absent.
    int PlaceOf(int entry) const;
    bool Contains(int entry) const { return PlaceOf(entry) != 0; }
    // place from 1 to Count + 1; the entry must not be present.
    void Insert(int place, int entry);
    void Remove(int place);
    void Append(int entry);
    // The entries in order; each must be distinct.
    void Assign(const std::vector<int>& entries);
    void Clear();
    const std::vector<int>& Entries() const { return mEntries; }

private:
    static constexpr int kDense = 1 << 20;
    void SetPlace(int entry, int place);
    void RecordFrom(int place);

    std::vector<int> mEntries;
    std::vector<int> mDensePlaces; // index entry; 0 absent
    std::unordered_map<int, int> mOtherPlaces;
};
