// A picture module's road from a PNG file to its size on the board:
// LoadPictureFile then ResizeBitmap, single thread, beside the same work by
// libpng and pixman, each side in a process of its own (decode to BGRA, premultiply for
// pixman, composite over white, pixman's separable tent convolution):
//   a 1920 x 1080 RGBA PNG to 960 x 540, a 4000 x 3000 RGB PNG to 1920 x 1080.
// Goals: "ratio" (ours / peer's) at most 0.5; "glue" (our whole road over our
// reader's and our resampler's own work, each in a process of its own, less 1)
// at most 0.10.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <pixman.h>
#include <png.h>
#include <random>
#include <vector>

#include "foundation/picture_files.h"
#include "goals.h"
#include "peer.h"
#include "platform/graphics/bitmap.h"
#include "png/png_object.h"
#include "png/png_test_support.h"
#include "raster/bitmap32.h"
#include "raster/linear_resampler.h"

namespace {

struct TCase {
    int colorType; // 6 RGBA, 2 RGB
    uint32_t width, height;
    int toWidth, toHeight;
};

constexpr TCase kLogo{6, 1920, 1080, 960, 540};
constexpr TCase kPhoto{2, 4000, 3000, 1920, 1080};

// A photo-like picture (smooth shapes and a grain of one level on a quarter
// of the samples, as the PNG reader's own benchmark has), with a cut-out alpha
// (opaque inside an ellipse, a soft edge, clear outside), written by libpng.
std::string File(const TCase& c) {
    std::string path = (std::filesystem::temp_directory_path() /
                        ("lumeno-bench-" + std::to_string(c.width) + ".png"))
                           .string();
    const int channels = c.colorType == 6 ? 4 : 3;
    pngtest::TRawImage image{c.width, c.height, c.colorType, 8, {}, {}};
    std::mt19937 random(7);
    for (uint32_t y = 0; y < c.height; ++y) {
        pngtest::Bytes row(size_t(c.width) * size_t(channels));
        for (uint32_t x = 0; x < c.width; ++x)
            for (int k = 0; k < channels; ++k) {
                double v = 128 + 70 * std::sin(x / (90.0 + 20 * k)) * std::cos(y / 130.0) +
                           30 * std::sin((x + y) / 17.0 + k);
                if (random() % 4 == 0) v += double(random() % 3) - 1;
                if (k == 3) {
                    const double dx = (x - c.width / 2.0) / (c.width * 0.45);
                    const double dy = (y - c.height / 2.0) / (c.height * 0.45);
                    v = (1.0 - std::sqrt(dx * dx + dy * dy)) * 40 * 255;
                }
                row[size_t(x) * size_t(channels) + size_t(k)] = uint8_t(std::clamp(v, 0.0, 255.0));
            }
        image.rows.push_back(std::move(row));
    }
    pngtest::TEncodeOptions options;
    options.level = 6;
    const pngtest::Bytes bytes = pngtest::EncodeWithLibpng(image, options);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    return path;
}

// libpng and pixman: the file to BGRA rows, premultiplied, over white, then
// the tent convolution to the new size.
class TPeer {
public:
    explicit TPeer(const TCase& c)
        : FCase(c), FPixels(size_t(c.width) * c.height), FWhite(FPixels.size()),
          FOut(size_t(c.toWidth) * size_t(c.toHeight)) {
        const double sx = double(c.width) / c.toWidth, sy = double(c.height) / c.toHeight;
        FParams = pixman_filter_create_separable_convolution(
            &FCount, pixman_double_to_fixed(sx), pixman_double_to_fixed(sy), PIXMAN_KERNEL_IMPULSE,
            PIXMAN_KERNEL_IMPULSE, PIXMAN_KERNEL_LINEAR, PIXMAN_KERNEL_LINEAR, 4, 4);
    }
    TPeer(const TPeer&) = delete;
    TPeer& operator=(const TPeer&) = delete;
    ~TPeer() { free(FParams); }

    void Run(const std::string& path) {
        Decode(path);
        const bool alpha = FCase.colorType == 6;
        const int w = int(FCase.width), h = int(FCase.height);
        std::fill(FWhite.begin(), FWhite.end(), 0xFFFFFFFFu);
        pixman_image_t* src = pixman_image_create_bits(alpha ? PIXMAN_a8r8g8b8 : PIXMAN_x8r8g8b8, w,
                                                       h, FPixels.data(), w * 4);
        pixman_image_t* white =
            pixman_image_create_bits(PIXMAN_x8r8g8b8, w, h, FWhite.data(), w * 4);
        pixman_image_composite32(PIXMAN_OP_OVER, src, nullptr, white, 0, 0, 0, 0, 0, 0, w, h);
        pixman_image_t* out = pixman_image_create_bits(
            PIXMAN_x8r8g8b8, FCase.toWidth, FCase.toHeight, FOut.data(), FCase.toWidth * 4);
        pixman_transform_t t;
        pixman_transform_init_scale(&t, pixman_double_to_fixed(double(w) / FCase.toWidth),
                                    pixman_double_to_fixed(double(h) / FCase.toHeight));
        pixman_image_set_transform(white, &t);
        pixman_image_set_repeat(white, PIXMAN_REPEAT_PAD);
        pixman_image_set_filter(white, PIXMAN_FILTER_SEPARABLE_CONVOLUTION, FParams, FCount);
        pixman_image_composite32(PIXMAN_OP_SRC, white, nullptr, out, 0, 0, 0, 0, 0, 0,
                                 FCase.toWidth, FCase.toHeight);
        pixman_image_unref(src);
        pixman_image_unref(white);
        pixman_image_unref(out);
        benchmark::DoNotOptimize(FOut.data());
    }

private:
    void Decode(const std::string& path) {
        std::FILE* f = std::fopen(path.c_str(), "rb");
        png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        png_init_io(png, f);
        png_read_info(png, info);
        png_set_bgr(png);
        if (FCase.colorType == 2) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
        png_read_update_info(png, info);
        for (uint32_t y = 0; y < FCase.height; ++y)
            png_read_row(png, reinterpret_cast<png_bytep>(&FPixels[size_t(y) * FCase.width]),
                         nullptr);
        png_read_end(png, nullptr);
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(f);
        if (FCase.colorType != 6) return;
        for (uint32_t& p : FPixels) {
            const uint32_t a = p >> 24;
            auto premultiply = [a](uint32_t c) { return (c * a + 127) / 255; };
            p = a << 24 | premultiply(p >> 16 & 0xFF) << 16 | premultiply(p >> 8 & 0xFF) << 8 |
                premultiply(p & 0xFF);
        }
    }

    TCase FCase;
    std::vector<uint32_t> FPixels, FWhite, FOut;
    pixman_fixed_t* FParams = nullptr;
    int FCount = 0;
};

void LoadAndResize(benchmark::State& state, TCase c) {
    benchsupport::GoalAtMost(state, "ratio", 0.5);
    benchsupport::GoalAtMost(state, "glue", 0.1);
    const std::string path = File(c);
    const WideString widePath = std::filesystem::path(path).u16string();
    TBitmap bitmap;
    TPeer peer(c);
    // Our reader's and our resampler's own work: the resampler bound to its
    // source and the source's own draw mode, as the road uses them, with the
    // buffers made outside the timed loop.
    TBitmap32 source, target;
    source.SetSize(int(c.width), int(c.height));
    target.SetSize(c.toWidth, c.toHeight);
    new TLinearResampler(&source); // the bitmap owns it
    const auto times = benchsupport::RunAgainstPeers(
        state,
        [&] {
            LoadPictureFile(bitmap, widePath);
            ResizeBitmap(bitmap, c.toWidth, c.toHeight);
            benchmark::DoNotOptimize(bitmap.Surface().Bits());
        },
        {{"", [&] { peer.Run(path); }},
         {"decode",
          [&] {
              TPNGObject png;
              png.LoadFromFile(widePath);
              benchmark::DoNotOptimize(png.GetHeader());
          },
          false},
         {"resize",
          [&] {
              source.DrawTo(&target, target.BoundsRect(), source.BoundsRect());
              benchmark::DoNotOptimize(target.Bits());
          },
          false}},
        2e6);
    if (times.empty()) return;
    const double parts = times[2] + times[3];
    state.counters["parts_us"] = parts;
    state.counters["glue"] = times[0] / parts - 1.0;
    std::filesystem::remove(path);
}

// The glue is a small difference of two large times: each side's process
// runs two seconds of its work.
BENCHMARK_CAPTURE(LoadAndResize, rgba_1920x1080_to_960x540, kLogo)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LoadAndResize, rgb_4000x3000_to_1920x1080, kPhoto)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
