#include <gtest/gtest.h>

#include "foundation/kv_synchro.h"
#include "platform/rtl/clock.h"
#include "support/trace_capture.h"

namespace {

constexpr int64_t Us(int64_t h, int64_t m, int64_t s, int64_t ms) {
    return (((h * 3600 + m * 60 + s) * 1000) + ms) * 1000;
}

// A synchroniser switched on, over a fake clock that starts at 10:00 on 19 February 2010.
class KvSynchroTest : public ::testing::Test {
protected:
    void SetUp() override { SetLocal(10, 0, 0, 0); }

    void SetLocal(uint16_t h, uint16_t m, uint16_t s, uint16_t ms) {
        FClock.SetLocalTime({.Year = 2010,
                             .Month = 2,
                             .Day = 19,
                             .Hour = h,
                             .Minute = m,
                             .Second = s,
                             .Milliseconds = ms});
    }
    int64_t Local() const { return Us(10, 0, 0, 0) + FElapsedMs * 1000; }
    void Advance(int64_t ms) {
        FClock.Advance(ms);
        FElapsedMs += ms;
    }

    rtl::TFakeClock FClock;
    rtl::TScopedClock FScoped{FClock};
    int64_t FElapsedMs = 0;
    TKVSynchro FSynchro;
};

TEST_F(KvSynchroTest, TakesSamplesOnlyWhileActiveAndNeverZero) {
    FSynchro.AddSampleMs(36000000);
    EXPECT_FALSE(FSynchro.IsSynchronized());
    EXPECT_EQ(FSynchro.GetTime(), 0);

    FSynchro.SetActive(true);
    FSynchro.AddSampleMs(0);
    FSynchro.AddSample(0);
    EXPECT_FALSE(FSynchro.IsSynchronized());

    // The first sample fills every slot: the estimate is local time minus its offset at once.
    FSynchro.AddSampleMs(35999000);
    ASSERT_TRUE(FSynchro.IsSynchronized());
    EXPECT_EQ(FSynchro.GetTime(), Us(9, 59, 59, 0));
    Advance(250);
    EXPECT_EQ(FSynchro.GetTimeMs(), 35999250);

    // Switched off, it ignores samples but keeps answering.
    FSynchro.SetActive(false);
    FSynchro.AddSampleMs(1000);
    EXPECT_EQ(FSynchro.GetTime(), Us(9, 59, 59, 250));
}

TEST_F(KvSynchroTest, AveragesTheLastFiveOffsets) {
    FSynchro.SetActive(true);
    FSynchro.AddSample(Local() - 1000000); // offset 1 s in all five slots
    for (int i = 1; i <= 5; ++i) {
        FSynchro.AddSample(Local() - 500000); // device ahead of the estimate: always taken
        const int64_t average = ((5 - i) * 1000000 + i * 500000) / 5;
        EXPECT_EQ(FSynchro.GetTime(), Local() - average) << "after sample " << i;
    }
    // The mean truncates toward zero: one slot of -1 among zeros averages to 0.
    for (int i = 0; i < 5; ++i)
        FSynchro.AddSample(Local());
    FSynchro.AddSample(Local() + 1);
    EXPECT_EQ(FSynchro.GetTime(), Local());
}

TEST_F(KvSynchroTest, DropsFourDeviatingSamplesAndRestartsOnTheFifth) {
    testsupport::TraceCapture traces;
    FSynchro.SetActive(true);
    FSynchro.AddSample(Local() - 1000000);
    const int64_t ahead = 150001;
    for (int i = 0; i < 4; ++i) {
        FSynchro.AddSample(FSynchro.GetTime() - ahead);
        EXPECT_EQ(FSynchro.GetTime(), Local() - 1000000) << "dropped sample " << i;
        Advance(100);
    }
    EXPECT_TRUE(traces.Texts().empty());
    // The fifth resets, and the synchroniser restarts from that sample alone.
    const int64_t device = FSynchro.GetTime() - ahead;
    FSynchro.AddSample(device);
    EXPECT_EQ(traces.Texts(), std::vector<WideString>{u"TKVSynchro Information : Reset"});
    EXPECT_TRUE(FSynchro.IsSynchronized());
    EXPECT_EQ(FSynchro.GetTime(), device);
}

TEST_F(KvSynchroTest, ASampleExactlyAtTheLimitIsTakenAndClearsTheCount) {
    FSynchro.SetActive(true);
    FSynchro.AddSample(Local() - 1000000);
    for (int i = 0; i < 3; ++i)
        FSynchro.AddSample(FSynchro.GetTime() - 150001);
    FSynchro.AddSample(FSynchro.GetTime() - 150000); // taken: one slot moves by 150 ms
    const int64_t estimate = Local() - 1000000 - 30000;
    EXPECT_EQ(FSynchro.GetTime(), estimate);
    // The count started again: four more deviations are still dropped.
    for (int i = 0; i < 4; ++i)
        FSynchro.AddSample(FSynchro.GetTime() - 150001);
    EXPECT_EQ(FSynchro.GetTime(), estimate);
}

TEST_F(KvSynchroTest, FollowsTheTickFromMidnightToTheNextSample) {
    FClock.SetTick(0xFFFFFFFFull - 999); // the 32-bit tick wraps one second from now
    SetLocal(23, 59, 59, 0);
    FSynchro.SetActive(true);
    const int64_t device = Us(23, 59, 58, 0);
    FSynchro.AddSample(device);

    FClock.Advance(3000); // 00:00:02 the next day; the tick has wrapped
    EXPECT_EQ(FSynchro.GetTime(), device + 3000000);

    // Samples of the new day lie far behind the running estimate: four are dropped,
    // the fifth refills the ring on the new day and local time takes over again.
    for (int i = 0; i < 4; ++i)
        FSynchro.AddSample(Us(0, 0, 1, 0));
    EXPECT_EQ(FSynchro.GetTime(), device + 3000000);
    FSynchro.AddSample(Us(0, 0, 1, 0));
    FClock.Advance(500);
    EXPECT_EQ(FSynchro.GetTime(), Us(0, 0, 1, 500));
}

TEST_F(KvSynchroTest, MillisecondsTruncateTowardZero) {
    SetLocal(0, 0, 0, 0);
    FSynchro.SetActive(true);
    FSynchro.AddSample(-1500);
    EXPECT_EQ(FSynchro.GetTime(), -1500);
    EXPECT_EQ(FSynchro.GetTimeMs(), -1);
}

} // namespace
