/*
 * Finds the source point for a destination point by looking up a vector in the map, adding it to
 * the point and scaling the sum from map cells to source units. PrepareTransform derives the
 * factors from the two rectangles, the map size and the scaling; the setters do not, so it has to
 * run again after a change before the reverse transforms use it. The integer and fixed-point forms
 * share MapFixed, the float form uses MapFloat.
 */
#include "raster/remap_transformation.h"

#include <cmath>

#include "raster/float_math.h"

namespace {

// Fixed-point sums wrap at 32 bits.
TFixed Sum(TFixed A, TFixed B) {
    // Added in 64 bits because signed 32-bit overflow is undefined; the casts then keep the low 32
    // bits, so 2147483647 + 1 gives -2147483648.
    return static_cast<TFixed>(static_cast<uint32_t>(int64_t{A} + B));
}
TFixed Diff(TFixed A, TFixed B) {
    return static_cast<TFixed>(static_cast<uint32_t>(int64_t{A} - B));
}

// ((V x combined + (P - destination translation) x destination scale) x
// source scale) + source translation, on one axis.
TFixed MapFixed(TFixed V, TFixed P, TFixed Combined, TFixed DstTranslation, TFixed DstScale,
                TFixed SrcScale, TFixed SrcTranslation) {
    // inner is a position in map cells. With a map 5 wide, MappingRect 0..100, SrcRect 0..200 and
    // scaling 1, P = 50 and V = 10 give 10 x 0.04 + 50 x 0.04 = 2.4 cells, times 50 is source
    // position 120.
    TFixed inner = Sum(FixedMul(V, Combined), FixedMul(Diff(P, DstTranslation), DstScale));
    return Sum(FixedMul(inner, SrcScale), SrcTranslation);
}

float MapFloat(float V, float P, float Combined, float DstTranslation, float DstScale,
               float SrcScale, float SrcTranslation) {
    float a = V * Combined;
    float b = (P - DstTranslation) * DstScale;
    float c = (a + b) * SrcScale;
    return c + SrcTranslation;
}

} // namespace

// A single cell has no grid, so points stay unchanged until the map is given a larger size.
TRemapTransformation::TRemapTransformation() { FVectorMap.SetSize(1, 1); }

void TRemapTransformation::Scale(float Sx, float Sy) {
    FScalingFloat = {Sx, Sy};
    FScalingFixed = FixedPoint(Sx, Sy);
    Changed();
}

void TRemapTransformation::SetOffset(const TFloatPoint& Value) {
    FOffset = Value;
    // One form of the offset for each reverse transform, so none has to convert it for every
    // point.
    FOffsetInt = Point(Value);
    FOffsetFixed = FixedPoint(Value);
    Changed();
}

void TRemapTransformation::SetMappingRect(const TFloatRect& Value) {
    // An empty rectangle is accepted here and raises only in PrepareTransform.
    FMappingRect = Value;
    Changed();
}

void TRemapTransformation::PrepareTransform() {
    if (IsRectEmpty(FSrcRect)) throw Exception(u"SrcRect is empty!");
    if (IsRectEmpty(FMappingRect)) throw Exception(u"MappingRect is empty!");
    // Steps between vectors, one fewer than the cells: 5 columns span 4 steps.
    float gridW = float(FVectorMap.Width() - 1), gridH = float(FVectorMap.Height() - 1);
    FSrcTranslationFloat = {FSrcRect.Left, FSrcRect.Top};
    FSrcScaleFloat = {(FSrcRect.Right - FSrcRect.Left) / gridW,
                      (FSrcRect.Bottom - FSrcRect.Top) / gridH};
    FDstTranslationFloat = {FMappingRect.Left, FMappingRect.Top};
    FDstScaleFloat = {gridW / (FMappingRect.Right - FMappingRect.Left),
                      gridH / (FMappingRect.Bottom - FMappingRect.Top)};
    // Takes a vector from destination units to map cells in one multiplication, with the user's
    // scaling included.
    FCombinedScalingFloat = {FDstScaleFloat.X * FScalingFloat.X,
                             FDstScaleFloat.Y * FScalingFloat.Y};
    FSrcTranslationFixed = FixedPoint(FSrcTranslationFloat);
    FSrcScaleFixed = FixedPoint(FSrcScaleFloat);
    FDstTranslationFixed = FixedPoint(FDstTranslationFloat);
    FDstScaleFixed = FixedPoint(FDstScaleFloat);
    FCombinedScalingFixed = FixedPoint(FCombinedScalingFloat);
    // One column or row of cells spans no grid: the source scale would be
    // infinite.
    FNoImage = !(gridW > 0) || !(gridH > 0);
    FTransformValid = true;
}

void TRemapTransformation::ReverseTransformInt(int DstX, int DstY, int& SrcX, int& SrcY) {
    // The outputs keep what the caller stored in them, so they must be set beforehand.
    if (FNoImage) return;
    // The offset shifts only the lookup in the map; the mapping below gets the unshifted point.
    TFixedPoint v = FVectorMap.GetFixedVectorS(DstX - FOffsetInt.X, DstY - FOffsetInt.Y);
    SrcX = FixedRound(MapFixed(v.X, Fixed(DstX), FCombinedScalingFixed.X, FDstTranslationFixed.X,
                               FDstScaleFixed.X, FSrcScaleFixed.X, FSrcTranslationFixed.X));
    SrcY = FixedRound(MapFixed(v.Y, Fixed(DstY), FCombinedScalingFixed.Y, FDstTranslationFixed.Y,
                               FDstScaleFixed.Y, FSrcScaleFixed.Y, FSrcTranslationFixed.Y));
}

void TRemapTransformation::ReverseTransformFixed(TFixed DstX, TFixed DstY, TFixed& SrcX,
                                                 TFixed& SrcY) {
    if (FNoImage) return;
    TFixedPoint v =
        FVectorMap.GetFixedVectorX(Diff(DstX, FOffsetFixed.X), Diff(DstY, FOffsetFixed.Y));
    SrcX = MapFixed(v.X, DstX, FCombinedScalingFixed.X, FDstTranslationFixed.X, FDstScaleFixed.X,
                    FSrcScaleFixed.X, FSrcTranslationFixed.X);
    SrcY = MapFixed(v.Y, DstY, FCombinedScalingFixed.Y, FDstTranslationFixed.Y, FDstScaleFixed.Y,
                    FSrcScaleFixed.Y, FSrcTranslationFixed.Y);
}

void TRemapTransformation::ReverseTransformFloat(float DstX, float DstY, float& SrcX, float& SrcY) {
    if (FNoImage) return;
    TFloatPoint v = FVectorMap.GetFloatVectorF(DstX - FOffset.X, DstY - FOffset.Y);
    float x = MapFloat(v.X, DstX, FCombinedScalingFloat.X, FDstTranslationFloat.X, FDstScaleFloat.X,
                       FSrcScaleFloat.X, FSrcTranslationFloat.X);
    float y = MapFloat(v.Y, DstY, FCombinedScalingFloat.Y, FDstTranslationFloat.Y, FDstScaleFloat.Y,
                       FSrcScaleFloat.Y, FSrcTranslationFloat.Y);
    StoreFinite(x, y, SrcX, SrcY);
}

TRect TRemapTransformation::GetTransformedBounds(const TFloatRect&) {
    // The argument is ignored: a vector can displace a point by any distance, so no tighter
    // rectangle follows from the source.
    return {-2147483647, -2147483647, 2147483647, 2147483647};
}
