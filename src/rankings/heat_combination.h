#pragma once
// How an event ranking combines a bib's results of several heats into one
// value, by the event's combination type 0 to 7 (internal):
//   0 the sum of all results, 1 the best, 2 and 3 the sum of the best two or
//   three, 4 and 5 the smallest or largest difference between two results,
//   6 the best of the first two plus the third, 7 the best of the first two
//   plus the best of the third and fourth.
// A result of 0 is no result: types 0 to 5 leave it out; 6 and 7 number
// the visited results 1 to 4 zeros included. "Best" is the smaller result
// for times and the larger for speeds; ties keep the earlier result.
#include <cstdint>
#include <vector>

struct THeatResult {
    int64_t Value;
    int Position; // of the heat among the used heats, 1-based
};

struct TCombination {
    int Counted = 0;
    int64_t Value = 0;
    // The counted positions, best first (types 1 to 3), the pair (4, 5), or
    // the pick of each pair and the third (6, 7).
    std::vector<int> Positions;
};

// `results` are in visiting order; `count` of them. Positions are filled
// only when `withPositions`.
void CombineHeatResults(int type, bool largerIsBetter, const THeatResult* results, int count,
                        bool withPositions, TCombination& out);
