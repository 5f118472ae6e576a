/*
 * Multiplies, inverts and converts 3 x 3 transformation matrices. Invert takes the determinant
 * first, because Adjoint then overwrites the matrix, and finally scales by the reciprocal. The
 * other operations that return a matrix build it in a local value, so the result may be assigned
 * to one of the arguments.
 */
#include "raster/matrix.h"

#include <cmath>

#include "raster/color32.h"

float Determinant(const TFloatMatrix& M) {
    float c0 = M[1][1] * M[2][2] - M[2][1] * M[1][2];
    float c1 = M[0][1] * M[2][2] - M[2][1] * M[0][2];
    float c2 = M[0][1] * M[1][2] - M[1][1] * M[0][2];
    return M[0][0] * c0 - M[1][0] * c1 + M[2][0] * c2;
}

void Adjoint(TFloatMatrix& M) {
    // Later cofactors need elements that the earlier assignments have already replaced, so they
    // read from this copy.
    const TFloatMatrix a = M;
    M[0][0] = a[1][1] * a[2][2] - a[1][2] * a[2][1];
    M[0][1] = -(a[0][1] * a[2][2] - a[0][2] * a[2][1]);
    M[0][2] = a[0][1] * a[1][2] - a[0][2] * a[1][1];
    M[1][0] = -(a[1][0] * a[2][2] - a[1][2] * a[2][0]);
    M[1][1] = a[0][0] * a[2][2] - a[0][2] * a[2][0];
    M[1][2] = -(a[0][0] * a[1][2] - a[0][2] * a[1][0]);
    M[2][0] = a[1][0] * a[2][1] - a[1][1] * a[2][0];
    M[2][1] = -(a[0][0] * a[2][1] - a[0][1] * a[2][0]);
    M[2][2] = a[0][0] * a[1][1] - a[0][1] * a[1][0];
}

void Scale(TFloatMatrix& M, float Factor) {
    for (auto& column : M)
        for (float& v : column)
            v *= Factor;
}

void Invert(TFloatMatrix& M) {
    float det = Determinant(M);
    // Written as a negated >= so that a NaN determinant also takes this branch; a plain < would
    // let it through.
    if (!(std::fabs(det) >= 0.00001f)) {
        M = IdentityMatrix;
        return;
    }
    Adjoint(M);
    Scale(M, 1.0f / det);
}

TFloatMatrix Mult(const TFloatMatrix& M1, const TFloatMatrix& M2) {
    TFloatMatrix r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // The element at column i, row j is row j of M1 times column i of M2.
            float a = M1[0][j] * M2[i][0];
            float b = M1[1][j] * M2[i][1];
            float c = M1[2][j] * M2[i][2];
            r[i][j] = a + b + c;
        }
    return r;
}

TVector3f VectorTransform(const TFloatMatrix& M, const TVector3f& V) {
    TVector3f r{};
    for (int j = 0; j < 3; ++j) {
        float a = M[0][j] * V[0];
        float b = M[1][j] * V[1];
        float c = M[2][j] * V[2];
        r[j] = a + b + c;
    }
    return r;
}

TFixedMatrix FixedMatrix(const TFloatMatrix& M) {
    TFixedMatrix r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r[i][j] = Fixed(M[i][j]);
    return r;
}

TFloatMatrix FloatMatrix(const TFixedMatrix& M) {
    TFloatMatrix r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r[i][j] = M[i][j] / 65536.0f;
    // The division is exact, but an element with more than 24 significant bits is rounded when it
    // becomes a float.
    return r;
}
