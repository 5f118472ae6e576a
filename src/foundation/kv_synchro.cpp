/*
 * Estimates a device's clock between its samples. Each accepted sample gives an offset, local time
 * of day minus device time, kept in a ring. GetTime subtracts the ring's mean from the local time,
 * and gives 0 while unsynchronised.
 */
#include "foundation/kv_synchro.h"

#include "foundation/kv_time.h"
#include "foundation/tracer.h"
#include "platform/rtl/clock.h"

namespace {

int64_t LocalTimeUs(const TSystemTime& now) {
    return MakeTimeUs(now.Hour, now.Minute, now.Second, now.Milliseconds, 0);
}

} // namespace

void TKVSynchro::AddSampleMs(int32_t deviceMs) {
    if (FActive && deviceMs != 0) AddSample(MsToUs(deviceMs));
}

void TKVSynchro::AddSample(int64_t deviceUs) {
    if (!FActive || deviceUs == 0) return;
    // Samples lagging the estimate by more than kMaxLeadUs are dropped until
    // kDeviationsBeforeReset come in a row; that last one restarts the synchronisation.
    if (GetTime() - deviceUs > kMaxLeadUs) {
        if (++FDeviationCount < kDeviationsBeforeReset) return;
        Reset();
    }
    FDeviationCount = 0;

    TSystemTime now;
    GetLocalTime(now);
    const int64_t offset = LocalTimeUs(now) - deviceUs;
    if (FSynchronized && FDay == now.Day) {
        FRingIndex = (FRingIndex + 1) % kSampleCount;
        FSamples[FRingIndex] = offset;
    } else {
        // Offsets of another day don't mix with today's, so every slot takes this one and the mean
        // equals it at once.
        FDay = static_cast<int16_t>(now.Day);
        for (int64_t& sample : FSamples)
            sample = offset;
    }
    int64_t sum = 0;
    for (const int64_t sample : FSamples)
        sum += sample;
    FAverage = sum / kSampleCount;
    FSampleTick = GetTickCount();
    FSampleDevice = deviceUs;
    FSynchronized = true;
}

int64_t TKVSynchro::GetTime() const {
    if (!FSynchronized) return 0;
    TSystemTime now;
    GetLocalTime(now);
    if (now.Day == FDay) return LocalTimeUs(now) - FAverage;
    // The tick wraps after 49.7 days: the unsigned difference is the time elapsed across it.
    const uint32_t elapsedMs = GetTickCount() - FSampleTick;
    // On another day FAverage no longer fits the local time, so the elapsed ticks extend the last
    // sample.
    return FSampleDevice + int64_t{elapsedMs} * 1000;
}

int32_t TKVSynchro::GetTimeMs() const { return UsToMs(GetTime()); }

void TKVSynchro::Reset() {
    TraceText(MakeTraceText(u"TKVSynchro", TTraceLevel::Information, u"", u"Reset"));
    // The old offsets may stay: the next accepted sample overwrites the whole ring.
    FSynchronized = false;
}
