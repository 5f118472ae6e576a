// The order of sort keys against a plain stable sort of the same keys, for
// keys that pack into one word, into two, across the two, and not at all
// (the comparison sort), with the extremes of the 64-bit range, repeated
// keys (their order kept) and the empty and single lists.
#include "rankings/key_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <numeric>
#include <random>
#include <vector>

#include "rankings/sort_heads.h"

namespace {

struct TCase {
    const char* Name;
    size_t Width;
    size_t Count;
    // The spread of the random words of each column (0: the full 64 bits).
    std::vector<uint64_t> Spreads;
};

std::vector<int64_t> RandomKeys(const TCase& c, std::mt19937_64& random) {
    std::vector<int64_t> keys(c.Width * c.Count);
    for (size_t i = 0; i < c.Count; ++i)
        for (size_t k = 0; k < c.Width; ++k) {
            const uint64_t spread = c.Spreads[k];
            const uint64_t word = spread == 0 ? random() : random() % spread;
            keys[i * c.Width + k] = static_cast<int64_t>(word) - static_cast<int64_t>(spread / 2);
        }
    return keys;
}

std::vector<uint32_t> StableOrder(const std::vector<int64_t>& keys, size_t width) {
    std::vector<uint32_t> order(width == 0 ? 0 : keys.size() / width);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&keys, width](uint32_t a, uint32_t b) {
        return std::lexicographical_compare(&keys[a * width], &keys[a * width] + width,
                                            &keys[b * width], &keys[b * width] + width);
    });
    return order;
}

TEST(KeyOrder, GivesTheLexicographicOrderOfTheKeys) {
    const std::vector<TCase> cases = {
        {"empty", 3, 0, {5, 5, 5}},
        {"single", 2, 1, {0, 7}},
        {"one packed word", 3, 5000, {4, 120000, 50000}},
        {"repeated keys", 2, 3000, {3, 5}},
        {"a column that never changes", 4, 2000, {1, 1000, 1, 70000}},
        {"two packed words", 5, 4000, {4, 1u << 31, 2, 1u << 30, 60000}},
        {"a digit across the words", 3, 3000, {1u << 20, uint64_t{1} << 40, 1u << 6}},
        {"full 64-bit words", 2, 3000, {0, 0}},
        {"wider than two words", 4, 3000, {0, 1u << 31, 0, 0}},
        {"heat key with intermediates",
         11,
         5000,
         {4, 2, 1u << 23, 2, 1u << 23, 2, 1u << 23, 1, 1, 1, 50000}},
    };
    std::mt19937_64 random(58);
    for (const TCase& c : cases) {
        const std::vector<int64_t> keys = RandomKeys(c, random);
        EXPECT_EQ(OrderByKeys(keys, c.Width), StableOrder(keys, c.Width)) << c.Name;
    }
}

TEST(KeyOrder, OrdersTheExtremesOfTheRange) {
    const std::vector<int64_t> keys = {INT64_MAX, 0,  INT64_MIN, 5, -1,        INT64_MAX,
                                       INT64_MIN, -3, 0,         0, INT64_MAX, INT64_MIN};
    EXPECT_EQ(OrderByKeys(keys, 2), StableOrder(keys, 2));
    EXPECT_EQ(OrderByKeys(keys, 1), StableOrder(keys, 1));
    EXPECT_EQ(OrderByKeys(keys, 3), StableOrder(keys, 3));
    // Wider than 128 bits, with repeated keys: compared, their order kept.
    const std::vector<int64_t> wide = {INT64_MAX, 0, INT64_MIN, INT64_MIN, 1, INT64_MAX,
                                       INT64_MAX, 0, INT64_MIN, INT64_MIN, 0, INT64_MAX,
                                       INT64_MIN, 1, INT64_MAX, INT64_MAX, 0, INT64_MIN};
    EXPECT_EQ(OrderByKeys(wide, 3), StableOrder(wide, 3));
}

// Entries outside the flat array (damaged bibs, 0, negatives) are kept in a
// map: it forgets an entry taken out and every one at a build, so it never
// grows with entries no longer ranked.
TEST(SortHeads, EntriesOutsideTheFlatArrayAreForgotten) {
    TSortHeads heads;
    const TSortHeads::THead head{1, 2, 3};
    for (int entry : {-5, 0, 1 << 20, (1 << 20) + 7, INT_MAX})
        heads.Set(entry, head);
    heads.Set(42, head);
    EXPECT_EQ(heads.OtherCount(), 5u);
    EXPECT_EQ(heads.Get(1 << 20), head);
    heads.Forget(1 << 20);
    heads.Forget(42);
    EXPECT_EQ(heads.OtherCount(), 4u);
    EXPECT_EQ(heads.Get(1 << 20), TSortHeads::THead{});
    EXPECT_EQ(heads.Get(42), head) << "the flat array keeps its heads";
    heads.ForgetOthers();
    EXPECT_EQ(heads.OtherCount(), 0u);
    EXPECT_EQ(heads.Get(INT_MAX), TSortHeads::THead{});
}

} // namespace
