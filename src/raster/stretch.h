#pragma once
// The stretch between two bitmaps and its two linear routes: the bilinear
// stretch (growing in both directions) and separable kernel resampling
// (every other case), with weights in 1/256 and integer arithmetic. The same
// input gives the same pixels on every processor: the fast forms regroup only
// exact integer sums.
#include <vector>

#include "raster/bitmap32.h"
#include "raster/kernel.h"

// Pixel centres lie at half-integer positions (pixel i covers [i, i + 1)).
extern bool FullEdge;

struct TPointRec {
    int Pos;
    int Weight;
    bool operator==(const TPointRec&) const = default;
};
using TCluster = std::vector<TPointRec>;
using TMappingTable = std::vector<TCluster>;

void StretchTransfer(TBitmap32* Dst, TRect DstRect, TRect DstClip, const TBitmap32* Src,
                     TRect SrcRect, TCustomResampler* Resampler, TDrawMode CombineOp,
                     const TPixelCombineEvent& CombineCallBack);
void StretchBilinear(TBitmap32* Dst, TRect DstRect, TRect DstClip, const TBitmap32* Src,
                     TRect SrcRect, TDrawMode CombineOp, const TPixelCombineEvent& CombineCallBack);
TMappingTable ComputeMappingTable(int DstLo, int DstHi, int ClipLo, int ClipHi, int SrcLo,
                                  int SrcHi, const TCustomKernel& Kernel);
void ResampleWithKernel(TBitmap32* Dst, TRect DstRect, TRect DstClip, const TBitmap32* Src,
                        TRect SrcRect, const TCustomKernel& Kernel, TDrawMode CombineOp,
                        const TPixelCombineEvent& CombineCallBack);

// Bilinear mix of two pixels of a row (Upper[0], Upper[1]) and the two below
// them (Lower[0], Lower[1]); WX and WY weigh the first pixel of each pair in
// their low 16 bits (0-256). Chosen at start-up: the MMX arithmetic, or the
// portable form built on CombineReg on processors without MMX.
using TLinearInterpolator = TColor32 (*)(uint32_t WX, uint32_t WY, const TColor32* Upper,
                                         const TColor32* Lower);
extern TLinearInterpolator LinearInterpolate;
// The bitmap's own read between pixels (GET_T256): the same MMX arithmetic;
// without MMX, CombineReg with WX and WY themselves, capped at 255.
extern TLinearInterpolator Interpolator;
void InitStretchFunctions();
