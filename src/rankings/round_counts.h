#pragma once
// Counts of the rounds of parallel and ski-cross events, shared by their
// managers: 2^(round - 1) duels or heats, saturated at the int range so a
// damaged round number never overflows.
#include <climits>

// 2^(exponent) for exponent 0 .. 30; INT_MAX above; 1 below 0.
inline int SaturatedPowerOfTwo(int exponent) {
    if (exponent <= 0) return 1;
    if (exponent >= 31) return INT_MAX;
    return 1 << exponent;
}
