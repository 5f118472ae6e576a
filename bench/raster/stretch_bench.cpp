// The picture resize beside pixman, single thread, each side in a process of
// its own (peer.h) once a process of its own found the two pictures the same
// (within rounding; the shrink against the tent, the same filter):
// 640 x 480 -> 1920 x 1080 (a picture grown to the board) and
// 4000 x 3000 -> 1920 x 1080 (a camera picture shrunk to it).
// Goals: growing at most 0.75 x pixman's BILINEAR; shrinking at most
// 0.1 x pixman's separable convolution with a tent (the same filter) and at
// most 3 x pixman's BILINEAR, which reads 4 source pixels per output where
// the tent reads about 23.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>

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
    const TBitmap32& Target() const { return FTarget; }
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
    const TBitmap32& Target() const { return FDst; }

private:
    TBitmap32 FSrc, FDst;
    TLinearResampler FResampler;
};

// "" when our picture and the peer's are the same within the rounding of
// two ways of computing one filter (a channel at most 8 apart, 1.5 on the
// mean: on these random pixels they were 6 and 0.8 apart growing, against
// BILINEAR, and 4 and 0.6 shrinking, against the tent), else how far apart.
std::string Disagreement(TOurScale& ours, TPixmanScale& peer) {
    ours.Run();
    peer.Run();
    const TColor32* a = ours.Target().Bits();
    const TColor32* b = peer.Target().Bits();
    int largest = 0;
    uint64_t sum = 0;
    const size_t pixels = size_t(kBoard.W) * kBoard.H;
    for (size_t i = 0; i < pixels; ++i)
        for (int shift = 0; shift < 32; shift += 8) {
            const int d = std::abs(int((a[i] >> shift) & 0xFF) - int((b[i] >> shift) & 0xFF));
            largest = std::max(largest, d);
            sum += unsigned(d);
        }
    const double mean = double(sum) / double(pixels * 4);
    if (largest <= 8 && mean <= 1.5) return "";
    return "a channel " + std::to_string(largest) + " apart, " + std::to_string(mean) +
           " on the mean";
}

void BM_StretchUp(benchmark::State& state) {
    benchsupport::GoalAtMost(state, "ratio", 0.75);
    TOurScale ours(kUpFrom);
    TPixmanScale bilinear(ours.Source(), kUpFrom, PixmanFilter::Bilinear);
    if (!benchsupport::CheckInChild(state, [&] { return Disagreement(ours, bilinear); })) return;
    benchsupport::RunAgainstPeer(
        state, [&] { ours.Run(); }, [&] { bilinear.Run(); });
}
BENCHMARK(BM_StretchUp)
    ->Name("StretchUp/640x480_to_1920x1080")
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_StretchDown(benchmark::State& state) {
    benchsupport::GoalAtMost(state, "ratio_tent", 0.1);
    benchsupport::GoalAtMost(state, "ratio_bilinear", 3.0);
    TOurScale ours(kDownFrom);
    TPixmanScale tent(ours.Source(), kDownFrom, PixmanFilter::Tent);
    TPixmanScale bilinear(ours.Source(), kDownFrom, PixmanFilter::Bilinear);
    if (!benchsupport::CheckInChild(state, [&] { return Disagreement(ours, tent); })) return;
    benchsupport::RunAgainstPeers(
        state, [&] { ours.Run(); },
        {{"tent", [&] { tent.Run(); }}, {"bilinear", [&] { bilinear.Run(); }}});
}
BENCHMARK(BM_StretchDown)
    ->Name("StretchDown/4000x3000_to_1920x1080")
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
