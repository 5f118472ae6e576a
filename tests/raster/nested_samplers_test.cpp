/*
 * Checks the samplers that wrap another sampler: super-sampling, adaptive super-sampling, pattern
 * sampling and transformation. Where exact positions matter, the nested sampler is one that
 * records each request and answers from a colour function, so a test can compare both the
 * positions the wrapper asked for and the colour it made of the answers. The records grow until
 * they are cleared, which tests do before each new measurement. Other tests nest real bitmap
 * resamplers to follow preparation, bounds and pixel access modes through the wrapper. A
 * transformer needs a nested sampler and a transformation before it can be prepared.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "pixels.h"
#include "raised.h"
#include "raster/kernel_resampler.h"
#include "raster/nested_samplers.h"
#include "raster/random.h"
#include "raster/transformation.h"

namespace {

// Records where it is asked and answers Color(X, Y) (fixed-point position).
class RecordingSampler : public TCustomSampler {
public:
    explicit RecordingSampler(std::function<TColor32(TFixed, TFixed)> color)
        : Color(std::move(color)) {}
    // Integer and float positions are turned into fixed point for Color, so one colour function
    // serves all three forms, while the separate lists show which form the wrapper used.
    TColor32 GetSampleInt(int X, int Y) override {
        Ints.push_back({X, Y});
        return Color(Fixed(X), Fixed(Y));
    }
    TColor32 GetSampleFixed(TFixed X, TFixed Y) override {
        Fixeds.push_back({X, Y});
        return Color(X, Y);
    }
    TColor32 GetSampleFloat(float X, float Y) override {
        Floats.push_back({X, Y});
        return Color(Fixed(X), Fixed(Y));
    }
    std::function<TColor32(TFixed, TFixed)> Color;
    std::vector<TPoint> Ints;
    std::vector<TFixedPoint> Fixeds;
    std::vector<TFloatPoint> Floats;
};

// The colour is captured by value, so the sampler does not depend on the argument after the
// return.
RecordingSampler UniformSampler(TColor32 c) {
    return RecordingSampler([c](TFixed, TFixed) { return c; });
}

TEST(RasterNestedSamplers, WithoutANestedSamplerPreparingRaises) {
    TSuperSampler s;
    EXPECT_EQ(RaisedMessage([&] { s.PrepareSampling(); }), u"Nested sampler is nil");
    // Finalizing and asking for bounds need the nested sampler as much as preparing does, and
    // raise the same message.
    EXPECT_EQ(RaisedMessage([&] { s.FinalizeSampling(); }), u"Nested sampler is nil");
    EXPECT_EQ(RaisedMessage([&] { (void)s.HasBounds(); }), u"Nested sampler is nil");
    EXPECT_EQ(RaisedMessage([&] { (void)s.GetSampleBounds(); }), u"Nested sampler is nil");
    EXPECT_THROW(s.PrepareSampling(), ENestedException);
}

// A transformer without a transformation raises like one without a nested
// sampler, before preparing the nested sampler.
TEST(RasterNestedSamplers, ATransformerWithoutTransformationRaises) {
    int prepared = 0;
    struct Counting : RecordingSampler {
        // Refers to the test's own counter, so the count can be read without going through the
        // sampler.
        int& Prepared;
        explicit Counting(int& p)
            : RecordingSampler([](TFixed, TFixed) { return 0u; }), Prepared(p) {}
        void PrepareSampling() override { ++Prepared; }
    } nested(prepared);
    std::unique_ptr<TTransformer> transformers[] = {
        std::make_unique<TTransformer>(&nested, nullptr), std::make_unique<TNearestTransformer>()};
    for (const std::unique_ptr<TTransformer>& t : transformers) {
        // The second transformer was built with nothing at all. Giving both the nested sampler
        // leaves the transformation as the only thing missing.
        t->SetSampler(&nested);
        EXPECT_EQ(RaisedMessage([&] { t->PrepareSampling(); }), u"Transformation is nil");
        EXPECT_EQ(RaisedMessage([&] { (void)t->HasBounds(); }), u"Transformation is nil");
        EXPECT_EQ(RaisedMessage([&] { (void)t->GetSampleBounds(); }), u"Transformation is nil");
        EXPECT_THROW(t->PrepareSampling(), ENestedException);
    }
    // Preparing was tried twice on each of the two transformers, and none of the four attempts got
    // as far as the nested sampler.
    EXPECT_EQ(prepared, 0);
}

TEST(RasterNestedSamplers, PreparationAndBoundsAreTheNestedSamplers) {
    TBitmap32 b;
    b.SetSize(5, 3);
    auto* r = new TKernelResampler(&b);
    TSuperSampler s(r);
    EXPECT_TRUE(s.HasBounds());
    EXPECT_EQ(s.GetSampleBounds(), (TRect{0, 0, 5, 3}));
    r->SetKernelMode(kmTableLinear);
    s.PrepareSampling();
    // The weight table exists only between preparing and finalizing, so it shows that both calls
    // were passed on to the nested resampler.
    EXPECT_NE(r->WeightTable(), nullptr);
    s.FinalizeSampling();
    EXPECT_EQ(r->WeightTable(), nullptr);
}

TEST(RasterSuperSampler, OneByOneReturnsTheNestedSample) {
    // The colour depends on both coordinates, so a shifted position would normally show in the
    // result too.
    RecordingSampler rec([](TFixed x, TFixed y) { return TColor32(x ^ y); });
    TSuperSampler s(&rec);
    s.SetSamplingX(1);
    s.SetSamplingY(1);
    EXPECT_EQ(s.GetSampleFixed(0x38000, 0x14321), TColor32(0x38000 ^ 0x14321));
    // A single sub-sample sits at the position itself, with no offset.
    EXPECT_EQ(rec.Fixeds, (std::vector<TFixedPoint>{{0x38000, 0x14321}}));
}

TEST(RasterSuperSampler, DefaultsSampleAFourByFourGrid) {
    RecordingSampler rec = UniformSampler(0x80402010);
    TSuperSampler s(&rec);
    EXPECT_EQ(s.GetSampleInt(2, 1), 0x80402010u);
    ASSERT_EQ(rec.Fixeds.size(), 16u);
    // Four sub-samples are 0x4000 apart, a quarter pixel. The first lies half a step inside the
    // pixel's edge: -0x8000 + 0x2000 = -0x6000.
    const TFixed offsets[] = {-0x6000, -0x2000, 0x2000, 0x6000}; // -0.375 .. 0.375
    for (size_t k = 0; k < 16; ++k) {
        // X runs fastest: k % 4 picks the column and k / 4 the row.
        EXPECT_EQ(rec.Fixeds[k].X, 0x20000 + offsets[k % 4]) << k;
        EXPECT_EQ(rec.Fixeds[k].Y, 0x10000 + offsets[k / 4]) << k;
    }
}

// From 553 sub-samples on, the 16-bit scale is rounded up: a white sum
// reaches 256, which used to come out black.
TEST(RasterSuperSampler, WhiteStaysWhiteAtManySubSamples) {
    RecordingSampler rec = UniformSampler(clWhite32);
    TSuperSampler s(&rec);
    // For 553 sub-samples 65536 / 553 = 118.5 is rounded to 119, and 553 * 255 * 119 >> 16 is 256,
    // one more than a channel holds. 700 x 1 and 28 x 25 have the same total, split differently.
    for (auto [x, y] : {std::pair{700, 1}, {28, 25}, {553, 1}, {100, 9}, {1, 1}}) {
        s.SetSamplingX(x);
        s.SetSamplingY(y);
        EXPECT_EQ(s.GetSampleFixed(0, 0), clWhite32) << x << " x " << y;
    }
    // Where the scale is rounded down the average stays a little low, as ever.
    s.SetSamplingX(600);
    s.SetSamplingY(1);
    EXPECT_EQ(s.GetSampleFixed(0, 0), 0xFEFEFEFEu);
    RecordingSampler grey = UniformSampler(0x7F7F7F7F);
    s.SetSampler(&grey);
    s.SetSamplingX(3);
    s.SetSamplingY(3);
    EXPECT_EQ(s.GetSampleFixed(0, 0), 0x7F7F7F7Fu); // 9 x 127 x 7282 >> 16
}

TEST(RasterSuperSampler, AssignCopiesTheSamplerAndTheCounts) {
    RecordingSampler rec = UniformSampler(0);
    TSuperSampler a(&rec), b;
    a.SetSamplingX(3);
    a.SetSamplingY(5);
    b.Assign(&a);
    EXPECT_EQ(b.Sampler(), &rec);
    EXPECT_EQ(b.SamplingX(), 3);
    EXPECT_EQ(b.SamplingY(), 5);
}

TEST(RasterAdaptiveSuperSampler, AUniformSourceTakesFiveSamples) {
    RecordingSampler rec = UniformSampler(0xFF336699);
    TAdaptiveSuperSampler s(&rec);
    EXPECT_EQ(s.Level(), 4);
    EXPECT_EQ(s.Tolerance(), 256);
    EXPECT_EQ(s.GetSampleFixed(0x50000, 0x30000), 0xFF336699u);
    // The four corners half a pixel from the position come first, going round from the smallest X
    // and Y, then the centre. As no corner differs from the centre, nothing is split.
    EXPECT_EQ(rec.Fixeds, (std::vector<TFixedPoint>{{0x48000, 0x28000},
                                                    {0x58000, 0x28000},
                                                    {0x58000, 0x38000},
                                                    {0x48000, 0x38000},
                                                    {0x50000, 0x30000}}));
}

TEST(RasterAdaptiveSuperSampler, SplitsOnlyWhereCornersDisagreeDownToItsLevel) {
    // Black left of x = 5.0, white from it on.
    RecordingSampler rec([](TFixed x, TFixed) { return x < 0x50000 ? clBlack32 : clWhite32; });
    TAdaptiveSuperSampler s(&rec);
    // The sampled centre lies exactly on the edge and is white, while both left corners are black.
    // They differ by 3 * 255 = 765, above the default tolerance of 256.
    TColor32 edge = s.GetSampleFixed(0x50000, 0x30000);
    size_t split = rec.Fixeds.size();
    EXPECT_GT(split, 5u);
    // Level 4 sets the smallest offset to 65536 >> 4 = 0x1000, so every X asked for is a multiple
    // of that.
    for (const TFixedPoint& p : rec.Fixeds) // never closer than 1/16 apart
        EXPECT_EQ(p.X % 0x1000, 0) << p.X;
    EXPECT_GT(RedComponent(edge), 0);
    EXPECT_LT(RedComponent(edge), 255);

    // Three channel differences never exceed 765: no split at that tolerance.
    rec.Fixeds.clear();
    s.SetTolerance(765);
    s.GetSampleFixed(0x50000, 0x30000);
    EXPECT_EQ(rec.Fixeds.size(), 5u);

    // Level 1 stops at offset 1/2: the first quadrants are never split.
    rec.Fixeds.clear();
    // At tolerance 0 any difference would cause a split, so here only the level can stop it.
    s.SetTolerance(0);
    s.SetLevel(1);
    s.GetSampleFixed(0x50000, 0x30000);
    EXPECT_EQ(rec.Fixeds.size(), 5u);
}

// From level 17 on the minimum offset rounds to 0; the splitting still ends
// at quadrants of one fixed-point step.
TEST(RasterAdaptiveSuperSampler, DeepLevelsEndAtTheSmallestStep) {
    RecordingSampler rec([](TFixed x, TFixed) { return x < 0x50000 ? clBlack32 : clWhite32; });
    TAdaptiveSuperSampler s(&rec);
    s.SetTolerance(0);
    for (int level : {17, 20, 31}) {
        s.SetLevel(level);
        rec.Fixeds.clear();
        TColor32 c = s.GetSampleFixed(0x50000, 0x30000);
        // Only the parts that touch the vertical edge go on splitting, so each further step about
        // doubles the samples instead of multiplying them by four. The limit catches splitting
        // that does not end.
        EXPECT_LT(rec.Fixeds.size(), 1000000u) << level;
        EXPECT_GT(RedComponent(c), 0) << level;
        EXPECT_LT(RedComponent(c), 255) << level;
    }
}

TEST(RasterPatternSampler, JitteredPatternHasOnePointInEachStratum) {
    SetRasterRandomSeed(42);
    TFixedSamplePattern p = CreateJitteredPattern(2, 3, 4, 4);
    // The pattern is indexed by row, then column: the arguments 2, 3 give three rows of two cells,
    // each with 4 x 4 points.
    ASSERT_EQ(p.size(), 3u);
    for (const auto& row : p) {
        ASSERT_EQ(row.size(), 2u);
        for (const TArrayOfFixedPoint& cell : row) {
            ASSERT_EQ(cell.size(), 16u);
            for (int a = 0; a < 4; ++a)
                for (int b = 0; b < 4; ++b) {
                    TFixedPoint q = cell[size_t(a + 4 * b)];
                    // A stratum is a quarter pixel, 16384, and the cell starts half a pixel left
                    // of its centre: for a = 1, X lies from -16384 up to but not including 0.
                    EXPECT_GE(q.X, a * 16384 - 32768);
                    EXPECT_LT(q.X, (a + 1) * 16384 - 32768);
                    EXPECT_GE(q.Y, b * 16384 - 32768);
                    EXPECT_LT(q.Y, (b + 1) * 16384 - 32768);
                }
        }
    }
    SetRasterRandomSeed(42);
    EXPECT_EQ(CreateJitteredPattern(2, 3, 4, 4), p);
    // The seed is not set again, so this call goes on in the random sequence and gives other
    // points.
    EXPECT_NE(CreateJitteredPattern(2, 3, 4, 4), p);
}

TEST(RasterPatternSampler, ThePatternRepeatsBothWays) {
    RecordingSampler rec = UniformSampler(0x40404040);
    TPatternSampler s(&rec);
    EXPECT_EQ(s.GetSampleFixed(0, 0), 0u); // no pattern yet: nothing to average
    // One row of three cells, cell k offset by k / 16 of a pixel, twice.
    TFixedSamplePattern p(1);
    // Both points of a cell share the X offset, which tells the cells apart; the second lies 1/256
    // of a pixel further in Y.
    for (TFixed k = 0; k < 3; ++k)
        p[0].push_back({{k * 0x1000, 0}, {k * 0x1000, 0x100}});
    s.SetPattern(p);
    // An empty pattern is ignored and the one set before stays.
    s.SetPattern({});
    EXPECT_EQ(s.Pattern(), p);
    // The cell is the whole pixel number, rounded down, modulo 3. X = -0.5 lies in pixel -1 and
    // takes cell 2, where cutting towards zero would give cell 0; X = 3.5 lies in pixel 3 and
    // takes cell 0 again. With one row, Y makes no difference.
    struct Case {
        TFixed x, y;
        TFixed offset;
    } cases[] = {
        {-0x10000, 0, 0x2000},      // X = -1 is the last cell
        {-0x8000, 0x50000, 0x2000}, // X = -0.5 lies in pixel -1 too
        {0x10000, -0x30000, 0x1000},
        {0x38000, 0, 0},
    };
    for (const Case& c : cases) {
        rec.Fixeds.clear();
        EXPECT_EQ(s.GetSampleFixed(c.x, c.y), 0x40404040u);
        EXPECT_EQ(rec.Fixeds,
                  (std::vector<TFixedPoint>{{c.x + c.offset, c.y}, {c.x + c.offset, c.y + 0x100}}))
            << c.x;
    }
}

// Maps every point to a fixed reverse image, or writes nothing.
class FixedImage : public TTransformation {
public:
    bool Writes = true;
    float U = 0, V = 0;
    void ReverseTransformFloat(float, float, float& SrcX, float& SrcY) override {
        // Leaving SrcX and SrcY untouched is how a point without a reverse image is signalled, so
        // the caller must set them beforehand.
        if (!Writes) return;
        SrcX = U;
        SrcY = V;
    }
    // Sets the flag that lets a test see that preparing the sampler also prepared the
    // transformation.
    void PrepareTransform() override { FTransformValid = true; }
};

TEST(RasterTransformer, NearestSamplesTheRoundedReverseImage) {
    RecordingSampler rec = UniformSampler(7);
    FixedImage t;
    t.U = 2.5f;
    t.V = 3.5f;
    TNearestTransformer s(&rec, &t);
    s.PrepareSampling();
    EXPECT_TRUE(t.TransformValid());
    rec.Ints.clear();
    EXPECT_EQ(s.GetSampleFloat(10, 10), 7u);
    // The float form rounds 3.5 to 4, while the other two forms reach 3, so the same image lands
    // one row apart depending on how the sample was asked for.
    EXPECT_EQ(rec.Ints, (std::vector<TPoint>{{2, 4}})); // ties to even
    s.GetSampleFixed(0, 0);
    s.GetSampleInt(0, 0);
    EXPECT_EQ(rec.Ints, (std::vector<TPoint>{{2, 4}, {2, 3}, {2, 3}})); // FixedRound: down
}

TEST(RasterTransformer, SamplesTheNestedSamplerAtTheReverseImage) {
    // The sum is taken unsigned, because Y is negative here.
    RecordingSampler rec([](TFixed x, TFixed y) { return TColor32(uint32_t(x) + uint32_t(y)); });
    FixedImage t;
    t.U = 1.25f;
    t.V = -2.5f;
    TTransformer s(&rec, &t);
    s.PrepareSampling();
    rec.Fixeds.clear();
    rec.Floats.clear();
    s.GetSampleInt(4, 4);
    s.GetSampleFixed(4, 4);
    // Integer and fixed requests both reach the nested sampler in fixed point: 1.25 is 0x14000 and
    // -2.5 is -0x28000. A float request stays float.
    EXPECT_EQ(rec.Fixeds, (std::vector<TFixedPoint>(2, {0x14000, -0x28000})));
    s.GetSampleFloat(4, 4);
    EXPECT_EQ(rec.Floats, (std::vector<TFloatPoint>{{1.25f, -2.5f}}));
}

// A point the transformation does not map (a projective z of 0) takes the
// colour outside the nested sampler's bounds, in every access mode; nothing
// is read at a position never set.
TEST(RasterTransformer, AnUnmappedPointTakesTheOuterColour) {
    TBitmap32 b;
    pixels::Fill(b, 4, 4, 9u);
    b.SetOuterColor(0x11223344);
    FixedImage t;
    t.Writes = false;
    for (TPixelAccessMode mode : {pamUnsafe, pamSafe, pamTransparentEdge}) {
        for (bool kernel : {false, true}) {
            TBitmap32Resampler* r = kernel
                                        ? static_cast<TBitmap32Resampler*>(new TKernelResampler(&b))
                                        : new TNearestResampler(&b);
            r->SetPixelAccessMode(mode);
            // Both transformers share one resampler and one transformation, so any difference
            // between them comes from their own handling of the position.
            TTransformer s(r, &t);
            TNearestTransformer n(r, &t);
            s.PrepareSampling();
            n.PrepareSampling();
            // The nearest resampler's transparent edge is the border pixel
            // without alpha; the kernel resampler's is transparent black.
            TColor32 outer = mode != pamTransparentEdge ? 0x11223344
                             : kernel                   ? 0
                                                        : b.GetPixel(0, 0) & 0x00FFFFFF;
            SCOPED_TRACE(std::to_string(mode) + (kernel ? " kernel" : " nearest"));
            // (1, 1) lies inside the 4 x 4 bitmap, so falling back to the untransformed position
            // would return a picture pixel instead.
            EXPECT_EQ(s.GetSampleInt(1, 1), outer);
            EXPECT_EQ(s.GetSampleFixed(0x10000, 0x10000), outer);
            EXPECT_EQ(n.GetSampleInt(1, 1), outer);
            EXPECT_EQ(n.GetSampleFixed(0x10000, 0x10000), outer);
            EXPECT_EQ(n.GetSampleFloat(1, 1), outer);
            EXPECT_EQ(s.GetSampleFloat(1, 1), outer);
            // A mapped point still samples the picture.
            t.Writes = true;
            t.U = 2;
            t.V = 1;
            EXPECT_EQ(n.GetSampleFloat(0, 0), b.GetPixel(2, 1));
            // The transformation outlives the round, so it must stop mapping again before the next
            // resampler is tried.
            t.Writes = false;
        }
    }
}

} // namespace
