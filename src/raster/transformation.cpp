/*
 * Moves points between the two planes by handing each integer call down to the fixed-point form
 * and that to the float form, converting on the way in and back out. The coordinates passed by
 * reference are input as well as output: a result equal to what came in means the point has no
 * image, and the caller's value is then left alone at each level. The public point overloads
 * prepare stale derived values first; the virtual forms called directly do not.
 */
#include "raster/transformation.h"

#include <cmath>

namespace {

WideString NotImplemented(const char16_t* Direction, const WideString& Name) {
    return WideString(Direction) + u" transformation is not implemented in " + Name + u".";
}

} // namespace

// The flag drops before the notification, so a listener that maps a point at once gets freshly
// prepared values.
void TTransformation::Changed() {
    FTransformValid = false;
    TNotifiablePersistent::Changed();
}

void TTransformation::SetSrcRect(const TFloatRect& Value) {
    FSrcRect = Value;
    Changed();
}

void TTransformation::ReverseTransformInt(int DstX, int DstY, int& SrcX, int& SrcY) {
    const TFixed x0 = Fixed(SrcX), y0 = Fixed(SrcY);
    TFixed x = x0, y = y0;
    ReverseTransformFixed(Fixed(DstX), Fixed(DstY), x, y);
    // Skipping the write also spares an untouched integer the trip through 16.16, whose whole part
    // ends at 32767.
    if (x == x0 && y == y0) return;
    SrcX = FixedRound(x);
    SrcY = FixedRound(y);
}

void TTransformation::ReverseTransformFixed(TFixed DstX, TFixed DstY, TFixed& SrcX, TFixed& SrcY) {
    // A float has 24 significant bits, so fixed values past 256.0 can lose low bits: 16777217
    // becomes exactly 256.0.
    const float x0 = SrcX / 65536.0f, y0 = SrcY / 65536.0f;
    float x = x0, y = y0;
    ReverseTransformFloat(DstX / 65536.0f, DstY / 65536.0f, x, y);
    // A point left as it was keeps its exact fixed value.
    if (x == x0 && y == y0) return;
    SrcX = Fixed(x);
    SrcY = Fixed(y);
}

// Reached when a class defines no reverse mapping, also from the integer and fixed forms that end
// here.
void TTransformation::ReverseTransformFloat(float, float, float&, float&) {
    throw ETransformNotImplemented(NotImplemented(u"Reverse", ClassName()));
}

void TTransformation::TransformInt(int SrcX, int SrcY, int& DstX, int& DstY) {
    const TFixed x0 = Fixed(DstX), y0 = Fixed(DstY);
    TFixed x = x0, y = y0;
    TransformFixed(Fixed(SrcX), Fixed(SrcY), x, y);
    if (x == x0 && y == y0) return;
    DstX = FixedRound(x);
    DstY = FixedRound(y);
}

void TTransformation::TransformFixed(TFixed SrcX, TFixed SrcY, TFixed& DstX, TFixed& DstY) {
    const float x0 = DstX / 65536.0f, y0 = DstY / 65536.0f;
    float x = x0, y = y0;
    TransformFloat(SrcX / 65536.0f, SrcY / 65536.0f, x, y);
    if (x == x0 && y == y0) return;
    DstX = Fixed(x);
    DstY = Fixed(y);
}

void TTransformation::TransformFloat(float, float, float&, float&) {
    throw ETransformNotImplemented(NotImplemented(u"Forward", ClassName()));
}

// No point is mapped here: the answer is the given rectangle rounded to integers.
TRect TTransformation::GetTransformedBounds(const TFloatRect& ASrcRect) {
    return MakeRect(ASrcRect, rrClosest);
}

namespace {

// Prepares T when stale, then maps P with Form, starting from P itself.
template <class TPointType, class TCoord>
TPointType MapPoint(TTransformation& T, const TPointType& P,
                    void (TTransformation::*Form)(TCoord, TCoord, TCoord&, TCoord&)) {
    // A class that keeps the empty PrepareTransform never sets the flag and passes through here on
    // each call.
    if (!T.TransformValid()) T.PrepareTransform();
    TPointType r = P;
    (T.*Form)(P.X, P.Y, r.X, r.Y);
    return r;
}

} // namespace

TPoint TTransformation::ReverseTransform(const TPoint& P) {
    return MapPoint(*this, P, &TTransformation::ReverseTransformInt);
}

TFixedPoint TTransformation::ReverseTransform(const TFixedPoint& P) {
    return MapPoint(*this, P, &TTransformation::ReverseTransformFixed);
}

TFloatPoint TTransformation::ReverseTransform(const TFloatPoint& P) {
    return MapPoint(*this, P, &TTransformation::ReverseTransformFloat);
}

TPoint TTransformation::Transform(const TPoint& P) {
    return MapPoint(*this, P, &TTransformation::TransformInt);
}

TFixedPoint TTransformation::Transform(const TFixedPoint& P) {
    return MapPoint(*this, P, &TTransformation::TransformFixed);
}

TFloatPoint TTransformation::Transform(const TFloatPoint& P) {
    return MapPoint(*this, P, &TTransformation::TransformFloat);
}
