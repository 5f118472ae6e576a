#pragma once
// A resampling kernel as the kernel routine reads it: the filter, its width
// and whether its sums need clamping. The linear (tent) kernel is the one the
// picture resize uses.
class TCustomKernel {
public:
    virtual ~TCustomKernel() = default;
    virtual float Filter(float Value) const = 0;
    virtual float GetWidth() const = 0;
    virtual bool RangeCheck() const { return false; }
};

class TLinearKernel : public TCustomKernel {
public:
    float Filter(float Value) const override {
        if (Value < -1.0f) return 0.0f;
        if (Value < 0.0f) return 1.0f + Value;
        if (Value < 1.0f) return 1.0f - Value;
        return 0.0f;
    }
    float GetWidth() const override { return 1.0f; }
};
