// An icon file whose one picture is larger than an icon, asked for its
// icons in both sizes (Uc_ExtractIconExW, as the shell's file information
// does on the one thread):
//   png_8192: an ICO of 8 KB holding an 8192 x 8192 PNG (1 bit a pixel);
//   one_bit_8192x2040: an ICO of 4 MB, the bound of an icon file, holding an
//     uncompressed 8192 x 2040 picture of 1 bit a pixel with its mask;
//   png_1024: an ICO holding a 1024 x 1024 PNG, the largest read at the
//     sizes asked (once for each).
// The first two are refused from the picture's header. The calls run on the thread's
// CPU clock, each side in a process of its own (peer.h); peak_mib is a
// call's peak memory in a process of its own (peak_memory.h).
// Goals: refused or read within 0.5 s ("time", ms) and 100 MiB.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdint>
#include <string>

#include "goals.h"
#include "peak_memory.h"
#include "peer.h"
#include "platform/graphics/icon.h"
#include "platform/graphics/icon_handles.h"
#include "support/png_bytes.h"
#include "support/temp_dir.h"
#include "unicode/shell/wide_platform_files.h"

namespace {

void Little(std::string& bytes, uint32_t value, int count) {
    for (int i = 0; i < count; ++i)
        bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// An ICO file of one picture (a side of 256 or more is written 0).
std::string IcoOf(const std::string& picture, int bitCount) {
    std::string ico;
    Little(ico, 0, 2), Little(ico, 1, 2), Little(ico, 1, 2);
    Little(ico, 0, 1), Little(ico, 0, 1), Little(ico, 0, 2);
    Little(ico, 1, 2), Little(ico, static_cast<uint32_t>(bitCount), 2);
    Little(ico, static_cast<uint32_t>(picture.size()), 4), Little(ico, 22, 4);
    return ico + picture;
}

// A side x side PNG, black, 1 bit a pixel (greyscale).
std::string BlackPng(uint32_t side) {
    std::string header;
    testsupport::AppendBigEndian(header, side);
    testsupport::AppendBigEndian(header, side);
    header += std::string("\x01\x00\x00\x00\x00", 5);
    const std::string rows(size_t{side} * (1 + (side + 7) / 8), '\0');
    uLongf size = ::compressBound(static_cast<uLong>(rows.size()));
    std::string deflated(size, '\0');
    ::compress2(reinterpret_cast<Bytef*>(deflated.data()), &size,
                reinterpret_cast<const Bytef*>(rows.data()), static_cast<uLong>(rows.size()), 9);
    deflated.resize(size);
    std::string png("\x89PNG\r\n\x1a\n", 8);
    testsupport::AppendChunk(png, "IHDR", header);
    testsupport::AppendChunk(png, "IDAT", deflated);
    testsupport::AppendChunk(png, "IEND", "");
    return png;
}

// A width x height DIB of 1 bit a pixel, its colour rows and its mask.
std::string OneBitDib(uint32_t width, uint32_t height) {
    const uint32_t rows = (width + 31) / 32 * 4 * height;
    std::string dib;
    Little(dib, 40, 4), Little(dib, width, 4), Little(dib, 2 * height, 4);
    Little(dib, 1, 2), Little(dib, 1, 2), Little(dib, 0, 4), Little(dib, 2 * rows, 4);
    dib += std::string(16, '\0');
    Little(dib, 0x000000, 4), Little(dib, 0xFFFFFF, 4);
    return dib + std::string(2 * size_t{rows}, '\0');
}

void ExtractBoth(const WideString& path) {
    HICON large = nullptr, small = nullptr;
    benchmark::DoNotOptimize(Uc_ExtractIconExW(path.c_str(), 0, &large, &small, 1));
    DestroyIcon(large);
    DestroyIcon(small);
}

void ExtractIcon(benchmark::State& state, const std::string& ico) {
    benchsupport::GoalAtMost(state, "time", 500);
    benchsupport::GoalAtMost(state, "peak_mib", 100);
    testsupport::TempDir dir;
    testsupport::WriteBytes(dir.Path() / "large.ico", ico);
    const WideString path = dir.Wide("large.ico");
    state.counters["file_kb"] = static_cast<double>(ico.size()) / 1024;
    state.counters["peak_mib"] = benchsupport::PeakMiBInChild([&] { ExtractBoth(path); });
    benchsupport::RunAgainstPeers(state, [&] { ExtractBoth(path); }, {});
}

BENCHMARK_CAPTURE(ExtractIcon, png_8192, IcoOf(BlackPng(8192), 1))
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ExtractIcon, one_bit_8192x2040, IcoOf(OneBitDib(8192, 2040), 1))
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ExtractIcon, png_1024, IcoOf(BlackPng(kMaxScaledIconSide), 1))
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
