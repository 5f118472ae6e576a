/*
 * Checks convolution, dilation, erosion, contraction, expansion and selective convolution against
 * results worked out the slow way. Small integer kernels run over small filled bitmaps, and the
 * destination is compared pixel by pixel with a value combined from the source's 3 x 3
 * neighbourhood, one channel at a time. Positions outside the source count as 0 there, so border
 * pixels are checked as well. Some tests call a sampler directly instead, asking for samples
 * between PrepareSampling and FinalizeSampling.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "pixels.h"
#include "raised.h"
#include "raster/kernel_samplers.h"

namespace {

// Maps are not copied: the kernels live on the heap.
std::unique_ptr<TIntegerMap> KernelOf(int w, int h, std::initializer_list<int32_t> cells) {
    auto k = std::make_unique<TIntegerMap>();
    k->SetSize(w, h);
    // Cells are copied in list order with no size check, so the list must not hold more than w * h
    // values.
    std::copy(cells.begin(), cells.end(), k->GetBits());
    return k;
}

std::unique_ptr<TIntegerMap> UniformKernel(int w, int h, int32_t value) {
    auto k = std::make_unique<TIntegerMap>();
    k->SetSize(w, h);
    k->Clear(value);
    return k;
}

// Channel 0 is the lowest byte: for 0x11223344 and i = 1 the shift by 8 and the mask give 0x33.
// The int result lets callers add channels without wrapping at 255.
int ChannelOf(TColor32 c, int i) { return int(c >> (8 * i) & 255); }

// The pixel of b at (x, y), 0 (the outer colour) outside it.
TColor32 At(const TBitmap32& b, int x, int y) {
    return x >= 0 && y >= 0 && x < b.Width() && y < b.Height() ? b.GetPixel(x, y) : 0;
}

// Per channel, Combine over the 3 x 3 neighbourhood of (x, y).
TColor32 Neighbourhood(const TBitmap32& b, int x, int y,
                       const std::function<int(const std::vector<int>&)>& Combine) {
    TColor32 r = 0;
    for (int i = 0; i < 4; ++i) {
        std::vector<int> values;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                values.push_back(ChannelOf(At(b, x + dx, y + dy), i));
        // Combine must return 0..255; a larger value would spill into the next channel's bits.
        r |= TColor32(Combine(values)) << (8 * i);
    }
    return r;
}

// ASSERT_EQ leaves only this helper at the first wrong pixel, so one bad image gives one message
// and the calling test goes on.
void ExpectEveryPixel(const TBitmap32& dst, const std::function<TColor32(int, int)>& Expected) {
    for (int y = 0; y < dst.Height(); ++y)
        for (int x = 0; x < dst.Width(); ++x)
            ASSERT_EQ(dst.GetPixel(x, y), Expected(x, y)) << x << "," << y;
}

TEST(RasterKernelSamplers, AOneCellKernelOf256ReturnsTheSample) {
    TBitmap32 src;
    pixels::Fill(src, 5, 4, 3);
    TConvolver c(src.Resampler());
    // The kernel is a temporary, freed at the end of this statement, before the first sample is
    // taken.
    c.SetKernel(*UniformKernel(1, 1, 256));
    c.PrepareSampling();
    EXPECT_EQ(c.GetSampleInt(2, 1), src.GetPixel(2, 1));
    // Fixed positions carry 16 fractional bits, so 3 << 16 is pixel 3 exactly.
    EXPECT_EQ(c.GetSampleFixed(3 << 16, 2 << 16), src.GetPixel(3, 2));
    EXPECT_EQ(c.GetSampleFloat(4, 3), src.GetPixel(4, 3));
    c.FinalizeSampling();
    TBitmap32 dst;
    Convolve(src, dst, *UniformKernel(1, 1, 256), 0, 0);
    EXPECT_EQ(pixels::Pixels(dst), pixels::Pixels(src));
}

TEST(RasterKernelSamplers, ConvolutionSumsCappedAndFloored) {
    TBitmap32 src, dst;
    pixels::Fill(src, 6, 5, 11);
    // Channels are now at most 63, so nine add up to at most 567, while a corner with four pixels
    // inside reaches only 252 and is never capped.
    for (TColor32& p : std::span(src.Bits(), 30))
        p &= 0x3F3F3F3F; // sums of nine reach past 255 and stay below it
    Convolve(src, dst, *UniformKernel(3, 3, 256), 1, 1);
    ExpectEveryPixel(dst, [&](int x, int y) {
        return Neighbourhood(src, x, y, [](const std::vector<int>& v) {
            int sum = 0;
            for (int c : v)
                sum += c;
            return std::min(sum, 255);
        });
    });
    // A negative result is 0.
    Convolve(src, dst, *UniformKernel(1, 1, -256), 0, 0);
    EXPECT_EQ(pixels::Pixels(dst), std::vector<TColor32>(30, 0));
}

TEST(RasterKernelSamplers, MorphologyWithZeroWeights) {
    TBitmap32 src, dst;
    pixels::Fill(src, 6, 5, 12);
    Dilate(src, dst, *UniformKernel(3, 3, 0), 1, 1);
    ExpectEveryPixel(dst, [&](int x, int y) {
        return Neighbourhood(src, x, y, [](const std::vector<int>& v) {
            return *std::max_element(v.begin(), v.end());
        });
    });
    // Neighbours outside the bitmap count as 0, so the minimum along the border is 0.
    Erode(src, dst, *UniformKernel(3, 3, 0), 1, 1);
    ExpectEveryPixel(dst, [&](int x, int y) {
        return Neighbourhood(src, x, y, [](const std::vector<int>& v) {
            return *std::min_element(v.begin(), v.end());
        });
    });
    // Weights add to (dilate) or subtract from (erode) the channels, kept in 0..255.
    Dilate(src, dst, *UniformKernel(1, 1, 300), 0, 0);
    // Even a channel of 0 becomes 300 and is cut to 255; in the erosion below, 255 - 300 = -45
    // becomes 0.
    EXPECT_EQ(pixels::Pixels(dst), std::vector<TColor32>(30, 0xFFFFFFFF));
    Erode(src, dst, *UniformKernel(1, 1, 300), 0, 0);
    EXPECT_EQ(pixels::Pixels(dst), std::vector<TColor32>(30, 0));
}

TEST(RasterKernelSamplers, TheContracterShrinksLightAreas) {
    TBitmap32 src, dst;
    pixels::Fill(src, 6, 5, 13);
    Contract(src, dst, *UniformKernel(3, 3, 255), 1, 1);
    ExpectEveryPixel(dst, [&](int x, int y) {
        return Neighbourhood(src, x, y, [](const std::vector<int>& v) {
            int m = *std::min_element(v.begin(), v.end());
            // With weight 255 the result is one above the minimum unless that is 255: for m = 100,
            // 255 * 155 >> 8 is 154, which gives 101.
            return 255 - ((255 * (255 - m)) >> 8);
        });
    });
    // Weight 256 scales a channel by exactly 1, so this is the plain maximum.
    Expand(src, dst, *UniformKernel(3, 3, 256), 1, 1);
    ExpectEveryPixel(dst, [&](int x, int y) {
        return Neighbourhood(src, x, y, [](const std::vector<int>& v) {
            return *std::max_element(v.begin(), v.end());
        });
    });
}

TEST(RasterKernelSamplers, TheCentreShiftsTheKernel) {
    TBitmap32 src, dst;
    pixels::Fill(src, 5, 3, 14);
    // Cell (0, 0) lies over position + centre.
    Convolve(src, dst, *UniformKernel(1, 1, 256), 1, -1);
    ExpectEveryPixel(dst, [&](int x, int y) { return At(src, x + 1, y - 1); });
    // Cell (1, 0) lies one pixel left of it.
    Convolve(src, dst, *KernelOf(2, 1, {0, 256}), 0, 0);
    ExpectEveryPixel(dst, [&](int x, int y) { return At(src, x - 1, y); });
    // In place: read from a copy.
    TBitmap32 expected;
    // Computed before the in-place call, which overwrites the source. Nine weights of 28 make 252,
    // just under 256.
    Convolve(src, expected, *UniformKernel(3, 3, 28), 1, 1);
    Convolve(src, src, *UniformKernel(3, 3, 28), 1, 1);
    EXPECT_EQ(pixels::Pixels(src), pixels::Pixels(expected));
}

TEST(RasterKernelSamplers, TheSelectiveConvolverCountsCloseSamplesOnly) {
    TBitmap32 src;
    pixels::Fill(src, 3, 1, {0xFF0A0A0A, 0xFF141414, 0xFFC8C8C8});
    TSelectiveConvolver c(src.Resampler());
    c.SetKernel(*UniformKernel(3, 1, 256));
    // Puts the middle cell over the sampled pixel, so at x = 1 the kernel covers the whole row.
    c.SetCenterX(1);
    c.PrepareSampling();
    // At x = 1: 10 and 20 are within 30 of 20, 200 is not: (10 + 20) / 2.
    EXPECT_EQ(c.GetSampleInt(1, 0), 0xFF0F0F0Fu);
    EXPECT_EQ(c.GetSampleFixed(1 << 16, 0), 0xFF0F0F0Fu);
    // A zero centre cell whose neighbours all differ: no weight counted, the
    // centre's colour stays.
    c.SetKernel(*KernelOf(3, 1, {256, 0, 256}));
    // The neighbours differ from 20 by 10 and 180, both more than 5, so only the centre cell is
    // left and its weight is 0.
    c.SetDelta(5);
    EXPECT_EQ(c.GetSampleInt(1, 0), 0xFF141414u);
    c.SetKernel(*UniformKernel(1, 1, 0));
    c.SetCenterX(0);
    EXPECT_EQ(c.GetSampleInt(2, 0), 0xFFC8C8C8u);
    c.FinalizeSampling();
}

TEST(RasterKernelSamplers, AssignCopiesKernelCentreAndSampler) {
    TBitmap32 src;
    pixels::Fill(src, 2, 2, 15);
    TSelectiveConvolver a(src.Resampler());
    a.SetKernel(*KernelOf(2, 1, {3, 4}));
    a.SetCenterX(1);
    a.SetCenterY(2);
    a.SetDelta(9);
    TSelectiveConvolver b;
    b.Assign(&a);
    // The copy points to the same sampler object; the sampler itself is not duplicated.
    EXPECT_EQ(b.Sampler(), src.Resampler());
    EXPECT_EQ(b.Kernel().Width(), 2);
    EXPECT_EQ(b.Kernel().GetValue(1, 0), 4);
    EXPECT_EQ(b.CenterX(), 1);
    EXPECT_EQ(b.CenterY(), 2);
    EXPECT_EQ(b.Delta(), 9);
    TEroder eroder;
    EXPECT_EQ(RaisedMessage([&] { eroder.PrepareSampling(); }), u"Nested sampler is nil");
}

} // namespace
