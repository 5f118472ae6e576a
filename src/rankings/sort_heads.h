#pragma once
// Internal: the first words of each ranked entry's sort key, kept by entry
// (a flat array for entries 1 to 2^20, a hash map for others), so that the
// halving of Update compares two small arrays instead of reading both
// entries' values. An entry never set has a head of zeros.
#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

class TSortHeads {
public:
    static constexpr std::size_t kWords = 3;
    using THead = std::array<int64_t, kWords>;

    // Makes room in the flat array for entries up to `largest`.
    void Reserve(int largest) {
        if (largest > 0 && largest < kDense && static_cast<std::size_t>(largest) >= mDense.size())
            mDense.resize(static_cast<std::size_t>(largest) + 1);
    }
    void Set(int entry, const THead& head) {
        if (entry <= 0 || entry >= kDense) {
            mOthers[entry] = head;
            return;
        }
        Reserve(entry);
        mDense[static_cast<std::size_t>(entry)] = head;
    }
    // An entry taken out of the ranking: a head outside the flat array is
    // dropped, so the map holds only entries still ranked.
    void Forget(int entry) {
        if (entry <= 0 || entry >= kDense) mOthers.erase(entry);
    }
    // Before every entry's head is set again (a build) or none is needed.
    void ForgetOthers() { mOthers.clear(); }
    std::size_t OtherCount() const { return mOthers.size(); }
    const THead& Get(int entry) const {
        const auto index = static_cast<std::size_t>(entry);
        if (entry > 0 && index < mDense.size()) return mDense[index];
        if (entry > 0 && entry < kDense) return kNone;
        const auto found = mOthers.find(entry);
        return found == mOthers.end() ? kNone : found->second;
    }

private:
    static constexpr int kDense = 1 << 20;
    static constexpr THead kNone{};
    std::vector<THead> mDense;
    std::unordered_map<int, THead> mOthers;
};
