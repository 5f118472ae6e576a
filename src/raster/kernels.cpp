/*
 * Evaluates the weight curves used for resampling and keeps the list of available kernel classes.
 * A kernel's Filter maps a signed distance in pixels to a weight; the windowed sinc family shares
 * one Filter that cuts at the width and multiplies by the subclass's Window. Setters with a rule
 * first refuse or cap the value, then go through Store, which calls Changed only for a real
 * difference. KernelList builds the registry on first use, and RegisterKernel appends to it.
 */
#include "raster/kernels.h"

#include <cmath>

namespace {

constexpr float kPi = 3.14159265358979f;

// Powers and transcendental functions in double on the float argument,
// rounded once to float.
float Sqr(float V) { return float(double(V) * double(V)); }
float Cube(float V) { return float(double(V) * double(V) * double(V)); }
float Sin(float V) { return float(std::sin(double(V))); }
float Cos(float V) { return float(std::cos(double(V))); }

// At 0 the quotient would be 0 / 0, so its limit 1 is returned. At other whole distances the sine
// is about 0, which is why a sinc kernel leaves samples on whole positions almost untouched.
float Sinc(float Value) {
    if (Value == 0.0f) return 1.0f;
    float t = kPi * Value;
    return Sin(t) / t;
}

// Stores Value and reports when it differs.
template <class F> void Store(float& Field, float Value, F&& Changed) {
    if (Field == Value) return;
    // The field is written before the notification, so whatever Changed triggers already reads the
    // new value.
    Field = Value;
    Changed();
}

} // namespace

void TCustomKernel::AssignTo(TPersistent* Dest) const {
    // The cast also fails for a null destination, which then goes to the base class like any
    // object that is not a kernel.
    if (dynamic_cast<TCustomKernel*>(Dest)) {
        SmartAssign(this, Dest);
        return;
    }
    TPersistent::AssignTo(Dest);
}

// Both edges belong to the box, so a position exactly halfway between two pixels gives each of
// them a weight of 1.
float TBoxKernel::Filter(float Value) const {
    return Value >= -0.5f && Value <= 0.5f ? 1.0f : 0.0f;
}

float TCosineKernel::Filter(float Value) const {
    // The cosine rises again beyond 1, so the cut is part of the curve. Inside it, the weights at
    // x and 1 - x add up to 1, for example 0.5 and 0.5 at the midpoint.
    if (std::fabs(Value) >= 1.0f) return 0.0f;
    float t = kPi * Value;
    return (Cos(t) + 1.0f) / 2.0f;
}

// The cubic B-spline. It weighs 2/3 at 0 and 1/6 at distance 1, where both pieces meet, so even on
// a whole position the neighbours blend in and the image softens: 1/6 + 2/3 + 1/6 = 1.
float TSplineKernel::Filter(float Value) const {
    float a = std::fabs(Value);
    if (a < 1.0f) return Cube(a) / 2.0f - Sqr(a) + 2.0f / 3.0f;
    if (a < 2.0f) return Cube(2.0f - a) / 6.0f;
    return 0.0f;
}

// Both pieces give 1/18 at distance 1 and the outer one reaches 0 at 2. On a whole position the
// weights are 8/9 and twice 1/18, which add up to 1 with only slight softening.
float TMitchellKernel::Filter(float Value) const {
    float a = std::fabs(Value);
    if (a < 1.0f) {
        float t3 = 7.0f * Cube(a);
        float t2 = 12.0f * Sqr(a);
        return (t3 - t2 + 16.0f / 3.0f) / 6.0f;
    }
    if (a < 2.0f) {
        float t3 = -7.0f / 3.0f * Cube(a);
        float t2 = 12.0f * Sqr(a);
        float t1 = 20.0f * a;
        return (t3 + t2 - t1 + 32.0f / 3.0f) / 6.0f;
    }
    return 0.0f;
}

// Whatever the coefficient, the curve is 1 at 0 and 0 at 1 and 2, so samples on whole positions
// are kept. The coefficient is the slope at 1: with -0.5 the weight at 1.5 is -0.5 x 0.125 =
// -0.0625, a negative lobe that sharpens edges.
float TCubicKernel::Filter(float Value) const {
    float a = std::fabs(Value);
    float a2 = Sqr(a), a3 = Cube(a);
    if (a < 1.0f) {
        float t3 = (FCoeff + 2.0f) * a3;
        float t2 = (FCoeff + 3.0f) * a2;
        return t3 - t2 + 1.0f;
    }
    if (a < 2.0f) {
        float t2 = 5.0f * a2;
        float t1 = 8.0f * a;
        return FCoeff * (a3 - t2 + t1 - 4.0f);
    }
    return 0.0f;
}

void TCubicKernel::SetCoeff(float Value) {
    Store(FCoeff, Value, [this] { Changed(); });
}

std::span<const TPropInfo> TCubicKernel::PublishedProperties() const {
    static constexpr TPropInfo kProperties[] = {
        MemberProperty<TCubicKernel, &TCubicKernel::Coeff, &TCubicKernel::SetCoeff>(u"Coeff",
                                                                                    tkFloat)};
    return kProperties;
}

float THermiteKernel::Filter(float Value) const {
    float t = (1.0f - FTension) / 2.0f;
    float p = t * (1.0f + FBias);
    float q = t * (1.0f - FBias);
    float z = std::floor(Value);
    float f = std::fabs(z - Value);
    float f2 = Sqr(f), f3 = Cube(f);
    float m0 = f3 - 2.0f * f2 + f;
    float m1 = f3 - f2;
    float h = -2.0f * f3 + 3.0f * f2;
    float g = 1.0f - h;
    if (z == -2.0f) return m1 * q;
    if (z == -1.0f) {
        float a = m0 * q;
        float b = (p - q) * m1;
        return a + h + b;
    }
    if (z == 0.0f) {
        float a = (p - q) * m0;
        float b = m1 * p;
        return a + g - b;
    }
    if (z == 1.0f) return -m0 * p;
    return 0.0f;
}

void THermiteKernel::SetBias(float Value) {
    Store(FBias, Value, [this] { Changed(); });
}

void THermiteKernel::SetTension(float Value) {
    Store(FTension, Value, [this] { Changed(); });
}

std::span<const TPropInfo> THermiteKernel::PublishedProperties() const {
    static constexpr TPropInfo kProperties[] = {
        MemberProperty<THermiteKernel, &THermiteKernel::Bias, &THermiteKernel::SetBias>(u"Bias",
                                                                                        tkFloat),
        MemberProperty<THermiteKernel, &THermiteKernel::Tension, &THermiteKernel::SetTension>(
            u"Tension", tkFloat)};
    return kProperties;
}

float TWindowedSincKernel::Filter(float Value) const {
    float a = std::fabs(Value);
    // This also returns for a width of 0 or less, so the windows that divide by FWidth are not
    // reached with a zero width from here.
    if (a >= FWidth) return 0.0f;
    return Sinc(a) * Window(a);
}

void TWindowedSincKernel::SetWidth(float Value) {
    // The negated comparison is true for NaN as well, which a plain test for more than 4 would let
    // through. Capping before Store means that setting 5 while the width is 4 does not count as a
    // change.
    if (!(Value <= 4.0f)) Value = 4.0f;
    Store(FWidth, Value, [this] { Changed(); });
}

std::span<const TPropInfo> TWindowedSincKernel::PublishedProperties() const {
    static constexpr TPropInfo kProperties[] = {
        MemberProperty<TWindowedSincKernel, &TWindowedSincKernel::GetWidth,
                       &TWindowedSincKernel::SetWidth>(u"Width", tkFloat)};
    return kProperties;
}

// The centre lobe of a sinc stretched to the width, so it fades from 1 to about 0 at the cut. With
// width 3, distance 1.5 gives a window of about 0.637 and a final weight of about -0.135.
float TLanczosKernel::Window(float Value) const { return Sinc(Value / FWidth); }

// A power of 2 rather than of e: the window halves where the squared distance equals Sigma, about
// 1.15 pixels for 1.33.
float TGaussianKernel::Window(float Value) const {
    float e = -Sqr(Value) / FSigma;
    return float(std::exp2(double(e)));
}

void TGaussianKernel::SetSigma(float Value) {
    // A Sigma of 0 would make the window 0 / 0 at the centre, so the old value stays and no change
    // is reported.
    if (Value == 0.0f) return;
    Store(FSigma, Value, [this] { Changed(); });
}

// Overriding replaces the inherited list, so Width is listed again beside Sigma.
std::span<const TPropInfo> TGaussianKernel::PublishedProperties() const {
    static constexpr TPropInfo kProperties[] = {
        MemberProperty<TWindowedSincKernel, &TWindowedSincKernel::GetWidth,
                       &TWindowedSincKernel::SetWidth>(u"Width", tkFloat),
        MemberProperty<TGaussianKernel, &TGaussianKernel::Sigma, &TGaussianKernel::SetSigma>(
            u"Sigma", tkFloat)};
    return kProperties;
}

// The terms add up to 1 at the centre, and at the width, where the cosines are -1 and 1, to 0.42 -
// 0.5 + 0.08 = 0, so the cut leaves no step.
float TBlackmanKernel::Window(float Value) const {
    float t1 = kPi * Value / FWidth;
    float t2 = 2.0f * kPi * Value / FWidth;
    float c1 = 0.5f * Cos(t1);
    float c2 = 0.08f * Cos(t2);
    return 0.42f + c1 + c2;
}

float THannKernel::Window(float Value) const {
    float t = kPi * Value / FWidth;
    float c = 0.5f * Cos(t);
    return 0.5f + c;
}

// Unlike the Hann window, this one ends at 0.54 - 0.46 = 0.08 instead of 0 at the width.
float THammingKernel::Window(float Value) const {
    float t = kPi * Value / FWidth;
    float c = 0.46f * Cos(t);
    return 0.54f + c;
}

// The value at 0 is the limit of 0 / 0. The growing sinh damps the sine waves: with a coefficient
// of 0.5, distance 0.5 weighs about 0.576. The sign of the coefficient cancels out, and FWidth
// plays no part, so limiting the range is left to the caller.
float TSinshKernel::Filter(float Value) const {
    if (Value == 0.0f) return 1.0f;
    float t = kPi * Value;
    float numerator = Sin(t) * FCoeff;
    float u = kPi * FCoeff * Value;
    float denominator = float(std::sinh(double(u)));
    return numerator / denominator;
}

void TSinshKernel::SetCoeff(float Value) {
    // A coefficient of 0 would turn each weight away from the centre into 0 / 0.
    if (Value == 0.0f) return;
    Store(FCoeff, Value, [this] { Changed(); });
}

void TSinshKernel::SetWidth(float Value) {
    // The resamplers weigh taps -4 to 4 only: a wider kernel would write
    // past their weight arrays.
    if (!(Value <= 4.0f)) Value = 4.0f;
    Store(FWidth, Value, [this] { Changed(); });
}

std::span<const TPropInfo> TSinshKernel::PublishedProperties() const {
    static constexpr TPropInfo kProperties[] = {
        MemberProperty<TSinshKernel, &TSinshKernel::Coeff, &TSinshKernel::SetCoeff>(u"Coeff",
                                                                                    tkFloat),
        MemberProperty<TSinshKernel, &TSinshKernel::GetWidth, &TSinshKernel::SetWidth>(u"Width",
                                                                                       tkFloat)};
    return kProperties;
}

// Function statics are built on the first call, so registering from another file's static
// initialiser works whatever the initialisation order. The fill runs once and adds to list
// directly, because calling KernelList from inside its own initialiser would re-enter it.
TClassList& KernelList() {
    static TClassList list;
    static const bool filled = [] {
        for (const TKernelClass* k :
             {KernelClassOf<TBoxKernel>(), KernelClassOf<TLinearKernel>(),
              KernelClassOf<TCosineKernel>(), KernelClassOf<TSplineKernel>(),
              KernelClassOf<TCubicKernel>(), KernelClassOf<TMitchellKernel>(),
              KernelClassOf<TLanczosKernel>(), KernelClassOf<TGaussianKernel>(),
              KernelClassOf<TBlackmanKernel>(), KernelClassOf<THannKernel>(),
              KernelClassOf<THammingKernel>(), KernelClassOf<TSinshKernel>(),
              KernelClassOf<THermiteKernel>()})
            list.Add(k);
        return true;
    }();
    (void)filled;
    return list;
}

// Going through KernelList fills in the built-in classes first, so a registered class comes after
// them.
void RegisterKernel(const TKernelClass* KernelClass) { KernelList().Add(KernelClass); }
