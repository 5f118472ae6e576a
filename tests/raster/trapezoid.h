#pragma once
// The source square (0, 0, 1, 1) onto the trapezoid (0, 0), (4, 0), (3, 1),
// (1, 1): forward (x, y) -> ((4x + 2y) / (y + 1), 2y / (y + 1)), whose
// homogeneous term is 0 on the source line y = -1 and whose inverse's is 0
// on the destination line y = 2.
#include "raster/affine_transformation.h"

inline TProjectiveTransformation& Trapezoid(TProjectiveTransformation& t) {
    t.SetSrcRect(FloatRect(0, 0, 1, 1));
    const float xs[4] = {0, 4, 3, 1}, ys[4] = {0, 0, 1, 1};
    for (int i = 0; i < 4; ++i) {
        t.SetX(i, xs[i]);
        t.SetY(i, ys[i]);
    }
    t.PrepareTransform();
    return t;
}
