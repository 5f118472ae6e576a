#pragma once
// Single-precision helpers of the transformations: each function is taken in
// double on its float arguments and rounded once to float, so results do not
// hang on the C library's float functions.
#include <cmath>

inline constexpr float kFloatPi = 3.14159265358979323846f;

inline float FloatSin(float X) { return static_cast<float>(std::sin(double{X})); }
inline float FloatCos(float X) { return static_cast<float>(std::cos(double{X})); }
inline float FloatArcSin(float X) { return static_cast<float>(std::asin(double{X})); }
inline float FloatArcTan2(float Y, float X) {
    return static_cast<float>(std::atan2(double{Y}, double{X}));
}
inline float FloatHypot(float X, float Y) {
    return static_cast<float>(std::hypot(double{X}, double{Y}));
}

// Stores (X, Y) only when both are finite: a point with no image leaves the
// outputs as they were, so no infinite or undefined coordinate goes on.
inline void StoreFinite(float X, float Y, float& OutX, float& OutY) {
    if (!std::isfinite(X) || !std::isfinite(Y)) return;
    OutX = X;
    OutY = Y;
}
