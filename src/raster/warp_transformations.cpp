/*
 * Computes each warp in two stages: PrepareTransform turns the source rectangle and settings into
 * reusable factors, and the float mapping applies them to one point at a time. The setters call
 * Changed, which marks the factors stale, so preparation must run again before the next mapping.
 * Results go out through StoreFinite, which lets divisions by an empty rectangle pass through the
 * arithmetic unguarded. The path warp also measures its curves in advance, so that a point needs
 * only a search along them.
 */
#include "raster/warp_transformations.h"

#include <cmath>

#include "raster/float_math.h"
#include "raster/random.h"

namespace {

float Width(const TFloatRect& R) { return R.Right - R.Left; }
float Height(const TFloatRect& R) { return R.Bottom - R.Top; }

// 1 / V, or 0.00000001 when V is 0.
float Reciprocal(float V) { return V == 0 ? 0.00000001f : 1 / V; }

} // namespace

void TTwirlTransformation::SetTwirl(float Value) {
    FTwirl = Value;
    Changed();
}

void TTwirlTransformation::PrepareTransform() {
    // The half sizes serve both as the centre of the turn and as the offset added back afterwards.
    Frx = Width(FSrcRect) / 2;
    Fry = Height(FSrcRect) / 2;
    FTransformValid = true;
}

void TTwirlTransformation::ReverseTransformFloat(float DstX, float DstY, float& SrcX, float& SrcY) {
    float xf = DstX - Frx, yf = DstY - Fry;
    float r = FloatHypot(xf, yf);
    // The angle grows with the distance while the radius is kept: at the default 0.03, a point 100
    // pixels out turns by 3 radians and the centre stays put.
    float turn = r * FTwirl;
    float a = FloatArcTan2(yf, xf) + turn;
    float x = r * FloatCos(a), y = r * FloatSin(a);
    StoreFinite(x + Frx, y + Fry, SrcX, SrcY);
}

void TBloatTransformation::SetBloatPower(float Value) {
    FBloatPower = Value;
    Changed();
}

void TBloatTransformation::PrepareTransform() {
    float w = Width(FSrcRect), h = Height(FSrcRect);
    // Half a sine period spans each side, so the shift fades to zero at 0 and at the full width or
    // height.
    FPiW = kFloatPi / w;
    FPiH = kFloatPi / h;
    FBP = (w > h ? w : h) * FBloatPower;
    FTransformValid = true;
}

void TBloatTransformation::ReverseTransformFloat(float DstX, float DstY, float& SrcX, float& SrcY) {
    float ax = FPiW * DstX, ay = FPiH * DstY;
    // For a 100 x 100 source and power 0.3, FBP is 30. The point (25, 50) gives t = 21.2 and x =
    // 15, y = 0, so it samples (40, 50).
    float t = FBP * FloatSin(ay);
    t = t * FloatSin(ax);
    float x = t * FloatCos(ax), y = t * FloatCos(ay);
    StoreFinite(DstX + x, DstY + y, SrcX, SrcY);
}

void TDisturbanceTransformation::SetDisturbance(float Value) {
    FDisturbance = Value;
    Changed();
}

void TDisturbanceTransformation::ReverseTransformFloat(float DstX, float DstY, float& SrcX,
                                                       float& SrcY) {
    // Two separate statements fix which draw goes to which axis. Each call advances the generator,
    // so the same point maps differently the next time.
    float r1 = RasterRandomFloat();
    float r2 = RasterRandomFloat();
    float x = (r1 - 0.5f) * FDisturbance, y = (r2 - 0.5f) * FDisturbance;
    StoreFinite(DstX + x, DstY + y, SrcX, SrcY);
}

void TFishEyeTransformation::PrepareTransform() {
    Frx = Width(FSrcRect) / 2;
    Fry = Height(FSrcRect) / 2;
    // The shorter half size becomes the radius and the longer axis is scaled down to it: 200 x 100
    // gives Fminr = 50, Fsx = 0.5, Fsy = 1.
    if (Frx > Fry) {
        Fminr = Fry;
        Fsx = Fry / Frx;
        Fsy = 1;
    } else {
        Fminr = Frx;
        Fsx = 1;
        Fsy = Frx / Fry;
    }
    Fsr = 1 / Fminr;
    // Dividing by arcsin(1) makes the curve meet the radius at the rim, so there is no jump to the
    // unchanged points outside.
    Faw = Fminr / FloatArcSin(1);
    FTransformValid = true;
}

void TFishEyeTransformation::ReverseTransformFloat(float DstX, float DstY, float& SrcX,
                                                   float& SrcY) {
    float dx = (DstX - Frx) * Fsx, dy = (DstY - Fry) * Fsy;
    float r = FloatHypot(dx, dy);
    // Written as negations so that NaN also takes this branch; r = 0 must, because r is a divisor
    // below.
    if (!(r < Fminr) || !(r > 0)) {
        StoreFinite(DstX, DstY, SrcX, SrcY);
        return;
    }
    float s = r * Fsr;
    // In a 100 x 100 source, a point 25 right of the centre has s = 0.5 and samples 16.7 right of
    // it, which magnifies the middle.
    float t = FloatArcSin(s) * Faw;
    t = t / r;
    float x = dx * t, y = dy * t;
    StoreFinite(x + Frx, y + Fry, SrcX, SrcY);
}

void TPolarTransformation::SetDstRect(const TFloatRect& Value) {
    FDstRect = Value;
    Changed();
}

void TPolarTransformation::SetPhase(float Value) {
    FPhase = Value;
    Changed();
}

void TPolarTransformation::PrepareTransform() {
    Fsx = Width(FSrcRect);
    Fsy = Height(FSrcRect);
    Fcx = (FDstRect.Left + FDstRect.Right) / 2;
    Fcy = (FDstRect.Top + FDstRect.Bottom) / 2;
    Fdx = FDstRect.Right - Fcx;
    Fdy = FDstRect.Bottom - Fcy;
    const float twoPi = 2 * kFloatPi;
    Frt = Fsx / twoPi;
    Frt2 = Fsx == 0 ? 0.00000001f : twoPi / Fsx;
    Frr = Reciprocal(Fsy);
    Frcx = Reciprocal(Fcx);
    Frcy = Reciprocal(Fcy);
    FTransformValid = true;
}

void TPolarTransformation::ReverseTransformFloat(float DstX, float DstY, float& SrcX, float& SrcY) {
    float u = (DstX - Fcx) * Frcx, v = (DstY - Fcy) * Frcy;
    float t = FloatArcTan2(v, u) + kFloatPi - FPhase;
    // One turn is added at most, so a phase between 0 and 2 pi keeps the angle within one circle.
    if (t < 0) t += 2 * kFloatPi;
    float x = Frt * t;
    // The centre reads the bottom edge of the source. With DstRect (0, 0, 200, 200), the point
    // (150, 100) has u = 0.5 and angle pi, and so reads half the width and half the height.
    float y = FloatHypot(u, v) * Fsy;
    StoreFinite(FSrcRect.Left + x, FSrcRect.Bottom - y, SrcX, SrcY);
}

void TPolarTransformation::TransformFloat(float SrcX, float SrcY, float& DstX, float& DstY) {
    float t = (SrcX - FSrcRect.Left) * Frt2 + FPhase;
    // Runs from -1 at the top edge to 0 at the bottom; the negative radius matches the half turn
    // added in the reverse form.
    float r = (SrcY - FSrcRect.Bottom) * Frr;
    float x = Fdx * r, y = Fdy * r;
    x = x * FloatCos(t);
    y = y * FloatSin(t);
    StoreFinite(x + Fcx, y + Fcy, DstX, DstY);
}

namespace {

// Lengths[i] := the polyline's length from point 0 to point i; the total.
float CumulativeLengths(const TArrayOfFloatPoint& Curve, std::vector<float>& Lengths) {
    Lengths.assign(Curve.size(), 0.0f);
    float total = 0;
    for (size_t i = 1; i < Curve.size(); ++i) {
        total += FloatHypot(Curve[i].X - Curve[i - 1].X, Curve[i].Y - Curve[i - 1].Y);
        Lengths[i] = total;
    }
    return total;
}

// The point at D of the curve's length; false for a curve of fewer than two
// points. On a segment of length 0 both ends are the point.
bool PointAt(const TArrayOfFloatPoint& Curve, const std::vector<float>& Lengths, float Total,
             float D, TFloatPoint& P) {
    // Differing sizes mean the lengths were not computed for this curve.
    if (Curve.size() < 2 || Lengths.size() != Curve.size()) return false;
    float target = D * Total;
    size_t i = 1;
    // Stops at the last segment at the latest, so fractions outside 0 to 1 extend the first or
    // last segment.
    while (i < Curve.size() - 1 && !(Lengths[i] >= target))
        ++i;
    float segment = Lengths[i] - Lengths[i - 1];
    // Measured back from the segment's end: for lengths 0, 3, 7 and D = 0.5, the target is 3.5 and
    // f = 3.5 / 4 = 0.875.
    float f = segment == 0 ? 0.0f : (Lengths[i] - target) / segment;
    float ox = f * (Curve[i - 1].X - Curve[i].X), oy = f * (Curve[i - 1].Y - Curve[i].Y);
    P = {Curve[i].X + ox, Curve[i].Y + oy};
    return true;
}

} // namespace

void TPathTransformation::SetTopCurve(const TArrayOfFloatPoint& Value) {
    FTopCurve = Value;
    Changed();
}

void TPathTransformation::SetBottomCurve(const TArrayOfFloatPoint& Value) {
    FBottomCurve = Value;
    Changed();
}

void TPathTransformation::PrepareTransform() {
    FTopLength = CumulativeLengths(FTopCurve, FTopLengths);
    FBottomLength = CumulativeLengths(FBottomCurve, FBottomLengths);
    FTransformValid = true;
}

void TPathTransformation::TransformFloat(float SrcX, float SrcY, float& DstX, float& DstY) {
    float d = (SrcX - FSrcRect.Left) / Width(FSrcRect);
    TFloatPoint top, bottom;
    if (!PointAt(FTopCurve, FTopLengths, FTopLength, d, top) ||
        !PointAt(FBottomCurve, FBottomLengths, FBottomLength, d, bottom))
        return;
    // 0 lies on the top curve and 1 on the bottom one; rows outside the rectangle continue along
    // the same line.
    float w = (SrcY - FSrcRect.Top) / Height(FSrcRect);
    float x = w * (bottom.X - top.X), y = w * (bottom.Y - top.Y);
    StoreFinite(top.X + x, top.Y + y, DstX, DstY);
}
