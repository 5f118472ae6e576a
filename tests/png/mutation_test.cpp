// Damaged files, all made from one valid file by one table of mutations: each
// raises its exception class with its exact message, and never crashes.
#include <gtest/gtest.h>

#include <functional>
#include <typeindex>

#include "png/png_exceptions.h"
#include "png_test_support.h"
#include "zlib_streams.h"

namespace pngtest {
namespace {

// A damaged file, the exception class it raises and its message.
struct TMutation {
    std::string name;
    Bytes file;
    // Compared for equality with the thrown object's own class, so a class derived from the
    // expected one does not pass.
    std::type_index error;
    WideString message;
};

// Writes over four existing bytes, highest first: 65536 becomes 0, 1, 0, 0. The checksum of the
// chunk around them goes stale until FixCrc is called.
void PutBe32(Bytes& file, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        file[at + size_t(i)] = uint8_t(v >> (24 - 8 * i));
}

// A 16 x 16 RGB image with gAMA and a text, its data in three IDAT chunks.
Bytes BaseFile() {
    TEncodeOptions options;
    options.gamma = 45455;
    // The rows hold 16 x (1 filter byte + 48 sample bytes) = 784 bytes, and noise hardly shrinks,
    // so cuts of 300 give three chunks.
    options.idatSize = 300;
    Bytes file = EncodeWithLibpng(NoiseImage(2, 8, 16, 16, 3), options);
    Bytes text = {'T', 'i', 't', 'l', 'e', 0, 'l', 'o', 'g', 'o'};
    return InsertChunk(file, 2, MakeChunk("tEXt", text));
}

// Keeps the first size bytes; size must not exceed the file's length, as the end iterator is not
// clamped.
Bytes Cut(const Bytes& file, size_t size) { return Bytes(file.begin(), file.begin() + long(size)); }

// The file with IHDR byte at (from the data's start) set to value.
Bytes WithHeaderByte(const Bytes& file, size_t at, uint8_t value) {
    Bytes out = file;
    // The header's data starts at 16: 8 signature bytes, 4 of length and 4 of type. In it, 8 is
    // the bit depth, 9 the colour type, 10 the compression and 12 the interlace method.
    out[16 + at] = value;
    // Without a fresh checksum the reader would stop at EPngInvalidCRC and the changed value would
    // not be judged.
    FixCrc(out, 0);
    return out;
}

Bytes WithHeaderSize(const Bytes& file, uint32_t width, uint32_t height) {
    Bytes out = file;
    PutBe32(out, 16, width);
    PutBe32(out, 20, height);
    FixCrc(out, 0);
    return out;
}

std::vector<TMutation> Mutations() {
    const Bytes base = BaseFile();
    const auto chunks = ListChunks(base);
    // The filtered rows before compression, from which the zlib cases below build their own
    // streams.
    const Bytes raw = Inflate(JoinIdat(base));
    const std::type_index crc = typeid(EPngInvalidCRC), end = typeid(EPngUnexpectedEnd);
    const WideString zlib = EPNGZLIBErrorText + WideString(u"\r\n Description: ");
    std::vector<TMutation> cases;
    // Takes the file by value: a caller's base or local is copied, so one case's damage does not
    // reach the next.
    auto add = [&](std::string name, Bytes file, std::type_index error, WideString message) {
        cases.push_back({std::move(name), std::move(file), error, std::move(message)});
    };

    for (size_t i = 0; i < 8; ++i) {
        Bytes file = base;
        file[i] ^= 0x01;
        add("signature byte " + std::to_string(i), file, typeid(EPNGInvalidFileHeader),
            EPNGInvalidFileHeaderText);
    }
    add("cut inside the signature", Cut(base, 5), typeid(EPNGInvalidFileHeader),
        EPNGInvalidFileHeaderText);
    for (size_t i = 0; i < chunks.size(); ++i) {
        const auto& c = chunks[i];
        const std::string at = c.type + " #" + std::to_string(i);
        Bytes flipped = base;
        // A chunk is 4 bytes of length, 4 of type, its data and 4 of checksum, so this is the
        // first checksum byte.
        flipped[c.offset + 8 + c.length] ^= 0x80;
        add("checksum of " + at, flipped, crc, EPngInvalidCRCText);
        // (A change inside image data may be found by inflate before the
        // chunk's checksum is read: only the other chunks are changed here.)
        if (c.length > 0 && c.type != "IDAT") {
            Bytes data = base;
            data[c.offset + 8 + c.length / 2] ^= 0x10;
            add("data of " + at, data, crc, EPngInvalidCRCText);
        }
        add("cut before " + at, Cut(base, c.offset), end, EPNGUnexpectedEndText);
        // Leaves two of the four length bytes.
        add("cut inside the length of " + at, Cut(base, c.offset + 2), end, EPNGUnexpectedEndText);
        // IEND has no data, so for it this cut falls between the type and the checksum.
        add("cut inside the data of " + at, Cut(base, c.offset + 8 + c.length / 2), end,
            EPNGUnexpectedEndText);
        add("cut inside the checksum of " + at, Cut(base, c.offset + 10 + c.length), end,
            EPNGUnexpectedEndText);
        // The first two exceed PNG's limit of 2^31 - 1, the third is that limit, and the file's
        // own size is more than what is left after a chunk's type. The checksum stays stale, since
        // the data must run out before it is reached.
        for (uint32_t length : {0xFFFFFFFFu, 0x80000000u, 0x7FFFFFFFu, uint32_t(base.size())}) {
            Bytes file = base;
            PutBe32(file, c.offset, length);
            add("length " + std::to_string(length) + " of " + at, file, end, EPNGUnexpectedEndText);
        }
    }

    const std::type_index ihdr = typeid(EPngInvalidIHDR);
    add("width 0", WithHeaderSize(base, 0, 16), ihdr, EPNGInvalidIHDRText);
    add("height 0", WithHeaderSize(base, 16, 0), ihdr, EPNGInvalidIHDRText);
    // One more than the largest side accepted; 65535 passes this test and fails on memory below,
    // at 65535 x 65535 x 3, about 12.9 billion bytes.
    add("width 65536", WithHeaderSize(base, 65536, 16), typeid(EPNGSizeExceeds),
        EPNGSizeExceedsText);
    add("height 4294967295", WithHeaderSize(base, 16, 0xFFFFFFFFu), typeid(EPNGSizeExceeds),
        EPNGSizeExceedsText);
    add("65535 x 65535 past the memory budget", WithHeaderSize(base, 65535, 65535),
        typeid(EPNGOutMemory), EPNGOutMemoryText);
    add("bit depth 3", WithHeaderByte(base, 8, 3), ihdr, EPNGInvalidIHDRText);
    // PNG allows 4 bits for grey and palette images but not for RGB, so the depth has to be judged
    // together with the colour type.
    add("RGB of 4 bits", WithHeaderByte(base, 8, 4), ihdr, EPNGInvalidIHDRText);
    add("colour type 5", WithHeaderByte(base, 9, 5), ihdr, EPNGInvalidIHDRText);
    add("compression 1", WithHeaderByte(base, 10, 1), typeid(EPNGUnknownCompression),
        EPNGUnknownCompressionText);
    add("interlace 2", WithHeaderByte(base, 12, 2), typeid(EPNGUnknownInterlace),
        EPNGUnknownInterlaceText);
    {
        Bytes file = Cut(base, 8);
        // The interlace byte is left off while length and checksum agree with the 12 bytes, so the
        // size of the header is its one defect.
        const Bytes header = MakeChunk("IHDR", {0, 0, 0, 16, 0, 0, 0, 16, 8, 2, 0, 0});
        file.insert(file.end(), header.begin(), header.end());
        file.insert(file.end(), base.begin() + long(chunks[1].offset), base.end());
        add("header of 12 bytes", file, ihdr, EPNGInvalidIHDRText);
    }
    add("gAMA before IHDR", InsertChunk(base, 0, MakeChunk("gAMA", {0, 0, 0xB1, 0x8F})),
        typeid(EPNGIHDRNotFirst), EPNGIHDRNotFirstText);
    // The capital first letter marks the chunk as critical; a reader may skip an unknown chunk
    // whose first letter is small.
    add("unknown critical chunk", InsertChunk(base, 1, MakeChunk("ABCD", {1, 2, 3})),
        typeid(EPNGUnknownCriticalChunk), EPNGUnknownCriticalChunkText);
    // 10 is no multiple of the three bytes an entry takes; 771 below is one, but makes 257 entries
    // where 256 is the limit.
    add("PLTE of 10 bytes", InsertChunk(base, 1, MakeChunk("PLTE", Bytes(10, 7))),
        typeid(EPNGInvalidPalette), EPNGInvalidPaletteText);
    add("PLTE of 771 bytes", InsertChunk(base, 1, MakeChunk("PLTE", Bytes(771, 7))),
        typeid(EPNGInvalidPalette), EPNGInvalidPaletteText);
    add("tRNS of 257 bytes", InsertChunk(base, 1, MakeChunk("tRNS", Bytes(257, 7))),
        typeid(EPNGInvalidPalette), EPNGInvalidPaletteText);
    {
        Bytes file = Cut(base, chunks[1].offset);
        const Bytes iend = MakeChunk("IEND", {});
        file.insert(file.end(), iend.begin(), iend.end());
        add("no image data", file, typeid(EPNGNoImageData), EPNGNoImageDataText);
    }

    const std::type_index zerr = typeid(EPNGZLIBError), missing = typeid(EPNGMissingMultipleIDAT);
    // The piece size of 1 << 20 exceeds the stream, which therefore stays in one IDAT. Inflate
    // stops at the stream's header to ask for the dictionary, before giving a row.
    add("a preset dictionary", ReplaceIdat(base, Deflate(raw, 6, Bytes(32, 1)), 1 << 20), zerr,
        zlib + u"need dictionary (2)");
    {
        Bytes data = Deflate(raw);
        // The last byte belongs to the Adler-32 that ends a zlib stream, so the rows inflate whole
        // and the error comes after them.
        data.back() ^= 0x01;
        add("a wrong zlib checksum", ReplaceIdat(base, data, 1 << 20), zerr,
            zlib + u"data error (-3)");
        Bytes header = Deflate(raw);
        // The low four bits name the compression method; 9 is not deflate, which is 8.
        header[0] = 0x79;
        add("a wrong zlib header", ReplaceIdat(base, header, 1 << 20), zerr,
            zlib + u"data error (-3)");
    }
    // 392 of the 784 bytes, eight whole rows. Deflated, they make a valid stream that ends too
    // early, unlike the cut stream below, which has no end.
    const Bytes half(raw.begin(), raw.begin() + long(raw.size() / 2));
    add("a short stream, then IEND", ReplaceIdat(base, Deflate(half), 1 << 20), missing,
        EPNGMissingMultipleIDATText);
    {
        Bytes data = Deflate(raw);
        add("a cut stream, then IEND", ReplaceIdat(base, Cut(data, data.size() / 2), 1 << 20),
            missing, EPNGMissingMultipleIDATText);
        Bytes more = Deflate(half);
        more.insert(more.end(), data.begin(), data.end());
        // Half the size plus one gives exactly two chunks. The second stream holds a full image,
        // but a reader must not go on into it once the first has ended.
        add("a short stream, then more IDAT", ReplaceIdat(base, more, more.size() / 2 + 1), missing,
            EPNGMissingMultipleIDATText);
    }
    return cases;
}

TEST(PngMutations, EachRaisesItsClassAndText) {
    for (const TMutation& c : Mutations()) {
        SCOPED_TRACE(c.name);
        TPNGObject png;
        try {
            Load(png, c.file);
            // Does not leave the test, so the remaining mutations still run.
            ADD_FAILURE() << "no exception";
        } catch (const Exception& e) {
            EXPECT_EQ(std::type_index(typeid(e)), c.error) << typeid(e).name();
            EXPECT_TRUE(e.Message() == c.message) << e.what();
        }
    }
}

// The mutations prove something only if the undamaged file loads; otherwise its own error could
// pass for theirs.
TEST(PngMutations, TheBaseFileLoads) {
    TPNGObject png;
    Load(png, BaseFile());
    EXPECT_EQ(png.GetWidth(), 16);
    // The three IDAT chunks of the file count as one here, so seven chunks become five.
    EXPECT_EQ(png.Chunks().Count(), 5); // IHDR gAMA tEXt IDAT IEND
}

} // namespace
} // namespace pngtest
