#include "rankings/entry_positions.h"

int TRankedEntries::PlaceOf(int entry) const {
    if (entry > 0 && entry < kDense) {
        const auto index = static_cast<std::size_t>(entry);
        return index < mDensePlaces.size() ? mDensePlaces[index] : 0;
    }
    const auto found = mOtherPlaces.find(entry);
    return found == mOtherPlaces.end() ? 0 : found->second;
}

void TRankedEntries::SetPlace(int entry, int place) {
    if (entry > 0 && entry < kDense) {
        const auto index = static_cast<std::size_t>(entry);
        if (index >= mDensePlaces.size()) {
            if (place == 0) return;
            mDensePlaces.resize(index + 1 + index / 2 < kDense ? index + 1 + index / 2 : kDense);
        }
        mDensePlaces[index] = place;
        return;
    }
    if (place == 0)
        mOtherPlaces.erase(entry);
    else
        mOtherPlaces[entry] = place;
}

void TRankedEntries::RecordFrom(int place) {
    for (int p = place; p <= Count(); ++p)
        SetPlace(mEntries[static_cast<std::size_t>(p - 1)], p);
}

void TRankedEntries::Insert(int place, int entry) {
    mEntries.insert(mEntries.begin() + (place - 1), entry);
    RecordFrom(place);
}

void TRankedEntries::Remove(int place) {
    SetPlace(mEntries[static_cast<std::size_t>(place - 1)], 0);
    mEntries.erase(mEntries.begin() + (place - 1));
    RecordFrom(place);
}

void TRankedEntries::Append(int entry) {
    mEntries.push_back(entry);
    SetPlace(entry, Count());
}

void TRankedEntries::Assign(const std::vector<int>& entries) {
    Clear();
    mEntries = entries;
    RecordFrom(1);
}

void TRankedEntries::Clear() {
    for (const int entry : mEntries)
        SetPlace(entry, 0);
    mEntries.clear();
}
