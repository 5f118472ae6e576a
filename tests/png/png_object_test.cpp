// The image object and decoder on small files built byte by byte: chunk
// classes and the chunk list, gamma, and the decoding edge cases.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <zlib.h>

#include "platform/graphics/picture.h"
#include "support/temp_dir.h"

#include "png/chunk_idat.h"
#include "png/chunk_ihdr.h"
#include "png/chunks_ancillary.h"
#include "png/png_exceptions.h"
#include "png_test_support.h"
#include "zlib_streams.h"

namespace pngtest {
namespace {

// The 13 data bytes of an IHDR: width and height with their highest byte first, then depth, colour
// type, compression 0, filter 0 and the interlace method. Nothing is checked, so a test can ask
// for any header.
Bytes Header(uint32_t width, uint32_t height, uint8_t depth, uint8_t type, uint8_t interlace = 0) {
    return {uint8_t(width >> 24),
            uint8_t(width >> 16),
            uint8_t(width >> 8),
            uint8_t(width),
            uint8_t(height >> 24),
            uint8_t(height >> 16),
            uint8_t(height >> 8),
            uint8_t(height),
            depth,
            type,
            0,
            0,
            interlace};
}

// A file of the header, the chunks, the image data (already filtered) in one
// IDAT, and IEND.
Bytes Build(const Bytes& header, const std::vector<Bytes>& chunks, const Bytes& data) {
    // The eight signature bytes, which stand before the first chunk and are not a chunk
    // themselves.
    Bytes file = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    auto append = [&](const Bytes& b) { file.insert(file.end(), b.begin(), b.end()); };
    append(MakeChunk("IHDR", header));
    for (const auto& c : chunks)
        append(c);
    // The data must already hold a filter byte before each row: {0, 200} is a single 8-bit grey
    // pixel of 200 with filter 0.
    append(MakeChunk("IDAT", Deflate(data)));
    append(MakeChunk("IEND", {}));
    return file;
}

// Passes only when f raises E, or a class derived from it, with exactly this text. An exception of
// another class is not caught here and fails the test through the framework.
template <class E> void ExpectRaises(const std::function<void()>& f, const char16_t* text) {
    try {
        f();
        ADD_FAILURE() << "no exception";
    } catch (const E& e) {
        EXPECT_TRUE(e.Message() == text) << e.what();
    }
}

TEST(PngGamma, TableForGamma100000) {
    TPNGObject png;
    // The four bytes are 0x000186A0, that is 100000, a file gamma of 1.0. The table then raises to
    // the power 1 / 2.2: 128 gives 186.4, stored as 186, and 1 gives 20.5, stored as 21.
    Load(png, Build(Header(1, 1, 8, 0), {MakeChunk("gAMA", {0, 1, 0x86, 0xA0})}, {0, 0}));
    EXPECT_EQ(png.Gamma()[128], 186);
    EXPECT_EQ(png.Gamma()[1], 21);
    EXPECT_EQ(png.Gamma()[254], 255);
    // Both 127 (185.8) and 128 (186.4) round to 186, so the inverse has two candidates and the
    // larger is expected. Computing the inverse power directly would give 127.4 and fail here.
    EXPECT_EQ(png.InverseGamma()[186], 128);
    // Without gAMA the table is the identity.
    TPNGObject plain;
    Load(plain, Build(Header(1, 1, 8, 0), {}, {0, 200}));
    EXPECT_EQ(plain.Gamma()[128], 128);
    EXPECT_EQ(PixelAt(plain, 0, 0), (TRgba{200, 200, 200, 255}));
}

TEST(PngChunks, AncillaryChunksAreKeptAndCHRMIsNot) {
    // A zTXt chunk is the keyword, a zero that ends it, the compression method 0, then a zlib
    // stream.
    Bytes ztxt = {'K', 0, 0};
    const Bytes packed = Deflate(Bytes{'h', 'e', 'l', 'l', 'o'});
    ztxt.insert(ztxt.end(), packed.begin(), packed.end());
    TPNGObject png;
    Load(png,
         Build(Header(1, 1, 8, 0),
               {MakeChunk("cHRM", Bytes(32, 1)), MakeChunk("abCd", {9, 8, 7}),
                MakeChunk("tIME", {0x07, 0xEA, 12, 12, 14, 30, 59}),
                MakeChunk("tEXt", {'T', 'i', 't', 'l', 'e', 0, 'x', 'y'}), MakeChunk("zTXt", ztxt)},
               {0, 0}));
    const TPNGList& list = png.Chunks();
    // Eight chunks are written and seven kept, so everything after the dropped cHRM stands one
    // place earlier than in the file. The casts below are unchecked and rely on these positions.
    ASSERT_EQ(list.Count(), 7); // IHDR abCd tIME tEXt zTXt IDAT IEND
    // A chunk type without a class of its own is held by the base class, with its name and raw
    // data unchanged.
    EXPECT_EQ(list.GetItem(1)->ClassType(), &TChunk::ClassInfo);
    EXPECT_EQ(list.GetItem(1)->GetChunkName(), "abCd");
    EXPECT_EQ(Bytes(list.GetItem(1)->Data(), list.GetItem(1)->Data() + 3), (Bytes{9, 8, 7}));
    auto* time = static_cast<TChunktIME*>(list.GetItem(2));
    // The year is two bytes, highest first: 0x07EA is 2026. The seconds are the last of the seven
    // bytes.
    EXPECT_EQ(time->Year, 2026);
    EXPECT_EQ(time->Second, 59);
    auto* text = static_cast<TChunktEXt*>(list.GetItem(3));
    EXPECT_EQ(text->Keyword, "Title");
    EXPECT_EQ(text->Text, "xy");
    auto* compressed = static_cast<TChunkzTXt*>(list.GetItem(4));
    EXPECT_EQ(compressed->Text, "hello");
    EXPECT_EQ(list.ItemFromClass(&TChunktEXt::ClassInfo), text); // zTXt derives from tEXt
    EXPECT_EQ(list.GetItem(3)->GetIndex(), 3);
}

TEST(PngChunks, CompressedTextPastOneMebibyteOrNotInflatingIsEmpty) {
    auto textOf = [](const Bytes& packed) {
        Bytes ztxt(packed.size() + 3); // keyword "K", its end, the compression method
        ztxt[0] = 'K';
        std::copy(packed.begin(), packed.end(), ztxt.begin() + 3);
        TPNGObject png;
        Load(png, Build(Header(1, 1, 8, 0), {MakeChunk("zTXt", ztxt)}, {0, 0}));
        return static_cast<TChunkzTXt*>(png.Chunks().GetItem(1))->Text;
    };
    // The limit is inclusive: a text of exactly kMaxText bytes is kept whole, and one byte more
    // gives an empty text, not a shortened one.
    EXPECT_EQ(textOf(Deflate(Bytes(TChunkzTXt::kMaxText, 'a'))).size(), TChunkzTXt::kMaxText);
    EXPECT_EQ(textOf(Deflate(Bytes(TChunkzTXt::kMaxText + 1, 'a'))), "");
    Bytes cut = Deflate(Bytes(100, 'a'));
    // Takes three of the four checksum bytes. All hundred letters can still be inflated, but the
    // stream never reaches its end, so the text must be empty and not partial.
    cut.resize(cut.size() - 3);
    EXPECT_EQ(textOf(cut), "");
}

TEST(PngList, AddPlacesChunksAndRefusesCriticalOrRepeatedOnes) {
    // An object that has loaded nothing has no chunks to place a text among, so adding one raises.
    TPNGObject empty;
    ExpectRaises<EPngError>([&] { empty.AddtEXt("a", "b"); }, EPNGCannotAddInvalidImageText);

    TPNGObject png;
    Load(png, Build(Header(2, 1, 1, 3), {MakeChunk("PLTE", {1, 2, 3, 4, 5, 6})}, {0, 0x40}));
    TPNGList& list = png.Chunks(); // IHDR PLTE IDAT IEND
    // The expected places depend on the order of these calls. gAMA goes before PLTE, giving IHDR
    // gAMA PLTE IDAT IEND; tRNS then goes between PLTE and IDAT at 3; the text goes just before
    // IEND at 5, which moves IEND to 6.
    EXPECT_EQ(list.Add(&TChunkgAMA::ClassInfo)->GetIndex(), 1);
    EXPECT_EQ(list.Add(&TChunktRNS::ClassInfo)->GetIndex(), 3);
    EXPECT_EQ(png.AddtEXt("Author", "me")->GetIndex(), 5);
    EXPECT_EQ(list.GetItem(6)->GetChunkName(), "IEND");
    // Both chunks are in the list by now, so a second one of either class is refused.
    ExpectRaises<EPngError>([&] { list.Add(&TChunkgAMA::ClassInfo); }, EPNGCannotAddChunkText);
    ExpectRaises<EPngError>([&] { list.Add(&TChunktRNS::ClassInfo); }, EPNGCannotAddChunkText);
    for (TChunkClass critical : {&TChunkIHDR::ClassInfo, &TChunkIDAT::ClassInfo,
                                 &TChunkPLTE::ClassInfo, &TChunkIEND::ClassInfo})
        ExpectRaises<EPngError>([&] { list.Add(critical); }, EPNGCannotAddChunkText);
    png.RemoveTransparency();
    EXPECT_EQ(list.ItemFromClass(&TChunktRNS::ClassInfo), nullptr);
    // tRNS without a palette goes before the image data.
    TPNGObject grey;
    Load(grey, Build(Header(1, 1, 8, 0), {}, {0, 0}));
    EXPECT_EQ(grey.Chunks().Add(&TChunktRNS::ClassInfo)->GetIndex(), 1);
}

// Pixel 0 uses entry 1, whose alpha in tRNS is 0, yet PixelAt gives it 255: that helper takes
// alpha from the alpha plane and never from tRNS.
TEST(PngChunks, PaletteEntriesAndTransparency) {
    TPNGObject png;
    Load(png, Build(Header(2, 1, 2, 3),
                    {MakeChunk("PLTE", {10, 20, 30, 40, 50, 60}), MakeChunk("tRNS", {255, 0})},
                    {0, 0x40}));
    auto* palette = static_cast<TChunkPLTE*>(png.Chunks().ItemFromClass(&TChunkPLTE::ClassInfo));
    // This value has red in its highest byte, 0x28323C, the reverse of the order the Rgb helper
    // gives.
    EXPECT_EQ(palette->GetPaletteItem(1), 40u << 16 | 50u << 8 | 60u);
    // Depth 2 leaves room for four entries, but PLTE sent two, so index 2 is already out of range.
    ExpectRaises<EPngError>([&] { palette->GetPaletteItem(2); }, EPNGUnknownPalEntryText);
    auto* trns = static_cast<TChunktRNS*>(png.Chunks().ItemFromClass(&TChunktRNS::ClassInfo));
    EXPECT_TRUE(trns->SingleTransparent());
    EXPECT_EQ(trns->AlphaValues()[1], 0);
    // tRNS may be shorter than the palette; entries it doesn't give stay opaque.
    EXPECT_EQ(trns->AlphaValues()[2], 255);
    // Indices 1 and 0.
    EXPECT_EQ(PixelAt(png, 0, 0), (TRgba{40, 50, 60, 255}));
    EXPECT_EQ(PixelAt(png, 1, 0), (TRgba{10, 20, 30, 255}));
}

// Found by fuzzing: an empty tRNS copied its data from no memory at all.
TEST(PngChunks, EmptyTransparencyLeavesEveryAlphaOpaque) {
    TPNGObject png;
    Load(png, Build(Header(1, 1, 8, 2), {MakeChunk("tRNS", {})}, {0, 1, 2, 3}));
    auto* trns = static_cast<TChunktRNS*>(png.Chunks().ItemFromClass(&TChunktRNS::ClassInfo));
    EXPECT_EQ(trns->AlphaValues()[0], 255);
    EXPECT_TRUE(trns->SingleTransparent());
}

TEST(PngObject, SizeComesOnlyFromTheHeader) {
    TPNGObject png;
    EXPECT_TRUE(png.GetEmpty());
    EXPECT_EQ(png.GetWidth(), 0);
    ExpectRaises<EPNGHeaderNotPresent>([&] { png.GetHeader(); }, EPNGHeaderNotPresentText);
    ExpectRaises<EPngError>([&] { png.SetWidth(3); }, EPNGCannotChangeSizeText);
    ExpectRaises<EPngError>([&] { png.SetHeight(3); }, EPNGCannotChangeSizeText);
    // A row of 65535 pixels of one bit takes 8192 bytes, the last bit unused, and one filter byte
    // goes before it.
    Load(png, Build(Header(65535, 1, 1, 0), {}, Bytes(1 + 8192, 0)));
    EXPECT_EQ(png.GetWidth(), 65535);
}

TEST(PngObject, PicturesOpenPngFilesThroughIt) {
    testsupport::TempDir dir;
    const Bytes file = Build(Header(2, 1, 8, 2), {}, {0, 1, 2, 3, 4, 5, 6});
    // The mixed case of the extension is deliberate: the picture must find the PNG class for it
    // all the same.
    const auto path = dir.Path() / "logo.Png";
    // The stream is a temporary, closed at the end of this statement, so the file is complete on
    // disk before the picture opens it.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    TPicture picture;
    picture.LoadFromFile(path.u16string());
    auto* png = dynamic_cast<TPNGObject*>(picture.Graphic());
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(picture.Width(), 2);
    EXPECT_EQ(PixelAt(*png, 1, 0), (TRgba{4, 5, 6, 255}));
    EXPECT_TRUE(TPicture::FileFormat(u"png") != nullptr);
}

TEST(PngObject, AFailedLoadKeepsTheChunksReadBeforeIt) {
    Bytes file = Build(Header(1, 1, 8, 0), {MakeChunk("tEXt", {'a', 0, 'b'})}, {0, 0});
    // An IEND chunk has no data and is 12 bytes: length, type and CRC. The file now ends right
    // after IDAT.
    file.resize(file.size() - 12); // no IEND
    TPNGObject png;
    ExpectRaises<EPngUnexpectedEnd>([&] { Load(png, file); }, EPNGUnexpectedEndText);
    // IHDR, tEXt and IDAT stay in the object although the load raised.
    EXPECT_EQ(png.Chunks().Count(), 3);
    EXPECT_EQ(png.Chunks().GetItem(2)->GetChunkName(), "IDAT");
}

TEST(PngObject, PixelMemoryBudgetIsSettable) {
    const size_t saved = GetPngMemoryBudget();
    // Rows of 100 pixels of 3 bytes are 300 bytes, already a multiple of four, so the pixels need
    // exactly 30,000 bytes. One byte less must be refused, and the same amount accepted.
    SetPngMemoryBudget(100 * 100 * 3 - 1);
    TPNGObject png;
    // The image data is empty here, so the budget has to be checked before rows are read, or
    // another exception would come first.
    ExpectRaises<EPNGOutMemory>([&] { Load(png, Build(Header(100, 100, 8, 2), {}, {})); },
                                EPNGOutMemoryText);
    SetPngMemoryBudget(100 * 100 * 3);
    Load(png, Build(Header(100, 100, 8, 2), {}, Bytes(100 * 301, 0)));
    // The budget is set for the whole process and not for one object, so later tests need the old
    // value back.
    SetPngMemoryBudget(saved);
}

TEST(PngObject, AssignCopiesChunksAndPixels) {
    TPNGObject source;
    Load(source, Build(Header(2, 1, 8, 6), {MakeChunk("gAMA", {0, 1, 0x86, 0xA0})},
                       {0, 10, 20, 30, 40, 50, 60, 70, 80}));
    TPNGObject copy;
    copy.Assign(&source);
    EXPECT_EQ(copy.Chunks().Count(), source.Chunks().Count());
    EXPECT_EQ(Pixels(copy), Pixels(source));
    // The gamma table has to follow the copied gAMA chunk; the identity table would give 128.
    EXPECT_EQ(copy.Gamma()[128], 186);
    // A chunk of another class cannot be assigned to a header, palette or gamma.
    TChunk* header = copy.Chunks().GetItem(0);
    TChunk* gamma = copy.Chunks().GetItem(1);
    ExpectRaises<EPngError>([&] { header->Assign(*gamma); }, EPNGCannotAssignChunkText);
    ExpectRaises<EPngError>([&] { gamma->Assign(*header); }, EPNGCannotAssignChunkText);
}

// ---- decoding

TEST(PngDecode, OneByOneTransparentBlackRgba) {
    TPNGObject png;
    Load(png, Build(Header(1, 1, 8, 6), {}, {0, 0, 0, 0, 0}));
    EXPECT_EQ(PixelAt(png, 0, 0), (TRgba{0, 0, 0, 0}));
    // Three colour bytes padded to four. The alpha byte isn't among them, as it lies in a plane of
    // its own.
    EXPECT_EQ(png.GetHeader()->BytesPerRow(), 4u);
}

TEST(PngDecode, ThreePixelOneBitRowsAreStridedToFourBytes) {
    TPNGObject png;
    // 0xA0 starts with the bits 101 and 0x40 with 010, which gives white, black, white over black,
    // white, black.
    Load(png, Build(Header(3, 2, 1, 0), {}, {0, 0xA0, 0, 0x40}));
    EXPECT_EQ(png.GetHeader()->BytesPerRow(), 4u);
    // RowSize counts the packed bytes of a row without filter byte or padding. PixelStep is the
    // distance back to the previous pixel for the filters and is 1 even where a pixel is smaller
    // than a byte.
    EXPECT_EQ(png.GetPixelInfo().RowSize, 1u);
    EXPECT_EQ(png.GetPixelInfo().PixelStep, 1u);
    const TRgba w{255, 255, 255, 255}, b{0, 0, 0, 255};
    EXPECT_EQ(Pixels(png), (std::vector<TRgba>{w, b, w, b, w, b}));
    EXPECT_EQ(png.GetHeader()->ImageRow(0), png.GetHeader()->ImageData() + 4); // bottom-up
}

TEST(PngDecode, FilterByteFiveLeavesTheRowUnfiltered) {
    TPNGObject png;
    // Filter types end at 4. Were 5 taken for Up, the second row would read 40 and 60; for Sub,
    // its second pixel would read 70.
    Load(png, Build(Header(2, 2, 8, 0), {}, {0, 10, 20, 5, 30, 40}));
    EXPECT_EQ(PixelAt(png, 0, 1).r, 30);
    EXPECT_EQ(PixelAt(png, 1, 1).r, 40);
}

// With no row above, the upper and upper-left neighbours count as 0, so the Paeth prediction is
// always the left byte, just as in Sub.
TEST(PngDecode, PaethOnTheFirstRowEqualsSub) {
    const Bytes row = {7, 200, 13, 99, 1, 250, 3, 77, 66, 55, 44, 33};
    Bytes paeth = {4}, sub = {1};
    paeth.insert(paeth.end(), row.begin(), row.end());
    sub.insert(sub.end(), row.begin(), row.end());
    for (uint8_t type : {2, 6}) { // 3- and 4-byte pixels
        TPNGObject a, b;
        // The twelve bytes make four pixels of 3 bytes or three pixels of 4.
        Load(a, Build(Header(type == 2 ? 4 : 3, 1, 8, type), {}, paeth));
        Load(b, Build(Header(type == 2 ? 4 : 3, 1, 8, type), {}, sub));
        EXPECT_EQ(Pixels(a), Pixels(b));
        // The second pixel's red adds the first one's 7 to the byte one pixel further on: 7 + 99 =
        // 106 for 3-byte pixels, 7 + 1 = 8 for 4-byte ones.
        EXPECT_EQ(PixelAt(a, 1, 0).r, uint8_t(7 + (type == 2 ? 99 : 1)));
    }
}

TEST(PngDecode, OneByOneAdam7) {
    TPNGObject png;
    // Of the seven passes only the first holds a pixel. The empty passes have no filter byte
    // either, so the data is four bytes in all.
    Load(png, Build(Header(1, 1, 8, 2, 1), {}, {0, 1, 2, 3}));
    EXPECT_EQ(png.InterlaceMethod(), imAdam7);
    EXPECT_EQ(PixelAt(png, 0, 0), (TRgba{1, 2, 3, 255}));
}

TEST(PngDecode, SixteenBitsDecodeAsTheirHighBytes) {
    const TRawImage wide = NoiseImage(2, 16, 9, 5, 11);
    TRawImage narrow = wide;
    narrow.bitDepth = 8;
    for (auto& row : narrow.rows) {
        Bytes high;
        // PNG stores 16-bit samples with the high byte first, so the even positions are the high
        // bytes.
        for (size_t i = 0; i < row.size(); i += 2)
            high.push_back(row[i]);
        row = high;
    }
    TPNGObject a, b;
    Load(a, EncodeWithLibpng(wide, {}));
    Load(b, EncodeWithLibpng(narrow, {}));
    // Whole rows are compared, padding included: 9 pixels take 27 bytes, padded to 28, so the
    // padding must come out the same in both images.
    const size_t bytes = a.GetHeader()->BytesPerRow() * 5;
    EXPECT_EQ(Bytes(a.GetHeader()->ImageData(), a.GetHeader()->ImageData() + bytes),
              Bytes(b.GetHeader()->ImageData(), b.GetHeader()->ImageData() + bytes));
}

TEST(PngDecode, EmptyImageDataChunksAreCrossed) {
    Bytes file = Build(Header(2, 1, 8, 0), {}, {0, 5, 6});
    const Bytes data = JoinIdat(file);
    file = ReplaceIdat(file, data, 3);
    // Place 2 is between the first and second of the 3-byte pieces, so the empty chunk comes while
    // the zlib stream is still unfinished.
    file = InsertChunk(file, 2, MakeChunk("IDAT", {}));
    TPNGObject png;
    Load(png, file);
    EXPECT_EQ(PixelAt(png, 1, 0).r, 6);
}

// Data past the image is inflated only so far (1 MiB): 64 MiB of zeros after
// the rows are not inflated to the end, so a wrong checksum there goes unseen.
TEST(PngDecode, DataPastTheImageIsInflatedOnlySoFar) {
    // The one row of the image: filter 0, then the pixel 1, 2, 3. Everything deflated after it
    // lies past the image.
    Bytes raw = {0, 1, 2, 3};
    z_stream z{};
    deflateInit(&z, 9);
    // Zeros shrink about a thousandfold, so the 64 MiB fit here with much to spare, and each
    // deflate call takes all its input.
    Bytes data(4 << 20);
    z.next_out = data.data();
    z.avail_out = uInt(data.size());
    z.next_in = raw.data();
    z.avail_in = uInt(raw.size());
    deflate(&z, Z_NO_FLUSH);
    const Bytes zeros(1 << 20, 0);
    for (int i = 0; i < 64; ++i) {
        z.next_in = const_cast<Bytef*>(zeros.data());
        z.avail_in = uInt(zeros.size());
        deflate(&z, i == 63 ? Z_FINISH : Z_NO_FLUSH);
    }
    data.resize(z.total_out);
    deflateEnd(&z);
    data.back() ^= 1; // the zlib checksum, never reached
    Bytes file = Build(Header(1, 1, 8, 2), {}, {0, 0, 0, 0});
    // The chunk's CRC is computed over the changed data and is correct; only the checksum inside
    // the zlib stream is wrong.
    file = ReplaceIdat(file, data, 1 << 30);
    TPNGObject png;
    Load(png, file);
    EXPECT_EQ(PixelAt(png, 0, 0), (TRgba{1, 2, 3, 255}));
}

// One IDAT of 65,537 bytes whose rows end in its first 65,535: the rest of
// the chunk is read into its checksum before the checksum.
TEST(PngDecode, RowsEndingBeforeTheLastIdatIsReadThroughStillLoad) {
    // The size of a level 0 stream depends on how zlib splits it into stored blocks, so the width
    // is searched for. With one block it is 65525: 65,526 bytes of row, 2 of header, 5 for the
    // block and 4 of checksum make 65,537.
    for (uint32_t width = 65400; width <= 65535; ++width) {
        const Bytes raw(width + 1, 0);
        const Bytes data = Deflate(raw, 0);
        if (data.size() != 65537) continue;
        Bytes file = Build(Header(width, 1, 8, 0), {}, raw);
        file = ReplaceIdat(file, data, 1 << 20);
        TPNGObject png;
        Load(png, file);
        EXPECT_EQ(png.GetWidth(), int(width));
        return;
    }
    // Without this the test would pass without having loaded anything.
    FAIL() << "no width gives 65,537 bytes";
}

} // namespace
} // namespace pngtest
