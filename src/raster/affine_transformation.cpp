/*
 * Maps points between a source and a destination plane with 3 x 3 matrices, in float and in 16.16
 * fixed point. The first index of a matrix is the column, so M[2][0] and M[2][1] hold the shift.
 * Changing a transformation alters only its forward matrix or its corners and calls Changed;
 * PrepareTransform then derives the inverse and the fixed-point matrices that the point methods
 * read. It therefore has to run after a change and before points are mapped. The projective
 * helpers reuse the affine ones and divide by the homogeneous term afterwards.
 */
#include "raster/affine_transformation.h"

#include <algorithm>
#include <cmath>

#include "raster/float_math.h"

namespace {

// M applied to (X, Y, 1), the affine part only.
void ApplyFloat(const TFloatMatrix& M, float X, float Y, float& OutX, float& OutY) {
    float x0 = M[0][0] * X, x1 = M[1][0] * Y;
    float y0 = M[0][1] * X, y1 = M[1][1] * Y;
    OutX = x0 + x1 + M[2][0];
    OutY = y0 + y1 + M[2][1];
}

// The sum wraps at 32 bits, as fixed-point arithmetic does.
TFixed Sum3(TFixed A, TFixed B, TFixed C) {
    // Adding in 64 bits and converting through uint32_t avoids signed overflow, which is
    // undefined: 2147483647 + 1 + 0 gives -2147483648.
    return static_cast<TFixed>(static_cast<uint32_t>(int64_t{A} + B + C));
}

void ApplyFixed(const TFixedMatrix& M, TFixed X, TFixed Y, TFixed& OutX, TFixed& OutY) {
    OutX = Sum3(FixedMul(X, M[0][0]), FixedMul(Y, M[1][0]), M[2][0]);
    OutY = Sum3(FixedMul(X, M[0][1]), FixedMul(Y, M[1][1]), M[2][1]);
}

// Rounded to the nearest integer, ties to even, saturated at the int range.
TFixed RoundSaturated(float V) {
    // A NaN fails both comparisons and becomes 0, while the infinities go to the ends of the
    // range.
    if (!std::isfinite(V)) return V > 0 ? INT32_MAX : (V < 0 ? INT32_MIN : 0);
    double r = std::nearbyint(double{V});
    // The limits are tested before the cast, because converting a double outside the int range is
    // undefined.
    if (r >= 2147483647.0) return INT32_MAX;
    if (r <= -2147483648.0) return INT32_MIN;
    return static_cast<TFixed>(r);
}

bool AllFinite(const TFloatMatrix& M) {
    for (const auto& column : M)
        for (float v : column)
            if (!std::isfinite(v)) return false;
    return true;
}

// The bounds of the points, widened by half a pixel and rounded.
TRect PointBounds(const float (&Xs)[4], const float (&Ys)[4]) {
    auto [minX, maxX] = std::minmax_element(std::begin(Xs), std::end(Xs));
    auto [minY, maxY] = std::minmax_element(std::begin(Ys), std::end(Ys));
    return MakeRect(TFloatRect{*minX - 0.5f, *minY - 0.5f, *maxX + 0.5f, *maxY + 0.5f});
}

// The projective mapping by M: nothing is written where the homogeneous
// term is 0.
void ProjectFloat(const TFloatMatrix& M, float X, float Y, float& OutX, float& OutY) {
    float z0 = M[0][2] * X, z1 = M[1][2] * Y;
    float z = z0 + z1 + M[2][2];
    if (z == 0) return;
    float x, y;
    ApplyFloat(M, X, Y, x, y);
    // With z exactly 1, as for a matrix without perspective, x and y are spared a further
    // rounding.
    if (z != 1) {
        z = 1 / z;
        x *= z;
        y *= z;
    }
    StoreFinite(x, y, OutX, OutY);
}

void ProjectFixed(const TFixedMatrix& M, TFixed X, TFixed Y, TFixed& OutX, TFixed& OutY) {
    TFixed z = Sum3(FixedMul(X, M[0][2]), FixedMul(Y, M[1][2]), M[2][2]);
    if (z == 0) return;
    TFixed x, y;
    ApplyFixed(M, X, Y, x, y);
    // 65536 is 1.0 in 16.16. The fixed-point result is taken as it is, since a float has only 24
    // significant bits and would drop the low bits of large coordinates.
    if (z == 65536) {
        OutX = x;
        OutY = y;
        return;
    }
    // The quotient is a plain float factor: z = 131072 (2.0) gives 0.5, and x = 196608 (3.0)
    // becomes 98304 (1.5).
    float f = 65536.0f / static_cast<float>(z);
    OutX = RoundSaturated(static_cast<float>(x) * f);
    OutY = RoundSaturated(static_cast<float>(y) * f);
}

} // namespace

void TAffineTransformation::PrepareTransform() {
    // Invert works in place, so it gets a copy and FMatrix stays the forward matrix.
    FInverseMatrix = FMatrix;
    Invert(FInverseMatrix);
    FInverseFixedMatrix = FixedMatrix(FInverseMatrix);
    FFixedMatrix = FixedMatrix(FMatrix);
    FTransformValid = true;
}

void TAffineTransformation::ReverseTransformFixed(TFixed DstX, TFixed DstY, TFixed& SrcX,
                                                  TFixed& SrcY) {
    ApplyFixed(FInverseFixedMatrix, DstX, DstY, SrcX, SrcY);
}

void TAffineTransformation::ReverseTransformFloat(float DstX, float DstY, float& SrcX,
                                                  float& SrcY) {
    ApplyFloat(FInverseMatrix, DstX, DstY, SrcX, SrcY);
}

void TAffineTransformation::TransformFixed(TFixed SrcX, TFixed SrcY, TFixed& DstX, TFixed& DstY) {
    ApplyFixed(FFixedMatrix, SrcX, SrcY, DstX, DstY);
}

void TAffineTransformation::TransformFloat(float SrcX, float SrcY, float& DstX, float& DstY) {
    ApplyFloat(FMatrix, SrcX, SrcY, DstX, DstY);
}

TRect TAffineTransformation::GetTransformedBounds(const TFloatRect& ASrcRect) {
    const float cx[4] = {ASrcRect.Left, ASrcRect.Right, ASrcRect.Right, ASrcRect.Left};
    const float cy[4] = {ASrcRect.Top, ASrcRect.Top, ASrcRect.Bottom, ASrcRect.Bottom};
    float xs[4], ys[4];
    // All four corners are mapped, because a skew or rotation can make any of them the outermost:
    // Skew(1, 0) takes the corners' x of a square from 0 to 10 to 0, 10, 20 and 10. Only FMatrix
    // is read, so PrepareTransform need not have run.
    for (int i = 0; i < 4; ++i)
        ApplyFloat(FMatrix, cx[i], cy[i], xs[i], ys[i]);
    return PointBounds(xs, ys);
}

void TAffineTransformation::Clear() {
    FMatrix = IdentityMatrix;
    Changed();
}

void TAffineTransformation::SetMatrix(const TFloatMatrix& Value) {
    FMatrix = Value;
    Changed();
}

void TAffineTransformation::Apply(const TFloatMatrix& E) {
    // The left factor acts last: Translate(10, 0) and then Scale(2, 2) takes x = 0 to 20, the
    // opposite order to 10.
    FMatrix = Mult(E, FMatrix);
    Changed();
}

void TAffineTransformation::Translate(float Dx, float Dy) {
    TFloatMatrix e = IdentityMatrix;
    e[2][0] = Dx;
    e[2][1] = Dy;
    Apply(e);
}

void TAffineTransformation::Scale(float Sx, float Sy) {
    TFloatMatrix e = IdentityMatrix;
    e[0][0] = Sx;
    e[1][1] = Sy;
    Apply(e);
}

void TAffineTransformation::Skew(float Fx, float Fy) {
    TFloatMatrix e = IdentityMatrix;
    e[1][0] = Fx;
    e[0][1] = Fy;
    Apply(e);
}

// Alpha = 90 takes (1, 0) to about (0, -1), counterclockwise where y grows downwards. A centre
// other than the origin is shifted onto the origin first and back at the end, so Changed then runs
// three times.
void TAffineTransformation::Rotate(float Cx, float Cy, float Alpha) {
    bool centred = Cx != 0 || Cy != 0;
    if (centred) Translate(-Cx, -Cy);
    float a = Alpha * kFloatPi;
    a = a / 180;
    float s = FloatSin(a), c = FloatCos(a);
    TFloatMatrix e = IdentityMatrix;
    e[0][0] = c;
    e[1][0] = s;
    e[0][1] = -s;
    e[1][1] = c;
    Apply(e);
    if (centred) Translate(Cx, Cy);
}

// Corner must be 0 to 3, as it indexes the array directly.
void TProjectiveTransformation::SetX(int Corner, float Value) {
    FX[Corner] = Value;
    Changed();
}

void TProjectiveTransformation::SetY(int Corner, float Value) {
    FY[Corner] = Value;
    Changed();
}

void TProjectiveTransformation::PrepareTransform() {
    const float* x = FX;
    const float* y = FY;
    // Both sums are 0 exactly when the corners form a parallelogram, which needs no perspective: x
    // = 0, 4, 5, 1 gives 0 - 4 + 5 - 1 = 0.
    float px = x[0] - x[1] + x[2] - x[3];
    float py = y[0] - y[1] + y[2] - y[3];
    TFloatMatrix m{};
    if (px == 0 && py == 0) {
        m[0][0] = x[1] - x[0];
        m[1][0] = x[2] - x[1];
        m[2][0] = x[0];
        m[0][1] = y[1] - y[0];
        m[1][1] = y[2] - y[1];
        m[2][1] = y[0];
        m[2][2] = 1;
    } else {
        float dx1 = x[1] - x[2], dx2 = x[3] - x[2];
        float dy1 = y[1] - y[2], dy2 = y[3] - y[2];
        float k1 = dx1 * dy2, k2 = dx2 * dy1;
        float k = k1 - k2;
        // g and h solve two linear equations with determinant k. Corners (0, 0), (4, 0), (3, 2),
        // (1, 2) give px = -2, py = 0, k = -4, g = 0 and h = 1; the unit square's (0, 1) then maps
        // to (2, 4) / 2 = (1, 2), corner 3. When k is 0, m stays all zeros.
        if (k != 0) {
            float gx = px * dy2, gy = py * dx2;
            float hx = py * dx1, hy = px * dy1;
            float g = (gx - gy) / k, h = (hx - hy) / k;
            float gX1 = g * x[1], hX3 = h * x[3], gY1 = g * y[1], hY3 = h * y[3];
            m[0][0] = x[1] - x[0] + gX1;
            m[1][0] = x[3] - x[0] + hX3;
            m[2][0] = x[0];
            m[0][1] = y[1] - y[0] + gY1;
            m[1][1] = y[3] - y[0] + hY3;
            m[2][1] = y[0];
            m[0][2] = g;
            m[1][2] = h;
            m[2][2] = 1;
        }
    }
    // m starts from the unit square, so the source rectangle is brought there first: t moves its
    // top left corner to the origin, then s scales it. With Left = 10 and Right = 30, x = 20
    // becomes 10 and then 0.5.
    TFloatMatrix s = IdentityMatrix;
    s[0][0] = 1 / (FSrcRect.Right - FSrcRect.Left);
    s[1][1] = 1 / (FSrcRect.Bottom - FSrcRect.Top);
    TFloatMatrix t = IdentityMatrix;
    t[2][0] = -FSrcRect.Left;
    t[2][1] = -FSrcRect.Top;
    FMatrix = Mult(Mult(m, s), t);
    FInverseMatrix = FMatrix;
    Invert(FInverseMatrix);
    FFixedMatrix = FixedMatrix(FMatrix);
    FInverseFixedMatrix = FixedMatrix(FInverseMatrix);
    // An empty source rectangle scales by an infinite factor: no point of the
    // plane has an image then.
    FNoImage = !AllFinite(FMatrix) || !AllFinite(FInverseMatrix);
    FTransformValid = true;
}

void TProjectiveTransformation::ReverseTransformFixed(TFixed DstX, TFixed DstY, TFixed& SrcX,
                                                      TFixed& SrcY) {
    if (!FNoImage) ProjectFixed(FInverseFixedMatrix, DstX, DstY, SrcX, SrcY);
}

void TProjectiveTransformation::ReverseTransformFloat(float DstX, float DstY, float& SrcX,
                                                      float& SrcY) {
    if (!FNoImage) ProjectFloat(FInverseMatrix, DstX, DstY, SrcX, SrcY);
}

void TProjectiveTransformation::TransformFixed(TFixed SrcX, TFixed SrcY, TFixed& DstX,
                                               TFixed& DstY) {
    if (!FNoImage) ProjectFixed(FFixedMatrix, SrcX, SrcY, DstX, DstY);
}

void TProjectiveTransformation::TransformFloat(float SrcX, float SrcY, float& DstX, float& DstY) {
    if (!FNoImage) ProjectFloat(FMatrix, SrcX, SrcY, DstX, DstY);
}

// Reads the corners themselves, so it does not depend on PrepareTransform.
TRect TProjectiveTransformation::GetTransformedBounds(const TFloatRect&) {
    return PointBounds(FX, FY);
}
