#pragma once
// The matrix transformations: TAffineTransformation (a forward matrix built
// from translations, scalings, skews and rotations) and
// TProjectiveTransformation (the source rectangle onto the quadrilateral of
// corners (X0, Y0) .. (X3, Y3): 0 top left, 1 top right, 2 bottom right,
// 3 bottom left). Both keep the inverse, and both matrices in fixed point,
// from PrepareTransform; a singular matrix inverts to the identity.
#include "raster/matrix.h"
#include "raster/transformation.h"

class TAffineTransformation : public TTransformation {
public:
    TAffineTransformation() { Clear(); }
    WideString ClassName() const override { return u"TAffineTransformation"; }
    void PrepareTransform() override;
    void ReverseTransformFixed(TFixed DstX, TFixed DstY, TFixed& SrcX, TFixed& SrcY) override;
    void ReverseTransformFloat(float DstX, float DstY, float& SrcX, float& SrcY) override;
    void TransformFixed(TFixed SrcX, TFixed SrcY, TFixed& DstX, TFixed& DstY) override;
    void TransformFloat(float SrcX, float SrcY, float& DstX, float& DstY) override;
    // The corners of ASrcRect mapped by Matrix, widened by half a pixel
    // each way and rounded.
    TRect GetTransformedBounds(const TFloatRect& ASrcRect) override;
    using TTransformation::GetTransformedBounds;

    // Matrix := identity.
    void Clear();
    // Each applies its elementary matrix after the current one (E . Matrix).
    void Translate(float Dx, float Dy);
    void Scale(float Sx, float Sy);
    void Skew(float Fx, float Fy);
    // Alpha in degrees, around (Cx, Cy).
    void Rotate(float Cx, float Cy, float Alpha);
    const TFloatMatrix& Matrix() const { return FMatrix; }
    void SetMatrix(const TFloatMatrix& Value);

protected:
    void Apply(const TFloatMatrix& E);

    TFloatMatrix FInverseMatrix{};
    TFixedMatrix FFixedMatrix{};
    TFixedMatrix FInverseFixedMatrix{};
    TFloatMatrix FMatrix{};
};

class TProjectiveTransformation : public TTransformation {
public:
    WideString ClassName() const override { return u"TProjectiveTransformation"; }
    void PrepareTransform() override;
    // A point whose homogeneous term is 0 has no image: the outputs are left
    // as they were. So is every point while the source rectangle is empty.
    void ReverseTransformFixed(TFixed DstX, TFixed DstY, TFixed& SrcX, TFixed& SrcY) override;
    void ReverseTransformFloat(float DstX, float DstY, float& SrcX, float& SrcY) override;
    void TransformFixed(TFixed SrcX, TFixed SrcY, TFixed& DstX, TFixed& DstY) override;
    void TransformFloat(float SrcX, float SrcY, float& DstX, float& DstY) override;
    // The quadrilateral's bounds widened by half a pixel; ASrcRect is not read.
    TRect GetTransformedBounds(const TFloatRect& ASrcRect) override;
    using TTransformation::GetTransformedBounds;

    float X(int Corner) const { return FX[Corner]; }
    float Y(int Corner) const { return FY[Corner]; }
    void SetX(int Corner, float Value);
    void SetY(int Corner, float Value);
    float X0() const { return FX[0]; }
    float X1() const { return FX[1]; }
    float X2() const { return FX[2]; }
    float X3() const { return FX[3]; }
    float Y0() const { return FY[0]; }
    float Y1() const { return FY[1]; }
    float Y2() const { return FY[2]; }
    float Y3() const { return FY[3]; }
    void SetX0(float Value) { SetX(0, Value); }
    void SetX1(float Value) { SetX(1, Value); }
    void SetX2(float Value) { SetX(2, Value); }
    void SetX3(float Value) { SetX(3, Value); }
    void SetY0(float Value) { SetY(0, Value); }
    void SetY1(float Value) { SetY(1, Value); }
    void SetY2(float Value) { SetY(2, Value); }
    void SetY3(float Value) { SetY(3, Value); }

private:
    float FX[4] = {};
    float FY[4] = {};
    TFloatMatrix FMatrix{};
    TFloatMatrix FInverseMatrix{};
    TFixedMatrix FFixedMatrix{};
    TFixedMatrix FInverseFixedMatrix{};
    bool FNoImage = false;
};
