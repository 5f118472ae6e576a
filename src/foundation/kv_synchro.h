#pragma once
// Follows the timing device's clock. Each sample is a device time of day that
// has just arrived, compared with the local time of day: the last five offsets
// are kept and their mean gives the device time at any moment. When the local
// date has changed since the offsets were taken (midnight passed), the
// estimate runs on from the last sample with the millisecond tick instead.
//
// A sample that puts the estimate more than 150 ms ahead of the device is
// dropped; the fifth such sample in a row restarts the synchroniser from
// itself. All times are microseconds since midnight.
#include <cstdint>

class TKVSynchro {
public:
    void SetActive(bool active) { FActive = active; }
    // Samples are taken only while active; a device time of 0 is ignored.
    void AddSample(int64_t deviceUs);
    void AddSampleMs(int32_t deviceMs);

    bool IsSynchronized() const { return FSynchronized; }
    // The estimated device time now; 0 while not synchronized.
    int64_t GetTime() const;
    int32_t GetTimeMs() const;
    // Forgets that it was synchronized; the next accepted sample refills every slot.
    void Reset();

private:
    static constexpr int32_t kSampleCount = 5;
    static constexpr int64_t kMaxLeadUs = 150000;
    static constexpr int32_t kDeviationsBeforeReset = 5;

    bool FActive = false;
    bool FSynchronized = false;
    int32_t FDeviationCount = 0;
    int32_t FRingIndex = 0;
    int16_t FDay = -1; // day of the month the ring was last refilled on; -1 matches none
    int64_t FAverage = 0;
    int64_t FSamples[kSampleCount] = {}; // local time of day minus device time
    // The tick and the device time of the last accepted sample, for the fallback.
    uint32_t FSampleTick = 0;
    int64_t FSampleDevice = 0;
};
