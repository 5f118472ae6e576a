#include "raster/transformation.h"

#include <cmath>

void TTransformation::Changed() {
    FTransformValid = false;
    TNotifiablePersistent::Changed();
}

void TTransformation::SetSrcRect(const TFloatRect& Value) {
    FSrcRect = Value;
    Changed();
}

void TTransformation::ReverseTransformInt(int DstX, int DstY, int& SrcX, int& SrcY) {
    // Starts from what SrcX and SrcY hold: a point the transformation does
    // not map stays where the caller put it.
    TFixed x = Fixed(SrcX), y = Fixed(SrcY);
    ReverseTransformFixed(Fixed(DstX), Fixed(DstY), x, y);
    SrcX = FixedRound(x);
    SrcY = FixedRound(y);
}

void TTransformation::ReverseTransformFixed(TFixed DstX, TFixed DstY, TFixed& SrcX, TFixed& SrcY) {
    float x = SrcX / 65536.0f, y = SrcY / 65536.0f;
    ReverseTransformFloat(DstX / 65536.0f, DstY / 65536.0f, x, y);
    SrcX = Fixed(x);
    SrcY = Fixed(y);
}

void TTransformation::ReverseTransformFloat(float, float, float&, float&) {
    throw ETransformNotImplemented(u"Reverse transformation is not implemented in " + ClassName() +
                                   u".");
}

void TTransformation::TransformInt(int SrcX, int SrcY, int& DstX, int& DstY) {
    TFixed x = Fixed(DstX), y = Fixed(DstY);
    TransformFixed(Fixed(SrcX), Fixed(SrcY), x, y);
    DstX = FixedRound(x);
    DstY = FixedRound(y);
}

void TTransformation::TransformFixed(TFixed SrcX, TFixed SrcY, TFixed& DstX, TFixed& DstY) {
    float x = DstX / 65536.0f, y = DstY / 65536.0f;
    TransformFloat(SrcX / 65536.0f, SrcY / 65536.0f, x, y);
    DstX = Fixed(x);
    DstY = Fixed(y);
}

void TTransformation::TransformFloat(float, float, float&, float&) {
    throw ETransformNotImplemented(u"Forward transformation is not implemented in " + ClassName() +
                                   u".");
}

TRect TTransformation::GetTransformedBounds(const TFloatRect& ASrcRect) {
    return MakeRect(ASrcRect, rrClosest);
}

TPoint TTransformation::ReverseTransform(const TPoint& P) {
    if (!FTransformValid) PrepareTransform();
    TPoint r;
    ReverseTransformInt(P.X, P.Y, r.X, r.Y);
    return r;
}

TFixedPoint TTransformation::ReverseTransform(const TFixedPoint& P) {
    if (!FTransformValid) PrepareTransform();
    TFixedPoint r;
    ReverseTransformFixed(P.X, P.Y, r.X, r.Y);
    return r;
}

TFloatPoint TTransformation::ReverseTransform(const TFloatPoint& P) {
    if (!FTransformValid) PrepareTransform();
    TFloatPoint r;
    ReverseTransformFloat(P.X, P.Y, r.X, r.Y);
    return r;
}

TPoint TTransformation::Transform(const TPoint& P) {
    if (!FTransformValid) PrepareTransform();
    TPoint r;
    TransformInt(P.X, P.Y, r.X, r.Y);
    return r;
}

TFixedPoint TTransformation::Transform(const TFixedPoint& P) {
    if (!FTransformValid) PrepareTransform();
    TFixedPoint r;
    TransformFixed(P.X, P.Y, r.X, r.Y);
    return r;
}

TFloatPoint TTransformation::Transform(const TFloatPoint& P) {
    if (!FTransformValid) PrepareTransform();
    TFloatPoint r;
    TransformFloat(P.X, P.Y, r.X, r.Y);
    return r;
}
