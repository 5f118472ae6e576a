// The chunk checksum and the zlib stream's Adler-32 give zlib's values, from
// any start, for every length up to 300 and some long runs: with every
// instruction the processor has, with its 256-bit ones forbidden (folded or
// summed sixteen bytes a step, as on a processor without them) and with all
// its newer instructions forbidden.
#include <gtest/gtest.h>

#include <random>
#include <zlib.h>

#include "png/png_cpu.h"
#include "png/png_crc.h"
#include "png_test_support.h"

namespace pngtest {
namespace {

TEST(PngChecksums, MatchZlibsWithEveryChoiceOfInstructions) {
    std::mt19937 random(17);
    Bytes data(100000);
    for (auto& b : data)
        b = uint8_t(random());
    std::vector<size_t> lengths = {5551, 5552, 5553, 65536, 100000 - 3};
    for (size_t n = 0; n <= 300; ++n)
        lengths.push_back(n);
    struct TChoice {
        bool newer, wide;
    };
    for (const TChoice choice :
         {TChoice{true, true}, TChoice{true, false}, TChoice{false, false}}) {
        const TPngShuffleSwitch use(choice.newer);
        const TPngWideSwitch useWide(choice.wide);
        ASSERT_TRUE(choice.wide || !(PngUseWideVectors() || PngUseWideCarrylessMultiply()));
        for (const size_t length : lengths)
            for (const uint32_t start : {0u, 0xFFFFFFFFu, 0x12345678u}) {
                const uint8_t* p = data.data() + length % 3; // any alignment
                SCOPED_TRACE(testing::Message()
                             << "newer " << choice.newer << " wide " << choice.wide << " length "
                             << length << " start " << start);
                EXPECT_EQ(update_crc(start, p, length),
                          ~uint32_t(crc32(~start & 0xFFFFFFFFu, p, uInt(length))));
                const uint32_t adler = start % 65521 | (start >> 16) % 65521 << 16;
                EXPECT_EQ(PngAdler32(adler, p, length), uint32_t(adler32(adler, p, uInt(length))));
            }
    }
    const Bytes ones(100000, 0xFF); // the largest sums
    for (const bool wide : {true, false}) {
        const TPngWideSwitch useWide(wide);
        EXPECT_EQ(PngAdler32(1, ones.data(), ones.size()),
                  uint32_t(adler32(1, ones.data(), uInt(ones.size()))))
            << "wide " << wide;
    }
}

} // namespace
} // namespace pngtest
