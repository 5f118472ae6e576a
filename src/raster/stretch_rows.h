#pragma once
// Row routines of the stretch routes (internal to the library). Every one is
// exact integer arithmetic; the SSE2 and AVX2 forms give the same bits as the
// plain arithmetic they stand for.
#include <cstdint>
#include <vector>

#include "raster/bitmap32.h"

// Per channel (Top x V + Bottom x (256 - V)) >> 8, V in 0-256.
void MixRows(const TColor32* Top, const TColor32* Bottom, uint32_t V, TColor32* Out, int Count);

// Source rows mixed horizontally, kept while the stretch still needs them:
// Row(y, fill) gives the row for source row y, calling fill(source, row) the
// first time it is asked for (or after it was dropped).
template <class T> class TRowCache {
public:
    TRowCache(const TBitmap32* Src, size_t Length, int Slots)
        : FSrc(Src), FRows(size_t(Slots), std::vector<T>(Length)), FTags(size_t(Slots), -1) {}
    template <class Fill> const T* Row(int Y, Fill fill) {
        size_t slot = size_t(Y) % FRows.size();
        if (FTags[slot] != Y) {
            fill(FSrc->GetScanLine(Y), FRows[slot].data());
            FTags[slot] = Y;
        }
        return FRows[slot].data();
    }

private:
    const TBitmap32* FSrc;
    std::vector<std::vector<T>> FRows;
    std::vector<int> FTags;
};

class TBilinearRows : public TRowCache<TColor32> {
public:
    TBilinearRows(const TBitmap32* Src, size_t Length) : TRowCache(Src, Length, 2) {}
};

// The horizontal taps of the bilinear route: destination column I mixes
// source columns Pos[I] and Pos[I] + 1 with w, the low 16 bits of Pairs[I]
// (whose high 16 bits hold 256 - w). Each block of 8 columns whose sources
// lie within 9 columns of a row, from the block's first Pos on, keeps the
// offsets from it in Near (so the AVX2 form reads the block's sources in
// two loads); a block that cannot has -1 first.
struct TBilinearTaps {
    std::vector<int> Pos;
    std::vector<int32_t> Pairs;
    std::vector<int32_t> Near;
};

// Fills Taps.Near for source rows of RowLength pixels.
void FindNearTaps(TBilinearTaps& Taps, int RowLength);

// Per channel (S[Pos[I]] x w + S[Pos[I] + 1] x (256 - w)) >> 8 for every
// column of the taps.
void HorizontalBilinear(const TColor32* Src, const TBilinearTaps& Taps, TColor32* Out);

// Horizontal taps of one axis laid out densely: destination column I reads
// N consecutive columns from Start[I], taken in pairs of 16-bit weights
// (Pairs[I * N / 2 + k] holds the weights of columns 2k and 2k + 1). With
// N = 8, Wide holds each column's four pairs again, each over four lanes.
struct TDenseTaps {
    int N = 0;
    std::vector<int> Start;
    std::vector<int32_t> Pairs;
    std::vector<int32_t> Wide;
};

// The kernel route's exact sums fit 16-bit lanes when every weight is 0 or
// more and each cluster adds up to 256: a vertical sum lies in 0-65280 and is
// kept less 32768; the horizontal sum of those lies in 0-0xFF0000 once the
// 32768 x 256 taken off is added back.
//
// Vertical sums of Count pixels: NPairs pairs of source rows (Rows[2k],
// Rows[2k + 1]) weighed by Pairs[k], each channel less 32768.
void VerticalSums(const TColor32* const* Rows, const int32_t* Pairs, int NPairs, int16_t* Out,
                  int Count);
// Destination pixels from those sums: each channel is the exact sum >> 16.
void HorizontalSums(const int16_t* Sums, const TDenseTaps& Taps, TColor32* Out, int Count);

// Puts a computed row on the destination by the combine operation (the
// bitmap's blend with its master alpha, the transparent test, the callback).
void PutStretchedRow(const TColor32* Values, TColor32* Dst, int Count, const TBitmap32* Src,
                     TDrawMode CombineOp, const TPixelCombineEvent& CombineCallBack);
