#pragma once
// The base of the geometric transformations: maps points between a source and
// a destination plane, in integer, 16.16 fixed-point and float forms, both
// ways. Drawing maps every destination pixel backwards, so "reverse" is the
// direction a transformer samples through. A concrete transformation
// overrides the float forms (and the fixed ones where it has its own
// arithmetic); the integer and fixed forms chain down to them.
#include "platform/rtl/exceptions.h"
#include "raster/color32.h"
#include "raster/notifiable.h"

class ETransformNotImplemented : public Exception {
public:
    using Exception::Exception;
};

class TTransformation : public TNotifiablePersistent {
public:
    WideString ClassName() const override { return u"TTransformation"; }
    // Clears the prepared flag, then notifies.
    void Changed() override;

    const TFloatRect& SrcRect() const { return FSrcRect; }
    void SetSrcRect(const TFloatRect& Value);
    // Whether the values PrepareTransform derives are current.
    bool TransformValid() const { return FTransformValid; }

    virtual void PrepareTransform() {}
    virtual void ReverseTransformInt(int DstX, int DstY, int& SrcX, int& SrcY);
    virtual void ReverseTransformFixed(TFixed DstX, TFixed DstY, TFixed& SrcX, TFixed& SrcY);
    virtual void ReverseTransformFloat(float DstX, float DstY, float& SrcX, float& SrcY);
    virtual void TransformInt(int SrcX, int SrcY, int& DstX, int& DstY);
    virtual void TransformFixed(TFixed SrcX, TFixed SrcY, TFixed& DstX, TFixed& DstY);
    virtual void TransformFloat(float SrcX, float SrcY, float& DstX, float& DstY);
    virtual bool HasTransformedBounds() const { return true; }
    virtual TRect GetTransformedBounds(const TFloatRect& ASrcRect);
    TRect GetTransformedBounds() { return GetTransformedBounds(FSrcRect); }

    // Prepare when needed, then the matching entry point.
    TPoint ReverseTransform(const TPoint& P);
    TFixedPoint ReverseTransform(const TFixedPoint& P);
    TFloatPoint ReverseTransform(const TFloatPoint& P);
    TPoint Transform(const TPoint& P);
    TFixedPoint Transform(const TFixedPoint& P);
    TFloatPoint Transform(const TFloatPoint& P);

protected:
    TFloatRect FSrcRect;
    bool FTransformValid = false;
};
