#pragma once
// TRankedEntries: an ordered list of distinct entries (bibs or row keys) that
// knows the 1-based place of each one. The list is cut into blocks of 64 to
// 128 entries, each block knowing the count of places before it, and
// each entry its block and its offset in it: a place is a look-up, an entry
// at a place a halving over the blocks, and an insertion or a removal moves
// the entries after it in its block only, then counts the blocks after it
// one place on or back. Entries from 1 to 2^20 find their block through a
// flat array, others through a hash map.
#include <algorithm>
#include <cstddef>
#include <unordered_map>
#include <vector>

class TRankedEntries {
public:
    int Count() const { return mCount; }
    // 0 outside 1..Count.
    int At(int place) const;
    // 0 when absent.
    int PlaceOf(int entry) const;
    bool Contains(int entry) const { return Find(entry) != nullptr; }
    // place from 1 to Count + 1; the entry must not be present.
    void Insert(int place, int entry);
    void Remove(int place);
    void Append(int entry);
    // The entries in order; each must be distinct.
    void Assign(const std::vector<int>& entries);
    void Clear();
    // The entries in order.
    std::vector<int> Entries() const;
    // The first place whose entry meets `test`, Count + 1 when none; along
    // the list the test turns from false to true once. It halves over the
    // blocks, then within one.
    template <class Test> int FirstPlaceWhere(const Test& test) const {
        std::size_t low = 0;
        std::size_t high = mOrder.size();
        while (low < high) {
            const std::size_t middle = low + (high - low) / 2;
            if (test(mLasts[middle]))
                high = middle;
            else
                low = middle + 1;
        }
        if (low == mOrder.size()) return mCount + 1;
        const auto& entries = BlockAt(low);
        const auto found = std::partition_point(entries.begin(), entries.end(),
                                                [&test](int entry) { return !test(entry); });
        return mStarts[low] + static_cast<int>(found - entries.begin()) + 1;
    }

private:
    // A block is cut in two when it passes 2 * kBlock entries and dropped
    // when empty; the list is cut again into blocks of kBlock when it holds
    // more than four blocks for each kBlock entries.
    static constexpr int kBlock = 64;
    static constexpr int kDense = 1 << 20;
    struct TSlot {
        int Block = -1; // its id; -1 absent
        int Offset = 0;
    };
    struct TBlock {
        std::vector<int> Entries;
        int Index = 0; // in mOrder
    };

    const std::vector<int>& BlockAt(std::size_t index) const {
        return mBlocks[static_cast<std::size_t>(mOrder[index])].Entries;
    }
    const TSlot* Find(int entry) const;
    TSlot& SlotOf(int entry) {
        const auto index = static_cast<std::size_t>(entry);
        return entry > 0 && index < mDenseSlots.size() ? mDenseSlots[index] : OtherSlotOf(entry);
    }
    TSlot& OtherSlotOf(int entry);
    void Forget(int entry);
    // The index in mOrder of the block holding the place (1 to Count + 1).
    std::size_t BlockIndexOf(int place) const;
    int NewBlock(std::size_t index, int start);
    void SplitBlock(std::size_t index);
    void DropBlock(std::size_t index);
    void Reindex(std::size_t from);
    void RecordOffsets(int block, std::size_t from);
    void NoteLast(std::size_t index) { mLasts[index] = BlockAt(index).back(); }
    void MoveStarts(std::size_t from, int by);

    int mCount = 0;
    std::vector<TBlock> mBlocks; // by id
    std::vector<int> mFreeBlocks;
    std::vector<int> mOrder;  // block ids in place order
    std::vector<int> mStarts; // places before each block of mOrder
    std::vector<int> mLasts;  // the last entry of each block of mOrder: the halving reads them
    std::vector<TSlot> mDenseSlots;
    std::unordered_map<int, TSlot> mOtherSlots;
};
