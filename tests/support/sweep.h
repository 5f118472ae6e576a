#pragma once
// How far the exhaustive comparison tests sweep. The sanitizer build of
// ./test (AddressSanitizer and UndefinedBehaviorSanitizer; tests/CMakeLists.txt
// defines LUMENO_SANITIZED_TESTS there) runs the code 4 to 10 times slower, and
// the faults it looks for lie on code paths, not on particular sizes: there a
// sweep thins out to cases that still take every path (each route, format,
// filter and edge size). The plain build keeps the whole sweep.
//
//   for (int w : testsupport::SweepSizes(16, {1, 2, 3, 4, 5, 8, 9, 16}))
//   for (int i = 0; i < testsupport::SweepCount(4000, 500); ++i)
//   if (!testsupport::InSweep(caseIndex++, 4)) continue;
#include <cstddef>
#include <initializer_list>
#include <vector>

namespace testsupport {

#ifdef LUMENO_SANITIZED_TESTS
inline constexpr bool kSanitized = true;
#else
inline constexpr bool kSanitized = false;
#endif

// The number of cases of a sweep: full in the plain build, thinned under the sanitizers.
constexpr int SweepCount(int full, int thinned) { return kSanitized ? thinned : full; }

// Whether a sweep takes its case at index: every case in the plain build,
// every stride-th one under the sanitizers.
constexpr bool InSweep(size_t index, size_t stride) { return !kSanitized || index % stride == 0; }

// The sizes 1 to last: all of them in the plain build, the kept ones under the sanitizers.
inline std::vector<int> SweepSizes(int last, std::initializer_list<int> kept) {
    if (kSanitized) return kept;
    std::vector<int> sizes;
    for (int size = 1; size <= last; ++size)
        sizes.push_back(size);
    return sizes;
}

} // namespace testsupport
