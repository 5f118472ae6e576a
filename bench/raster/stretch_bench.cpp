// The picture resize beside pixman, single thread, in turns in the same run:
// 640 x 480 -> 1920 x 1080 (a picture grown to the board) and
// 4000 x 3000 -> 1920 x 1080 (a camera picture shrunk to it).
// Goals: growing at most 0.75 x pixman's BILINEAR; shrinking at most
// 0.1 x pixman's separable convolution with a tent (the same filter) and at
// most 3 x pixman's BILINEAR, which reads 4 source pixels per output where
// the tent reads about 23.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstdlib>
#include <random>

#include "goals.h"
#include "peer.h"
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

enum class PixmanFilter { Bilinear, Tent };

// pixman scaling a bitmap's pixels into a picture of the board's size.
class TPixmanScale {
public:
    TPixmanScale(TBitmap32& src, Size from, PixmanFilter filter) {
        FTarget.SetSize(kBoard.W, kBoard.H);
        FSrc = pixman_image_create_bits(PIXMAN_a8r8g8b8, from.W, from.H, src.Bits(), from.W * 4);
        FDst = pixman_image_create_bits(PIXMAN_a8r8g8b8, kBoard.W, kBoard.H, FTarget.Bits(),
                                        kBoard.W * 4);
        const double sx = double(from.W) / kBoard.W, sy = double(from.H) / kBoard.H;
        pixman_transform_t t;
        pixman_transform_init_scale(&t, pixman_double_to_fixed(sx), pixman_double_to_fixed(sy));
        pixman_image_set_transform(FSrc, &t);
        pixman_image_set_repeat(FSrc, PIXMAN_REPEAT_PAD);
        if (filter == PixmanFilter::Bilinear) {
            pixman_image_set_filter(FSrc, PIXMAN_FILTER_BILINEAR, nullptr, 0);
            return;
        }
        int count = 0;
        FParams = pixman_filter_create_separable_convolution(
            &count, pixman_double_to_fixed(sx), pixman_double_to_fixed(sy), PIXMAN_KERNEL_IMPULSE,
            PIXMAN_KERNEL_IMPULSE, PIXMAN_KERNEL_LINEAR, PIXMAN_KERNEL_LINEAR, 4, 4);
        pixman_image_set_filter(FSrc, PIXMAN_FILTER_SEPARABLE_CONVOLUTION, FParams, count);
    }
    TPixmanScale(const TPixmanScale&) = delete;
    TPixmanScale& operator=(const TPixmanScale&) = delete;
    ~TPixmanScale() {
        std::free(FParams);
        pixman_image_unref(FSrc);
        pixman_image_unref(FDst);
    }
    void Run() {
        pixman_image_composite32(PIXMAN_OP_SRC, FSrc, nullptr, FDst, 0, 0, 0, 0, 0, 0, kBoard.W,
                                 kBoard.H);
        benchmark::DoNotOptimize(FTarget.Bits());
    }

private:
    TBitmap32 FTarget;
    pixman_image_t* FSrc = nullptr;
    pixman_image_t* FDst = nullptr;
    pixman_fixed_t* FParams = nullptr;
};

// Our stretch of a bitmap of random pixels to the board's size.
class TOurScale {
public:
    explicit TOurScale(Size from) {
        FillRandom(FSrc, from);
        FDst.SetSize(kBoard.W, kBoard.H);
    }
    void Run() {
        StretchTransfer(&FDst, FDst.BoundsRect(), FDst.ClipRect(), &FSrc, FSrc.BoundsRect(),
                        &FResampler, dmOpaque, nullptr);
        benchmark::DoNotOptimize(FDst.Bits());
    }
    TBitmap32& Source() { return FSrc; }

private:
    TBitmap32 FSrc, FDst;
    TLinearResampler FResampler;
};

void BM_StretchUp(benchmark::State& state) {
    benchsupport::GoalAtMost(state, "ratio", 0.75);
    TOurScale ours(kUpFrom);
    TPixmanScale bilinear(ours.Source(), kUpFrom, PixmanFilter::Bilinear);
    benchsupport::RunAgainstPeer(
        state, [&] { ours.Run(); }, [&] { bilinear.Run(); });
}
BENCHMARK(BM_StretchUp)
    ->Name("StretchUp/640x480_to_1920x1080")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_StretchDown(benchmark::State& state) {
    benchsupport::GoalAtMost(state, "ratio_tent", 0.1);
    benchsupport::GoalAtMost(state, "ratio_bilinear", 3.0);
    TOurScale ours(kDownFrom);
    TPixmanScale tent(ours.Source(), kDownFrom, PixmanFilter::Tent);
    TPixmanScale bilinear(ours.Source(), kDownFrom, PixmanFilter::Bilinear);
    const auto times = benchsupport::RunInTurns<benchsupport::TThreadCpuClock, 3>(
        state, {[&] { ours.Run(); }, [&] { tent.Run(); }, [&] { bilinear.Run(); }});
    state.counters["tent_us"] = times[1];
    state.counters["bilinear_us"] = times[2];
    state.counters["ratio_tent"] = times[0] / times[1];
    state.counters["ratio_bilinear"] = times[0] / times[2];
}
BENCHMARK(BM_StretchDown)
    ->Name("StretchDown/4000x3000_to_1920x1080")
    ->UseManualTime()
    ->MinTime(0.1) // the tent convolution takes 15 times our time
    ->Unit(benchmark::kMillisecond);

} // namespace
