/*
 * Adds, removes and looks up rows held in parallel arrays that share one row number. A change to
 * FBibs must therefore reach FTexts and each integer column as well, and be recorded through
 * SetRowOfBib. Adding or removing only marks the sorted list stale; SortedBibs rebuilds it when
 * next asked.
 */
#include "racedb/time_info_rows.h"

#include <algorithm>

int TKVTimeInfoRows::Add(int bib, const std::vector<AnsiString>& texts,
                         const std::vector<int32_t>& numbers) {
    const int row = RowCount();
    FBibs.push_back(bib);
    // texts must hold exactly FValueCount values, since Cell computes a text's index from that
    // width.
    FTexts.insert(FTexts.end(), texts.begin(), texts.end());
    for (size_t t = 0; t < FNumbers.size(); ++t)
        FNumbers[t].push_back(t < numbers.size() ? numbers[t] : 0);
    SetRowOfBib(bib, row);
    FSortedValid = false;
    return row;
}

void TKVTimeInfoRows::Remove(int bib) {
    const int row = Find(bib);
    if (row < 0) return;
    const int last = RowCount() - 1;
    // With 4 rows of 3 values, removing row 1 moves row 3: its texts go from cells 9..11 to 3..5.
    if (row != last) {
        const int moved = FBibs[static_cast<size_t>(last)];
        FBibs[static_cast<size_t>(row)] = moved;
        for (int t = 1; t <= FValueCount; ++t)
            FTexts[Cell(row, t)] = std::move(FTexts[Cell(last, t)]);
        for (std::vector<int32_t>& column : FNumbers)
            column[static_cast<size_t>(row)] = column[static_cast<size_t>(last)];
        SetRowOfBib(moved, row);
    }
    FBibs.pop_back();
    FTexts.resize(FTexts.size() - static_cast<size_t>(FValueCount));
    for (std::vector<int32_t>& column : FNumbers)
        column.pop_back();
    SetRowOfBib(bib, -1);
    FSortedValid = false;
}

void TKVTimeInfoRows::Clear() {
    FBibs.clear();
    FTexts.clear();
    for (std::vector<int32_t>& column : FNumbers)
        column.clear();
    FDenseRows.clear();
    FSparseRows.clear();
    FSorted.clear();
    FSortedValid = true;
}

const std::vector<int>& TKVTimeInfoRows::SortedBibs() const {
    if (!FSortedValid) {
        FSorted = FBibs;
        std::sort(FSorted.begin(), FSorted.end());
        FSortedValid = true;
    }
    return FSorted;
}

void TKVTimeInfoRows::SetRowOfBib(int bib, int row) {
    if (bib > 0 && bib < kDenseBibs) {
        if (bib >= static_cast<int>(FDenseRows.size())) {
            // A bib past the array's end already reads as absent, so removing it need not grow the
            // array.
            if (row < 0) return;
            FDenseRows.resize(static_cast<size_t>(bib) + 1, 0);
        }
        FDenseRows[static_cast<size_t>(bib)] = row + 1;
        return;
    }
    if (row < 0)
        FSparseRows.erase(bib);
    else
        FSparseRows[bib] = row;
}
