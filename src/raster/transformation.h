#pragma once
// TTransformation: maps points between a source plane and a destination
// plane, in integer, 16.16 fixed-point and float forms, both ways. Drawing a
// transformed bitmap maps every destination pixel back into the source, so
// "reverse" (destination to source) is the direction drawing needs. The
// integer form goes through the fixed one and that through the float one;
// a class overrides the forms it computes more directly. Each setter of a
// concrete class calls Changed, which marks the prepared values stale; the
// point forms (ReverseTransform, Transform) prepare them again first.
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
    void Changed() override;

    virtual void PrepareTransform() {}
    // Destination to source. A form that has no image for a point (the
    // projective transform where the homogeneous term is 0) leaves the
    // outputs as they were.
    virtual void ReverseTransformInt(int DstX, int DstY, int& SrcX, int& SrcY);
    virtual void ReverseTransformFixed(TFixed DstX, TFixed DstY, TFixed& SrcX, TFixed& SrcY);
    // Raises ETransformNotImplemented unless the class defines it.
    virtual void ReverseTransformFloat(float DstX, float DstY, float& SrcX, float& SrcY);
    // Source to destination, alike.
    virtual void TransformInt(int SrcX, int SrcY, int& DstX, int& DstY);
    virtual void TransformFixed(TFixed SrcX, TFixed SrcY, TFixed& DstX, TFixed& DstY);
    virtual void TransformFloat(float SrcX, float SrcY, float& DstX, float& DstY);
    virtual bool HasTransformedBounds() const { return true; }
    // The destination rectangle that ASrcRect covers; the base rounds
    // ASrcRect itself to the nearest integers.
    virtual TRect GetTransformedBounds(const TFloatRect& ASrcRect);
    TRect GetTransformedBounds() { return GetTransformedBounds(FSrcRect); }

    // Prepared first when stale.
    TPoint ReverseTransform(const TPoint& P);
    TFixedPoint ReverseTransform(const TFixedPoint& P);
    TFloatPoint ReverseTransform(const TFloatPoint& P);
    TPoint Transform(const TPoint& P);
    TFixedPoint Transform(const TFixedPoint& P);
    TFloatPoint Transform(const TFloatPoint& P);

    const TFloatRect& SrcRect() const { return FSrcRect; }
    void SetSrcRect(const TFloatRect& Value);
    // Whether the prepared values are current.
    bool TransformValid() const { return FTransformValid; }

protected:
    TFloatRect FSrcRect;
    bool FTransformValid = false;
};
