/*
 * Keeps an ordered list of distinct entries in blocks and answers in both directions: from place
 * to entry by a search in mStarts, from entry to place through the entry's slot. mOrder, mStarts
 * and mLasts run in parallel, one element a block in place order, while slots name a block by its
 * id, which does not change when blocks before it come or go. A change must repair the offsets in
 * its block, that block's last entry, the starts after it and the count. Splits, drops and a full
 * Assign then keep the number of blocks in proportion.
 */
#include "rankings/entry_positions.h"

#include <algorithm>

const TRankedEntries::TSlot* TRankedEntries::Find(int entry) const {
    const TSlot* slot = nullptr;
    if (entry > 0 && entry < kDense) {
        const auto index = static_cast<std::size_t>(entry);
        if (index < mDenseSlots.size()) slot = &mDenseSlots[index];
    } else {
        const auto found = mOtherSlots.find(entry);
        if (found != mOtherSlots.end()) slot = &found->second;
    }
    // A slot can exist without an entry, after the flat array has grown or Forget has reset it;
    // Block -1 marks it as absent.
    return slot != nullptr && slot->Block >= 0 ? slot : nullptr;
}

TRankedEntries::TSlot& TRankedEntries::OtherSlotOf(int entry) {
    if (entry <= 0 || entry >= kDense) return mOtherSlots[entry];
    const auto index = static_cast<std::size_t>(entry);
    // Grows by half as much again to make resizes rare: entry 1000 gives 1501 slots. The cap at
    // kDense is enough, as larger entries go to the map.
    if (index >= mDenseSlots.size())
        mDenseSlots.resize(std::min<std::size_t>(index + 1 + index / 2, kDense));
    return mDenseSlots[index];
}

// The entry must be in the list: its flat slot is used without a bounds check, having been made
// when its offset was recorded.
void TRankedEntries::Forget(int entry) {
    if (entry <= 0 || entry >= kDense)
        mOtherSlots.erase(entry);
    else
        mDenseSlots[static_cast<std::size_t>(entry)] = TSlot{};
}

int TRankedEntries::PlaceOf(int entry) const {
    const TSlot* slot = Find(entry);
    if (slot == nullptr) return 0;
    const auto index =
        static_cast<std::size_t>(mBlocks[static_cast<std::size_t>(slot->Block)].Index);
    // A block that starts after 64 places and an offset of 5 give place 70.
    return mStarts[index] + slot->Offset + 1;
}

std::size_t TRankedEntries::BlockIndexOf(int place) const {
    // The last block that starts before the place (blocks are never empty).
    const auto after = std::upper_bound(mStarts.begin(), mStarts.end(), place - 1);
    return static_cast<std::size_t>(after - mStarts.begin()) - 1;
}

int TRankedEntries::At(int place) const {
    if (place < 1 || place > mCount) return 0;
    const std::size_t index = BlockIndexOf(place);
    return BlockAt(index)[static_cast<std::size_t>(place - 1 - mStarts[index])];
}

void TRankedEntries::Insert(int place, int entry) {
    // The only time a block is empty during a search; the insertion below fills it at once.
    if (mOrder.empty()) NewBlock(0, 0);
    const std::size_t index = BlockIndexOf(place);
    const int block = mOrder[index];
    auto& entries = mBlocks[static_cast<std::size_t>(block)].Entries;
    const auto offset = static_cast<std::size_t>(place - 1 - mStarts[index]);
    entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(offset), entry);
    // The new entry and those after it in the block have new offsets, so their slots are written
    // again.
    RecordOffsets(block, offset);
    NoteLast(index);
    MoveStarts(index + 1, 1);
    ++mCount;
    if (entries.size() > 2 * kBlock) SplitBlock(index);
    // With 640 entries the limit is 4 * (640 / 64 + 1) = 44 blocks, and a 45th has the list cut
    // again. Entries() returns a copy, which Assign needs because it clears the list first.
    if (mOrder.size() > 4 * static_cast<std::size_t>(mCount / kBlock + 1)) Assign(Entries());
}

void TRankedEntries::Append(int entry) {
    // A last block already at 128 entries goes through Insert, which takes it to 129 and splits
    // it.
    if (mOrder.empty() || BlockAt(mOrder.size() - 1).size() >= 2 * kBlock) {
        Insert(mCount + 1, entry);
        return;
    }
    // The last block has room: no block moves.
    const int block = mOrder.back();
    auto& entries = mBlocks[static_cast<std::size_t>(block)].Entries;
    entries.push_back(entry);
    RecordOffsets(block, entries.size() - 1);
    mLasts.back() = entry;
    ++mCount;
}

void TRankedEntries::Remove(int place) {
    const std::size_t index = BlockIndexOf(place);
    const int block = mOrder[index];
    auto& entries = mBlocks[static_cast<std::size_t>(block)].Entries;
    const auto offset = static_cast<std::size_t>(place - 1 - mStarts[index]);
    // Must come before the erase, after which this offset holds the next entry.
    Forget(entries[offset]);
    entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(offset));
    RecordOffsets(block, offset);
    MoveStarts(index + 1, -1);
    --mCount;
    // An empty block has no last entry for NoteLast to read, and BlockIndexOf counts on blocks not
    // being empty.
    if (entries.empty())
        DropBlock(index);
    else
        NoteLast(index);
    if (mOrder.size() > 4 * static_cast<std::size_t>(mCount / kBlock + 1)) Assign(Entries());
}

int TRankedEntries::NewBlock(std::size_t index, int start) {
    int block = static_cast<int>(mBlocks.size());
    if (mFreeBlocks.empty()) {
        mBlocks.emplace_back();
    } else {
        block = mFreeBlocks.back();
        mFreeBlocks.pop_back();
    }
    const auto at = static_cast<std::ptrdiff_t>(index);
    mOrder.insert(mOrder.begin() + at, block);
    mStarts.insert(mStarts.begin() + at, start);
    // A placeholder: the caller must fill the block and call NoteLast before the next search.
    mLasts.insert(mLasts.begin() + at, 0);
    Reindex(index);
    return block;
}

void TRankedEntries::SplitBlock(std::size_t index) {
    // 129 entries become 64 and 65. The starts of later blocks stay right, since the two halves
    // hold the same total.
    const int second = NewBlock(index + 1, mStarts[index] + kBlock);
    // Taken only after NewBlock, which may grow mBlocks and so move the blocks in memory.
    auto& first = mBlocks[static_cast<std::size_t>(mOrder[index])].Entries;
    mBlocks[static_cast<std::size_t>(second)].Entries.assign(first.begin() + kBlock, first.end());
    first.resize(kBlock);
    RecordOffsets(second, 0);
    NoteLast(index);
    NoteLast(index + 1);
}

void TRankedEntries::DropBlock(std::size_t index) {
    const int block = mOrder[index];
    // The emptied block keeps its position in mBlocks, because ids are positions there; NewBlock
    // hands the id out again.
    mBlocks[static_cast<std::size_t>(block)].Entries = {};
    mFreeBlocks.push_back(block);
    const auto at = static_cast<std::ptrdiff_t>(index);
    mOrder.erase(mOrder.begin() + at);
    mStarts.erase(mStarts.begin() + at);
    mLasts.erase(mLasts.begin() + at);
    Reindex(index);
}

// Blocks before `from` have kept their index in mOrder, so only the later ones are renumbered.
void TRankedEntries::Reindex(std::size_t from) {
    for (std::size_t index = from; index < mOrder.size(); ++index)
        mBlocks[static_cast<std::size_t>(mOrder[index])].Index = static_cast<int>(index);
}

void TRankedEntries::RecordOffsets(int block, std::size_t from) {
    const auto& entries = mBlocks[static_cast<std::size_t>(block)].Entries;
    for (std::size_t offset = from; offset < entries.size(); ++offset)
        SlotOf(entries[offset]) = TSlot{block, static_cast<int>(offset)};
}

void TRankedEntries::MoveStarts(std::size_t from, int by) {
    // Through a local pointer and end: a store through the vector's own
    // element could otherwise change its size, and the loop would not be
    // vectorised.
    int* starts = mStarts.data();
    const std::size_t end = mStarts.size();
    std::size_t index = from;
    // Eight at a time: the compiler makes a few vector adds of them.
    for (; index + 8 <= end; index += 8)
        for (std::size_t k = 0; k < 8; ++k)
            starts[index + k] += by;
    for (; index < end; ++index)
        starts[index] += by;
}

void TRankedEntries::Assign(const std::vector<int>& entries) {
    Clear();
    for (std::size_t from = 0; from < entries.size(); from += kBlock) {
        const std::size_t to = std::min(from + kBlock, entries.size());
        // 150 entries make blocks of 64, 64 and 22 that start at 0, 64 and 128.
        const int block = NewBlock(mOrder.size(), static_cast<int>(from));
        mBlocks[static_cast<std::size_t>(block)].Entries.assign(
            entries.begin() + static_cast<std::ptrdiff_t>(from),
            entries.begin() + static_cast<std::ptrdiff_t>(to));
        RecordOffsets(block, 0);
        NoteLast(mOrder.size() - 1);
    }
    mCount = static_cast<int>(entries.size());
}

void TRankedEntries::Clear() {
    // Resets only the slots of entries held, so the cost follows the list's length and not the
    // size of the flat array, which stays allocated.
    for (const int block : mOrder)
        for (const int entry : mBlocks[static_cast<std::size_t>(block)].Entries)
            Forget(entry);
    mBlocks.clear();
    mFreeBlocks.clear();
    mOrder.clear();
    mStarts.clear();
    mLasts.clear();
    mCount = 0;
}

std::vector<int> TRankedEntries::Entries() const {
    std::vector<int> entries;
    entries.reserve(static_cast<std::size_t>(mCount));
    for (const int block : mOrder) {
        const auto& held = mBlocks[static_cast<std::size_t>(block)].Entries;
        entries.insert(entries.end(), held.begin(), held.end());
    }
    return entries;
}
