/*
 * Checks the resampler that weighs neighbouring pixels with an exchangeable kernel. Single samples
 * are read between PrepareSampling and FinalizeSampling, with weights computed on the spot or
 * taken from a table built for the purpose. The tests cover the weight sums, agreement between the
 * modes, clamping, pixel access at the clip edges, change reports and copying. The last one draws
 * a whole rectangle and compares it with the stretch routine.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "pixels.h"
#include "platform/rtl/utf.h"
#include "raster/kernel_resampler.h"
#include "raster/stretch.h"

namespace {

TEST(RasterKernelResampler, RegisteredAfterTheDraftResampler) {
    const char16_t* names[] = {u"TNearestResampler", u"TLinearResampler", u"TDraftResampler",
                               u"TKernelResampler"};
    // The list is read by index, so this fixes the order of registration and not just the presence
    // of the four names.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(ResamplerList().GetItems(i)->ClassName(), names[i]);
    TBitmap32 b;
    b.SetResamplerClassName(u"TKernelResampler");
    EXPECT_EQ(b.ResamplerClassName(), u"TKernelResampler");
}

TEST(RasterKernelResampler, BoxReturnsThePixelAtAndHalfAPixelAfterIt) {
    TBitmap32 b;
    pixels::Fill(b, 5, 4, 7u);
    auto* r = new TKernelResampler(&b);
    EXPECT_EQ(r->KernelClassName(), u"TBoxKernel");
    // The weights come from the default box kernel in the default dynamic mode. Sampling has to be
    // prepared before the first GetSampleFloat.
    r->PrepareSampling();
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x) {
            EXPECT_EQ(r->GetSampleFloat(float(x), float(y)), b.GetPixel(x, y)) << x << "," << y;
            // Weights 256, 256, 0 corrected to 256, 0, 0.
            EXPECT_EQ(r->GetSampleFloat(x + 0.5f, y + 0.5f), b.GetPixel(x, y)) << x << "," << y;
        }
    r->FinalizeSampling();
}

// Every weight set adds up to 256, so a uniform picture samples to its colour
// with any kernel, in any mode, anywhere.
TEST(RasterKernelResampler, WeightsAddUpTo256InEveryMode) {
    TBitmap32 b;
    b.SetSize(12, 10);
    b.Clear(0x80C0FF10);
    b.SetWrapMode(wmRepeat);
    auto* r = new TKernelResampler(&b);
    // Samples at 0 and near column 11 of 12 reach past the bitmap with the wider kernels. Wrapping
    // brings those reads back inside, so they meet the same colour and not the outer one.
    r->SetPixelAccessMode(pamWrap);
    for (int k = 0; k < KernelList().Count(); ++k) {
        r->SetKernelClassName(KernelList().GetItems(k)->ClassName());
        for (TKernelMode mode : {kmDynamic, kmTableNearest, kmTableLinear})
            for (int size : {2, 7, 32}) {
                SCOPED_TRACE(rtl::Utf16ToUtf8(r->KernelClassName()) + " mode " +
                             std::to_string(mode) + " size " + std::to_string(size));
                r->SetKernelMode(mode);
                r->SetTableSize(size);
                r->PrepareSampling();
                if (mode != kmDynamic) {
                    const TIntegerMap& t = *r->WeightTable();
                    // A table of a given size has one more row than that, each holding the weights
                    // for one fractional offset. The sum must be exactly 256 in each row, or a
                    // uniform colour would drift.
                    ASSERT_EQ(t.Height(), size + 1);
                    for (int row = 0; row < t.Height(); ++row) {
                        int sum = 0;
                        for (int i = 0; i < t.Width(); ++i)
                            sum += t.GetValue(i, row);
                        EXPECT_EQ(sum, 256) << "row " << row;
                    }
                }
                for (float x : {0.0f, 0.3f, 3.5f, 5.77f, 11.01f})
                    EXPECT_EQ(r->GetSampleFloat(x, x * 0.7f), 0x80C0FF10u) << x;
                r->FinalizeSampling();
                // The table lasts only until sampling is finalized, so a pointer to it must not be
                // kept beyond that.
                EXPECT_EQ(r->WeightTable(), nullptr);
            }
    }
}

// On the table's own offsets the three modes weigh alike.
TEST(RasterKernelResampler, TablesAgreeWithDynamicWeightsOnTheirOffsets) {
    TBitmap32 b;
    pixels::Fill(b, 12, 12, 3u);
    auto* r = new TKernelResampler(&b);
    r->SetKernelClassName(u"TLanczosKernel");
    // With size 5 the table offsets are a quarter of a pixel apart. The fractions sampled below
    // fall on them exactly, so neither choosing the nearest row nor blending two rows adds an
    // error.
    r->SetTableSize(5);
    std::vector<TColor32> expected;
    for (TKernelMode mode : {kmDynamic, kmTableNearest, kmTableLinear}) {
        r->SetKernelMode(mode);
        r->PrepareSampling();
        std::vector<TColor32> got;
        // Lanczos reaches 3 pixels to each side, and these positions keep its reads inside the 12
        // x 12 bitmap.
        for (float x : {4.0f, 4.25f, 4.5f, 4.75f})
            for (float y : {6.0f, 6.25f, 6.75f})
                got.push_back(r->GetSampleFloat(x, y));
        r->FinalizeSampling();
        if (mode == kmDynamic)
            expected = got;
        else
            EXPECT_EQ(got, expected) << mode;
    }
}

TEST(RasterKernelResampler, NegativeLobesAreClampedWhenTheKernelSaysSo) {
    // Cubic weights at half a pixel: -16, 144, 144, -16.
    struct Case {
        // The same row is repeated over the height of the bitmap, so only the horizontal weights
        // affect the result. At 2.5 the taps are columns 1 to 4, and 255 * (144 + 144 - 16) / 256
        // is about 271, limited to 255. At 3.5 they are columns 2 to 5, where the second row
        // leaves only 255 * -16.
        std::vector<uint8_t> row;
        float x;
        uint8_t expected;
    } cases[] = {
        {{0, 0, 255, 255, 255, 255, 255, 255}, 2.5f, 255}, // 255 x 272 / 256 clamps
        {{255, 255, 255, 0, 0, 0, 0, 0}, 3.5f, 0},         // -255 x 16 / 256 clamps
        {{0, 0, 100, 100, 100, 100, 100, 100}, 3.5f, 100},
    };
    for (const Case& c : cases) {
        TBitmap32 b;
        b.SetSize(int(c.row.size()), 5);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < b.Width(); ++x)
                b.SetPixel(x, y, Gray32(c.row[size_t(x)]));
        auto* r = new TKernelResampler(&b);
        r->SetKernelClassName(u"TCubicKernel");
        r->PrepareSampling();
        EXPECT_EQ(r->GetSampleFloat(c.x, 2), Gray32(c.expected)) << c.x;
    }
}

TEST(RasterKernelResampler, AccessModesAtOnAndPastTheClipEdges) {
    TBitmap32 b;
    pixels::Fill(b, 4, 4, 11u);
    b.SetOuterColor(0x12345678);
    b.SetWrapMode(wmRepeat);
    struct Case {
        TPixelAccessMode mode;
        TRect clip;
        float x, y;
        // Filled in from the bitmap while the table is built, before the loop changes the clip
        // rectangle. Wrapping folds into the clip and not the bitmap: with {1, 1, 3, 3},
        // coordinate 0 becomes 2. An empty clip has nothing to fold into and gives the outer
        // colour.
        TColor32 expected;
    } cases[] = {
        // cx = Right is still inside: half a pixel before it gives column 3.
        {pamSafe, {0, 0, 4, 4}, 3.5f, 1, b.GetPixel(3, 1)},
        // At column 4 itself the only weighed tap is outside: the outer colour.
        {pamSafe, {0, 0, 4, 4}, 4, 1, 0x12345678},
        {pamSafe, {0, 0, 4, 4}, 4.5f, 1, 0x12345678},
        {pamSafe, {0, 0, 4, 4}, 1, -1, 0x12345678},
        {pamSafe, {1, 1, 3, 3}, 1, 1, b.GetPixel(1, 1)},
        {pamSafe, {1, 1, 3, 3}, 0.5f, 1, 0x12345678},
        {pamSafe, {1, 1, 3, 3}, 2.5f, 2, b.GetPixel(2, 2)},
        {pamSafe, {2, 2, 2, 2}, 2, 2, 0x12345678},
        {pamTransparentEdge, {0, 0, 4, 4}, 4.5f, 1, 0},
        {pamTransparentEdge, {0, 0, 4, 4}, 1, 5, 0},
        // The weighed tap past the edge gives the border pixel without alpha.
        {pamTransparentEdge, {0, 0, 4, 4}, 4, 1, b.GetPixel(3, 1) & 0x00FFFFFF},
        {pamTransparentEdge, {0, 0, 4, 4}, 3, 1, b.GetPixel(3, 1)},
        {pamWrap, {0, 0, 4, 4}, -1, 1, b.GetPixel(3, 1)},
        {pamWrap, {0, 0, 4, 4}, 5, 6, b.GetPixel(1, 2)},
        {pamWrap, {1, 1, 3, 3}, 0, 0, b.GetPixel(2, 2)},
        {pamWrap, {2, 2, 2, 2}, 0, 0, 0x12345678},
        {pamUnsafe, {0, 0, 4, 4}, 2, 3, b.GetPixel(2, 3)},
        // Unchecked reads ignore the clip rectangle.
        {pamUnsafe, {1, 1, 3, 3}, 0.5f, 1, b.GetPixel(0, 1)},
    };
    auto* r = new TKernelResampler(&b);
    for (const Case& c : cases) {
        b.SetClipRect(c.clip);
        r->SetPixelAccessMode(c.mode);
        // Comes after both setters, so that sampling is prepared for the clip rectangle and access
        // mode of this case.
        r->PrepareSampling();
        EXPECT_EQ(r->GetSampleFloat(c.x, c.y), c.expected)
            << "mode " << c.mode << " clip " << c.clip.Left << "," << c.clip.Top << " at " << c.x
            << "," << c.y;
    }
}

TEST(RasterKernelResampler, SettersReportOnlyChanges) {
    TBitmap32 b;
    int changes = 0;
    auto* r = new TKernelResampler(&b);
    // Hooked up after the resampler is created, so the count covers only the setters below.
    b.OnChange = [&](TObject*) { ++changes; };
    // Sizes below 2 are raised to 2. That still differs from the default size and counts as a
    // change, whereas the explicit 2 that follows does not.
    r->SetTableSize(1);
    EXPECT_EQ(r->TableSize(), 2);
    EXPECT_EQ(changes, 1);
    r->SetTableSize(2);
    r->SetKernelMode(kmDynamic);
    // None of these five calls changes anything: an empty name, a name in the wrong case, the
    // current class, null, and the kernel already in use. The last must leave that kernel alive,
    // since Kernel is read again afterwards.
    r->SetKernelClassName(u"");
    r->SetKernelClassName(u"tlanczoskernel");
    r->SetKernelClassName(u"TBoxKernel");
    r->SetKernel(nullptr);
    r->SetKernel(&r->Kernel());
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(r->KernelClassName(), u"TBoxKernel");
    r->SetKernelClassName(u"TLanczosKernel");
    EXPECT_EQ(r->KernelClassName(), u"TLanczosKernel");
    EXPECT_EQ(r->GetWidth(), 3.0f);
    r->SetKernel(new TMitchellKernel);
    // One report for the size, one for the Lanczos kernel and one for the Mitchell kernel.
    EXPECT_EQ(changes, 3);
}

TEST(RasterKernelResampler, AssignCopiesTheKernelClassAndItsProperties) {
    TBitmap32 a, b;
    auto* from = new TKernelResampler(&a);
    auto* to = new TKernelResampler(&b);
    from->SetKernelClassName(u"TGaussianKernel");
    // Kernel returns the kernel in use, not a copy, so the new sigma stays with the resampler. The
    // cast holds because the class was set just above.
    static_cast<TGaussianKernel&>(from->Kernel()).SetSigma(0.75f);
    from->SetKernelMode(kmTableLinear);
    from->SetTableSize(9);
    from->SetPixelAccessMode(pamWrap);
    // The target starts with a box kernel, which has to be replaced by one of the source's class
    // before sigma can be copied to it.
    to->Assign(from);
    EXPECT_EQ(to->KernelClassName(), u"TGaussianKernel");
    EXPECT_EQ(static_cast<TGaussianKernel&>(to->Kernel()).Sigma(), 0.75f);
    EXPECT_EQ(to->KernelMode(), kmTableLinear);
    EXPECT_EQ(to->TableSize(), 9);
    EXPECT_EQ(to->PixelAccessMode(), pamWrap);
}

// Whole rectangles go through the stretch's kernel routine.
TEST(RasterKernelResampler, ResampleStretchesWithItsKernel) {
    TBitmap32 src, viaResampler, viaRoutine;
    pixels::Fill(src, 7, 5, 5u);
    // Creating the resampler attaches it to src, and Draw uses the resampler of the source bitmap.
    // That is why r is not passed on below.
    auto* r = new TKernelResampler(&src);
    r->SetKernelClassName(u"TMitchellKernel");
    // From 7 x 5 to 11 x 3 the width grows and the height shrinks, so one picture covers both
    // directions.
    viaResampler.SetSize(11, 3);
    viaRoutine.SetSize(11, 3);
    viaResampler.Draw(viaResampler.BoundsRect(), src.BoundsRect(), &src);
    ResampleWithKernel(&viaRoutine, viaRoutine.BoundsRect(), viaRoutine.BoundsRect(), &src,
                       src.BoundsRect(), TMitchellKernel(), dmOpaque, nullptr);
    EXPECT_EQ(pixels::Pixels(viaResampler), pixels::Pixels(viaRoutine));
}

} // namespace
