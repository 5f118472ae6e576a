// Bad input to the transfers and reads: one-pixel bitmaps, rectangles reaching
// outside, a bitmap drawn onto itself. Built once with the address sanitizer,
// these also show that no read or write leaves the pixel memory.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "pixels.h"
#include "raster/affine_transformation.h"
#include "raster/linear_resampler.h"
#include "raster/stretch.h"
#include "raster/transfers.h"
#include "raster/transform_bitmap.h"
#include "variants.h"

namespace {

using pixels::Fill;
using pixels::Pixels;

// With a single pixel every wrapped coordinate, however far out or negative, has to fold to 0, so
// each checked read has just one right answer.
TEST(RasterBadInput, OnePixelBitmapReadsInEveryWrapMode) {
    for (TWrapMode mode : {wmClamp, wmRepeat, wmMirror}) {
        TBitmap32 b;
        b.SetSize(1, 1);
        b.SetPixel(0, 0, 0xFF336699);
        b.SetWrapMode(mode);
        for (int v : {-1000, -1, 0, 1, 7, 1000}) {
            EXPECT_EQ(b.GetPixelW(v, -v), 0xFF336699u) << mode << " " << v;
            // The fixed-point read is made only for its memory accesses and its value is not
            // compared. The largest argument, 1000 * 40000 = 40000000, still fits an int and lies
            // about 610 pixels out.
            b.GetPixelXW(v * 40000, -v * 40000);
        }
        // Constructing a resampler with a bitmap attaches it to that bitmap, so the linear one
        // further down takes the place of this one. Samples are taken between PrepareSampling and
        // FinalizeSampling.
        auto* nearest = new TNearestResampler(&b);
        nearest->SetPixelAccessMode(pamWrap);
        nearest->PrepareSampling();
        EXPECT_EQ(nearest->GetSampleInt(-5, 9), 0xFF336699u) << mode;
        nearest->FinalizeSampling();
        auto* linear = new TLinearResampler(&b);
        linear->SetPixelAccessMode(pamWrap);
        linear->PrepareSampling();
        // The position is pixel -5 plus 77/65536 across and pixel 9 plus 3/65536 down, so the
        // interpolation also asks for neighbours that a one-pixel bitmap does not have.
        linear->GetSampleFixed(-5 * 65536 + 77, 9 * 65536 + 3);
        linear->FinalizeSampling();
    }
}

// Drawing a bitmap onto itself gives what drawing a copy of it gives.
TEST(RasterBadInput, OverlappingSourceAndDestinationReadTheOriginalPixels) {
    struct Case {
        const char* name;
        // Source and destination are separate parameters so that the same call can run once with a
        // copy and once with one bitmap in both roles.
        std::function<void(TBitmap32* dst, const TBitmap32* src)> draw;
    } cases[] = {
        {"copy down-right",
         [](TBitmap32* d, const TBitmap32* s) {
             // The target lies below and to the right of the source, so a plain top-down copy
             // would overwrite row 2 before reading it as source.
             BlockTransfer(d, 3, 2, d->BoundsRect(), s, {0, 0, 20, 15}, dmOpaque, nullptr);
         }},
        {"copy up-left",
         [](TBitmap32* d, const TBitmap32* s) {
             // Here the target lies above and to the left, where a copy running from the bottom up
             // would destroy pixels it still needs.
             BlockTransfer(d, 0, 0, d->BoundsRect(), s, {2, 1, 24, 18}, dmOpaque, nullptr);
         }},
        {"blend down-right",
         [](TBitmap32* d, const TBitmap32* s) {
             BlockTransfer(d, 1, 1, d->BoundsRect(), s, {0, 0, 20, 15}, dmBlend, nullptr);
         }},
        {"sub-pixel",
         [](TBitmap32* d, const TBitmap32* s) {
             BlockTransferX(d, 3 * 65536 + 100, 2 * 65536 + 50, s, {0, 0, 20, 15}, dmBlend);
         }},
        {"blend transfer",
         [](TBitmap32* d, const TBitmap32* s) {
             // The background is the destination too, shifted by one pixel across and one down, so
             // both inputs overlap the pixels being written.
             BlendTransfer(d, 2, 1, d->BoundsRect(), s, {0, 0, 20, 15}, d, {1, 2, 21, 17},
                           [](TColor32 f, TColor32 b) { return f ^ b; });
         }},
        {"grow",
         [](TBitmap32* d, const TBitmap32* s) {
             // The 12 x 9 source part lies inside the 24 x 18 target, so stretching by two writes
             // over pixels that are still to be read.
             s->DrawTo(d, {0, 0, 24, 18}, {4, 3, 16, 12});
         }},
        {"shrink",
         [](TBitmap32* d, const TBitmap32* s) {
             s->DrawTo(d, {5, 4, 15, 10}, {0, 0, 24, 18});
         }},
        {"nearest",
         [](TBitmap32* d, const TBitmap32* s) {
             // The same call as in "grow"; the case differs only by its name, which the loop below
             // uses to leave out the linear resampler.
             s->DrawTo(d, {0, 0, 24, 18}, {4, 3, 16, 12});
         }},
    };
    for (const Variant& v : AllVariants()) {
        ScopedFeatures features(v.Features);
        for (const Case& c : cases) {
            TBitmap32 self, copy, expected;
            Fill(self, 24, 18, 5);
            if (std::string(c.name) != "nearest") new TLinearResampler(&self);
            // Both copies are taken before any drawing and after the resampler is attached,
            // because Assign carries the resampler's class over as well.
            copy.Assign(&self);
            expected.Assign(&self);
            c.draw(&expected, &copy);
            c.draw(&self, &self);
            // Comparing inside EXPECT_TRUE keeps a failure to the variant and case names instead
            // of printing 432 pixels twice.
            EXPECT_TRUE(Pixels(self) == Pixels(expected)) << v.Name << " " << c.name;
        }
    }
}

TEST(RasterBadInput, SubPixelTransferOfARectangleReachingOutsideTheSource) {
    TBitmap32 src, dst, expected;
    Fill(src, 6, 5, 3);
    // An empty rectangle, one reaching past the right and bottom edges, and one starting left of
    // and above the source.
    for (TRect r : std::initializer_list<TRect>{{0, 0, 0, 0}, {4, 3, 9, 8}, {-3, -2, 2, 2}}) {
        Fill(dst, 10, 10, 4);
        BlockTransferX(&dst, 2 * 65536 + 100, 3 * 65536 + 200, &src, r, dmBlend);
        TRect inside;
        // The expected picture draws only the part inside the source, at the same destination
        // point. For {-3, -2, 2, 2} that part is {0, 0, 2, 2}, and it is not moved by the 3
        // columns and 2 rows cut off.
        IntersectRect(inside, r, src.BoundsRect());
        Fill(expected, 10, 10, 4);
        // With nothing inside the source the expected picture stays as filled, so the transfer
        // must leave the destination untouched.
        if (!IsRectEmpty(inside))
            BlockTransferX(&expected, 2 * 65536 + 100, 3 * 65536 + 200, &src, inside, dmBlend);
        EXPECT_EQ(Pixels(dst), Pixels(expected)) << r.Left << "," << r.Top;
    }
}

// Bilinear reading blends a pixel with its right and lower neighbours. A 1 x 1 source has neither,
// so all 4 * 3 = 12 results must equal its one pixel.
TEST(RasterBadInput, BilinearStretchOfAOnePixelSideStaysInsideTheSource) {
    for (const Variant& v : AllVariants()) {
        ScopedFeatures features(v.Features);
        TBitmap32 src, dst, expected;
        Fill(src, 1, 1, 9);
        dst.SetSize(4, 3);
        StretchBilinear(&dst, dst.BoundsRect(), dst.BoundsRect(), &src, src.BoundsRect(), dmOpaque,
                        nullptr);
        EXPECT_EQ(Pixels(dst), std::vector<TColor32>(12, src.GetPixel(0, 0))) << v.Name;
    }
}

TEST(RasterBadInput, HugeDestinationRectangleDrawsOnlyTheClip) {
    for (const Variant& v : AllVariants()) {
        ScopedFeatures features(v.Features);
        TBitmap32 src, dst;
        Fill(src, 8, 6, 2);
        new TLinearResampler(&src);
        dst.SetSize(5, 4);
        // The width from -big to big is 2000000000, which still fits an int; much larger values
        // would overflow in the rectangle itself.
        const int big = 1000000000;
        for (TRect r : std::initializer_list<TRect>{{-big, -big, big, big}, {-big, 0, 2, 3}}) {
            // This draw is only required to finish within the pixel memory. The checks follow a
            // second draw from a one-pixel source, where every covered pixel has a known colour.
            src.DrawTo(&dst, r, src.BoundsRect());
            dst.Clear(0);
            src.DrawTo(&dst, r, {0, 0, 1, 1});
            EXPECT_EQ(dst.GetPixel(0, 0), src.GetPixel(0, 0)) << v.Name;
            // Pixel (1, 2) is the last one covered by {-big, 0, 2, 3}, whose right and bottom
            // edges are exclusive.
            EXPECT_EQ(dst.GetPixel(1, 2), src.GetPixel(0, 0)) << v.Name;
        }
    }
}

// Undefined, infinite and huge matrix entries: every destination pixel is a
// source pixel, the source's outer colour or left as it was.
TEST(RasterBadInput, TransformThroughUndefinedOrHugeMatricesStaysInside) {
    TBitmap32 src, dst;
    Fill(src, 6, 5, 3);
    src.SetOuterColor(0x01020304);
    // The 6 x 5 source has 30 pixels. The outer colour and the fill colour of the destination are
    // added for places that map outside the source or are not drawn.
    std::set<TColor32> allowed(src.Bits(), src.Bits() + 30);
    allowed.insert({0x01020304, 0xCAFEBABE});
    for (const char16_t* resampler : {u"TNearestResampler", u"TKernelResampler"})
        for (float v : {NAN, INFINITY, -INFINITY, 1e30f, 1e-30f}) {
            src.SetResamplerClassName(resampler);
            TAffineTransformation affine;
            TFloatMatrix m = IdentityMatrix;
            m[0][0] = v;
            m[2][1] = v;
            affine.SetMatrix(m);
            TProjectiveTransformation projective;
            projective.SetSrcRect(FloatRect(src.BoundsRect()));
            // The four corners are (0, 0), (v, 0), (8, v) and (0, 8), so v spoils one coordinate
            // of two corners. The tiny 1e-30 makes the first two nearly coincide.
            const float xs[4] = {0, v, 8, 0}, ys[4] = {0, 0, v, 8};
            for (int i = 0; i < 4; ++i) {
                projective.SetX(i, xs[i]);
                projective.SetY(i, ys[i]);
            }
            for (TTransformation* t : {static_cast<TTransformation*>(&affine),
                                       static_cast<TTransformation*>(&projective)}) {
                t->SetSrcRect(FloatRect(src.BoundsRect()));
                dst.SetSize(9, 9);
                // The destination is refilled for each transformation, so a leftover pixel shows
                // the fill colour and not a result of the run before.
                dst.Clear(0xCAFEBABE);
                Transform(dst, src, *t);
                // Index 1 is the first letter after the T, which tells the two class names apart.
                // The kernel runs therefore test only that the transform completes and stays in
                // memory.
                if (resampler[1] != u'N') continue; // kernel sums mix the pixels
                for (TColor32 c : Pixels(dst))
                    EXPECT_TRUE(allowed.count(c)) << std::hex << c << " at " << v;
            }
        }
}

} // namespace
