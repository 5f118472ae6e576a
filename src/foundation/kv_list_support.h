#pragma once
// What the list templates share: their misuse reports and their stable sort.
// A report is a fixed 8-bit text, optionally followed by "<position>/<count>",
// shown through ShowMessage; nothing is thrown and nothing is translated.
#include <algorithm>
#include <vector>

namespace kvlist {

void ReportMisuse(const char* text);
void ReportIndexMisuse(const char* text, int position, int count);

// Whether `index` is one of the positions 1..count of a read. Otherwise shows
// `lowText` (index <= 0) or, when `reportHigh`, `highText` (past the end),
// each followed by "<index>/<count>".
bool CheckReadPosition(int index, int count, const char* lowText, const char* highText,
                       bool reportHigh);

// The highest position 1..size-1 of a store holding the value; 0 when none does.
template <typename T> int LastPosition(const std::vector<T>& store, const T& value) {
    for (size_t p = store.size() - 1; p >= 1; --p)
        if (store[p] == value) return static_cast<int>(p);
    return 0;
}

// Stable sort of [first, last) by `less`; returns whether anything moved.
// An ordered range is only read, so sorting a sorted list costs one pass.
template <typename Iterator, typename Less>
bool StableSort(Iterator first, Iterator last, Less less) {
    if (std::is_sorted(first, last, less)) return false;
    std::stable_sort(first, last, less);
    return true;
}

// The same order, largest first; equal items keep their order.
template <typename Less> auto Reversed(Less less) {
    return [less](const auto& a, const auto& b) { return less(b, a); };
}

} // namespace kvlist
