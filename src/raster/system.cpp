#include "raster/system.h"

#include <cmath>
#include <cpuid.h>
#include <cstdio>
#include <ctime>
#include <string>
#include <unistd.h>

namespace {

TCPUFeatures& Features() {
    static TCPUFeatures features = DetectCPUFeatures();
    return features;
}

} // namespace

TCPUFeatures DetectCPUFeatures() {
    TCPUFeatures f;
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(1, &a, &b, &c, &d) || ((a >> 8) & 15) < 5) return f;
    f.MMX = (d & CPUISChecks[ciMMX]) != 0;
    f.SSE = (d & CPUISChecks[ciSSE]) != 0;
    f.SSE2 = (d & CPUISChecks[ciSSE2]) != 0;
    f.EMMX = f.SSE;
    unsigned maxExt = __get_cpuid_max(0x80000000, nullptr);
    if (maxExt > 0x80000000 && __get_cpuid(0x80000001, &a, &b, &c, &d)) {
        f.Has3DNow = (d & CPUISChecks[ci3DNow]) != 0;
        f.Has3DNowExt = (d & CPUISChecks[ci3DNowExt]) != 0;
        f.EMMX = f.EMMX || (d & CPUISChecks[ciEMMX]) != 0;
    }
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
    long double us = static_cast<long double>(FStop - FStart) * 1000000.0L / FFrequency;
    return static_cast<int64_t>(std::nearbyint(us));
}

AnsiString TPerfTimer::ReadNanoseconds() { return std::to_string(ReadValue()); }

AnsiString TPerfTimer::ReadMilliseconds() {
    char text[64];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(ReadValue()) / 1000.0);
    return text;
}

TPerfTimer& GlobalPerfTimer() {
    static TPerfTimer timer;
    return timer;
}

bool BindThemeLibrary() { return false; }
bool ThemesInUse() { return false; }
void UnbindThemeLibrary() {}
