// Generated images decode as libpng decodes them: every colour type and bit
// depth, plain and Adam7, each filter forced on every row, the image data cut
// into IDAT chunks of 1 byte, of a size that falls inside rows, of 65,535 and
// of 65,537 bytes, with and without gAMA.
#include <gtest/gtest.h>

#include <iterator>

#include "png/png_cpu.h"
#include "png_test_support.h"
#include "support/sweep.h"

namespace pngtest {
namespace {

class DecodeMatrix : public testing::TestWithParam<TFormat> {};

TEST_P(DecodeMatrix, MatchesLibpng) {
    const TFormat f = GetParam();
    const int channels[] = {1, 0, 3, 1, 2, 0, 4};
    // Enough noise for more than 65,537 bytes of compressed data; an odd
    // width so that packed rows end inside a byte and Adam7 passes are uneven.
    const uint32_t width = 67;
    const uint32_t height = 70000 * 8 / (width * uint32_t(channels[f.colorType] * f.bitDepth)) + 3;
    const TRawImage image = NoiseImage(f.colorType, f.bitDepth, width, height, 7);
    const size_t splits[] = {1, width / 2 + 5, 65535, 65537};
    // Under the sanitizers each file takes one of the cuts, the next file the
    // next one: each cut still meets plain rows and Adam7, every filter two cuts.
    size_t files = 0;
    for (bool interlace : {false, true})
        for (int filter = 0; filter <= 4; ++filter)
            for (uint32_t gamma : {0u, 45455u}) {
                ++files;
                TEncodeOptions options;
                options.interlace = interlace;
                options.filter = filter;
                options.gamma = gamma;
                const Bytes file = EncodeWithLibpng(image, options);
                const auto expected = DecodeWithLibpng(file);
                const Bytes data = JoinIdat(file);
                ASSERT_GT(data.size(), 65537u);
                for (size_t cut = 0; cut < std::size(splits); ++cut) {
                    if (!testsupport::InSweep(files + cut, std::size(splits))) continue;
                    const size_t split = splits[cut];
                    SCOPED_TRACE(testing::Message()
                                 << "interlace " << interlace << " filter " << filter << " gamma "
                                 << gamma << " split " << split);
                    TPNGObject png;
                    Load(png, ReplaceIdat(file, data, split));
                    ASSERT_EQ(FirstDifference(Pixels(png), expected), -1);
                }
            }
}

// Adam7 images of every size up to 9 x 9, where passes have no columns or no
// rows, in the formats whose rows pack bits, widen or split off alpha.
TEST(DecodeTinyAdam7, EverySizeUpToNineMatchesLibpng) {
    for (const TFormat f : {TFormat{0, 1}, TFormat{3, 2}, TFormat{0, 2}, TFormat{2, 16},
                            TFormat{4, 8}, TFormat{6, 16}})
        for (uint32_t width = 1; width <= 9; ++width)
            for (uint32_t height = 1; height <= 9; ++height) {
                SCOPED_TRACE(testing::Message() << "type " << f.colorType << " depth " << f.bitDepth
                                                << " " << width << " x " << height);
                TEncodeOptions options;
                options.interlace = true;
                options.filter = 4;
                const Bytes file = EncodeWithLibpng(
                    NoiseImage(f.colorType, f.bitDepth, width, height, width * 16 + height),
                    options);
                TPNGObject png;
                Load(png, file);
                ASSERT_EQ(FirstDifference(Pixels(png), DecodeWithLibpng(file)), -1);
            }
}

// 8-bit colour rows of every width up to 17, one of 64 and the widest, with
// gamma and without, with the processor's byte shuffle and with the plain
// copy: the rows copied sixteen bytes at a time end in each possible tail.
TEST(DecodeNarrowRows, EveryWidthUpToSeventeenMatchesLibpng) {
    std::vector<uint32_t> widths{64, 65535};
    for (uint32_t w = 1; w <= 17; ++w)
        widths.push_back(w);
    for (const bool shuffle : {true, false}) {
        const TPngShuffleSwitch use(shuffle);
        for (const TFormat f : {TFormat{2, 8}, TFormat{6, 8}})
            for (const bool gamma : {false, true})
                for (const uint32_t w : widths) {
                    SCOPED_TRACE(testing::Message()
                                 << "shuffle " << shuffle << " type " << f.colorType << " gamma "
                                 << gamma << " width " << w);
                    TEncodeOptions options;
                    if (gamma) options.gamma = 100000; // a table that is not the identity
                    const Bytes file =
                        EncodeWithLibpng(NoiseImage(f.colorType, f.bitDepth, w, 3, w), options);
                    TPNGObject png;
                    Load(png, file);
                    ASSERT_EQ(FirstDifference(Pixels(png), DecodeWithLibpng(file)), -1);
                }
    }
}

INSTANTIATE_TEST_SUITE_P(AllFormats, DecodeMatrix, testing::ValuesIn(AllFormats()),
                         [](const auto& param) { return FormatName(param.param); });

} // namespace
} // namespace pngtest
