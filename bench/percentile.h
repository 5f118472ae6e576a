#pragma once
// The p-th fraction of a sample (0 the least, 1 the greatest), for the
// benchmarks that report spreads beside their times.
#include <algorithm>
#include <vector>

namespace benchsupport {

inline double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[static_cast<size_t>(p * static_cast<double>(values.size() - 1))];
}

} // namespace benchsupport
