// Decoding the same PNG bytes with our reader, with libpng (rows one by one,
// 16-bit stripped, packed pixels widened, BGR order: the nearest it has to
// our layout) and with libspng (the whole image at once in the file's own
// format, 16-bit images as 8-bit RGB or RGBA), single thread, each side in a
// process of its own (peer.h). Before the timing, a process of its own checks
// that the three give the same pixels (ours and libspng's against libpng's,
// through the colour table and gamma as the tests compare them). Photo-like
// pixels encoded by libpng: every colour type of 4000 x 3000 with libpng's
// own filter choice (mostly Paeth; none on the palette image), Adam7, gAMA;
// each of the five filters forced on every row of a 2000 x 1500 photo; small
// images (the size of logos and icons): RGBA of 400 x 150, 256 x 256 (also
// with its data in IDATs of 1 KiB), 64 x 64 and 16 x 16, palette, grey and RGB
// of 256 x 256. Goal (our time / libpng's): at most 0.6 for every one; the
// ratio to libspng's time is shown beside it. An image under 65,536 pixels
// is decoded several times a step (counter decodes_a_step; the time is the
// step's). The peers write into a buffer kept from one decode to the next,
// as our reader keeps its large pixel blocks. InflateOnly is zlib's inflate
// alone on the image data, for the record.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <png.h>
#include <random>
#include <spng.h>
#include <stdexcept>
#include <string>
#include <vector>
#include <zlib.h>

#include "goals.h"
#include "peer.h"
#include "platform/rtl/streams.h"
#include "png/png_object.h"
#include "png/png_test_support.h"

namespace {

using pngtest::Bytes;

struct TKind {
    int colorType, bitDepth;
    bool interlace;
    uint32_t gamma;
    uint32_t width, height;
    int filter = -1;     // forced on every row, or libpng's own choice
    size_t idatSize = 0; // the image data cut into IDATs of this size
};

// Photo-like samples: smooth random shapes at three scales (value noise,
// bilinear between random levels on grids of 256, 32 and 6 pixels) and a
// grain of one level.
class TPhoto {
public:
    explicit TPhoto(int channel) : FRandom(uint32_t(channel) + 1) {
        for (auto& grid : FGrids)
            for (auto& v : grid)
                v = int(FRandom() % 256) - 128;
    }
    uint8_t Sample(uint32_t x, uint32_t y) {
        static constexpr double kScale[3] = {256, 32, 6};
        static constexpr double kWeight[3] = {0.8, 0.35, 0.12};
        double v = 128;
        for (int s = 0; s < 3; ++s)
            v += kWeight[s] * Level(s, x / kScale[s], y / kScale[s]);
        v += FRandom() % 4 == 0 ? int(FRandom() % 3) - 1 : 0;
        return uint8_t(std::clamp(v, 0.0, 255.0));
    }

private:
    double Level(int s, double fx, double fy) const {
        const int x0 = int(fx), y0 = int(fy);
        const double tx = fx - x0, ty = fy - y0;
        auto at = [&](int x, int y) { return FGrids[size_t(s)][size_t((y % 97) * 97 + x % 97)]; };
        return (at(x0, y0) * (1 - tx) + at(x0 + 1, y0) * tx) * (1 - ty) +
               (at(x0, y0 + 1) * (1 - tx) + at(x0 + 1, y0 + 1) * tx) * ty;
    }
    std::mt19937 FRandom;
    std::array<std::array<int, 97 * 97>, 3> FGrids;
};

// The alpha of a photograph cut out along an ellipse: opaque inside, clear
// outside, with a soft edge.
uint8_t CutOut(uint32_t x, uint32_t y, uint32_t width, uint32_t height) {
    const double dx = (x - width / 2.0) / (width * 0.45), dy = (y - height / 2.0) / (height * 0.45);
    const double edge = (1.0 - std::sqrt(dx * dx + dy * dy)) * 40;
    return uint8_t(std::clamp(edge * 255, 0.0, 255.0));
}

Bytes Encode(const TKind& k) {
    const int channels[] = {1, 0, 3, 1, 2, 0, 4};
    const int bytes = k.bitDepth / 8;
    std::mt19937 random(1);
    std::vector<TPhoto> photo;
    photo.reserve(4);
    for (int c = 0; c < 4; ++c)
        photo.emplace_back(c);
    pngtest::TRawImage image;
    image.width = k.width;
    image.height = k.height;
    image.colorType = k.colorType;
    image.bitDepth = k.bitDepth;
    image.rows.assign(k.height, Bytes(size_t(k.width) * channels[k.colorType] * bytes));
    for (uint32_t y = 0; y < k.height; ++y)
        for (uint32_t x = 0; x < k.width; ++x)
            for (int c = 0; c < channels[k.colorType]; ++c) {
                uint8_t v =
                    c == 3 ? CutOut(x, y, k.width, k.height) : photo[size_t(c)].Sample(x, y);
                if (k.colorType == 3) v = v / 4 * 4; // 64 levels used of the palette
                for (int b = 0; b < bytes; ++b)
                    image.rows[y][(size_t(x) * channels[k.colorType] + size_t(c)) * bytes +
                                  size_t(b)] = b == 0 ? v : uint8_t(random());
            }
    if (k.colorType == 3)
        for (int i = 0; i < 256; ++i)
            image.palette.insert(image.palette.end(),
                                 {uint8_t(i), uint8_t(255 - i), uint8_t(i / 2)});
    pngtest::TEncodeOptions options;
    options.filter = k.filter;
    options.idatSize = k.idatSize;
    options.interlace = k.interlace;
    options.gamma = k.gamma;
    options.level = 6;
    return pngtest::EncodeWithLibpng(image, options);
}

const TKind& Kind(const std::string& name) {
    static const std::map<std::string, TKind> kinds = {
        {"RGB8", {2, 8, false, 0, 4000, 3000}},
        {"RGBA8", {6, 8, false, 0, 4000, 3000}},
        {"Palette", {3, 8, false, 0, 4000, 3000}},
        {"Grey", {0, 8, false, 0, 4000, 3000}},
        {"RGB16", {2, 16, false, 0, 4000, 3000}},
        {"Adam7", {2, 8, true, 0, 4000, 3000}},
        {"Gamma", {2, 8, false, 45455, 4000, 3000}},
        {"None", {2, 8, false, 0, 2000, 1500, 0}},
        {"Sub", {2, 8, false, 0, 2000, 1500, 1}},
        {"Up", {2, 8, false, 0, 2000, 1500, 2}},
        {"Average", {2, 8, false, 0, 2000, 1500, 3}},
        {"Paeth", {2, 8, false, 0, 2000, 1500, 4}},
        {"Logo", {6, 8, false, 0, 400, 150}},
        {"Logo256", {6, 8, false, 0, 256, 256}},
        {"Logo256Split", {6, 8, false, 0, 256, 256, -1, 1024}},
        {"Icon64", {6, 8, false, 0, 64, 64}},
        {"Icon16", {6, 8, false, 0, 16, 16}},
        {"Palette256", {3, 8, false, 0, 256, 256}},
        {"Grey256", {0, 8, false, 0, 256, 256}},
        {"RGB256", {2, 8, false, 0, 256, 256}}};
    return kinds.at(name);
}

const Bytes& Image(const std::string& name) {
    static std::map<std::string, Bytes> cache;
    auto it = cache.find(name);
    if (it == cache.end()) it = cache.emplace(name, Encode(Kind(name))).first;
    if (const char* dir = std::getenv("PNG_BENCH_DUMP")) {
        std::FILE* f = std::fopen((std::string(dir) + "/" + name + ".png").c_str(), "wb");
        if (f) std::fwrite(it->second.data(), 1, it->second.size(), f), std::fclose(f);
    }
    return it->second;
}

// A read-only stream over bytes held elsewhere.
class TBytesStream : public TCustomMemoryStream {
public:
    explicit TBytesStream(const Bytes& bytes) {
        SetPointer(const_cast<uint8_t*>(bytes.data()), int64_t(bytes.size()));
    }
};

void DecodeOurs(const Bytes& file) {
    TBytesStream stream(file);
    TPNGObject png;
    png.LoadFromStream(stream);
    benchmark::DoNotOptimize(png.GetWidth());
}

struct TReader {
    const Bytes* data;
    size_t at;
};

void DecodeWithLibpng(const Bytes& file) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) throw std::runtime_error("libpng could not decode");
    TReader reader{&file, 0};
    png_set_read_fn(png, &reader, [](png_structp p, png_bytep data, size_t length) {
        auto* r = static_cast<TReader*>(png_get_io_ptr(p));
        std::memcpy(data, r->data->data() + r->at, length);
        r->at += length;
    });
    png_read_info(png, info);
    png_set_strip_16(png);
    png_set_packing(png);
    png_set_bgr(png);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const uint32_t height = png_get_image_height(png, info);
    const size_t rowBytes = png_get_rowbytes(png, info);
    // Kept from one decode to the next, as our reader keeps its pixel blocks:
    // a buffer made anew would be mapped afresh and fault in each page at every
    // decode of a large image.
    static std::vector<uint8_t> image;
    image.resize(std::max(image.size(), rowBytes * height));
    for (int pass = 0; pass < passes; ++pass)
        for (uint32_t y = 0; y < height; ++y)
            png_read_row(png, &image[rowBytes * y], nullptr);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    benchmark::DoNotOptimize(image.data());
}

// libspng's format for an image: the file's own, but 8-bit colour for 16-bit
// images (as libpng's strip).
int SpngFormat(const spng_ihdr& header) {
    if (header.bit_depth != 16) return SPNG_FMT_PNG;
    return header.color_type == SPNG_COLOR_TYPE_TRUECOLOR_ALPHA ||
                   header.color_type == SPNG_COLOR_TYPE_GRAYSCALE_ALPHA
               ? SPNG_FMT_RGBA8
               : SPNG_FMT_RGB8;
}

// The image decoded by libspng in format (SPNG_FMT_PNG: SpngFormat's) into
// the first bytes of image, made larger when it is too small; returns its size.
size_t DecodeWithSpngInto(const Bytes& file, Bytes& image, int format = SPNG_FMT_PNG,
                          spng_ihdr* header = nullptr, uint32_t* gamma = nullptr) {
    spng_ctx* context = spng_ctx_new(0);
    if (context == nullptr) throw std::runtime_error("libspng has no context");
    spng_ihdr ihdr{};
    size_t size = 0;
    int rc = spng_set_png_buffer(context, file.data(), file.size());
    if (rc == 0) rc = spng_get_ihdr(context, &ihdr);
    if (rc == 0 && format == SPNG_FMT_PNG) format = SpngFormat(ihdr);
    if (rc == 0) rc = spng_decoded_image_size(context, format, &size);
    if (rc == 0) {
        if (image.size() < size) image.resize(size);
        rc = spng_decode_image(context, image.data(), size, format, 0);
    }
    if (rc == 0 && gamma != nullptr && spng_get_gama_int(context, gamma) != 0) *gamma = 0;
    spng_ctx_free(context);
    if (rc != 0) throw std::runtime_error(std::string("libspng: ") + spng_strerror(rc));
    if (header != nullptr) *header = ihdr;
    return size;
}

Bytes DecodeWithSpng(const Bytes& file, int format, spng_ihdr* header, uint32_t* gamma) {
    Bytes image;
    image.resize(DecodeWithSpngInto(file, image, format, header, gamma));
    return image;
}

// Into a buffer kept from one decode to the next, as libpng's.
void DecodeWithSpngKept(const Bytes& file) {
    static Bytes image;
    benchmark::DoNotOptimize(DecodeWithSpngInto(file, image));
}

// "" when our pixels and libspng's are libpng's (through the colour table
// and gamma as the tests compare them), else what differs.
std::string CompareOutputs(const Bytes& file) {
    const std::vector<pngtest::TRgba> expected = pngtest::DecodeWithLibpng(file);
    TBytesStream stream(file);
    TPNGObject png;
    png.LoadFromStream(stream);
    if (const long at = pngtest::FirstDifference(pngtest::Pixels(png), expected); at >= 0)
        return "ours and libpng's, pixel " + std::to_string(at);
    spng_ihdr header{};
    uint32_t gammaValue = 0;
    const Bytes rgba = DecodeWithSpng(file, SPNG_FMT_RGBA8, &header, &gammaValue);
    const std::vector<uint8_t> gamma = pngtest::GammaTable(gammaValue);
    std::vector<pngtest::TRgba> spng(rgba.size() / 4);
    for (size_t k = 0; k < spng.size(); ++k) {
        const uint8_t* p = &rgba[4 * k];
        spng[k] = {gamma[p[0]], gamma[p[1]], gamma[p[2]], p[3]};
    }
    if (const long at = pngtest::FirstDifference(spng, expected); at >= 0)
        return "libspng's and libpng's, pixel " + std::to_string(at);
    return "";
}

// How many times a step decodes the image: a small one several times, so
// that a step lasts some hundreds of microseconds and the clock's own cost (a
// system call on either side of each step, the same for every reader) weighs
// on none.
int DecodesAStep(const TKind& kind) {
    const uint64_t pixels = uint64_t(kind.width) * kind.height;
    return int(std::clamp<uint64_t>(65536 / pixels, 1, 64));
}

// Our reader, libpng and libspng, each in a process of its own, on the same
// bytes once the outputs are found equal; the goal is on the ratio to libpng.
void Decode(benchmark::State& state, const std::string& name, double goal) {
    benchsupport::GoalAtMost(state, "ratio", goal);
    const Bytes& file = Image(name);
    const int decodes = DecodesAStep(Kind(name));
    state.counters["decodes_a_step"] = decodes;
    if (!benchsupport::CheckInChild(state, [&] { return CompareOutputs(file); })) return;
    auto times = [decodes](void (*decode)(const Bytes&), const Bytes& bytes) {
        return [decodes, decode, &bytes] {
            for (int k = 0; k < decodes; ++k)
                decode(bytes);
        };
    };
    benchsupport::RunAgainstPeers(
        state, times(DecodeOurs, file),
        {{"", times(DecodeWithLibpng, file)}, {"spng", times(DecodeWithSpngKept, file)}});
}

// The floor: inflating the image data alone, into a reused buffer.
void InflateOnly(benchmark::State& state, const std::string& name) {
    const Bytes& file = Image(name);
    Bytes data;
    for (size_t at = 8; at + 12 <= file.size();) {
        const size_t length = size_t(file[at]) << 24 | size_t(file[at + 1]) << 16 |
                              size_t(file[at + 2]) << 8 | file[at + 3];
        if (std::memcmp(&file[at + 4], "IDAT", 4) == 0)
            data.insert(data.end(), file.begin() + long(at) + 8,
                        file.begin() + long(at + 8 + length));
        at += length + 12;
    }
    Bytes out(128 * 1024);
    {
        // The filters libpng chose, one counter each, for the record.
        Bytes raw(size_t(4000 * 8 + 1) * 3000);
        uLongf size = raw.size();
        uncompress(raw.data(), &size, data.data(), uLong(data.size()));
        const char* names[] = {"none", "sub", "up", "average", "paeth"};
        for (size_t at = 0; at < size; at += size / 3000)
            state.counters[names[raw[at] % 5]] += 1;
    }
    state.counters["compressed"] = double(data.size());
    for (auto _ : state) {
        z_stream z{};
        inflateInit(&z);
        z.next_in = data.data();
        z.avail_in = uInt(data.size());
        int rc = Z_OK;
        while (rc == Z_OK) {
            z.next_out = out.data();
            z.avail_out = uInt(out.size());
            rc = inflate(&z, Z_NO_FLUSH);
        }
        inflateEnd(&z);
        benchmark::DoNotOptimize(out.data());
    }
}

#define PNG_BENCH(Name, Goal)                                                                      \
    BENCHMARK_CAPTURE(Decode, Name, #Name, Goal)                                                   \
        ->UseManualTime()                                                                          \
        ->Iterations(1)                                                                            \
        ->Unit(benchmark::kMillisecond)

BENCHMARK_CAPTURE(InflateOnly, RGB8, "RGB8")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(InflateOnly, Palette, "Palette")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(InflateOnly, Grey, "Grey")->Unit(benchmark::kMillisecond);
PNG_BENCH(RGB8, 0.6);
PNG_BENCH(RGBA8, 0.6);
PNG_BENCH(Adam7, 0.6);
PNG_BENCH(Palette, 0.6);
PNG_BENCH(Grey, 0.6);
PNG_BENCH(RGB16, 0.6);
PNG_BENCH(Gamma, 0.6);
PNG_BENCH(None, 0.6);
PNG_BENCH(Sub, 0.6);
PNG_BENCH(Up, 0.6);
PNG_BENCH(Average, 0.6);
PNG_BENCH(Paeth, 0.6);
PNG_BENCH(Logo, 0.6);
PNG_BENCH(Logo256, 0.6);
PNG_BENCH(Logo256Split, 0.6);
PNG_BENCH(Icon64, 0.6);
PNG_BENCH(Icon16, 0.6);
PNG_BENCH(Palette256, 0.6);
PNG_BENCH(Grey256, 0.6);
PNG_BENCH(RGB256, 0.6);
#undef PNG_BENCH

} // namespace
