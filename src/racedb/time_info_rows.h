#pragma once
// Internal: the memory copy of a time-infos table. One row per bib, N values
// a row, each kept twice: the text as the table holds it and its integer
// (0 when the text is not one), so a read never parses. Rows live in flat
// arrays, the integers one array a column, so the reads of one column for
// every bib (the board's times, statuses, penalties) stay in the cache. A
// bib finds its row through an array indexed by the bib (bibs from 1 to
// kDenseBibs) or a hash map (any other bib), so a read costs O(1). Removing
// a row moves the last row into its place.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/rtl/string_types.h"

class TKVTimeInfoRows {
public:
    static constexpr int kDenseBibs = 1 << 20;

    explicit TKVTimeInfoRows(int valueCount)
        : FValueCount(valueCount), FNumbers(static_cast<size_t>(valueCount)) {}

    int ValueCount() const { return FValueCount; }
    int RowCount() const { return static_cast<int>(FBibs.size()); }
    // The bib's row from 0, or -1.
    int Find(int bib) const {
        if (bib > 0 && bib < static_cast<int>(FDenseRows.size())) return FDenseRows[bib] - 1;
        if (bib > 0 && bib < kDenseBibs) return -1;
        const auto found = FSparseRows.find(bib);
        return found == FSparseRows.end() ? -1 : found->second;
    }
    // Appends a row of the given values (N texts and N integers); its index.
    int Add(int bib, const std::vector<AnsiString>& texts, const std::vector<int32_t>& numbers);
    // Removes the bib's row, if any.
    void Remove(int bib);
    void Clear();

    int Bib(int row) const { return FBibs[static_cast<size_t>(row)]; }
    // Type t from 1.
    const AnsiString& Text(int row, int t) const { return FTexts[Cell(row, t)]; }
    int32_t Number(int row, int t) const {
        return FNumbers[static_cast<size_t>(t - 1)][static_cast<size_t>(row)];
    }
    void Set(int row, int t, const AnsiString& text, int32_t number) {
        FTexts[Cell(row, t)] = text;
        FNumbers[static_cast<size_t>(t - 1)][static_cast<size_t>(row)] = number;
    }
    // Every bib, ascending.
    const std::vector<int>& SortedBibs() const;

private:
    size_t Cell(int row, int t) const {
        return static_cast<size_t>(row) * static_cast<size_t>(FValueCount) +
               static_cast<size_t>(t - 1);
    }
    void SetRowOfBib(int bib, int row);

    int FValueCount;
    std::vector<int> FBibs;
    std::vector<AnsiString> FTexts;
    std::vector<std::vector<int32_t>> FNumbers; // type t from 1 -> [t - 1][row]
    std::vector<int32_t> FDenseRows;            // bib -> row + 1; 0 = none
    std::unordered_map<int, int> FSparseRows;
    mutable std::vector<int> FSorted;
    mutable bool FSortedValid = true;
};
