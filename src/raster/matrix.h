#pragma once
// 3 x 3 matrices of floats and of 16.16 fixed-point numbers, indexed
// [column][row]: a point (x, y) maps to (M[0][0] x + M[1][0] y + M[2][0],
// M[0][1] x + M[1][1] y + M[2][1]) with the homogeneous term
// M[0][2] x + M[1][2] y + M[2][2]. Arithmetic is single precision.
#include <array>

#include "raster/lowlevel.h"

using TFloatMatrix = std::array<std::array<float, 3>, 3>;
using TFixedMatrix = std::array<std::array<TFixed, 3>, 3>;
using TVector3f = std::array<float, 3>;

inline constexpr TFloatMatrix IdentityMatrix = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};

float Determinant(const TFloatMatrix& M);
// The adjugate, in place.
void Adjoint(TFloatMatrix& M);
// Every element times Factor.
void Scale(TFloatMatrix& M, float Factor);
// In place; a singular matrix (|determinant| below 0.00001, or not a number)
// becomes the identity.
void Invert(TFloatMatrix& M);
// M1 . M2: M2 is applied first.
TFloatMatrix Mult(const TFloatMatrix& M1, const TFloatMatrix& M2);
TVector3f VectorTransform(const TFloatMatrix& M, const TVector3f& V);
TFixedMatrix FixedMatrix(const TFloatMatrix& M);
TFloatMatrix FloatMatrix(const TFixedMatrix& M);
