#pragma once
// The resampling kernels beside the linear one (kernel.h) and their registry.
// Setters call Changed only when the value differs. The sinc family and the
// sinsh kernel keep Width at 4 or less: the resamplers weigh taps -4 to 4.
#include "raster/class_list.h"
#include "raster/kernel.h"

class TBoxKernel : public TCustomKernel {
public:
    static constexpr const char16_t* Name = u"TBoxKernel";
    WideString ClassName() const override { return Name; }
    float Filter(float Value) const override;
    float GetWidth() const override { return 1.0f; }
};

class TCosineKernel : public TCustomKernel {
public:
    static constexpr const char16_t* Name = u"TCosineKernel";
    WideString ClassName() const override { return Name; }
    float Filter(float Value) const override;
    float GetWidth() const override { return 1.0f; }
};

class TSplineKernel : public TCustomKernel {
public:
    static constexpr const char16_t* Name = u"TSplineKernel";
    WideString ClassName() const override { return Name; }
    float Filter(float Value) const override;
    float GetWidth() const override { return 2.0f; }
    bool RangeCheck() const override { return true; }
};

class TMitchellKernel : public TCustomKernel {
public:
    static constexpr const char16_t* Name = u"TMitchellKernel";
    WideString ClassName() const override { return Name; }
    float Filter(float Value) const override;
    float GetWidth() const override { return 2.0f; }
    bool RangeCheck() const override { return true; }
};

class TCubicKernel : public TCustomKernel {
public:
    static constexpr const char16_t* Name = u"TCubicKernel";
    WideString ClassName() const override { return Name; }
    float Filter(float Value) const override;
    float GetWidth() const override { return 2.0f; }
    bool RangeCheck() const override { return true; }
    float Coeff() const { return FCoeff; }
    void SetCoeff(float Value);
    std::span<const TPropInfo> PublishedProperties() const override;

private:
    float FCoeff = -0.5f;
};

class THermiteKernel : public TCustomKernel {
public:
    static constexpr const char16_t* Name = u"THermiteKernel";
    WideString ClassName() const override { return Name; }
    float Filter(float Value) const override;
    float GetWidth() const override { return 2.0f; }
    bool RangeCheck() const override { return true; }
    float Bias() const { return FBias; }
    void SetBias(float Value);
    float Tension() const { return FTension; }
    void SetTension(float Value);
    std::span<const TPropInfo> PublishedProperties() const override;

private:
    float FBias = 0.0f;
    float FTension = 0.0f;
};

// sinc(x) x Window(x) inside the width, 0 beyond it.
class TWindowedSincKernel : public TCustomKernel {
public:
    WideString ClassName() const override { return u"TWindowedSincKernel"; }
    float Filter(float Value) const override;
    float GetWidth() const override { return FWidth; }
    bool RangeCheck() const override { return true; }
    virtual float Window(float Value) const = 0;
    // Values above 4 (and NaN) are stored as 4.
    void SetWidth(float Value);
    std::span<const TPropInfo> PublishedProperties() const override;

protected:
    float FWidth = 3.0f;
};

class TLanczosKernel : public TWindowedSincKernel {
public:
    static constexpr const char16_t* Name = u"TLanczosKernel";
    WideString ClassName() const override { return Name; }
    float Window(float Value) const override;
};

// Its Sigma is never 0 (a 0 is refused).
class TGaussianKernel : public TWindowedSincKernel {
public:
    static constexpr const char16_t* Name = u"TGaussianKernel";
    WideString ClassName() const override { return Name; }
    float Window(float Value) const override;
    float Sigma() const { return FSigma; }
    void SetSigma(float Value);
    std::span<const TPropInfo> PublishedProperties() const override;

private:
    float FSigma = 1.33f;
};

class TBlackmanKernel : public TWindowedSincKernel {
public:
    static constexpr const char16_t* Name = u"TBlackmanKernel";
    WideString ClassName() const override { return Name; }
    float Window(float Value) const override;
};

class THannKernel : public TWindowedSincKernel {
public:
    static constexpr const char16_t* Name = u"THannKernel";
    WideString ClassName() const override { return Name; }
    float Window(float Value) const override;
};

class THammingKernel : public TWindowedSincKernel {
public:
    static constexpr const char16_t* Name = u"THammingKernel";
    WideString ClassName() const override { return Name; }
    float Window(float Value) const override;
};

// sin(pi x) c / sinh(pi c x), with no cut-off inside the function. Its Coeff
// is never 0; Width is capped at 4 like the sinc family's.
class TSinshKernel : public TCustomKernel {
public:
    static constexpr const char16_t* Name = u"TSinshKernel";
    WideString ClassName() const override { return Name; }
    float Filter(float Value) const override;
    float GetWidth() const override { return FWidth; }
    bool RangeCheck() const override { return true; }
    float Coeff() const { return FCoeff; }
    void SetCoeff(float Value);
    void SetWidth(float Value);
    std::span<const TPropInfo> PublishedProperties() const override;

private:
    float FWidth = 3.0f;
    float FCoeff = 0.5f;
};

// A kernel class: its name and how to make one.
class TKernelClass : public TMetaClass {
public:
    using TCreate = TCustomKernel* (*)();
    constexpr TKernelClass(const char16_t* AName, TCreate Maker)
        : TMetaClass(AName), FCreate(Maker) {}
    TCustomKernel* Create() const { return FCreate(); }

private:
    TCreate FCreate;
};

template <class T> const TKernelClass* KernelClassOf() {
    static constexpr TKernelClass kClass(T::Name, []() -> TCustomKernel* { return new T; });
    return &kClass;
}

// The registry of kernel classes, made with the box, linear, cosine, spline,
// cubic, Mitchell, Lanczos, Gaussian, Blackman, Hann, Hamming, sinsh and
// Hermite kernels, in this order. Registering a class twice lists it twice.
TClassList& KernelList();
void RegisterKernel(const TKernelClass* KernelClass);
