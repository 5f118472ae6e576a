/*
 * Builds tiny PNG files in memory as starting inputs, plus a word list for mutations. Seed
 * generates filtered rows, compresses them and wraps the result in chunks, while PngSeeds runs it
 * over the format table. Nothing is random, so each run gives the same pixel data.
 */
#include "png_seeds.h"

#include <cstdint>
#include <zlib.h>

namespace fuzz {

namespace {

std::string Be32(uint32_t v) { return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; }

// The checksum covers the type and the data but not the length; the type must be four characters,
// as that count is fixed here.
std::string Chunk(const std::string& type, const std::string& data) {
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(type.data()), 4);
    crc = crc32(crc, reinterpret_cast<const Bytef*>(data.data()), uInt(data.size()));
    return Be32(uint32_t(data.size())) + type + data + Be32(uint32_t(crc));
}

std::string Deflate(const std::string& data) {
    std::string out(compressBound(uLong(data.size())), '\0');
    // Goes in as the buffer's capacity and comes back as the compressed length, to which the
    // string is then cut.
    uLongf size = out.size();
    compress(reinterpret_cast<Bytef*>(out.data()), &size,
             reinterpret_cast<const Bytef*>(data.data()), uLong(data.size()));
    out.resize(size);
    return out;
}

// A small image with every filter in turn, as PNG lays out its rows (for
// Adam7 the rows of each pass).
std::string Seed(uint8_t type, uint8_t depth, bool interlace, bool extras) {
    const uint32_t width = 5, height = 4;
    // Indexed by colour type; the zeros fill 1 and 5, which the format table never uses.
    const int channels[] = {1, 0, 3, 1, 2, 0, 4};
    // Rounds up to whole bytes: 5 pixels of one 1-bit channel take 1 byte, 5 pixels of three
    // 16-bit channels take 30.
    auto rowBytes = [&](uint32_t pixels) { return (pixels * channels[type] * depth + 7) / 8; };
    std::string raw;
    // Runs on across passes: the 4 plain rows get filters 0 to 3, the 8 interlaced rows 0 to 4 and
    // then 0 to 2.
    int filter = 0;
    auto addRows = [&](uint32_t pixels, uint32_t rows) {
        for (uint32_t y = 0; y < rows && pixels > 0; ++y) {
            raw += char(filter++ % 5);
            for (uint32_t i = 0; i < rowBytes(pixels); ++i)
                raw += char(i * 37 + y * 11);
        }
    };
    if (!interlace) {
        addRows(width, height);
    } else {
        // Row and column starts, then steps, of the seven passes. At 5 x 4 the third pass starts
        // at row 4 and adds nothing; the fifth has one row of 3 pixels.
        const uint32_t rs[7] = {0, 0, 4, 0, 2, 0, 1}, cs[7] = {0, 4, 0, 2, 0, 1, 0};
        const uint32_t rd[7] = {8, 8, 8, 4, 4, 2, 2}, cd[7] = {8, 8, 4, 4, 2, 2, 1};
        for (int p = 0; p < 7; ++p)
            addRows(width > cs[p] ? (width - cs[p] + cd[p] - 1) / cd[p] : 0,
                    height > rs[p] ? (height - rs[p] + rd[p] - 1) / rd[p] : 0);
    }
    std::string file = "\x89PNG\r\n\x1A\n";
    file += Chunk("IHDR", Be32(width) + Be32(height) + char(depth) + char(type) + '\0' + '\0' +
                              char(interlace ? 1 : 0));
    if (extras) {
        file += Chunk("gAMA", Be32(45455));
        // The explicit length keeps the zero byte between keyword and text, where a plain literal
        // would end.
        file += Chunk("tEXt", std::string("Title\0logo", 10));
        file += Chunk("zTXt", std::string("Note\0\0", 6) + Deflate("compressed text"));
        file += Chunk("tIME", std::string("\x07\xEA\x0C\x0C\x0E\x1E\x3B", 7));
        file += Chunk("cHRM", std::string(32, '\x01'));
    }
    // The palette has to come before the image data, with three bytes for each of the 2^depth
    // entries: 768 at depth 8.
    if (type == 3) {
        std::string palette;
        for (int i = 0; i < (1 << depth) * 3; ++i)
            palette += char(i * 53);
        file += Chunk("PLTE", palette);
        if (extras) file += Chunk("tRNS", std::string("\xFF\x00\x80", 3));
    }
    const std::string data = Deflate(raw);
    // Two chunks share one zlib stream, so a reader must carry its inflate state from one to the
    // next.
    file += Chunk("IDAT", data.substr(0, data.size() / 2));
    file += Chunk("IDAT", data.substr(data.size() / 2));
    return file + Chunk("IEND", "");
}

} // namespace

std::vector<std::string> PngSeeds() {
    struct TFormat {
        uint8_t type, depth;
    };
    const TFormat formats[] = {{0, 1}, {0, 2}, {0, 4}, {0, 8}, {0, 16}, {2, 8}, {2, 16}, {3, 1},
                               {3, 2}, {3, 4}, {3, 8}, {4, 8}, {4, 16}, {6, 8}, {6, 16}};
    std::vector<std::string> seeds;
    for (const TFormat& f : formats)
        for (bool interlace : {false, true})
            seeds.push_back(Seed(f.type, f.depth, interlace, f.depth == 8 || f.type == 3));
    return seeds;
}

std::vector<std::string> PngDictionary() {
    std::vector<std::string> words = {"\x89PNG\r\n\x1A\n"};
    for (const char* name :
         {"IHDR", "PLTE", "IDAT", "IEND", "gAMA", "tRNS", "tIME", "tEXt", "zTXt", "cHRM", "bKGD"})
        words.push_back(name);
    return words;
}

} // namespace fuzz
