#pragma once
// The bytes of small picture files made by code, for the tests of the layers
// below the PNG library: a PNG of the pixels given or of one colour (8-bit
// RGBA rows, deflated by zlib), and an ICO file whose pictures are such PNGs
// (the test links zlib).
#include <zlib.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

inline void AppendBigEndian(std::string& bytes, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes += static_cast<char>((value >> shift) & 0xFF);
}

inline void AppendChunk(std::string& png, const char* type, const std::string& data) {
    AppendBigEndian(png, static_cast<uint32_t>(data.size()));
    const std::string typed = std::string(type, 4) + data;
    png += typed;
    AppendBigEndian(png,
                    static_cast<uint32_t>(::crc32(0, reinterpret_cast<const Bytef*>(typed.data()),
                                                  static_cast<uInt>(typed.size()))));
}

// A width x height PNG whose pixels (0xAARRGGBB) the function gives.
inline std::string PngOfPixels(int width, int height,
                               const std::function<uint32_t(int x, int y)>& pixel) {
    std::string header;
    AppendBigEndian(header, static_cast<uint32_t>(width));
    AppendBigEndian(header, static_cast<uint32_t>(height));
    header += std::string("\x08\x06\x00\x00\x00", 5); // 8 bits, RGBA, no interlace
    std::string rows;
    for (int y = 0; y < height; ++y) {
        rows += '\0';
        for (int x = 0; x < width; ++x) {
            const uint32_t argb = pixel(x, y);
            rows += std::string{static_cast<char>(argb >> 16), static_cast<char>(argb >> 8),
                                static_cast<char>(argb), static_cast<char>(argb >> 24)};
        }
    }
    uLongf size = ::compressBound(static_cast<uLong>(rows.size()));
    std::string deflated(size, '\0');
    ::compress(reinterpret_cast<Bytef*>(deflated.data()), &size,
               reinterpret_cast<const Bytef*>(rows.data()), static_cast<uLong>(rows.size()));
    deflated.resize(size);
    std::string png("\x89PNG\r\n\x1a\n", 8);
    AppendChunk(png, "IHDR", header);
    AppendChunk(png, "IDAT", deflated);
    AppendChunk(png, "IEND", "");
    return png;
}

// A width x height PNG filled with the colour (0xAARRGGBB).
inline std::string PngBytes(int width, int height, uint32_t argb) {
    return PngOfPixels(width, height, [argb](int, int) { return argb; });
}

// An ICO file of square PNG pictures, each given by its side and its colour.
inline std::string IcoOfPngs(const std::vector<std::pair<int, uint32_t>>& pictures) {
    auto little = [](std::string& bytes, uint32_t value, int count) {
        for (int i = 0; i < count; ++i)
            bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    std::string directory, data;
    little(directory, 0, 2);
    little(directory, 1, 2);
    little(directory, static_cast<uint32_t>(pictures.size()), 2);
    const auto start = static_cast<uint32_t>(6 + 16 * pictures.size());
    for (const auto& [side, argb] : pictures) {
        const std::string png = PngBytes(side, side, argb);
        little(directory, static_cast<uint32_t>(side % 256), 1);
        little(directory, static_cast<uint32_t>(side % 256), 1);
        little(directory, 0, 2);
        little(directory, 1, 2);
        little(directory, 32, 2);
        little(directory, static_cast<uint32_t>(png.size()), 4);
        little(directory, start + static_cast<uint32_t>(data.size()), 4);
        data += png;
    }
    return directory + data;
}

} // namespace testsupport
