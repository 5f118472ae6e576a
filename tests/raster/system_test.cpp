#include <gtest/gtest.h>

#include "platform/rtl/plain_numbers.h"
#include "raster/system.h"
#include "raster/themes.h"
#include "support/comma_locale.h"

namespace {

// A processor of family 6 with MMX and SSE, and the given extended leaves.
template <uint32_t HighestExtended, uint32_t ExtendedEdx> TCpuidRegs FakeCpuid(uint32_t leaf) {
    if (leaf == 1) return {0x600, 0, 0, CPUISChecks[ciMMX] | CPUISChecks[ciSSE]};
    if (leaf == 0x80000000) return {HighestExtended, 0, 0, 0};
    if (leaf == 0x80000001) return {0, 0, 0, ExtendedEdx};
    return {};
}

TCpuidRegs OldProcessor(uint32_t) { return {0x400, 0, 0, 0xFFFFFFFF}; }

TEST(RasterSystem, FeaturesFromTheIdentificationInstruction) {
    TCPUFeatures f = FeaturesFromCpuid(FakeCpuid<0x80000000, 0xFFFFFFFF>);
    EXPECT_TRUE(f.MMX);
    EXPECT_TRUE(f.EMMX); // any processor with SSE
    EXPECT_FALSE(f.SSE2);
    EXPECT_FALSE(f.Has3DNow); // the highest extended leaf is exactly 0x80000000
    f = FeaturesFromCpuid(FakeCpuid<0x80000001, 0x80000000>);
    EXPECT_TRUE(f.Has3DNow);
    EXPECT_FALSE(f.Has3DNowExt);
    f = FeaturesFromCpuid(OldProcessor);
    EXPECT_FALSE(f.MMX);
    EXPECT_FALSE(f.SSE);
}

TEST(RasterSystem, TimerReadsMicroseconds) {
    TPerfTimer timer;
    timer.Start();
    int64_t us = timer.ReadValue();
    EXPECT_GE(us, 0);
    EXPECT_LT(us, 1000000);
    EXPECT_FALSE(ThemesInUse());
    EXPECT_GE(GetProcessorCount(), 1);
}

// Milliseconds with a point, even under a locale whose C library writes a
// decimal comma.
TEST(RasterSystem, TimerMillisecondsReadTheSameUnderEveryLocale) {
    testsupport::CommaLocale comma;
    if (!comma.Active()) GTEST_SKIP() << testsupport::CommaLocale::kMissing;
    TPerfTimer timer;
    timer.Start();
    const AnsiString text = timer.ReadMilliseconds();
    EXPECT_EQ(text.find(','), AnsiString::npos) << text;
    EXPECT_TRUE(rtl::ParseReal(text).has_value()) << text;
}

} // namespace
