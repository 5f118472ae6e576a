#pragma once
// The processor features by which every unit of the bitmap library chooses
// between its portable and MMX-class operations, a microsecond timer and the
// processor count; the theme binding is in themes.h. The features are read
// once with cpuid; tests replace them with SetCPUFeatures and call
// RasterStartup() so that every operation variable is chosen again for the
// features they set.
#include <cstdint>

#include "platform/rtl/string_types.h"

enum TCPUInstructionSet { ciMMX, ciEMMX, ciSSE, ciSSE2, ci3DNow, ci3DNowExt };

inline constexpr uint32_t CPUISChecks[6] = {0x800000,  0x400000,   0x2000000,
                                            0x4000000, 0x80000000, 0x40000000};

// What the processor offers. Besides the six sets of TCPUInstructionSet it
// says whether the AVX2 forms of the resize routes may run.
struct TCPUFeatures {
    bool MMX = false;
    bool EMMX = false;
    bool SSE = false;
    bool SSE2 = false;
    bool Has3DNow = false;
    bool Has3DNowExt = false;
    bool AVX2 = false;
};

// What the processor identification instruction answers for a leaf.
struct TCpuidRegs {
    uint32_t EAX = 0, EBX = 0, ECX = 0, EDX = 0;
};
using TCpuid = TCpuidRegs (*)(uint32_t Leaf);

// The six sets from the answers of cpuid (the family of leaf 1 below 5 gives
// none; the extended leaves count only when the highest one is above
// 0x80000000). AVX2 is left false.
TCPUFeatures FeaturesFromCpuid(TCpuid Cpuid);
// The features cpuid reports on this processor, AVX2 included.
TCPUFeatures DetectCPUFeatures();
// The features in force (DetectCPUFeatures() until replaced).
const TCPUFeatures& CPUFeatures();
// Replaces the features in force; RasterStartup() then re-chooses.
void SetCPUFeatures(const TCPUFeatures& features);
// Chooses every operation variable of the library from CPUFeatures().
void RasterStartup();

bool HasInstructionSet(TCPUInstructionSet set);
inline bool HasMMX() { return HasInstructionSet(ciMMX); }
inline bool HasEMMX() { return HasInstructionSet(ciEMMX); }
inline bool HasSSE() { return HasInstructionSet(ciSSE); }
inline bool HasSSE2() { return HasInstructionSet(ciSSE2); }
inline bool Has3DNow() { return HasInstructionSet(ci3DNow); }
inline bool Has3DNowExt() { return HasInstructionSet(ci3DNowExt); }

int GetProcessorCount();

// Microseconds between Start and ReadValue, read from the monotonic clock.
class TPerfTimer {
public:
    void Start();
    int64_t ReadValue();
    AnsiString ReadNanoseconds();
    AnsiString ReadMilliseconds();

private:
    int64_t FFrequency = 1000000000;
    int64_t FStart = 0;
    int64_t FStop = 0;
};

TPerfTimer& GlobalPerfTimer();
