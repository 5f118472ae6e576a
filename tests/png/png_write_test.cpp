// Writing PNG images: the rows' filters, the IDAT split, the written depths,
// and load, save, load over every format, read back by libpng too. The
// compressed bytes depend on zlib's version: the tests look at the inflated
// image data, the chunks and their sizes.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/rtl/file_io.h"
#include "platform/rtl/streams.h"
#include "support/temp_dir.h"

#include "png/chunk_ihdr.h"
#include "png/chunks_ancillary.h"
#include "png_test_support.h"
#include "zlib_streams.h"

namespace pngtest {
namespace {

Bytes Save(const TPNGObject& png) {
    TMemoryStream stream;
    png.SaveToStream(stream);
    const auto* p = static_cast<const uint8_t*>(stream.Memory());
    return Bytes(p, p + stream.Size());
}

// The filter byte of each row of a plain image whose rows have rowBytes.
std::vector<int> RowFilters(const Bytes& file, size_t rowBytes) {
    const Bytes data = Inflate(JoinIdat(file));
    std::vector<int> filters;
    for (size_t i = 0; i < data.size(); i += rowBytes + 1)
        filters.push_back(data[i]);
    return filters;
}

std::vector<std::string> ChunkTypes(const Bytes& file) {
    std::vector<std::string> types;
    for (const TChunkRef& c : ListChunks(file))
        if (types.empty() || c.type != "IDAT" || types.back() != "IDAT") types.push_back(c.type);
    return types;
}

TEST(PngWrite, DefaultFilterIsSubOnEveryRow) {
    TPNGObject png;
    Load(png, EncodeWithLibpng(NoiseImage(2, 8, 20, 6, 1), {}));
    EXPECT_EQ(RowFilters(Save(png), 60), std::vector<int>(6, 1));
    png.SetFilters(TFilters(1u << pfNone));
    EXPECT_EQ(RowFilters(Save(png), 60), std::vector<int>(6, 0));
}

TEST(PngWrite, ScoredFiltersTakeTheMostRepeatsAndSubOnTies) {
    // Grey, 16 wide: a constant row (Sub and Up tie), noise, the same noise
    // again (Up is all zeros).
    TRawImage image = NoiseImage(0, 8, 16, 3, 5);
    image.rows[0] = Bytes(16, 7);
    image.rows[2] = image.rows[1];
    TPNGObject png;
    Load(png, EncodeWithLibpng(image, {}));
    png.SetFilters(TFilters(1u << pfSub | 1u << pfUp));
    const auto filters = RowFilters(Save(png), 16);
    ASSERT_EQ(filters.size(), 3u);
    EXPECT_EQ(filters[0], 1);
    EXPECT_EQ(filters[2], 2);

    // Rows of two bytes have no position to score: no filter.
    TPNGObject narrow;
    Load(narrow, EncodeWithLibpng(NoiseImage(0, 8, 2, 3, 5), {}));
    narrow.SetFilters(TFilters(1u << pfSub | 1u << pfUp));
    EXPECT_EQ(RowFilters(Save(narrow), 2), std::vector<int>(3, 0));
}

TEST(PngWrite, CompressedDataSplitsIntoIdatsOfTheLargestSize) {
    // Stored (level 0) noise: 69,979 bytes of rows give 70,000 bytes of
    // compressed data.
    TPNGObject png;
    Load(png, EncodeWithLibpng(NoiseImage(0, 8, 90, 769, 3), {}));
    png.SetCompressionLevel(0);
    png.SetFilters(TFilters(1u << pfNone));
    std::vector<uint32_t> sizes;
    for (const TChunkRef& c : ListChunks(Save(png)))
        if (c.type == "IDAT") sizes.push_back(c.length);
    EXPECT_EQ(sizes, (std::vector<uint32_t>{65535, 4465}));

    png.SetMaxIdatSize(100); // below the least: 65,535
    EXPECT_EQ(png.MaxIdatSize(), 65535u);
    png.SetMaxIdatSize(1 << 20);
    sizes.clear();
    for (const TChunkRef& c : ListChunks(Save(png)))
        if (c.type == "IDAT") sizes.push_back(c.length);
    EXPECT_EQ(sizes, (std::vector<uint32_t>{70000}));
}

TEST(PngWrite, TwoBitsGoOutAsFourAndSixteenAsPairs) {
    TPNGObject grey2;
    Load(grey2, EncodeWithLibpng(NoiseImage(0, 2, 5, 2, 9), {}));
    const Bytes file2 = Save(grey2);
    EXPECT_EQ(file2[8 + 8 + 8], 4); // the IHDR's bit depth
    TPNGObject again;
    Load(again, file2);
    EXPECT_EQ(FirstDifference(Pixels(again), Pixels(grey2)), -1);

    TRawImage image{2, 1, 0, 16, {{0x12, 0x34, 0xAB, 0xCD}}, {}};
    TPNGObject grey16;
    Load(grey16, EncodeWithLibpng(image, {}));
    grey16.SetFilters(TFilters(1u << pfNone));
    const Bytes file16 = Save(grey16);
    EXPECT_EQ(file16[24], 16);
    EXPECT_EQ(Inflate(JoinIdat(file16)), (Bytes{0, 0x12, 0, 0xAB, 0}));
}

TEST(PngWrite, ChunksKeepTheirOrderAndContents) {
    TRawImage image = NoiseImage(3, 4, 7, 3, 2);
    Bytes file = EncodeWithLibpng(image, {});
    const Bytes text = {'k', 'e', 'y', 0, 'v', 'a', 'l'};
    file = InsertChunk(file, 2, MakeChunk("tRNS", {255, 0, 128}));
    file = InsertChunk(file, 3, MakeChunk("tIME", {0x07, 0xEA, 12, 12, 16, 30, 5}));
    file = InsertChunk(file, 4, MakeChunk("tEXt", text));
    file = InsertChunk(file, 5, MakeChunk("abCd", {1, 2, 3}));
    TPNGObject png;
    Load(png, file);
    png.AddzTXt("note", "a compressed text");
    const Bytes saved = Save(png);
    EXPECT_EQ(ChunkTypes(saved), (std::vector<std::string>{"IHDR", "PLTE", "tRNS", "tIME", "tEXt",
                                                           "abCd", "IDAT", "zTXt", "IEND"}));
    TPNGObject back;
    Load(back, saved);
    EXPECT_EQ(FirstDifference(Pixels(back), Pixels(png)), -1);
    auto* time = static_cast<TChunktIME*>(back.Chunks().ItemFromClass(&TChunktIME::ClassInfo));
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(time->Year, 2026);
    EXPECT_EQ(time->Second, 5);
    auto* z = static_cast<TChunkzTXt*>(back.Chunks().ItemFromClass(&TChunkzTXt::ClassInfo));
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(z->Text, "a compressed text");
    EXPECT_EQ(DecodeWithLibpng(saved), DecodeWithLibpng(file));
}

TEST(PngWrite, SaveToFileReplacesTheFileWhole) {
    testsupport::TempDir dir;
    TPNGObject png;
    Load(png, EncodeWithLibpng(NoiseImage(6, 8, 9, 7, 4), {}));
    testsupport::WriteBytes(dir.Path() / "logo.png", "old");
    png.SaveToFile(dir.Wide("logo.png"));
    TPNGObject back;
    back.LoadFromFile(dir.Wide("logo.png"));
    EXPECT_EQ(FirstDifference(Pixels(back), Pixels(png)), -1);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

TEST(PngWrite, AFailedSaveLeavesTheOldFile) {
    testsupport::TempDir dir;
    TPNGObject png;
    Load(png, EncodeWithLibpng(NoiseImage(2, 8, 9, 7, 4), {}));
    testsupport::WriteBytes(dir.Path() / "logo.png", "old");
    {
        rtl::TScopedBeforeRenameHook failing(
            [](const AnsiString&) { throw EWriteError(u"disk full"); });
        EXPECT_THROW(png.SaveToFile(dir.Wide("logo.png")), EWriteError);
    }
    EXPECT_EQ(testsupport::ReadBytes(dir.Path() / "logo.png"), "old");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

// A gAMA chunk acts on the chunks read after it only: a palette or image data
// read before it took no gamma, and saving them must not put one on them.
// Saved and loaded again, the image has the pixels it loaded.
TEST(PngWrite, AGammaAfterThePaletteOrTheDataSavesThePixelsItLoaded) {
    const struct {
        const char* Name;
        int ColorType;
        const char* After; // the chunk the gAMA follows
    } cases[] = {
        {"palette, gAMA after PLTE", 3, "PLTE"},
        {"palette, gAMA after IDAT", 3, "IDAT"},
        {"RGB, gAMA after IDAT", 2, "IDAT"},
        {"palette, gAMA after IHDR", 3, "IHDR"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const Bytes plain = EncodeWithLibpng(NoiseImage(c.ColorType, 8, 23, 11, 7), {});
        const std::vector<TChunkRef> chunks = ListChunks(plain);
        size_t after = 0;
        for (size_t i = 0; i < chunks.size(); ++i)
            if (chunks[i].type == c.After) after = i;
        const Bytes file = InsertChunk(plain, after + 1, MakeChunk("gAMA", {0, 1, 0x86, 0xA0}));
        TPNGObject first;
        Load(first, file);
        TPNGObject second;
        Load(second, Save(first));
        EXPECT_EQ(FirstDifference(Pixels(second), Pixels(first)), -1);
    }
}

class WriteMatrix : public testing::TestWithParam<TFormat> {};

TEST_P(WriteMatrix, LoadSaveLoadKeepsThePixelsAndLibpngReadsThem) {
    const TFormat f = GetParam();
    for (bool interlace : {false, true})
        for (uint32_t gamma : {0u, 45455u}) {
            SCOPED_TRACE(testing::Message() << "interlace " << interlace << " gamma " << gamma);
            TEncodeOptions options;
            options.interlace = interlace;
            options.gamma = gamma;
            const Bytes file =
                EncodeWithLibpng(NoiseImage(f.colorType, f.bitDepth, 37, 29, 4), options);
            TPNGObject first;
            Load(first, file);
            for (uint8_t filters : {uint8_t(1u << pfSub), uint8_t(0x1F)}) {
                first.SetFilters(TFilters(filters));
                const Bytes saved = Save(first);
                TPNGObject second;
                Load(second, saved);
                if (gamma == 0) {
                    // Exactly the pixels, as we and libpng read them.
                    ASSERT_EQ(FirstDifference(Pixels(second), Pixels(first)), -1);
                    ASSERT_EQ(FirstDifference(DecodeWithLibpng(saved), Pixels(first)), -1);
                } else {
                    // Through a gamma the levels may merge; libpng reads the file
                    // as we do.
                    ASSERT_EQ(FirstDifference(Pixels(second), DecodeWithLibpng(saved)), -1);
                }
            }
        }
}

INSTANTIATE_TEST_SUITE_P(AllFormats, WriteMatrix, testing::ValuesIn(AllFormats()),
                         [](const auto& param) { return FormatName(param.param); });

} // namespace
} // namespace pngtest
