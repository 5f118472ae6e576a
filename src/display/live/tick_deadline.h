#pragma once
#include <cstdint>

// A deadline on the wrapping 32-bit tick count: compared by signed
// difference, so it survives the wrap of the counter, and due before it is
// first set.
struct TTickDeadline {
    uint32_t At = 0;
    bool Set = false;
    bool IsDue(uint32_t now) const { return !Set || static_cast<int32_t>(now - At) > 0; }
    void Next(uint32_t now, uint32_t period) {
        At = now + period;
        Set = true;
    }
};
