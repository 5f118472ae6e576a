#pragma once
// The visiting orders of the rasterizers. The order changes only how the
// picture builds up (what is sampled first and when changes are reported):
// row by row (TRegularRasterizer, the default), Morton order reported by
// blocks (TSwizzlingRasterizer), coarse cells refined step by step
// (TProgressiveRasterizer), recursive bisection (TTesseralRasterizer),
// walks along similar colours (TContourRasterizer), and rows shared among
// worker threads (TMultithreadedRegularRasterizer).
#include "raster/rasterizer.h"

// Reports every UpdateRowCount rows, or all rows at the end when it is 0.
class TRegularRasterizer : public TRasterizer {
public:
    WideString ClassName() const override { return u"TRegularRasterizer"; }
    int UpdateRowCount() const { return FUpdateRowCount; }
    void SetUpdateRowCount(int Value) { FUpdateRowCount = Value; }
    std::span<const TPropInfo> PublishedProperties() const override;

protected:
    void DoRasterize(TBitmap32& Dst, const TRect& Area) override;

private:
    int FUpdateRowCount = 0;
};

// Reports blocks of 2^BlockSize pixels a side as the Morton walk leaves them.
class TSwizzlingRasterizer : public TRasterizer {
public:
    WideString ClassName() const override { return u"TSwizzlingRasterizer"; }
    int BlockSize() const { return FBlockSize; }
    void SetBlockSize(int Value);
    std::span<const TPropInfo> PublishedProperties() const override;

protected:
    void DoRasterize(TBitmap32& Dst, const TRect& Area) override;

private:
    int FBlockSize = 3;
};

// Fills cells of 2^Steps pixels with their top-left sample, then halves the
// cells pass by pass. Cells are filled with the sample itself, whatever the
// draw mode. Progress goes straight to Dst's OnAreaChanged, by band
// (UpdateRows) or by pass, when Dst had no update pending.
class TProgressiveRasterizer : public TRasterizer {
public:
    WideString ClassName() const override { return u"TProgressiveRasterizer"; }
    int Steps() const { return FSteps; }
    void SetSteps(int Value);
    bool UpdateRows() const { return FUpdateRows; }
    void SetUpdateRows(bool Value);
    std::span<const TPropInfo> PublishedProperties() const override;

protected:
    void DoRasterize(TBitmap32& Dst, const TRect& Area) override;

private:
    int FSteps = 4;
    bool FUpdateRows = true;
};

// The top row and left column, then halves split by a column or a row
// in turn.
class TTesseralRasterizer : public TRasterizer {
public:
    WideString ClassName() const override { return u"TTesseralRasterizer"; }

protected:
    void DoRasterize(TBitmap32& Dst, const TRect& Area) override;
};

// Walks from pixel to pixel towards the neighbour whose colour differs least,
// each pixel sampled once.
class TContourRasterizer : public TRasterizer {
public:
    WideString ClassName() const override { return u"TContourRasterizer"; }

protected:
    void DoRasterize(TBitmap32& Dst, const TRect& Area) override;
};

// NumberOfProcessors threads take rows in turn from one atomic counter; all
// are joined before Rasterize returns, and the sampler must answer them
// concurrently. The first failure of a worker is raised after the join.
class TMultithreadedRegularRasterizer : public TRasterizer {
public:
    WideString ClassName() const override { return u"TMultithreadedRegularRasterizer"; }

protected:
    void DoRasterize(TBitmap32& Dst, const TRect& Area) override;
};

extern const TRasterizerClass RegularRasterizerClass;
extern const TRasterizerClass SwizzlingRasterizerClass;
extern const TRasterizerClass ProgressiveRasterizerClass;
extern const TRasterizerClass TesseralRasterizerClass;
extern const TRasterizerClass ContourRasterizerClass;
extern const TRasterizerClass MultithreadedRegularRasterizerClass;
