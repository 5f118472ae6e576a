// The ranked entries against a plain vector (places, entries at places, the
// halving search): insertions crowding one spot
// (blocks cut in two), random moves, removals down to a few entries (blocks
// dropped, the list cut again), then a fresh Assign. Entries include those
// outside the flat range (0, negatives, above 2^20).
#include "rankings/entry_positions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>
#include <vector>

namespace {

struct Model {
    TRankedEntries List;
    std::vector<int> Entries;
    std::vector<int> Gone;
    std::mt19937 Random{58};
    int Next = 1;

    int Pick(int from, int to) { return std::uniform_int_distribution<int>(from, to)(Random); }

    int NewEntry() {
        const int n = Next++;
        switch (n % 7) {
        case 0:
            return -n;
        case 1:
            return (1 << 20) + n;
        default:
            return n;
        }
    }

    void Insert(int place, int entry) {
        List.Insert(place, entry);
        Entries.insert(Entries.begin() + (place - 1), entry);
        Gone.erase(std::remove(Gone.begin(), Gone.end(), entry), Gone.end());
        ASSERT_EQ(List.PlaceOf(entry), place);
        ASSERT_EQ(List.At(place), entry);
    }

    void Append(int entry) {
        List.Append(entry);
        Entries.push_back(entry);
        ASSERT_EQ(List.PlaceOf(entry), List.Count());
    }

    void Remove(int place) {
        const int entry = Entries[static_cast<size_t>(place - 1)];
        List.Remove(place);
        Entries.erase(Entries.begin() + (place - 1));
        Gone.push_back(entry);
        ASSERT_FALSE(List.Contains(entry));
    }

    void Check() {
        ASSERT_EQ(List.Count(), static_cast<int>(Entries.size()));
        ASSERT_EQ(List.Entries(), Entries);
        for (int place = 1; place <= List.Count(); ++place) {
            const int entry = Entries[static_cast<size_t>(place - 1)];
            ASSERT_EQ(List.At(place), entry) << place;
            ASSERT_EQ(List.PlaceOf(entry), place) << entry;
        }
        for (const int entry : Gone)
            ASSERT_EQ(List.PlaceOf(entry), 0) << entry;
        for (const int before : {0, 1, List.Count() / 3, List.Count() - 1, List.Count()}) {
            const auto after = [this, before](int entry) { return List.PlaceOf(entry) > before; };
            ASSERT_EQ(List.FirstPlaceWhere(after), std::clamp(before, 0, List.Count()) + 1)
                << before;
        }
        EXPECT_EQ(List.At(0), 0);
        EXPECT_EQ(List.At(List.Count() + 1), 0);
    }
};

TEST(RankedEntries, FollowsAPlainListThroughCutsAndDrops) {
    Model model;
    for (const int odd : {0, INT_MIN, INT_MAX, 1 << 20})
        model.Insert(1, odd);
    // Crowding one spot cuts the block there again and again; appending
    // fills the last block and cuts it.
    for (int i = 0; i < 3000; ++i) {
        if (i % 3 == 0)
            model.Append(model.NewEntry());
        else
            model.Insert(std::min(model.List.Count() + 1, 700), model.NewEntry());
        if (i % 97 == 0) model.Check();
    }
    // Moves, as Update makes them: out at one place, in at another.
    for (int i = 0; i < 3000; ++i) {
        const int from = model.Pick(1, model.List.Count());
        const int entry = model.List.At(from);
        model.Remove(from);
        model.Insert(model.Pick(1, model.List.Count() + 1), entry);
        if (i % 97 == 0) model.Check();
    }
    model.Check();
    // Removals from the front and at random down to a handful.
    for (int i = 0; model.List.Count() > 5; ++i) {
        model.Remove(i % 2 ? 1 : model.Pick(1, model.List.Count()));
        if (i % 97 == 0) model.Check();
    }
    model.Check();
    // Assign forgets every entry held before.
    for (const int entry : model.Entries)
        model.Gone.push_back(entry);
    model.Entries = {99991, -99991, 1 << 22, 99989};
    model.List.Assign(model.Entries);
    model.Check();
    model.List.Clear();
    model.Gone.insert(model.Gone.end(), model.Entries.begin(), model.Entries.end());
    model.Entries.clear();
    model.Check();
    model.Insert(1, 12);
    model.Check();
}

} // namespace
