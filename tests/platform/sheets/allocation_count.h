#pragma once
// The heap allocations this test executable makes: every operator new is
// counted (allocation_count.cpp replaces them). A test reads the counts
// before and after some work to see what the work cost the heap, whatever
// the machine's pace: a copy of a long text or a number written as text
// shows, where a timed test would only show a slow machine.
#include <cstddef>

namespace testsupport {

struct THeapCost {
    size_t Allocations = 0;
    size_t Bytes = 0;
};

// The allocations and the bytes asked for since the program started.
THeapCost HeapCostSoFar();

} // namespace testsupport
