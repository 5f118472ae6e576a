/*
 * Draws a bitmap through a geometric transformation, and applies transformations to polygons and
 * vector maps. The shorter Transform overloads fill in a default rasterizer or clip and end in the
 * last one, which lends the rasterizer a sampler built from the source's resampler and the
 * transformation. The vector map route instead stores, for each cell, how far the reverse
 * transformation moves it.
 */
#include "raster/transform_bitmap.h"

#include <memory>

#include "raster/rasterizer.h"

namespace {

// The transformer the source's resampler asks for: whole pixels for the
// nearest resampler, positions between pixels for the others.
std::unique_ptr<TTransformer> MakeTransformer(TCustomSampler* Resampler, TTransformation& T) {
    if (dynamic_cast<TNearestResampler*>(Resampler))
        return std::make_unique<TNearestTransformer>(Resampler, &T);
    return std::make_unique<TTransformer>(Resampler, &T);
}

// Keeps the low 32 bits, so sums and differences formed in 64 bits wrap round instead of
// overflowing a signed type: 0x7FFFFFFF + 1 becomes -0x80000000.
TFixed Wrapped(int64_t V) { return static_cast<TFixed>(static_cast<uint32_t>(V)); }

} // namespace

void Transform(TBitmap32& Dst, TBitmap32& Src, TTransformation& T) {
    Transform(Dst, Src, T, Dst.BoundsRect());
}

void Transform(TBitmap32& Dst, TBitmap32& Src, TTransformation& T, const TRect& DstClip) {
    std::unique_ptr<TRasterizer> rasterizer(DefaultRasterizerClass->Create());
    Transform(Dst, Src, T, *rasterizer, DstClip);
}

void Transform(TBitmap32& Dst, TBitmap32& Src, TTransformation& T, TRasterizer& Rasterizer) {
    Transform(Dst, Src, T, Rasterizer, Dst.BoundsRect());
}

void Transform(TBitmap32& Dst, TBitmap32& Src, TTransformation& T, TRasterizer& Rasterizer,
               const TRect& DstClip) {
    // Only the part of the transformed source bounds inside both the destination's own clip and
    // DstClip is drawn and reported.
    TRect area = T.GetTransformedBounds(T.SrcRect());
    IntersectRect(area, area, Dst.ClipRect());
    IntersectRect(area, area, DstClip);
    if (IsRectEmpty(area)) return;
    if (!Dst.Measuring()) {
        std::unique_ptr<TTransformer> transformer = MakeTransformer(Src.Resampler(), T);
        // The transformer lives only in this block, so the caller's sampler is put back on both
        // the normal and the throwing path; otherwise the rasterizer would keep a dangling
        // pointer.
        TCustomSampler* previous = Rasterizer.Sampler();
        Rasterizer.SetSampler(transformer.get());
        try {
            Rasterizer.Rasterize(Dst, area, Src);
        } catch (...) {
            Rasterizer.SetSampler(previous);
            EMMS();
            throw;
        }
        Rasterizer.SetSampler(previous);
        EMMS();
    }
    Dst.Changed(area);
}

// Clears the alpha of the outermost pixels of R and keeps their colour. R is first cut to the
// bitmap, so a side reaching beyond it moves to the bitmap's edge. The clip rectangle only decides
// whether anything is done.
void SetBorderTransparent(TBitmap32& Bitmap, TRect R) {
    IntersectRect(R, R, Bitmap.BoundsRect());
    TRect inClip;
    if (IsRectEmpty(R) || !IntersectRect(inClip, R, Bitmap.ClipRect()) || IsRectEmpty(inClip))
        return;
    // Masking twice gives the same value, so corners and rectangles one pixel wide may be visited
    // repeatedly.
    auto clear = [&](int x, int y) { *Bitmap.GetPixelPtr(x, y) &= 0x00FFFFFF; };
    for (int x = R.Left; x < R.Right; ++x) {
        clear(x, R.Top);
        clear(x, R.Bottom - 1);
    }
    for (int y = R.Top; y < R.Bottom; ++y) {
        clear(R.Left, y);
        clear(R.Right - 1, y);
    }
    Bitmap.Changed();
}

TArrayOfArrayOfFixedPoint TransformPoints(const TArrayOfArrayOfFixedPoint& Polygons,
                                          TTransformation& T) {
    if (Polygons.empty()) return {};
    T.PrepareTransform();
    // Working on a copy leaves the input as it was and keeps the number and order of points.
    TArrayOfArrayOfFixedPoint result = Polygons;
    for (TArrayOfFixedPoint& polygon : result)
        for (TFixedPoint& p : polygon)
            T.TransformFixed(p.X, p.Y, p.X, p.Y);
    return result;
}

void RasterizeTransformation(TVectorMap& Map, TTransformation& T, TRect R, TVectorCombineMode Mode,
                             const TVectorCombineEvent& Callback) {
    IntersectRect(R, R, Map.BoundsRect());
    if (IsRectEmpty(R)) return;
    if (!T.TransformValid()) T.PrepareTransform();
    // Over one column or row the progression stays at 0.
    const TFixed stepX = R.Width() > 1 ? Fixed(1.0f / float(R.Width() - 1)) : 0;
    // The last row reaches about 1.0: a height of 5 gives a step of 0.25, or 16384, and the rows
    // run 0, 16384, up to 65536.
    const TFixed stepY = R.Height() > 1 ? Fixed(1.0f / float(R.Height() - 1)) : 0;
    TFixedPoint progression{0, 0};
    for (int j = R.Top; j < R.Bottom; ++j) {
        progression.X = 0;
        for (int i = R.Left; i < R.Right; ++i) {
            // Positions are relative to R's corner, while the vector is stored at the absolute
            // cell (i, j) of the map.
            const TFixedPoint p = FixedPoint(i - R.Left, j - R.Top);
            TFixedPoint q = p;
            T.ReverseTransformFixed(p.X, p.Y, q.X, q.Y);
            const TFixedPoint d{Wrapped(int64_t{q.X} - p.X), Wrapped(int64_t{q.Y} - p.Y)};
            TFixedPoint& v = Map.GetVectors()[size_t(i) + size_t(j) * size_t(Map.Width())];
            switch (Mode) {
            case vcmAdd:
                v = {Wrapped(int64_t{v.X} + d.X), Wrapped(int64_t{v.Y} + d.Y)};
                break;
            case vcmReplace:
                v = d;
                break;
            case vcmCustom:
                // Without a callback the custom mode leaves the vector unchanged.
                if (Callback) Callback(d, progression, v);
                break;
            }
            progression.X = Wrapped(int64_t{progression.X} + stepX);
        }
        progression.Y = Wrapped(int64_t{progression.Y} + stepY);
    }
}
