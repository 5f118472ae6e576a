// The picture resize beside pixman, single thread, in the same run:
// 640 x 480 -> 1920 x 1080 (a picture grown to the board) and
// 4000 x 3000 -> 1920 x 1080 (a camera picture shrunk to it).
// Goals: growing at most 0.75 x pixman's BILINEAR; shrinking at most
// 0.1 x pixman's separable convolution with a tent (the same filter) and at
// most 3 x pixman's BILINEAR, which reads 4 source pixels per output where
// the tent reads about 23.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <random>

#include "raster/linear_resampler.h"
#include "raster/stretch.h"

namespace {

struct Size {
    int W, H;
};

constexpr Size kUpFrom{640, 480}, kDownFrom{4000, 3000}, kBoard{1920, 1080};

void FillRandom(TBitmap32& b, Size s) {
    b.SetSize(s.W, s.H);
    std::mt19937 random(42);
    for (int i = 0; i < s.W * s.H; ++i)
        b.Bits()[i] = random();
}

void StretchTransferBench(benchmark::State& state, Size from) {
    TBitmap32 src, dst;
    FillRandom(src, from);
    TLinearResampler resampler;
    dst.SetSize(kBoard.W, kBoard.H);
    for (auto _ : state) {
        StretchTransfer(&dst, dst.BoundsRect(), dst.ClipRect(), &src, src.BoundsRect(), &resampler,
                        dmOpaque, nullptr);
        benchmark::DoNotOptimize(dst.Bits());
    }
}

enum class PixmanFilter { Bilinear, Tent };

void PixmanBench(benchmark::State& state, Size from, PixmanFilter filter) {
    TBitmap32 src, dst;
    FillRandom(src, from);
    dst.SetSize(kBoard.W, kBoard.H);
    pixman_image_t* s =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, from.W, from.H, src.Bits(), from.W * 4);
    pixman_image_t* d =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, kBoard.W, kBoard.H, dst.Bits(), kBoard.W * 4);
    double sx = double(from.W) / kBoard.W, sy = double(from.H) / kBoard.H;
    pixman_transform_t t;
    pixman_transform_init_scale(&t, pixman_double_to_fixed(sx), pixman_double_to_fixed(sy));
    pixman_image_set_transform(s, &t);
    pixman_image_set_repeat(s, PIXMAN_REPEAT_PAD);
    int count = 0;
    pixman_fixed_t* params = nullptr;
    if (filter == PixmanFilter::Bilinear) {
        pixman_image_set_filter(s, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    } else {
        params = pixman_filter_create_separable_convolution(
            &count, pixman_double_to_fixed(sx), pixman_double_to_fixed(sy), PIXMAN_KERNEL_IMPULSE,
            PIXMAN_KERNEL_IMPULSE, PIXMAN_KERNEL_LINEAR, PIXMAN_KERNEL_LINEAR, 4, 4);
        pixman_image_set_filter(s, PIXMAN_FILTER_SEPARABLE_CONVOLUTION, params, count);
    }
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_SRC, s, nullptr, d, 0, 0, 0, 0, 0, 0, kBoard.W,
                                 kBoard.H);
        benchmark::DoNotOptimize(dst.Bits());
    }
    free(params);
    pixman_image_unref(s);
    pixman_image_unref(d);
}

BENCHMARK_CAPTURE(StretchTransferBench, up_640x480_to_1920x1080, kUpFrom)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PixmanBench, up_bilinear, kUpFrom, PixmanFilter::Bilinear)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(StretchTransferBench, down_4000x3000_to_1920x1080, kDownFrom)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PixmanBench, down_bilinear, kDownFrom, PixmanFilter::Bilinear)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PixmanBench, down_tent_convolution, kDownFrom, PixmanFilter::Tent)
    ->Unit(benchmark::kMillisecond);

} // namespace
