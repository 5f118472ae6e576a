/*
 * Makes PNG files for the tests, alters them chunk by chunk, and reads pixels back in one common
 * form so that two decoders can be compared. Noise images are encoded by libpng, optionally cut
 * into other IDAT sizes or given extra chunks, then loaded into a TPNGObject through a memory
 * stream. The same file can go through libpng, with gamma applied here, and both results are RGBA
 * lists with the top row first, which FirstDifference compares. The chunk edits find their places
 * with ListChunks and so need a file with a full signature and sound lengths. No state is kept
 * between calls.
 */
#include "png_test_support.h"

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstring>
#include <fstream>
#include <iterator>
#include <png.h>
#include <random>
#include <stdexcept>
#include <zlib.h>

#include "platform/rtl/streams.h"
#include "png/chunk_ihdr.h"

namespace pngtest {

namespace {

uint32_t Be32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// The table is indexed by colour type, 0 to 6; types 1 and 5 don't exist and have 0 channels. A
// palette pixel is one index, so it counts as one channel. Type 2 at 16 bits gives 48.
int BitsPerPixel(int colorType, int bitDepth) {
    const int channels[] = {1, 0, 3, 1, 2, 0, 4};
    return channels[colorType] * bitDepth;
}

// Where the libpng read callback stands in a file. The bytes are borrowed and must outlive the
// reading.
struct TReader {
    const Bytes* data;
    size_t at;
};

} // namespace

// The same arguments give the same image, as all bytes come from one generator started with the
// seed. Rows hold packed samples without filter bytes.
TRawImage NoiseImage(int colorType, int bitDepth, uint32_t width, uint32_t height, uint32_t seed) {
    TRawImage image;
    image.width = width;
    image.height = height;
    image.colorType = colorType;
    image.bitDepth = bitDepth;
    std::mt19937 random(seed);
    // Rounded up to whole bytes: 3 pixels of 1 bit take one byte, whose unused low bits are random
    // too.
    const size_t rowBytes = (size_t(width) * BitsPerPixel(colorType, bitDepth) + 7) / 8;
    for (uint32_t y = 0; y < height; ++y) {
        Bytes row(rowBytes);
        for (auto& b : row)
            b = uint8_t(random());
        image.rows.push_back(row);
    }
    // A full palette, 4 entries or 12 bytes at 2 bits, so that every index the random rows can
    // hold has a colour.
    if (colorType == 3)
        for (int i = 0; i < (1 << bitDepth) * 3; ++i)
            image.palette.push_back(uint8_t(random()));
    return image;
}

Bytes EncodeWithLibpng(const TRawImage& image, const TEncodeOptions& options) {
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back to here, where its structures are freed before the
    // error becomes an exception.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("libpng could not encode");
    }
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, size_t length) {
            auto* o = static_cast<Bytes*>(png_get_io_ptr(p));
            o->insert(o->end(), data, data + length);
        },
        nullptr);
    png_set_IHDR(png, info, image.width, image.height, image.bitDepth, image.colorType,
                 options.interlace ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // The value is in hundred-thousandths, 100000 for 1.0; 0 writes no gAMA chunk.
    if (options.gamma != 0) png_set_gAMA_fixed(png, info, png_fixed_point(options.gamma));
    std::vector<png_color> palette;
    for (size_t i = 0; i + 2 < image.palette.size(); i += 3)
        palette.push_back({image.palette[i], image.palette[i + 1], image.palette[i + 2]});
    if (!palette.empty()) png_set_PLTE(png, info, palette.data(), int(palette.size()));
    // libpng's filter flags are consecutive bits from 0x08 for None, so filter 4, Paeth, becomes
    // 0x80. A negative value leaves the choice to libpng.
    if (options.filter >= 0) png_set_filter(png, PNG_FILTER_TYPE_BASE, 0x08 << options.filter);
    png_set_compression_level(png, options.level);
    std::vector<png_bytep> rows;
    for (const auto& row : image.rows)
        rows.push_back(const_cast<png_bytep>(row.data()));
    // Only pointers are handed over, so rows and the image must live until png_write_png has
    // returned.
    png_set_rows(png, info, rows.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    // libpng's own IDAT chunks are joined and cut again at the wanted size; the compressed bytes
    // stay the same.
    if (options.idatSize != 0) out = ReplaceIdat(out, JoinIdat(out), options.idatSize);
    return out;
}

// The decoder's gamma table computed independently: value i becomes (i / 255) to the power 1 /
// (gamma * 2.2), scaled back to 255 and rounded. For 100000, 128 becomes 186. A gamma of 0 means
// no gAMA chunk and gives the identity.
std::vector<uint8_t> GammaTable(uint32_t gamma) {
    std::vector<uint8_t> table(256);
    for (int i = 0; i < 256; ++i)
        table[size_t(i)] =
            gamma == 0
                ? uint8_t(i)
                : uint8_t(std::nearbyint(std::pow(i / 255.0, 1 / (gamma / 100000.0 * 2.2)) * 255));
    return table;
}

// The expected pixels of a file. A tRNS chunk isn't applied: colour types without an alpha channel
// get alpha 255 whatever it says.
std::vector<TRgba> DecodeWithLibpng(const Bytes& file) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        throw std::runtime_error("libpng could not decode");
    }
    TReader reader{&file, 0};
    png_set_read_fn(png, &reader, [](png_structp p, png_bytep data, size_t length) {
        auto* r = static_cast<TReader*>(png_get_io_ptr(p));
        // png_error doesn't return but jumps to the setjmp above, so the copy never runs past the
        // end of the file.
        if (r->at + length > r->data->size()) png_error(p, "short");
        std::memcpy(data, r->data->data() + r->at, length);
        r->at += length;
    });
    png_read_info(png, info);
    const uint32_t width = png_get_image_width(png, info);
    const uint32_t height = png_get_image_height(png, info);
    const int colorType = png_get_color_type(png, info);
    const int depth = png_get_bit_depth(png, info);
    png_fixed_point gammaValue = 0;
    if (png_get_valid(png, info, PNG_INFO_gAMA)) png_get_gAMA_fixed(png, info, &gammaValue);
    std::vector<png_color> palette;
    if (colorType == 3) {
        png_colorp entries = nullptr;
        int count = 0;
        png_get_PLTE(png, info, &entries, &count);
        // The entries belong to libpng's info structure, destroyed before the pixels are made, so
        // they are copied.
        palette.assign(entries, entries + count);
    }
    // Samples of 16 bits are cut to their high byte, and smaller ones get a byte each without
    // being scaled. These requests must come before png_read_update_info, and the row size must be
    // asked for after it, or the rows would have the wrong length.
    png_set_strip_16(png);
    png_set_packing(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const size_t rowBytes = png_get_rowbytes(png, info);
    std::vector<Bytes> rows(height, Bytes(rowBytes));
    std::vector<png_bytep> pointers;
    pointers.reserve(rows.size());
    for (auto& row : rows)
        pointers.push_back(row.data());
    png_read_image(png, pointers.data());
    png_destroy_read_struct(&png, &info, nullptr);

    const auto gamma = GammaTable(uint32_t(gammaValue));
    // The largest sample of the depth, used to stretch grey to 0-255: at 2 bits it is 3, and
    // sample 2 becomes 2 * 255 / 3 = 170. Depth 16 was already cut to 8 bits.
    const int maxGrey = depth >= 8 ? 255 : (1 << depth) - 1;
    std::vector<TRgba> pixels;
    pixels.reserve(size_t(width) * height);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            const uint8_t* s = rows[y].data();
            switch (colorType) {
            case 0: {
                const uint8_t g = gamma[s[x] * 255 / maxGrey];
                pixels.push_back({g, g, g, 255});
                break;
            }
            case 3: {
                // An index past the end of the palette gives black.
                const png_color c = s[x] < palette.size() ? palette[s[x]] : png_color{0, 0, 0};
                pixels.push_back({gamma[c.red], gamma[c.green], gamma[c.blue], 255});
                break;
            }
            case 4: {
                const uint8_t g = gamma[s[x * 2]];
                // Gamma applies to the grey value only; alpha passes unchanged.
                pixels.push_back({g, g, g, s[x * 2 + 1]});
                break;
            }
            case 2:
                pixels.push_back({gamma[s[x * 3]], gamma[s[x * 3 + 1]], gamma[s[x * 3 + 2]], 255});
                break;
            default:
                pixels.push_back(
                    {gamma[s[x * 4]], gamma[s[x * 4 + 1]], gamma[s[x * 4 + 2]], s[x * 4 + 3]});
            }
        }
    return pixels;
}

std::vector<TChunkRef> ListChunks(const Bytes& file) {
    std::vector<TChunkRef> chunks;
    // The first chunk follows the 8-byte signature. Each takes 12 bytes besides its data, for
    // length, type and CRC, and the walk ends when fewer than 12 are left.
    for (size_t at = 8; at + 12 <= file.size();) {
        const uint32_t length = Be32(&file[at]);
        chunks.push_back(
            {std::string(file.begin() + long(at) + 4, file.begin() + long(at) + 8), at, length});
        at += 12 + size_t(length);
    }
    return chunks;
}

namespace {

void PutBe32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (24 - 8 * i));
}

// Appends a chunk of size bytes of data to out, in place: the files cut into
// IDATs of 1 byte have some 70,000 of them.
void AppendChunk(Bytes& out, const char* type, const uint8_t* data, size_t size) {
    const size_t at = out.size();
    out.resize(at + 12 + size);
    // Taken after the resize, which may move the buffer. For the same reason data must not point
    // into out.
    uint8_t* p = &out[at];
    PutBe32(p, uint32_t(size));
    std::memcpy(p + 4, type, 4);
    // An empty vector may give a null pointer, which memcpy must not get even for no bytes.
    if (size != 0) std::memcpy(p + 8, data, size);
    // The CRC covers the type and the data but not the length.
    PutBe32(p + 8 + size, uint32_t(crc32(0, p + 4, uInt(4 + size))));
}

} // namespace

// The type must have four characters, as four are copied from it.
Bytes MakeChunk(const std::string& type, const Bytes& data) {
    Bytes out;
    AppendChunk(out, type.data(), data.data(), data.size());
    return out;
}

Bytes JoinIdat(const Bytes& file) {
    Bytes data;
    for (const auto& c : ListChunks(file))
        if (c.type == "IDAT")
            data.insert(data.end(), file.begin() + long(c.offset) + 8,
                        file.begin() + long(c.offset + 8 + c.length));
    return data;
}

// Puts the new data where the first IDAT stood and drops the later ones; other chunks are copied
// with their CRC as it is. The split must not be 0.
Bytes ReplaceIdat(const Bytes& file, const Bytes& data, size_t split) {
    // Rounded up, so 10 bytes split by 3 make 4 pieces; empty data still makes one.
    const size_t pieces = std::max<size_t>(1, (data.size() + split - 1) / split);
    Bytes out(file.begin(), file.begin() + 8); // the signature
    out.reserve(file.size() + data.size() + 12 * pieces);
    bool written = false;
    for (const auto& c : ListChunks(file)) {
        if (c.type != "IDAT") {
            out.insert(out.end(), file.begin() + long(c.offset),
                       file.begin() + long(c.offset + 12 + c.length));
            continue;
        }
        if (written) continue;
        written = true;
        size_t at = 0;
        // The test is at the end so that empty data still writes one empty IDAT.
        do {
            const size_t part = std::min(split, data.size() - at);
            AppendChunk(out, "IDAT", data.data() + at, part);
            at += part;
        } while (at < data.size());
    }
    return out;
}

// The new chunk goes before the one now at index, which must exist.
Bytes InsertChunk(const Bytes& file, size_t index, const Bytes& chunk) {
    Bytes out = file;
    const size_t at = ListChunks(file)[index].offset;
    out.insert(out.begin() + long(at), chunk.begin(), chunk.end());
    return out;
}

// To be called after changing a chunk's type or data. The length is read from the file, so it must
// still be right.
void FixCrc(Bytes& file, size_t index) {
    const TChunkRef c = ListChunks(file)[index];
    const uLong crc = crc32(0, &file[c.offset + 4], uInt(c.length + 4));
    for (int i = 0; i < 4; ++i)
        file[c.offset + 8 + c.length + size_t(i)] = uint8_t(crc >> (24 - 8 * i));
}

void Load(TPNGObject& png, const Bytes& file) {
    TMemoryStream stream;
    stream.Write(file.data(), int32_t(file.size()));
    // Writing leaves the stream at its end, so without this the load would find nothing to read.
    stream.SetPosition(0);
    png.LoadFromStream(stream);
}

std::unique_ptr<TPNGObject> EncodedPng(const TRawImage& image, const Bytes& trns,
                                       const TEncodeOptions& options) {
    Bytes file = EncodeWithLibpng(image, options);
    if (!trns.empty()) {
        const auto chunks = ListChunks(file);
        size_t data = 0;
        // Stops at the first IDAT, so tRNS lands after any PLTE and before the image data. It is
        // added once libpng is done, which therefore doesn't judge its contents.
        while (chunks[data].type != "IDAT")
            ++data;
        file = InsertChunk(file, data, MakeChunk("tRNS", trns));
    }
    auto png = std::make_unique<TPNGObject>();
    Load(*png, file);
    return png;
}

// Red is in the lowest byte: Rgb(1, 2, 3) is 0x030201.
TColor Rgb(int r, int g, int b) { return TColor(r | g << 8 | b << 16); }

Bytes ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + path);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

namespace {

// The colour of pixel x of a row of the bitmap, from its colour table, and
// its alpha (255 without an alpha plane).
TRgba PixelOf(const TChunkIHDR& h, const uint8_t* row, const uint8_t* alphaRow, uint32_t x) {
    const auto& info = h.BitmapInfo();
    const unsigned bits = info.bmiHeader.biBitCount;
    const uint8_t alpha = alphaRow ? alphaRow[x] : 255;
    // The bitmap holds blue, green, red, so the bytes are turned round.
    if (bits == 24) return {row[x * 3 + 2], row[x * 3 + 1], row[x * 3], alpha};
    const size_t bit = size_t(x) * bits;
    // The leftmost pixel is in the highest bits. At 4 bits, pixel 1 starts at bit 4 and needs no
    // shift; at 1 bit, pixel 10 is in byte 1, shifted down by 5.
    const unsigned index = (row[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
    const TRGBQuad q = info.bmiColors[index];
    return {q.rgbRed, q.rgbGreen, q.rgbBlue, alpha};
}

// The alpha plane has one byte per pixel, the top row first and no padding, so its stride differs
// from that of the colour rows. Without a plane the result is null, which PixelOf reads as opaque.
const uint8_t* AlphaRow(const TChunkIHDR& h, uint32_t y) {
    return h.ImageAlpha() ? h.ImageAlpha() + size_t(y) * h.Width : nullptr;
}

} // namespace

// x and y must lie inside the image; y counts from the top, and ImageRow deals with the bottom-up
// storage.
TRgba PixelAt(const TPNGObject& png, uint32_t x, uint32_t y) {
    const TChunkIHDR& h = *png.GetHeader();
    return PixelOf(h, h.ImageRow(y), AlphaRow(h, y), x);
}

std::vector<TRgba> Pixels(const TPNGObject& png) {
    const TChunkIHDR& h = *png.GetHeader();
    std::vector<TRgba> pixels(size_t(h.Width) * h.Height);
    size_t i = 0;
    for (uint32_t y = 0; y < h.Height; ++y) {
        const uint8_t* row = h.ImageRow(y);
        const uint8_t* alphaRow = AlphaRow(h, y);
        for (uint32_t x = 0; x < h.Width; ++x)
            pixels[i++] = PixelOf(h, row, alphaRow, x);
    }
    return pixels;
}

// The index of the first unequal pixel, or -1 when the lists are equal. If one list is the start
// of the other, the shorter length is returned: 2 for lists of 2 and 3 pixels.
long FirstDifference(const std::vector<TRgba>& a, const std::vector<TRgba>& b) {
    // Most comparisons find none: one memcmp answers those.
    static_assert(sizeof(TRgba) == 4);
    // Four one-byte fields in four bytes leave no padding, so comparing memory is the same as
    // comparing pixels. Empty lists are answered before memcmp could get a null pointer.
    if (a.size() == b.size() &&
        (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(TRgba)) == 0))
        return -1;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        if (!(a[i] == b[i])) return long(i);
    return a.size() == b.size() ? -1 : long(std::min(a.size(), b.size()));
}

// The fifteen pairs of colour type and bit depth that PNG allows.
std::vector<TFormat> AllFormats() {
    return {{0, 1}, {0, 2}, {0, 4}, {0, 8}, {0, 16}, {2, 8}, {2, 16}, {3, 1},
            {3, 2}, {3, 4}, {3, 8}, {4, 8}, {4, 16}, {6, 8}, {6, 16}};
}

// For example type0_depth16: only letters, digits and underscores, as a parameterized test name
// requires.
std::string FormatName(const TFormat& format) {
    return "type" + std::to_string(format.colorType) + "_depth" + std::to_string(format.bitDepth);
}

} // namespace pngtest
