/*
 * Turns a stored image into the IDAT chunks of a PNG file. EncodeImageData rebuilds one row at a
 * time in file byte order, picks out the columns of the current pass if the image is interlaced,
 * lets ChooseFilter filter it against the row before, and hands the filter byte and the row to a
 * TIdatWriter. The writer deflates everything as one zlib stream and cuts the output into chunks
 * through WriteChunk. Rows must arrive in file order, and Finish must come last to bring out what
 * zlib still holds.
 */
#include "png/png_encoder.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>
#include <zlib.h>

#include "png/chunk_ihdr.h"
#include "png/png_crc.h"
#include "png/png_exceptions.h"
#include "png/png_object.h"
#include "png/png_samples.h"

namespace {

// The four tables describe the seven Adam7 passes: first column, first row, column step and row
// step. The last pass, for instance, takes all columns of rows 1, 3, 5 and so on.
constexpr uint32_t kStart[7] = {0, 4, 0, 2, 0, 1, 0};
constexpr uint32_t kStartRow[7] = {0, 0, 4, 0, 2, 0, 1};
constexpr uint32_t kStep[7] = {8, 8, 4, 4, 2, 2, 1};
constexpr uint32_t kRowStep[7] = {8, 8, 8, 4, 4, 2, 2};

void PutBigEndian32(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v >> 24);
    p[1] = uint8_t(v >> 16);
    p[2] = uint8_t(v >> 8);
    p[3] = uint8_t(v);
}

// Bits of one written pixel.
unsigned PixelBits(const TChunkIHDR& header) {
    // A 16-bit sample takes two bytes in the file, so RGB with alpha comes to 64 bits a pixel.
    const unsigned wide = header.BitDepth == 16 ? 2 : 1;
    switch (header.ColorType) {
    case COLOR_RGB:
        return 24 * wide;
    case COLOR_RGBALPHA:
        return 32 * wide;
    case COLOR_GRAYSCALEALPHA:
        return 16 * wide;
    case COLOR_GRAYSCALE:
        if (header.BitDepth == 16) return 16;
        // The stored depth is used, not the header's, because a 2-bit image is held and written at
        // 4 bits.
        return header.BitmapInfo().bmiHeader.biBitCount;
    default:
        return header.BitmapInfo().bmiHeader.biBitCount;
    }
}

// Image row y as a PNG row of the whole width.
void EncodeRow(const TChunkIHDR& header, const uint8_t* inverse, uint32_t y, uint8_t* out) {
    const uint8_t* row = header.ImageRow(y);
    const uint8_t* alpha =
        header.ImageAlpha() ? header.ImageAlpha() + size_t(header.Width) * y : nullptr;
    const uint32_t width = header.Width;
    const bool wide = header.BitDepth == 16;
    // Appends one sample and moves out on, with a zero low byte after it for 16-bit images.
    // PixelBits counts the same bytes, and the row buffers are sized from it.
    auto put = [&](uint8_t v) {
        *out++ = v;
        if (wide) *out++ = 0;
    };
    switch (header.ColorType) {
    case COLOR_RGB:
    case COLOR_RGBALPHA:
        for (uint32_t x = 0; x < width; ++x) {
            // Pixels are stored as B, G, R and the file wants R, G, B. Alpha is not a colour, so
            // it bypasses the gamma table.
            const uint8_t* p = row + 3 * size_t(x);
            put(inverse[p[2]]);
            put(inverse[p[1]]);
            put(inverse[p[0]]);
            if (alpha) put(alpha[x]);
        }
        break;
    case COLOR_GRAYSCALEALPHA:
        for (uint32_t x = 0; x < width; ++x) {
            put(row[x]);
            put(alpha[x]);
        }
        break;
    default:
        if (wide) {
            for (uint32_t x = 0; x < width; ++x)
                put(row[x]);
        } else {
            const unsigned bits = header.BitmapInfo().bmiHeader.biBitCount;
            // Rows below 16 bits are already packed as the file needs them. The size is rounded up
            // to whole bytes: 5 pixels of 4 bits are 20 bits, so 3 bytes.
            std::memcpy(out, row, (size_t(width) * bits + 7) / 8);
        }
    }
}

// Pixels start, start + step ... of a whole row, packed into out.
size_t PickColumns(const uint8_t* row, uint32_t width, unsigned bits, uint32_t start, uint32_t step,
                   uint8_t* out) {
    if (bits >= 8) {
        const size_t bytes = bits / 8;
        size_t n = 0;
        for (uint32_t x = start; x < width; x += step, n += bytes)
            std::memcpy(out + n, row + x * bytes, bytes);
        return n;
    }
    uint32_t count = 0;
    for (uint32_t x = start; x < width; x += step)
        ++count;
    const size_t size = (size_t(count) * bits + 7) / 8;
    // Leaves the unused bits of the last byte zero. Columns 0, 2 and 4 of a 5-pixel row at 4 bits
    // fill 12 bits of 2 bytes, and the last 4 bits are padding.
    std::memset(out, 0, size);
    uint32_t k = 0;
    for (uint32_t x = start; x < width; x += step, ++k)
        WriteIndex(out, k, bits, ReadIndex(row, x, bits));
    return size;
}

// Returns whichever of left (a), above (b) and upper left (c) is nearest to a + b - c. For 10, 20
// and 12 the target is 18, the distances are 8, 2 and 6, and b wins. Ties go to a, then b, an
// order the PNG format fixes, since a decoder must reach the same choice.
uint8_t PaethPredictor(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return uint8_t(a);
    return uint8_t(pb <= pc ? b : c);
}

// Positions j from 2 on where byte j repeats byte j - 1 or j - 2.
size_t Runs(const uint8_t* row, size_t length) {
    // A rough measure of how well deflate will do on the row. The bytes 7 7 7 3 7 score 2:
    // positions 2 and 4 repeat an earlier byte, position 3 does not.
    size_t score = 0;
    for (size_t j = 2; j < length; ++j)
        if (row[j] == row[j - 1] || row[j] == row[j - 2]) ++score;
    return score;
}

// Compresses the bytes given to Write into a single buffer of chunkSize bytes, which goes out as
// an IDAT chunk each time it fills. It keeps a reference to the stream, which must outlive it.
class TIdatWriter {
public:
    TIdatWriter(TStream& stream, int level, uint32_t chunkSize)
        : FStream(stream), FBuffer(chunkSize) {
        if (deflateInit(&FZ, level) != Z_OK) RaiseError<EPNGOutMemory>(EPNGOutMemoryText);
        FZ.next_out = FBuffer.data();
        FZ.avail_out = uInt(FBuffer.size());
    }
    // A copy would share the zlib state, and both destructors would release it.
    TIdatWriter(const TIdatWriter&) = delete;
    TIdatWriter& operator=(const TIdatWriter&) = delete;
    ~TIdatWriter() { deflateEnd(&FZ); }

    void Write(const uint8_t* data, size_t length) {
        FZ.next_in = const_cast<uint8_t*>(data);
        FZ.avail_in = uInt(length);
        // Runs until zlib has taken all the input, so the caller may reuse its data on return.
        // Emptying a full buffer after each call gives the next one room to write.
        while (FZ.avail_in > 0) {
            deflate(&FZ, Z_NO_FLUSH);
            FlushFull();
        }
    }
    void Finish() {
        int rc = Z_OK;
        while (rc != Z_STREAM_END) {
            rc = deflate(&FZ, Z_FINISH);
            // Z_OK and Z_BUF_ERROR only mean that more output room is needed, which FlushFull
            // provides; other codes end the loop.
            if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR) break;
            FlushFull();
        }
        const size_t used = FBuffer.size() - FZ.avail_out;
        // The last chunk is usually shorter. If the stream ended just as the buffer filled,
        // nothing is left and no empty chunk is written.
        if (used > 0) WriteChunk(FStream, "IDAT", FBuffer.data(), used);
    }

private:
    void FlushFull() {
        if (FZ.avail_out != 0) return;
        WriteChunk(FStream, "IDAT", FBuffer.data(), FBuffer.size());
        FZ.next_out = FBuffer.data();
        FZ.avail_out = uInt(FBuffer.size());
    }

    TStream& FStream;
    std::vector<uint8_t> FBuffer;
    z_stream FZ{};
};

} // namespace

void WriteChunk(TStream& stream, const char* type, const uint8_t* data, size_t length) {
    uint8_t head[8];
    PutBigEndian32(head, uint32_t(length));
    std::memcpy(head + 4, type, 4);
    // The checksum covers the type and the data but not the length. It is carried from one call to
    // the next and inverted only at the end.
    uint32_t crc = update_crc(0xFFFFFFFFu, head + 4, 4);
    crc = ~update_crc(crc, data, length);
    uint8_t tail[4];
    PutBigEndian32(tail, crc);
    stream.WriteBuffer(head, 8);
    if (length > 0) stream.WriteBuffer(data, int32_t(length));
    stream.WriteBuffer(tail, 4);
}

uint8_t WrittenBitDepth(uint8_t colorType, uint8_t bitDepth) {
    return (colorType == COLOR_GRAYSCALE || colorType == COLOR_PALETTE) && bitDepth == 2 ? 4
                                                                                         : bitDepth;
}

uint8_t ChooseFilter(uint8_t filters, const uint8_t* row, const uint8_t* previous, size_t length,
                     size_t step, uint8_t* const out[5]) {
    // Filter 0 leaves the row as it is, so it has no buffer and out[0] is not used.
    for (int f = 1; f <= 4; ++f) {
        if (!(filters >> f & 1)) continue;
        uint8_t* o = out[f];
        for (size_t j = 0; j < length; ++j) {
            const int a = j >= step ? row[j - step] : 0;
            const int b = previous[j];
            const int c = j >= step ? previous[j - step] : 0;
            const int predictor = f == 1   ? a
                                  : f == 2 ? b
                                  : f == 3 ? (a + b) / 2
                                           : PaethPredictor(a, b, c);
            // Differences wrap modulo 256, which a decoder undoes by adding: 5 - 10 is stored as
            // 251.
            o[j] = uint8_t(row[j] - predictor);
        }
    }
    const unsigned allowed = filters & 0x1F;
    if (allowed == 0 || allowed == 1) return 0;
    // True when a single bit is set, in which case there is nothing to compare and no scoring is
    // done.
    if ((allowed & (allowed - 1)) == 0) {
        for (uint8_t f = 0; f <= 4; ++f)
            if (filters >> f & 1) return f;
    }
    uint8_t best = 0;
    size_t bestScore = 0;
    for (uint8_t f = 0; f <= 4; ++f) {
        if (!(filters >> f & 1)) continue;
        const size_t score = Runs(f == 0 ? row : out[f], length);
        // A later filter has to score strictly higher, so the lowest number wins a tie.
        if (score > bestScore) {
            best = f;
            bestScore = score;
        }
    }
    return best;
}

void EncodeImageData(const TPNGObject& image, TStream& stream, const uint8_t* inverse) {
    const TChunkIHDR& header = *image.GetHeader();
    if (!header.ImageData()) return;
    const unsigned bits = PixelBits(header);
    const size_t fullRow = (size_t(header.Width) * bits + 7) / 8;
    // Filters compare a byte with the same byte of the pixel to the left; with packed pixels that
    // is simply the byte before.
    const size_t step = bits >= 8 ? bits / 8 : 1;
    const uint8_t filters = uint8_t(image.Filters().to_ulong());
    std::vector<uint8_t> whole(fullRow), current(fullRow + 1), previous(fullRow + 1);
    std::vector<uint8_t> filtered(5 * (fullRow + 1));
    uint8_t* const out[5] = {nullptr, &filtered[fullRow + 1], &filtered[2 * (fullRow + 1)],
                             &filtered[3 * (fullRow + 1)], &filtered[4 * (fullRow + 1)]};
    TIdatWriter writer(stream, image.CompressionLevel(), image.MaxIdatSize());
    auto row = [&](size_t length) {
        const uint8_t f = ChooseFilter(filters, current.data(), previous.data(), length, step, out);
        writer.Write(&f, 1);
        writer.Write(f == 0 ? current.data() : out[f], length);
        // The row just written becomes the previous one without a copy. The next row must then
        // overwrite current for its full length, since it now holds older bytes.
        std::swap(current, previous);
    };
    if (image.InterlaceMethod() == imNone) {
        for (uint32_t y = 0; y < header.Height; ++y) {
            EncodeRow(header, inverse, y, current.data());
            row(fullRow);
        }
    } else {
        for (int pass = 0; pass < 7; ++pass) {
            // A narrow image has no pixels in some passes, and those write nothing, not even
            // filter bytes. At width 3 the second pass, starting at column 4, is skipped.
            if (kStart[pass] >= header.Width) continue;
            // Each pass is filtered as an image of its own, so its first row must see zeros above
            // it and not the last row of the pass before.
            std::fill(previous.begin(), previous.end(), uint8_t(0));
            for (uint32_t y = kStartRow[pass]; y < header.Height; y += kRowStep[pass]) {
                EncodeRow(header, inverse, y, whole.data());
                row(PickColumns(whole.data(), header.Width, bits, kStart[pass], kStep[pass],
                                current.data()));
            }
        }
    }
    writer.Finish();
}
