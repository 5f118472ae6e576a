/*
 * Fills one process-wide feature record from cpuid at its first use and answers every feature
 * question from it. Tests may overwrite the record, which does not by itself change operations
 * already chosen. It also counts processors and times intervals, where Start has to come before a
 * reading for the difference to mean anything.
 */
#include "raster/system.h"

#include <cmath>
#include <cpuid.h>
#include <ctime>
#include <string>
#include <unistd.h>

#include "platform/rtl/plain_numbers.h"

namespace {

TCPUFeatures& Features() {
    static TCPUFeatures features = DetectCPUFeatures();
    return features;
}

} // namespace

TCPUFeatures FeaturesFromCpuid(TCpuid Cpuid) {
    TCPUFeatures f;
    TCpuidRegs leaf1 = Cpuid(1);
    // Bits 8-11 hold the family: 0x306A9 gives 6 and goes on, while a family of 4 returns with
    // each flag still false.
    if (((leaf1.EAX >> 8) & 15) < 5) return f;
    f.MMX = (leaf1.EDX & CPUISChecks[ciMMX]) != 0;
    f.SSE = (leaf1.EDX & CPUISChecks[ciSSE]) != 0;
    f.SSE2 = (leaf1.EDX & CPUISChecks[ciSSE2]) != 0;
    // SSE brings the extended MMX instructions with it; the extended leaf below can still add them
    // for a processor without SSE.
    f.EMMX = f.SSE;
    if (Cpuid(0x80000000).EAX > 0x80000000) {
        TCpuidRegs ext = Cpuid(0x80000001);
        f.Has3DNow = (ext.EDX & CPUISChecks[ci3DNow]) != 0;
        f.Has3DNowExt = (ext.EDX & CPUISChecks[ci3DNowExt]) != 0;
        f.EMMX = f.EMMX || (ext.EDX & CPUISChecks[ciEMMX]) != 0;
    }
    return f;
}

TCPUFeatures DetectCPUFeatures() {
    TCPUFeatures f = FeaturesFromCpuid([](uint32_t leaf) {
        TCpuidRegs r;
        __cpuid(leaf, r.EAX, r.EBX, r.ECX, r.EDX);
        return r;
    });
    // Needed before __builtin_cpu_supports when detection runs from a static initialiser, ahead of
    // the runtime's own set-up.
    __builtin_cpu_init();
    f.AVX2 = __builtin_cpu_supports("avx2");
    return f;
}

const TCPUFeatures& CPUFeatures() { return Features(); }

void SetCPUFeatures(const TCPUFeatures& features) { Features() = features; }

bool HasInstructionSet(TCPUInstructionSet set) {
    const TCPUFeatures& f = Features();
    switch (set) {
    case ciMMX:
        return f.MMX;
    case ciEMMX:
        return f.EMMX;
    case ciSSE:
        return f.SSE;
    case ciSSE2:
        return f.SSE2;
    case ci3DNow:
        return f.Has3DNow;
    case ci3DNowExt:
        return f.Has3DNowExt;
    }
    return false;
}

int GetProcessorCount() {
    long n = sysconf(_SC_NPROCESSORS_ONLN);
    return n > 0 ? static_cast<int>(n) : 1;
}

namespace {

int64_t MonotonicNanoseconds() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

} // namespace

void TPerfTimer::Start() { FStart = MonotonicNanoseconds(); }

int64_t TPerfTimer::ReadValue() {
    FStop = MonotonicNanoseconds();
    // Formed in long double because the product would overflow 64-bit integers after about 2.6
    // hours of nanoseconds. A span of 1700 ns gives 1.7, rounded to 2.
    long double us = static_cast<long double>(FStop - FStart) * 1000000.0L / FFrequency;
    return static_cast<int64_t>(std::nearbyint(us));
}

AnsiString TPerfTimer::ReadNanoseconds() { return std::to_string(ReadValue()); }

AnsiString TPerfTimer::ReadMilliseconds() {
    return rtl::GeneralText(static_cast<double>(ReadValue()) / 1000.0, 6);
}

TPerfTimer& GlobalPerfTimer() {
    static TPerfTimer timer;
    return timer;
}
