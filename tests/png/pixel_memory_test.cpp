// The pixel memory: every block starts zeroed, also one that a freed image
// held, and the blocks kept for later images stay within their bound.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "png/pixel_memory.h"

namespace {

constexpr size_t kMiB = size_t(1) << 20;

TEST(PixelMemory, ABlockTakenAgainStartsZeroed) {
    // Small and large blocks; the second size of each pair takes the first's
    // freed block where it is kept.
    const std::pair<size_t, size_t> sizes[] = {
        {kMiB, kMiB}, {5 * kMiB, 5 * kMiB}, {6 * kMiB, 4 * kMiB + 7}, {9 * kMiB, 5 * kMiB}};
    for (const auto& [first, second] : sizes) {
        TPixelMemory a;
        ASSERT_TRUE(a.Allocate(first));
        ASSERT_EQ(size_t(std::count(a.get(), a.get() + first, 0)), first);
        std::memset(a.get(), 0xFF, first);
        a.Free();
        TPixelMemory b;
        ASSERT_TRUE(b.Allocate(second));
        EXPECT_EQ(size_t(std::count(b.get(), b.get() + second, 0)), second)
            << first << " then " << second;
    }
}

TEST(PixelMemory, FreedBlocksKeptStayWithinTheirBound) {
    std::vector<std::unique_ptr<TPixelMemory>> blocks;
    for (size_t size : {20 * kMiB, 30 * kMiB, 40 * kMiB, 5 * kMiB, 100 * kMiB, 8 * kMiB}) {
        blocks.push_back(std::make_unique<TPixelMemory>());
        ASSERT_TRUE(blocks.back()->Allocate(size));
        blocks.back()->get()[size - 1] = 1;
    }
    blocks.clear();
    EXPECT_GT(KeptPixelMemoryBytes(), 0u);
    EXPECT_LE(KeptPixelMemoryBytes(), 64 * kMiB);
    for (int round = 0; round < 20; ++round) { // images of ever new sizes
        TPixelMemory m;
        ASSERT_TRUE(m.Allocate((4 + size_t(round) * 3) * kMiB));
        m.Free();
        EXPECT_LE(KeptPixelMemoryBytes(), 64 * kMiB);
    }
}

} // namespace
