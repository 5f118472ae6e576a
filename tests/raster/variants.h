#pragma once
// Runs a test body under given processor features: every operation variable
// of the bitmap library is chosen again for them, and restored afterwards.
#include <string>
#include <vector>

#include "raster/system.h"

class ScopedFeatures {
public:
    explicit ScopedFeatures(const TCPUFeatures& features) : FSaved(CPUFeatures()) {
        SetCPUFeatures(features);
        RasterStartup();
    }
    ~ScopedFeatures() {
        SetCPUFeatures(FSaved);
        RasterStartup();
    }
    ScopedFeatures(const ScopedFeatures&) = delete;
    ScopedFeatures& operator=(const ScopedFeatures&) = delete;

private:
    TCPUFeatures FSaved;
};

struct Variant {
    std::string Name;
    TCPUFeatures Features;
};

inline TCPUFeatures PortableFeatures() { return {}; }

inline TCPUFeatures MmxFeatures(bool avx2) {
    TCPUFeatures f;
    f.MMX = f.EMMX = f.SSE = f.SSE2 = true;
    f.AVX2 = avx2 && DetectCPUFeatures().AVX2;
    return f;
}

// Plain processor, MMX-class with SSE2 row routines, and with AVX2 ones.
inline std::vector<Variant> AllVariants() {
    return {{"portable", PortableFeatures()},
            {"mmx-sse2", MmxFeatures(false)},
            {"mmx-avx2", MmxFeatures(true)}};
}
