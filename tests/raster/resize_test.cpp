/*
 * Holds the linear resampler's output to hand-worked pixels, to mapping tables and to the plain
 * version in the reference namespace. Many tests go through Resize, which attaches a resampler to
 * the source and draws it on a fresh destination. ScopedFeatures sets the processor features for
 * the length of a scope, so a picture can be run through each entry of AllVariants; the expected
 * arithmetic must follow the same choice. Other tests look at what surrounds the pixels: clipping,
 * blending, reports, and the state left in the vector registers.
 */
#include <cpuid.h>
#include <gtest/gtest.h>
#include <immintrin.h>
#include <optional>
#include <random>

#include "pixels.h"
#include "platform/graphics/bitmap.h"
#include "raster/linear_resampler.h"
#include "raster/stretch.h"
#include "raster/transfers.h"
#include "reference_resize.h"
#include "support/sweep.h"
#include "variants.h"

namespace {

using pixels::Fill;
using pixels::Mix;
using pixels::Pixels;

// The picture resize's road: a linear resampler on the source, the whole of
// it drawn on the whole destination.
std::vector<TColor32> Resize(TBitmap32& src, const TRect& srcRect, int w, int h) {
    // The constructor attaches the resampler to src, so the pointer is not needed here; a repeated
    // call on the same src puts a new one in place.
    new TLinearResampler(&src);
    TBitmap32 dst;
    dst.SetSize(w, h);
    src.DrawTo(&dst, dst.BoundsRect(), srcRect);
    return Pixels(dst);
}

TEST(RasterResize, TwoByTwoToFourByFour) {
    ScopedFeatures features(MmxFeatures(false));
    TBitmap32 src;
    const TColor32 p00 = 0xFF000000, p01 = 0xFFFFFFFF, p10 = 0x80204060, p11 = 0x10FF8001;
    Fill(src, 2, 2, {p00, p01, p10, p11});
    std::vector<TColor32> got = Resize(src, src.BoundsRect(), 4, 4);
    // Destination 1 has its centre at 1.5 * 0.5 - 0.5 = 0.25, so the left pixel weighs 256 - 64 =
    // 192; the outer two are held to the edge pixels.
    const uint32_t w[4] = {256, 192, 64, 0}; // weight of the left (top) pixel
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(got[size_t(j * 4 + i)], Mix(Mix(p00, p01, w[i]), Mix(p10, p11, w[i]), w[j]))
                << i << "," << j;
    EXPECT_EQ(got[0], p00);
    EXPECT_EQ(got[3], p01);
    EXPECT_EQ(got[15], p11);
}

// The picture resize as the foundation library drives it for a platform
// bitmap: copy in, stretch with the linear resampler, copy back.
TEST(RasterResize, ThePlatformBitmapRoad) {
    ScopedFeatures features(MmxFeatures(false));
    TBitmap picture;
    picture.SetSize(2, 2);
    const TColor32 p[4] = {0xFF000000, 0xFFFFFFFF, 0x80204060, 0x10FF8001};
    for (int i = 0; i < 4; ++i)
        picture.ScanLine(i / 2)[i % 2] = p[i];
    // The pixels have to be copied out before picture is resized below, since the same bitmap
    // serves as source and then as destination.
    TBitmap32 src;
    src.SetSize(picture.Width(), picture.Height());
    src.Draw(src.BoundsRect(), src.BoundsRect(), picture.Canvas().Handle());
    src.SetResampler(new TLinearResampler());
    picture.SetSize(4, 4);
    TBitmap32 dst;
    dst.SetSize(4, 4);
    src.DrawTo(&dst, dst.BoundsRect(), src.BoundsRect());
    dst.DrawTo(picture.Canvas().Handle(), dst.BoundsRect(), dst.BoundsRect());
    const uint32_t w[4] = {256, 192, 64, 0};
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(picture.ScanLine(j)[i],
                      Mix(Mix(p[0], p[1], w[i]), Mix(p[2], p[3], w[i]), w[j]))
                << i << "," << j;
}

TEST(RasterResize, ShrinkingFourToTwoClusters) {
    TMappingTable t = ComputeMappingTable(0, 2, 0, 2, 0, 4, TLinearKernel());
    ASSERT_EQ(t.size(), 2u);
    // The first centre is 0.5 and the tent reaches 2 pixels each way: pixels -1 to 2 weigh 32, 96,
    // 96, 32, and -1 is counted as pixel 0 in an entry of its own rather than merged.
    EXPECT_EQ(t[0], (TCluster{{0, 32}, {0, 96}, {1, 96}, {2, 32}}));
    EXPECT_EQ(t[1], (TCluster{{1, 32}, {2, 96}, {3, 96}, {3, 32}}));
}

TEST(RasterResize, ShrinkingAThousandToOneTakesPixel499) {
    EXPECT_EQ(ComputeMappingTable(0, 1, 0, 1, 0, 1000, TLinearKernel()),
              (TMappingTable{{{499, 256}}}));
    TBitmap32 src;
    src.SetSize(1000, 1);
    for (int x = 0; x < 1000; ++x)
        src.SetPixel(x, 0, 0xFF000000u | TColor32(x));
    EXPECT_EQ(Resize(src, src.BoundsRect(), 1, 1), (std::vector<TColor32>{0xFF000000u | 499}));
}

TEST(RasterResize, OnePixelWideSourceCopiesItsColumnAndInterpolatesRows) {
    TBitmap32 src;
    Fill(src, 1, 10, 7);
    std::vector<TColor32> got = Resize(src, src.BoundsRect(), 3, 20);
    for (int y = 0; y < 20; ++y) {
        EXPECT_EQ(got[size_t(y * 3)], got[size_t(y * 3 + 1)]) << y;
        EXPECT_EQ(got[size_t(y * 3)], got[size_t(y * 3 + 2)]) << y;
    }
    EXPECT_EQ(got[0], src.GetPixel(0, 0)); // taps (0, 64) and (0, 192)
    // Row 1 has its centre at 0.25, so source row 0 weighs 192 and row 1 weighs 64; index 3 is the
    // start of that row, as rows are 3 wide.
    EXPECT_EQ(got[3], Mix(src.GetPixel(0, 0), src.GetPixel(0, 1), 192));
}

TEST(RasterResize, ChangingOnlyTheHeightKeepsColumnsApart) {
    TBitmap32 src;
    src.SetSize(5, 4);
    // Each column has one colour in all four rows, so mixing rows changes nothing and any
    // difference would come from a neighbouring column.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            src.SetPixel(x, y, 0xFF000000u | TColor32(x * 0x332211));
    std::vector<TColor32> got = Resize(src, src.BoundsRect(), 5, 7);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(got[size_t(y * 5 + x)], src.GetPixel(x, 0));
}

TEST(RasterResize, HalfAWeightStepRoundsToEven) {
    // Column 91 of 7 -> 256 sits at 2 + 1/512: frac x 256 = 0.5 rounds to 0,
    // so the weight is 256 and column 3 takes no part.
    for (const Variant& v : AllVariants()) {
        ScopedFeatures features(v.Features);
        TBitmap32 src;
        src.SetSize(7, 2);
        src.Clear(0xFF000000);
        // Both rows are white in column 2, so the vertical blend cannot disturb the result. Weight
        // 255 in place of 256 would show in the MMX arithmetic as (255 * 255) >> 8 = 254; the
        // portable blend takes both as the whole pixel.
        src.SetPixel(2, 0, 0xFFFFFFFF);
        src.SetPixel(2, 1, 0xFFFFFFFF);
        std::vector<TColor32> got = Resize(src, src.BoundsRect(), 256, 3);
        for (int y = 0; y < 3; ++y)
            EXPECT_EQ(got[size_t(y * 256 + 91)], 0xFFFFFFFFu) << v.Name;
    }
}

// Counts the stretches that reach the resampler.
class CountingResampler : public TLinearResampler {
public:
    using TLinearResampler::TLinearResampler;
    void Resample(TBitmap32* Dst, const TRect& DstRect, const TRect& DstClip, const TBitmap32* Src,
                  const TRect& SrcRect, TDrawMode CombineOp,
                  const TPixelCombineEvent& CombineCallBack) override {
        Clips.push_back(DstClip);
        TLinearResampler::Resample(Dst, DstRect, DstClip, Src, SrcRect, CombineOp, CombineCallBack);
    }
    std::vector<TRect> Clips;
};

TEST(RasterResize, EqualSizesCopyWithoutResampling) {
    TBitmap32 src, dst;
    Fill(src, 6, 5, 3);
    auto* counter = new CountingResampler(&src);
    dst.SetSize(6, 5);
    src.DrawTo(&dst, dst.BoundsRect(), src.BoundsRect());
    EXPECT_TRUE(counter->Clips.empty());
    EXPECT_EQ(Pixels(dst), Pixels(src));
}

TEST(RasterResize, ASourceRectangleInsideTheBitmapNeverReadsOutsideIt) {
    // Two results for one size differ at most through the ring of border around 1..5, so equal
    // pixels show that the ring had no part in them. The sizes take in growth, shrinkage and one
    // of each.
    auto resizeInside = [](TColor32 border, TPoint size) {
        TBitmap32 src;
        src.SetSize(6, 6);
        src.Clear(border);
        src.SetClipRect({1, 1, 5, 5});
        src.Clear(0xFF808080);
        src.SetPixel(2, 3, 0xFF102030);
        src.ResetClipRect();
        return Resize(src, {1, 1, 5, 5}, size.X, size.Y);
    };
    for (const Variant& v : AllVariants()) {
        ScopedFeatures features(v.Features);
        for (TPoint size : {TPoint{8, 8}, TPoint{3, 3}, TPoint{9, 2}}) {
            EXPECT_EQ(resizeInside(0xFFFFFFFF, size), resizeInside(0x00000000, size))
                << v.Name << " " << size.X << "x" << size.Y;
            // Growing the rectangle's uniform column 4 keeps it exactly.
            if (v.Features.MMX && size.X == 8) {
                // Index 7 ends the top row: its centre is 7.5 * 0.5 + 0.5 = 4.25, held to 4, the
                // last column of the rectangle.
                EXPECT_EQ(resizeInside(0xFFFFFFFF, size)[7], 0xFF808080u) << v.Name;
            }
        }
    }
}

// Every size from 1 x 1 to 16 x 16 to every other. Under the sanitizers the
// widths keep 1, 2 and those around the blocks of 4 and 8 pixels of the row
// routines (3 to 5, 7 to 9, 12, 15, 16), the heights 1, 2, 3, 7 and 16:
// growing, shrinking and equal sizes, each route's blocks with and without
// a tail.
TEST(RasterResize, FastRoutesEqualThePlainVersionOnEverySmallSize) {
    const std::vector<int> widths =
        testsupport::SweepSizes(16, {1, 2, 3, 4, 5, 7, 8, 9, 12, 15, 16});
    const std::vector<int> heights = testsupport::SweepSizes(16, {1, 2, 3, 7, 16});
    for (const Variant& v : AllVariants()) {
        ScopedFeatures features(v.Features);
        bool mmx = v.Features.MMX;
        for (int sw : widths)
            for (int sh : heights) {
                TBitmap32 src;
                Fill(src, sw, sh, uint32_t(sw * 100 + sh));
                for (int dw : widths)
                    for (int dh : heights)
                        ASSERT_EQ(Resize(src, src.BoundsRect(), dw, dh),
                                  reference::LinearResize(src, src.BoundsRect(), dw, dh, mmx))
                            << v.Name << " " << sw << "x" << sh << " -> " << dw << "x" << dh;
            }
    }
}

TEST(RasterResize, FastRoutesEqualThePlainVersionOnLargeImages) {
    // Between them the cases take both table routes: the first and fourth grow on both axes, the
    // second shrinks on both, and the third and fifth shrink in width while growing in height.
    struct Case {
        int sw, sh, dw, dh;
        TRect srcRect;
    } cases[] = {{640, 480, 1920, 1080, {0, 0, 640, 480}},
                 {1000, 750, 333, 250, {0, 0, 1000, 750}},
                 {1000, 3, 7, 900, {0, 0, 1000, 3}},
                 {300, 200, 301, 650, {10, 20, 290, 180}},
                 {517, 389, 260, 1021, {3, 0, 517, 388}}};
    // Under the sanitizers every other run: each variant still meets a growing
    // case, a shrinking one and a source rectangle inside the bitmap.
    size_t index = 0;
    for (const Variant& v : AllVariants()) {
        ScopedFeatures features(v.Features);
        for (const Case& c : cases) {
            // The index moves on for skipped cases too. With five cases, an odd number, the next
            // variant takes the ones that this one left out.
            if (!testsupport::InSweep(index++, 2)) continue;
            TBitmap32 src;
            Fill(src, c.sw, c.sh, uint32_t(c.sw));
            ASSERT_EQ(Resize(src, c.srcRect, c.dw, c.dh),
                      reference::LinearResize(src, c.srcRect, c.dw, c.dh, v.Features.MMX))
                << v.Name << " " << c.sw << "x" << c.sh << " -> " << c.dw << "x" << c.dh;
        }
    }
}

// Whether the upper halves of the AVX registers are in use (the processor's
// XINUSE bit of the AVX state); nothing where it cannot tell.
std::optional<bool> AvxUpperHalvesInUse() {
    unsigned a = 0, b = 0, c = 0, d = 0;
    // xgetbv faults unless the system has turned on OSXSAVE, and running it with ecx 1 also needs
    // bit 2 of leaf 0xD, subleaf 1; both are checked before it runs.
    if (!__get_cpuid(1, &a, &b, &c, &d) || (c & bit_OSXSAVE) == 0) return std::nullopt;
    if (!__get_cpuid_count(0xD, 1, &a, &b, &c, &d) || (a & 4) == 0) return std::nullopt;
    uint32_t low = 0, high = 0;
    // volatile makes the compiler read the register anew at each call; without it, a value from
    // before a draw could be reused after it.
    asm volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(1));
    return (low & 4) != 0;
}

// The attribute lets this one function use an AVX instruction in a build without AVX, so the
// processor must be known to have it before the call.
__attribute__((target("avx"))) void ClearAvxUpperHalves() { _mm256_zeroupper(); }

// A resize by the AVX2 row routines leaves the upper halves of the vector
// registers cleared: left in use, they slow every SSE instruction that runs
// after it anywhere in the program.
TEST(RasterResize, TheAvx2RoutesLeaveNoUpperHalvesInUse) {
    // The second test asks whether the optional holds a value, not whether the answer is false.
    if (!DetectCPUFeatures().AVX2 || !AvxUpperHalvesInUse())
        GTEST_SKIP() << "no AVX2, or the processor cannot tell";
    ScopedFeatures features(MmxFeatures(true));
    struct Case {
        int sw, sh, dw, dh;
    } cases[] = {{64, 48, 192, 108}, {400, 300, 133, 100}, {100, 75, 33, 250}};
    for (const Case& c : cases) {
        TBitmap32 src, dst;
        Fill(src, c.sw, c.sh, 3);
        dst.SetSize(c.dw, c.dh);
        new TLinearResampler(&src);
        // Cleared after the set-up, so that upper halves found in use later come from the draw;
        // the assertion confirms the starting point.
        ClearAvxUpperHalves();
        ASSERT_EQ(AvxUpperHalvesInUse(), false);
        src.DrawTo(&dst, dst.BoundsRect(), src.BoundsRect());
        EXPECT_EQ(AvxUpperHalvesInUse(), false)
            << c.sw << "x" << c.sh << " -> " << c.dw << "x" << c.dh;
    }
}

TEST(RasterResize, AClippedStretchDrawsTheSamePixelsInsideTheClip) {
    for (TPoint size : {TPoint{40, 30}, TPoint{7, 5}}) {
        TBitmap32 src, whole, clipped;
        Fill(src, 13, 11, 5);
        new TLinearResampler(&src);
        whole.SetSize(size.X, size.Y);
        src.DrawTo(&whole, whole.BoundsRect(), src.BoundsRect());
        clipped.SetSize(size.X, size.Y);
        // Right and bottom are exclusive: for 7 x 5 the clip is {2, 1, 4, 3}, four pixels. The
        // stretch still names the whole destination, so clipping must not shift the mapping.
        TRect clip{2, 1, size.X - 3, size.Y - 2};
        clipped.SetClipRect(clip);
        src.DrawTo(&clipped, clipped.BoundsRect(), src.BoundsRect());
        for (int y = 0; y < size.Y; ++y)
            for (int x = 0; x < size.X; ++x)
                ASSERT_EQ(clipped.GetPixel(x, y),
                          PtInRect(clip, {x, y}) ? whole.GetPixel(x, y) : 0u)
                    << size.X << ": " << x << "," << y;
    }
}

TEST(RasterResize, BlendModeBlendsTheInterpolatedPixels) {
    TBitmap32 src, dst;
    Fill(src, 4, 4, 11);
    new TLinearResampler(&src);
    src.SetDrawMode(dmBlend);
    src.SetMasterAlpha(200);
    dst.SetSize(9, 7);
    dst.Clear(0xFF336699);
    src.DrawTo(&dst, dst.BoundsRect(), src.BoundsRect());
    // Interpolation comes first and the blend with master alpha 200 second. No features are forced
    // here, so the reference takes its arithmetic from MMX_ACTIVE.
    std::vector<TColor32> v = reference::LinearResize(src, src.BoundsRect(), 9, 7, MMX_ACTIVE);
    for (size_t i = 0; i < v.size(); ++i) {
        TColor32 expected = 0xFF336699;
        BlendMemEx(v[i], expected, 200);
        ASSERT_EQ(dst.Bits()[i], expected) << i;
    }
}

} // namespace

namespace {

TEST(RasterResize, StretchTransferChecksAndReports) {
    TBitmap32 src, dst;
    src.SetSize(4, 4);
    src.Clear(0xFFFFFFFF);
    dst.SetSize(8, 8);
    TLinearResampler resampler;
    EXPECT_THROW(StretchTransfer(nullptr, {0, 0, 8, 8}, {0, 0, 8, 8}, &src, src.BoundsRect(),
                                 &resampler, dmOpaque, nullptr),
                 EBitmapException);
    try {
        StretchTransfer(&dst, {0, 0, 8, 8}, {0, 0, 8, 8}, &src, {0, 0, 5, 4}, &resampler, dmOpaque,
                        nullptr);
        FAIL();
    } catch (const ESrcInvalidException& e) {
        EXPECT_STREQ(e.what(), "Source rectangle is invalid");
    }
    std::vector<TRect> areas;
    dst.BeginMeasuring([&](TObject*, const TRect& r, uint32_t) { areas.push_back(r); });
    StretchTransfer(&dst, {1, 1, 7, 7}, dst.ClipRect(), &src, src.BoundsRect(), &resampler,
                    dmOpaque, nullptr);
    dst.EndMeasuring();
    EXPECT_EQ(areas, (std::vector<TRect>{{1, 1, 7, 7}}));
    EXPECT_EQ(dst.GetPixel(3, 3), 0u); // measured, not drawn
    // An empty source rectangle or a clip that misses the rectangle: nothing.
    int reports = 0;
    dst.OnAreaChanged = [&](TObject*, const TRect&, uint32_t) { ++reports; };
    StretchTransfer(&dst, {1, 1, 7, 7}, dst.ClipRect(), &src, {2, 2, 2, 4}, &resampler, dmOpaque,
                    nullptr);
    // The clip starts at the rectangle's exclusive corner (7, 7), so they share no pixel; in the
    // call above, the source is zero wide.
    StretchTransfer(&dst, {1, 1, 7, 7}, {7, 7, 8, 8}, &src, src.BoundsRect(), &resampler, dmOpaque,
                    nullptr);
    EXPECT_EQ(reports, 0);
}

} // namespace

namespace {

// 3DNow! without MMX: the blend operations are the portable ones, the
// interpolation is the MMX arithmetic.
TEST(RasterResize, ThreeDNowAloneChoosesTheMmxInterpolation) {
    TCPUFeatures f;
    f.Has3DNow = true;
    ScopedFeatures features(f);
    EXPECT_FALSE(MMX_ACTIVE);
    TBitmap32 src;
    Fill(src, 5, 4, 99);
    // Both sides grow, which is the route where the flag matters. The inequality below shows that
    // the two arithmetics really differ on this picture, without which the equality would prove
    // little.
    EXPECT_EQ(Resize(src, src.BoundsRect(), 13, 9),
              reference::LinearResize(src, src.BoundsRect(), 13, 9, true));
    EXPECT_NE(Resize(src, src.BoundsRect(), 13, 9),
              reference::LinearResize(src, src.BoundsRect(), 13, 9, false));
}

} // namespace
