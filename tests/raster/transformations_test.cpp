/*
 * Checks the matrices and the transformations built on them or on warping formulas, in both
 * directions where a class has both. Points go in as floats, fixed-point numbers or integers, and
 * the forms are expected to agree within their rounding. Setters mark prepared values as stale,
 * and the next mapping prepares them again; tests that call the lower-level forms directly prepare
 * first. Much of the rest concerns input without a usable answer, such as singular matrices, empty
 * rectangles or points without an image, where the point is usually expected back unchanged.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "pixels.h"
#include "raised.h"
#include "raster/affine_transformation.h"
#include "raster/random.h"
#include "raster/remap_transformation.h"
#include "raster/warp_transformations.h"
#include "trapezoid.h"

namespace {

using pixels::kOne;

void ExpectNear(TFloatPoint actual, TFloatPoint expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.X, expected.X, tolerance);
    EXPECT_NEAR(actual.Y, expected.Y, tolerance);
}

void ExpectNear(const TFloatMatrix& actual, const TFloatMatrix& expected) {
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(actual[i][j], expected[i][j], 1e-5f) << i << "," << j;
}

TEST(RasterMatrix, InverseUndoesTheMatrixAndSingularOnesBecomeTheIdentity) {
    TFloatMatrix m = {{{2, 1, 0}, {-1, 3, 0}, {5, 7, 1}}};
    // The last column is (0, 0, 1), so only the upper left part counts: 2 x 3 - 1 x (-1) = 7.
    EXPECT_FLOAT_EQ(Determinant(m), 7);
    TFloatMatrix inverse = m;
    Invert(inverse);
    ExpectNear(Mult(m, inverse), IdentityMatrix);
    ExpectNear(Mult(inverse, m), IdentityMatrix);

    // The second line is twice the first, so the determinant is 0.
    TFloatMatrix singular = {{{1, 2, 3}, {2, 4, 6}, {0, 1, 1}}};
    Invert(singular);
    EXPECT_EQ(singular, IdentityMatrix);
    TFloatMatrix tiny = IdentityMatrix;
    Scale(tiny, 0.01f); // determinant 0.000001
    // This matrix has an inverse in exact arithmetic, but so small a determinant is treated as
    // zero.
    Invert(tiny);
    EXPECT_EQ(tiny, IdentityMatrix);
    TFloatMatrix undefined = IdentityMatrix;
    // Comparisons with NaN are false, so a check that only asks whether the determinant is small
    // would let this one through.
    undefined[0][0] = NAN;
    Invert(undefined);
    EXPECT_EQ(undefined, IdentityMatrix);
}

TEST(RasterMatrix, VectorsAndFixedForms) {
    // The first index is the column, so the last line written holds the translation: x = 2 + 1 = 3
    // and y = 3 - 1 = 2.
    TFloatMatrix m = {{{2, 0, 0}, {0, 3, 0}, {1, -1, 1}}};
    TVector3f v = VectorTransform(m, {1, 1, 1});
    EXPECT_EQ(v, (TVector3f{3, 2, 1}));
    TFixedMatrix f = FixedMatrix({{{0.5f, -1.25f, 0}, {1e-6f, 0, 0}, {0, 0, 1}}});
    EXPECT_EQ(f[0][0], kOne / 2);
    EXPECT_EQ(f[0][1], -kOne - kOne / 4);
    // 1e-6 is far less than half a fixed-point unit, so it becomes 0.
    EXPECT_EQ(f[1][0], 0);
    EXPECT_EQ(FloatMatrix(f)[0][1], -1.25f);
}

TEST(RasterAffineTransformation, RotationTurnsClockwiseOnTheScreen) {
    TAffineTransformation t;
    // The arguments are the centre and then the angle in degrees.
    t.Rotate(0, 0, 90);
    ExpectNear(t.Transform(TFloatPoint{1, 0}), {0, -1}, 1e-6f);
    EXPECT_EQ(t.Transform(TFixedPoint{kOne, 0}), (TFixedPoint{0, -kOne}));
    EXPECT_EQ(t.Transform(TPoint{1, 0}), (TPoint{0, -1}));
    ExpectNear(t.ReverseTransform(TFloatPoint{0, -1}), {1, 0}, 1e-6f);

    TAffineTransformation around;
    around.Rotate(10, 20, 90);
    // The centre stays where it is, and the offset (1, 0) from it turns into (0, -1), so (11, 20)
    // goes to (10, 19).
    ExpectNear(around.Transform(TFloatPoint{10, 20}), {10, 20});
    ExpectNear(around.Transform(TFloatPoint{11, 20}), {10, 19});
}

TEST(RasterAffineTransformation, ElementaryMatricesApplyAfterTheCurrentOne) {
    TAffineTransformation t;
    t.Translate(3, 4);
    t.Scale(2, 4);
    // (1, 1) + (3, 4) = (4, 5), then scaled.
    ExpectNear(t.Transform(TFloatPoint{1, 1}), {8, 20});
    ExpectNear(t.ReverseTransform(TFloatPoint{8, 20}), {1, 1});
    EXPECT_EQ(t.ReverseTransform(TFixedPoint{8 * kOne, 20 * kOne}), (TFixedPoint{kOne, kOne}));
    t.Clear();
    t.Skew(1, 0.5f);
    // Skewing adds a share of the other coordinate: x = 2 + 1 x 4 = 6 and y = 4 + 0.5 x 2 = 5.
    ExpectNear(t.Transform(TFloatPoint{2, 4}), {6, 5});

    TAffineTransformation singular;
    // A matrix of determinant 0 has the identity for its inverse, so the reverse mapping hands the
    // point back.
    singular.Scale(0, 0);
    ExpectNear(singular.ReverseTransform(TFloatPoint{7, 9}), {7, 9});
}

TEST(RasterAffineTransformation, BoundsCoverTheMappedCornersWithHalfAPixel) {
    TAffineTransformation t;
    t.Scale(2, 2);
    // round(-0.5) = 0 and round(20.5) = 20: ties go to even.
    EXPECT_EQ(t.GetTransformedBounds(FloatRect(0, 0, 10, 5)), (TRect{0, 0, 20, 10}));
    t.Translate(-3.2f, 1.2f);
    // The corners span (-3.2, 1.2) to (16.8, 11.2). Half a pixel more on each side gives -3.7,
    // 0.7, 17.3 and 11.7, which are then rounded.
    EXPECT_EQ(t.GetTransformedBounds(FloatRect(0, 0, 10, 5)), (TRect{-4, 1, 17, 12}));
    TTwirlTransformation base;
    // A class without bounds of its own rounds the source rectangle with no widening. With it, the
    // top would be 0.1 and round to 0 instead of 1.
    EXPECT_EQ(base.GetTransformedBounds(FloatRect(0.4f, 0.6f, 2.5f, 3.5f)), (TRect{0, 1, 2, 4}));
}

TEST(RasterProjectiveTransformation, TheSourceRectangleOntoItselfIsTheIdentity) {
    TProjectiveTransformation t;
    t.SetSrcRect(FloatRect(10, 20, 110, 70));
    // The corners run from the top left along the top edge, then back along the bottom; another
    // order would twist the quadrilateral.
    const float xs[4] = {10, 110, 110, 10}, ys[4] = {20, 20, 70, 70};
    for (int i = 0; i < 4; ++i) {
        t.SetX(i, xs[i]);
        t.SetY(i, ys[i]);
    }
    for (TFloatPoint p : {TFloatPoint{10, 20}, TFloatPoint{55.5f, 33.25f}, TFloatPoint{110, 70}}) {
        ExpectNear(t.Transform(p), p, 1e-4f);
        ExpectNear(t.ReverseTransform(p), p, 1e-4f);
        TFixedPoint f = FixedPoint(p);
        TFixedPoint back = t.ReverseTransform(f);
        // 64 fixed-point units are about a thousandth of a pixel.
        EXPECT_NEAR(back.X, f.X, 64);
        EXPECT_NEAR(back.Y, f.Y, 64);
    }
    EXPECT_EQ(t.GetTransformedBounds(), (TRect{10, 20, 110, 70}));
}

TEST(RasterProjectiveTransformation, MapsTheSquareOntoTheQuadrilateral) {
    TProjectiveTransformation t;
    Trapezoid(t);
    ExpectNear(t.Transform(TFloatPoint{1, 1}), {3, 1});
    // The divisor is y + 1 = 1.5, so the centre goes to (3 / 1.5, 1 / 1.5) and not to the average
    // of the corners.
    ExpectNear(t.Transform(TFloatPoint{0.5f, 0.5f}), {2, 2.0f / 3});
    ExpectNear(t.ReverseTransform(TFloatPoint{2, 2.0f / 3}), {0.5f, 0.5f});
    EXPECT_EQ(t.Transform(TFixedPoint{kOne, kOne}), (TFixedPoint{3 * kOne, kOne}));
    // The rectangle passed in has no influence: the bounds come from the quadrilateral itself. Its
    // height of 1 becomes 2 because 1.5 rounds to even.
    EXPECT_EQ(t.GetTransformedBounds(FloatRect(-100, -100, 100, 100)), (TRect{0, 0, 4, 2}));
}

TEST(RasterProjectiveTransformation, APointWithoutImageIsLeftAsItWas) {
    TProjectiveTransformation t;
    Trapezoid(t);
    // These start values lie outside the trapezoid, so an output that was written to would show.
    float x = -7, y = -8;
    t.ReverseTransformFloat(5, 2, x, y);
    EXPECT_EQ(x, -7);
    EXPECT_EQ(y, -8);
    TFixed fx = -7 * kOne, fy = -8 * kOne;
    t.ReverseTransformFixed(5 * kOne, 2 * kOne, fx, fy);
    EXPECT_EQ(fx, -7 * kOne);
    EXPECT_EQ(fy, -8 * kOne);
    int ix = -7, iy = -8;
    t.ReverseTransformInt(5, 2, ix, iy);
    EXPECT_EQ(ix, -7);
    EXPECT_EQ(iy, -8);
    // The forward divisor y + 1 is 0 here, and x still holds the value from before the reverse
    // call.
    t.TransformFloat(0, -1, x, y);
    EXPECT_EQ(x, -7);
    t.TransformFixed(0, -kOne, fx, fy);
    EXPECT_EQ(fx, -7 * kOne);
}

TEST(RasterProjectiveTransformation, AnEmptySourceRectangleGivesNoImage) {
    TProjectiveTransformation t;
    Trapezoid(t);
    t.SetSrcRect(FloatRect(0, 0, 0, 1));
    // The new rectangle made the values prepared by Trapezoid stale, and the calls below go
    // straight to the lower-level forms.
    t.PrepareTransform();
    float x = -7, y = -8;
    t.ReverseTransformFloat(1, 0.5f, x, y);
    t.TransformFloat(0, 0.5f, x, y);
    EXPECT_EQ(x, -7);
    EXPECT_EQ(y, -8);
    TFixed fx = -7 * kOne, fy = -8 * kOne;
    t.ReverseTransformFixed(kOne, kOne / 2, fx, fy);
    EXPECT_EQ(fx, -7 * kOne);
    EXPECT_EQ(fy, -8 * kOne);
}

// Twirl has only a reverse mapping and the path transformation only a forward one. The message
// names the concrete class, though the check is common to both.
TEST(RasterTransformation, UnimplementedDirectionsRaiseWithTheClassName) {
    TTwirlTransformation twirl;
    EXPECT_EQ(RaisedMessage([&] {
                  twirl.Transform(TFloatPoint{1, 1});
              }),
              u"Forward transformation is not implemented in TTwirlTransformation.");
    TPathTransformation path;
    EXPECT_EQ(RaisedMessage([&] {
                  path.ReverseTransform(TPoint{1, 1});
              }),
              u"Reverse transformation is not implemented in TPathTransformation.");
}

TEST(RasterTransformation, SettersMarkThePreparedValuesStale) {
    TTwirlTransformation t;
    int changes = 0;
    t.OnChange = [&](TObject*) { ++changes; };
    t.SetSrcRect(FloatRect(0, 0, 10, 10));
    t.PrepareTransform();
    EXPECT_TRUE(t.TransformValid());
    t.SetTwirl(0);
    EXPECT_FALSE(t.TransformValid());
    // One change comes from each setter; preparing in between counts as none.
    EXPECT_EQ(changes, 2);
    // Mapping a point prepares the stale values by itself.
    t.ReverseTransform(TFloatPoint{1, 1});
    EXPECT_TRUE(t.TransformValid());
}

TEST(RasterWarpTransformations, TwirlZeroAndTheFishEyeCentreKeepThePoint) {
    TTwirlTransformation twirl;
    twirl.SetSrcRect(FloatRect(0, 0, 40, 20));
    twirl.SetTwirl(0);
    for (TFloatPoint p : {TFloatPoint{3, 4}, TFloatPoint{20, 10}, TFloatPoint{39.5f, 0.25f}})
        ExpectNear(twirl.ReverseTransform(p), p, 1e-5f);
    EXPECT_EQ(twirl.ReverseTransform(TPoint{7, 3}), (TPoint{7, 3}));

    TFishEyeTransformation eye;
    eye.SetSrcRect(FloatRect(0, 0, 40, 20));
    // At the centre r is 0, and the formula below divides by r, so this point needs separate
    // handling.
    EXPECT_EQ(eye.ReverseTransform(TFloatPoint{20, 10}), (TFloatPoint{20, 10}));
    // Outside the circle of radius min(rx, ry) the point stays too.
    EXPECT_EQ(eye.ReverseTransform(TFloatPoint{1, 1}), (TFloatPoint{1, 1}));
    // Inside: dx = (25 - 20) x sx (0.5), r = 2.5, and the point goes to
    // rx + dx x arcsin(r / minr) x (minr / arcsin(1)) / r.
    TFloatPoint moved = eye.ReverseTransform(TFloatPoint{25, 10});
    // The point 5 right of the centre is read from about 1.61 right of it, which magnifies the
    // middle.
    EXPECT_NEAR(moved.X, 20 + std::asin(0.25) * 10 / (M_PI / 2), 1e-4);
    EXPECT_EQ(moved.Y, 10);
}

TEST(RasterWarpTransformations, TwirlTurnsByTheDistanceFromTheCentre) {
    TTwirlTransformation twirl;
    twirl.SetSrcRect(FloatRect(0, 0, 20, 20));
    // The twirl is an angle for each unit of distance, so a point at r = 10 would make a half
    // turn.
    twirl.SetTwirl(float(M_PI / 2 / 5));
    // r = 5 from (10, 10) along x turns a quarter: to (10, 15).
    ExpectNear(twirl.ReverseTransform(TFloatPoint{15, 10}), {10, 15}, 1e-5f);
}

TEST(RasterWarpTransformations, BloatPushesThroughSines) {
    TBloatTransformation bloat;
    bloat.SetSrcRect(FloatRect(0, 0, 100, 50));
    EXPECT_EQ(bloat.ReverseTransform(TFloatPoint{0, 0}), (TFloatPoint{0, 0}));
    // t = 30 sin(pi / 50 x 12.5) sin(pi / 100 x 25); (X + t cos(..), Y + t cos(..)).
    double t = 30 * std::sin(M_PI / 4) * std::sin(M_PI / 4);
    ExpectNear(bloat.ReverseTransform(TFloatPoint{25, 12.5f}),
               {float(25 + t * std::cos(M_PI / 4)), float(12.5 + t * std::cos(M_PI / 4))});
    bloat.SetSrcRect(FloatRect(0, 0, 0, 0));
    // The width and height are divisors in the formula, so an empty rectangle returns the point as
    // given.
    EXPECT_EQ(bloat.ReverseTransform(TFloatPoint{25, 12.5f}), (TFloatPoint{25, 12.5f}));
}

TEST(RasterWarpTransformations, DisturbanceDrawsFromTheSeededGenerator) {
    TDisturbanceTransformation t;
    t.SetDisturbance(4);
    SetRasterRandomSeed(7);
    std::vector<TFloatPoint> first;
    for (int i = 0; i < 50; ++i) {
        TFloatPoint p = t.ReverseTransform(TFloatPoint{10, 20});
        // A disturbance of 4 is spread over both sides of the point: from -2 up to but not
        // including +2.
        EXPECT_GE(p.X, 8);
        EXPECT_LT(p.X, 12);
        EXPECT_GE(p.Y, 18);
        EXPECT_LT(p.Y, 22);
        first.push_back(p);
    }
    SetRasterRandomSeed(7);
    // The same seed repeats the whole series only if each point takes its random numbers in the
    // same order and count as before.
    for (const TFloatPoint& p : first)
        EXPECT_EQ(t.ReverseTransform(TFloatPoint{10, 20}), p);
    EXPECT_NE(first[0], first[1]);
    t.SetDisturbance(0);
    EXPECT_EQ(t.ReverseTransform(TFloatPoint{10, 20}), (TFloatPoint{10, 20}));
}

TEST(RasterWarpTransformations, PolarDirectionsAgreeForARectangleAtTheOrigin) {
    TPolarTransformation t;
    t.SetSrcRect(FloatRect(0, 0, 64, 32));
    t.SetDstRect(FloatRect(0, 0, 100, 100));
    t.SetPhase(0.5f);
    for (TFloatPoint p : {TFloatPoint{10, 5}, TFloatPoint{40, 31}, TFloatPoint{63, 16}}) {
        TFloatPoint d = t.Transform(p);
        // The phase is added in one direction and taken off in the other, so it cancels out in the
        // round trip.
        ExpectNear(t.ReverseTransform(d), p, 1e-3f);
    }
    // The reverse form divides by the centre, not by the half size: away
    // from the origin the directions differ.
    t.SetDstRect(FloatRect(100, 100, 200, 200));
    TFloatPoint p{10, 5};
    TFloatPoint back = t.ReverseTransform(t.Transform(p));
    EXPECT_GT(std::fabs(back.Y - p.Y), 1);
}

TEST(RasterPathTransformation, TwoStraightCurvesMapBilinearly) {
    TPathTransformation t;
    t.SetSrcRect(FloatRect(0, 0, 4, 8));
    t.SetTopCurve({{0, 0}, {10, 0}});
    t.SetBottomCurve({{2, 10}, {22, 14}});
    struct Case {
        float x, y;
    } cases[] = {{0, 0}, {4, 0}, {0, 8}, {4, 8}, {1, 2}, {2, 4}, {3, 7}};
    for (const Case& c : cases) {
        float u = c.x / 4, v = c.y / 8;
        // The position along each curve is u and the step from top to bottom is v. For (2, 4) both
        // are 0.5: the midpoints (5, 0) and (12, 12) average to (8.5, 6).
        TFloatPoint top{10 * u, 0}, bottom{2 + 20 * u, 10 + 4 * u};
        TFloatPoint expected{top.X + v * (bottom.X - top.X), top.Y + v * (bottom.Y - top.Y)};
        ExpectNear(t.Transform(TFloatPoint{c.x, c.y}), expected, 1e-4f);
    }
    EXPECT_EQ(t.Transform(TFixedPoint{2 * kOne, 4 * kOne}),
              (TFixedPoint{8 * kOne + kOne / 2, 6 * kOne}));
}

TEST(RasterPathTransformation, DegenerateCurvesGiveNoUndefinedPoint) {
    TPathTransformation t;
    t.SetSrcRect(FloatRect(0, 0, 4, 4));
    // A first segment of length 0: its one point is the curve's start.
    t.SetTopCurve({{1, 1}, {1, 1}, {9, 1}});
    t.SetBottomCurve({{1, 5}, {9, 5}});
    EXPECT_EQ(t.Transform(TFloatPoint{0, 0}), (TFloatPoint{1, 1}));
    // Halfway along by length is (5, 1) on top, as the empty segment adds nothing, and (5, 5)
    // below; their middle is (5, 3).
    ExpectNear(t.Transform(TFloatPoint{2, 2}), {5, 3});
    // A curve of one point, or a source rectangle without width, has no image.
    t.SetTopCurve({{1, 1}});
    EXPECT_EQ(t.Transform(TFloatPoint{2, 2}), (TFloatPoint{2, 2}));
    t.SetTopCurve({});
    EXPECT_EQ(t.Transform(TFixedPoint{kOne, kOne}), (TFixedPoint{kOne, kOne}));
    t.SetTopCurve({{0, 0}, {4, 0}});
    t.SetSrcRect(FloatRect(0, 0, 0, 4));
    EXPECT_EQ(t.Transform(TFixedPoint{kOne, kOne}), (TFixedPoint{kOne, kOne}));
}

TEST(RasterRemapTransformation, TheMappingRectangleScalesOntoTheSource) {
    TRemapTransformation t;
    t.VectorMap().SetSize(3, 3);
    t.SetSrcRect(FloatRect(10, 20, 30, 60));
    t.SetMappingRect(FloatRect(0, 0, 8, 8));
    // Zero vectors: (X x 2 / 8) x (20 / 2) + 10 and (Y x 2 / 8) x (40 / 2) + 20.
    ExpectNear(t.ReverseTransform(TFloatPoint{4, 2}), {20, 30});
    EXPECT_EQ(t.ReverseTransform(TFixedPoint{4 * kOne, 2 * kOne}),
              (TFixedPoint{20 * kOne, 30 * kOne}));
    EXPECT_EQ(t.ReverseTransform(TPoint{4, 2}), (TPoint{20, 30}));
    // A vector displaces by itself x the destination scale x Scaling.
    t.VectorMap().SetFixedVector(1, 1, {4 * kOne, 0});
    t.Scale(2, 1);
    // The map is read at the point itself, cell (1, 1), so the whole vector counts: 4 x 0.25 x 2 +
    // 0.25 = 2.25, and 2.25 x 10 + 10 = 32.5.
    ExpectNear(t.ReverseTransform(TFloatPoint{1, 1}), {10 + (4 * 0.25f * 2 + 0.25f) * 10, 25});
    // 32.5 in fixed point: FixedRound takes halves down.
    EXPECT_EQ(t.ReverseTransform(TPoint{1, 1}), (TPoint{32, 25}));
    // Far outside the map the vectors read as zero (the integer form too).
    EXPECT_EQ(t.ReverseTransform(TPoint{-1000, 2}), (TPoint{-2490, 30}));
    EXPECT_FALSE(t.HasTransformedBounds());
    // Displacements can lead anywhere, so the bounds are nearly the whole int range.
    EXPECT_EQ(t.GetTransformedBounds(), (TRect{-2147483647, -2147483647, 2147483647, 2147483647}));
}

TEST(RasterRemapTransformation, EmptyRectanglesRaiseAndAOneCellMapGivesNoImage) {
    TRemapTransformation t;
    // The source rectangle is checked before the mapping rectangle, which is empty at this point
    // as well.
    EXPECT_EQ(RaisedMessage([&] { t.PrepareTransform(); }), u"SrcRect is empty!");
    t.SetSrcRect(FloatRect(0, 0, 10, 10));
    EXPECT_EQ(RaisedMessage([&] { t.PrepareTransform(); }), u"MappingRect is empty!");
    t.SetMappingRect(FloatRect(0, 0, 10, 10));
    t.PrepareTransform();
    EXPECT_EQ(t.VectorMap().Width(), 1);
    // The scale onto the source divides by the map's width less one, which is 0 here, so the point
    // comes back unchanged in each of the three forms.
    EXPECT_EQ(t.ReverseTransform(TFloatPoint{3, 4}), (TFloatPoint{3, 4}));
    EXPECT_EQ(t.ReverseTransform(TFixedPoint{3 * kOne, 4 * kOne}),
              (TFixedPoint{3 * kOne, 4 * kOne}));
    EXPECT_EQ(t.ReverseTransform(TPoint{3, 4}), (TPoint{3, 4}));
}

} // namespace
