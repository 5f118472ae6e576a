#pragma once
// A resampling kernel: a weighting function with a finite half-width, read
// by the kernel routine of the stretch and by the kernel resampler. Kernel
// arithmetic is 32-bit float, each named product rounded to float; sin, cos,
// sinh and powers are taken in double on the float argument and rounded once.
// The linear (tent) kernel is the one the picture resize uses; the others are
// in kernels.h.
#include "raster/notifiable.h"
#include "raster/published.h"

class TCustomKernel : public TPersistent, public TPublished {
public:
    WideString ClassName() const override { return u"TCustomKernel"; }
    virtual float Filter(float Value) const = 0;
    virtual float GetWidth() const = 0;
    // Whether the kernel has negative lobes or overshoot, so that weighted
    // sums must be clamped to 0..255.
    virtual bool RangeCheck() const { return false; }
    std::span<const TPropInfo> PublishedProperties() const override { return {}; }

    // Notified by Changed; not owned, normally none.
    TNotifiablePersistent* Observer() const { return FObserver; }
    void SetObserver(TNotifiablePersistent* Value) { FObserver = Value; }

protected:
    void Changed() {
        if (FObserver) FObserver->Changed();
    }
    // A kernel destination takes the published properties (SmartAssign).
    void AssignTo(TPersistent* Dest) const override;

private:
    TNotifiablePersistent* FObserver = nullptr;
};

class TLinearKernel : public TCustomKernel {
public:
    static constexpr const char16_t* Name = u"TLinearKernel";
    WideString ClassName() const override { return Name; }
    float Filter(float Value) const override {
        if (Value < -1.0f) return 0.0f;
        if (Value < 0.0f) return 1.0f + Value;
        if (Value < 1.0f) return 1.0f - Value;
        return 0.0f;
    }
    float GetWidth() const override { return 1.0f; }
};
