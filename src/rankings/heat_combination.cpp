/*
 * Reduces the results of several heats to one value, a count and, on request, the heat positions
 * used. CombineHeatResults clears the output, then hands the results to one of three helpers or
 * sums them itself. The helpers build on that cleared output, which is why type 7 can call
 * BestOfPair twice and have both picks added up. An unknown type leaves the output cleared.
 */
#include "rankings/heat_combination.h"

#include <algorithm>

namespace {

bool Better(bool largerIsBetter, int64_t a, int64_t b) { return largerIsBetter ? a > b : a < b; }

// Types 1 to 3: the best `keep` results by strict comparison in visiting
// order, so an equal result does not replace an earlier one.
void KeepBest(int keep, bool largerIsBetter, const THeatResult* results, int count,
              bool withPositions, TCombination& out) {
    THeatResult best[3] = {};
    int held = 0;
    for (int i = 0; i < count; ++i) {
        const THeatResult& r = results[i];
        if (r.Value == 0) continue;
        // Counted includes results that are not kept, so it can exceed the number of values
        // summed.
        ++out.Counted;
        int at = 0;
        while (at < held && !Better(largerIsBetter, r.Value, best[at].Value))
            ++at;
        if (at >= keep) continue;
        // Worse results move down one slot, and the last falls out when all slots are taken. With
        // keep 2 and times 50, 40, 45 the slots go 50, then 40 50, then 40 45: Value is 85 and
        // Counted 3.
        for (int k = std::min(held, keep - 1); k > at; --k)
            best[k] = best[k - 1];
        best[at] = r;
        held = std::min(held + 1, keep);
    }
    for (int k = 0; k < held; ++k) {
        out.Value += best[k].Value;
        if (withPositions) out.Positions.push_back(best[k].Position);
    }
}

// Types 4 and 5: the first pair of results in visiting order, replaced by
// every later pair with a strictly smaller (4) or larger (5) difference.
void Difference(bool smallest, const THeatResult* results, int count, bool withPositions,
                TCombination& out) {
    // A difference is never negative, so -1 means no pair yet and cannot be mistaken for a real
    // difference of 0.
    int64_t found = -1;
    int first = 0;
    int second = 0;
    for (int i = 0; i < count; ++i) {
        if (results[i].Value == 0) continue;
        ++out.Counted;
        for (int k = i + 1; k < count; ++k) {
            if (results[k].Value == 0) continue;
            const int64_t d = results[i].Value > results[k].Value
                                  ? results[i].Value - results[k].Value
                                  : results[k].Value - results[i].Value;
            // For 50, 40, 45 and the smallest difference, 10 gives way to 5 from the first and
            // third; the equal 5 from the second and third is passed over.
            if (found >= 0 && (smallest ? d >= found : d <= found)) continue;
            found = d;
            first = results[i].Position;
            second = results[k].Position;
        }
    }
    // A single result makes no pair: Value stays 0 although Counted is 1.
    if (found < 0) return;
    out.Value = found;
    if (withPositions) out.Positions = {first, second};
}

// Types 6 and 7: the better of a pair of numbered results, when either is
// present; with one present, that one.
void BestOfPair(bool largerIsBetter, const THeatResult& one, const THeatResult& two,
                bool withPositions, TCombination& out) {
    if (one.Value == 0 && two.Value == 0) return;
    // A pair counts once, even when both its results are present.
    ++out.Counted;
    const bool takeOne =
        one.Value != 0 && (two.Value == 0 || Better(largerIsBetter, one.Value, two.Value));
    const THeatResult& taken = takeOne ? one : two;
    out.Value += taken.Value;
    if (withPositions) out.Positions.push_back(taken.Position);
}

} // namespace

void CombineHeatResults(int type, bool largerIsBetter, const THeatResult* results, int count,
                        bool withPositions, TCombination& out) {
    out.Counted = 0;
    out.Value = 0;
    out.Positions.clear();
    switch (type) {
    case 0:
        for (int i = 0; i < count; ++i)
            if (results[i].Value != 0) {
                ++out.Counted;
                out.Value += results[i].Value;
            }
        break;
    case 1:
    case 2:
    case 3:
        KeepBest(type, largerIsBetter, results, count, withPositions, out);
        break;
    case 4:
    case 5:
        Difference(type == 4, results, count, withPositions, out);
        break;
    case 6:
    case 7: {
        // Slots beyond the given results stay 0 and so read as no result; results after the fourth
        // are ignored.
        THeatResult numbered[4] = {};
        for (int i = 0; i < std::min(count, 4); ++i)
            numbered[i] = results[i];
        BestOfPair(largerIsBetter, numbered[0], numbered[1], withPositions, out);
        if (type == 6) {
            if (numbered[2].Value != 0) {
                ++out.Counted;
                out.Value += numbered[2].Value;
                if (withPositions) out.Positions.push_back(numbered[2].Position);
            }
        } else {
            BestOfPair(largerIsBetter, numbered[2], numbered[3], withPositions, out);
        }
        break;
    }
    default:
        break;
    }
}
