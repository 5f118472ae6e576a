#pragma once
// Drawing through transformations: Transform draws a bitmap transformed onto
// another (every destination pixel sampled backwards through a transformer
// over the source's resampler, by a rasterizer); SetBorderTransparent fades
// a rectangle's outermost pixels; TransformPoints maps point lists forward;
// RasterizeTransformation turns a transformation into a displacement map.
#include <vector>

#include "raster/nested_samplers.h"
#include "raster/transformation.h"
#include "raster/vector_map.h"

class TRasterizer;

using TArrayOfArrayOfFixedPoint = std::vector<TArrayOfFixedPoint>;

// Draws Src through T onto the part of Dst that T's bounds of its SrcRect
// cover, inside Dst's clip rectangle and DstClip, with Src's combine settings.
// The rasterizer is the caller's or one of DefaultRasterizerClass; a caller's
// rasterizer gets its previous sampler back. Nothing is drawn or reported
// when that part is empty; a measuring Dst is only told the part.
void Transform(TBitmap32& Dst, TBitmap32& Src, TTransformation& T);
void Transform(TBitmap32& Dst, TBitmap32& Src, TTransformation& T, const TRect& DstClip);
void Transform(TBitmap32& Dst, TBitmap32& Src, TTransformation& T, TRasterizer& Rasterizer);
void Transform(TBitmap32& Dst, TBitmap32& Src, TTransformation& T, TRasterizer& Rasterizer,
               const TRect& DstClip);

// Alpha 0 on the outermost rows and columns of R (cut to the bitmap), the
// colours kept; nothing when R misses the bitmap or its clip rectangle.
void SetBorderTransparent(TBitmap32& Bitmap, TRect R);

// Every point mapped forward (fixed point); a point without image stays.
TArrayOfArrayOfFixedPoint TransformPoints(const TArrayOfArrayOfFixedPoint& Polygons,
                                          TTransformation& T);

// For each cell of R (cut to the map), the displacement from the cell's
// offset in R to its reverse image, combined into the map by Mode: added,
// replacing, or through Callback (with the cell's progression through R,
// 0 to 1 across and down in fixed point).
void RasterizeTransformation(TVectorMap& Map, TTransformation& T, TRect R,
                             TVectorCombineMode Mode = vcmReplace,
                             const TVectorCombineEvent& Callback = {});
