#pragma once
// Transformations computed point by point in single precision, over the
// source rectangle's width and height: twirl, bloat, disturbance (a random
// shift), fish-eye, polar and path. Each defines the float reverse mapping
// (the path only the forward one, the polar both); the integer and
// fixed-point forms go through it. A point whose image would not be finite
// (an empty source rectangle, a path curve of fewer than two points) is left
// as it was.
#include <vector>

#include "raster/transformation.h"

using TArrayOfFloatPoint = std::vector<TFloatPoint>;

class TTwirlTransformation : public TTransformation {
public:
    WideString ClassName() const override { return u"TTwirlTransformation"; }
    void PrepareTransform() override;
    void ReverseTransformFloat(float DstX, float DstY, float& SrcX, float& SrcY) override;
    float Twirl() const { return FTwirl; }
    void SetTwirl(float Value);

private:
    float Frx = 0, Fry = 0;
    float FTwirl = 0.03f;
};

class TBloatTransformation : public TTransformation {
public:
    WideString ClassName() const override { return u"TBloatTransformation"; }
    void PrepareTransform() override;
    void ReverseTransformFloat(float DstX, float DstY, float& SrcX, float& SrcY) override;
    float BloatPower() const { return FBloatPower; }
    void SetBloatPower(float Value);

private:
    float FBloatPower = 0.3f;
    float FBP = 0, FPiW = 0, FPiH = 0;
};

// Shifts each point by up to half of Disturbance on each axis, drawn from
// the library's generator (raster/random.h).
class TDisturbanceTransformation : public TTransformation {
public:
    WideString ClassName() const override { return u"TDisturbanceTransformation"; }
    void ReverseTransformFloat(float DstX, float DstY, float& SrcX, float& SrcY) override;
    float Disturbance() const { return FDisturbance; }
    void SetDisturbance(float Value);

private:
    float FDisturbance = 0;
};

class TFishEyeTransformation : public TTransformation {
public:
    WideString ClassName() const override { return u"TFishEyeTransformation"; }
    void PrepareTransform() override;
    void ReverseTransformFloat(float DstX, float DstY, float& SrcX, float& SrcY) override;

private:
    float Frx = 0, Fry = 0, Faw = 0, Fsr = 0, Fsx = 0, Fsy = 0, Fminr = 0;
};

// Wraps the source rectangle around the centre of DstRect. The reverse form
// divides by the centre's coordinates (not by the half sizes), so the two
// directions agree only for a DstRect at the origin.
class TPolarTransformation : public TTransformation {
public:
    WideString ClassName() const override { return u"TPolarTransformation"; }
    void PrepareTransform() override;
    void ReverseTransformFloat(float DstX, float DstY, float& SrcX, float& SrcY) override;
    void TransformFloat(float SrcX, float SrcY, float& DstX, float& DstY) override;
    const TFloatRect& DstRect() const { return FDstRect; }
    void SetDstRect(const TFloatRect& Value);
    float Phase() const { return FPhase; }
    void SetPhase(float Value);

private:
    TFloatRect FDstRect;
    float FPhase = 0;
    float Fsx = 0, Fsy = 0, Fcx = 0, Fcy = 0, Fdx = 0, Fdy = 0;
    float Frt = 0, Frt2 = 0, Frr = 0, Frcx = 0, Frcy = 0;
};

// Maps the source rectangle between two curves: a source column at a
// fraction d of the width goes to the points at d of each curve's length,
// and a source row at w of the height to w of the way from the top curve's
// point to the bottom one's.
class TPathTransformation : public TTransformation {
public:
    WideString ClassName() const override { return u"TPathTransformation"; }
    void PrepareTransform() override;
    void TransformFloat(float SrcX, float SrcY, float& DstX, float& DstY) override;
    const TArrayOfFloatPoint& TopCurve() const { return FTopCurve; }
    const TArrayOfFloatPoint& BottomCurve() const { return FBottomCurve; }
    void SetTopCurve(const TArrayOfFloatPoint& Value);
    void SetBottomCurve(const TArrayOfFloatPoint& Value);

private:
    TArrayOfFloatPoint FTopCurve, FBottomCurve;
    std::vector<float> FTopLengths, FBottomLengths;
    float FTopLength = 0, FBottomLength = 0;
};
