#pragma once
// Internal: a set of entries (bibs or row keys) that answers whether an
// entry was met before. Entries from 1 to 2^22 are bits of a flat array
// grown to the largest met; others live in a hash set.
#include <cstddef>
#include <unordered_set>
#include <vector>

class TEntrySet {
public:
    // True when the entry was not in the set (it is now).
    bool Insert(int entry) {
        if (entry <= 0 || entry >= kDense) return mOthers.insert(entry).second;
        const auto index = static_cast<std::size_t>(entry);
        if (index >= mDense.size()) mDense.resize(index + 1 + index / 2);
        if (mDense[index]) return false;
        mDense[index] = true;
        return true;
    }

private:
    static constexpr int kDense = 1 << 22;
    std::vector<bool> mDense;
    std::unordered_set<int> mOthers;
};
