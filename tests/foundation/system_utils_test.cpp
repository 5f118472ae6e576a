#include <gtest/gtest.h>

#include <vector>

#include "foundation/system_utils.h"
#include "platform/rtl/clock.h"

// Expected draws: tests/foundation/scramble_vectors.py, from the generator's
// arithmetic alone.
namespace {

std::vector<int32_t> Draws(int32_t a, int32_t b, int count) {
    std::vector<int32_t> values;
    values.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        values.push_back(RandomInRange(a, b));
    return values;
}

struct TSeedCase {
    uint32_t Seed;
    int32_t A, B;
    std::vector<int32_t> Expected;
};

TEST(Random, GivesTheGeneratorsSequenceAfterSeeding) {
    const TSeedCase cases[] = {
        {0, 0, 32767, {346, 130, 10982, 1090, 11656}},
        {1, 0, 32767, {130, 10982, 1090, 11656, 7117}},
        {584213, 0, 32767, {1777, 16754, 16856, 9874, 23857}},
        {4294967295u, 0, 32767, {561, 22046, 20874, 23292, 16195}},
        {584213, 1, 255, {14, 131, 132, 77, 186}},
        {7, -3, 3, {3, -1, -2, -1, -1}},
    };
    for (const auto& c : cases) {
        SetRandomSeed(c.Seed);
        EXPECT_EQ(Draws(c.A, c.B, 5), c.Expected) << "seed " << c.Seed;
    }
}

TEST(Random, AnEmptyRangeGivesItsStartWithoutDrawing) {
    SetRandomSeed(0);
    EXPECT_EQ(RandomInRange(1, 1), 1);
    EXPECT_EQ(RandomInRange(5, 2), 5);
    EXPECT_EQ(RandomInRange(0, 32767), 346); // still the first draw after the seed
}

TEST(Random, SeedsFromTwoReadingsOfTheTicks) {
    rtl::TFakeClock clock;
    rtl::TScopedClock scoped(clock);
    clock.SetTick(1234567); // (1234567 mod 20) * 100000 + 1234567 mod 100000 = 734567
    RandomizeFromTicks();
    const auto fromTicks = Draws(0, 32767, 3);
    SetRandomSeed(734567);
    EXPECT_EQ(Draws(0, 32767, 3), fromTicks);
}

TEST(Colour, MakesClampedColours) {
    EXPECT_EQ(MakeColor(300, -5, 128), 0x8000FF);
    EXPECT_EQ(MakeColor(1, 2, 3), 0x030201);
    int32_t r = 0, g = 0, b = 0;
    ColorToRgb(clBtnFace, r, g, b);
    EXPECT_EQ((std::vector<int32_t>{r, g, b}), (std::vector<int32_t>{212, 208, 200}));
    ColorToRgb(0x123456, r, g, b);
    EXPECT_EQ((std::vector<int32_t>{r, g, b}), (std::vector<int32_t>{0x56, 0x34, 0x12}));
}

TEST(Colour, MixesByWeightAndInverts) {
    EXPECT_EQ(MixColors(clWhite, clBlack), 0x7F7F7F);
    EXPECT_EQ(MixColors(clWhite, 3, clBlack, 1), 0xBFBFBF);
    EXPECT_EQ(MixColors(clRed, 1, clBlue, 1), 0x7F007F);
    EXPECT_EQ(MixColors(clBtnFace, 1, clWhite, 0), 0xC8D0D4);  // resolved
    EXPECT_EQ(MixColors(clBtnFace, 0, clWhite, 0), clBtnFace); // unchanged, unresolved
    EXPECT_EQ(MixColors(clWhite, 2, clBlack, -1), 0xFFFFFF);   // clamped
    EXPECT_EQ(InvertColor(clBlack), clWhite);
    EXPECT_EQ(InvertColor(clWindow), clBlack);
    EXPECT_EQ(InvertColor(0x102030), 0xEFDFCF);
}

TEST(Platform, AnswersItsQuestions) {
    EXPECT_TRUE(IsUnicodePlatform());
    EXPECT_EQ(GetMaxInt(), 2147483647);
    EXPECT_FALSE(IsInternetConnected());
}

} // namespace
