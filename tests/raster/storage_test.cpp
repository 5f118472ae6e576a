/*
 * Takes bitmaps out through a stream, a file, a resource, a property filer and the clipboard and
 * back again, and compares the result with Equal. Several pictures have partial or zero alpha, so
 * that lost alpha shows. Failure cases sit beside the good ones: a failed stream load, for one,
 * must leave the pixels alone and still fire OnChange once. The tests rewind a stream themselves
 * between writing and reading.
 */
#include <gtest/gtest.h>

#include "pixels.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/clipboard_pictures.h"
#include "platform/graphics/graphics_errors.h"
#include "platform/graphics/resources.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/file_io.h"
#include "platform/rtl/filer.h"
#include "support/temp_dir.h"

namespace {

using pixels::Pixels;

std::string Bytes(TMemoryStream& S) {
    return std::string(static_cast<const char*>(S.Memory()), size_t(S.Size()));
}

TEST(RasterStorage, StreamsHoldA32BitBitmapFileWithItsAlpha) {
    TBitmap32 b, back;
    pixels::Fill(b, 2, 2, {0x80102030, 0xFF405060, 0x00708090, 0x12345678});
    TMemoryStream s;
    b.SaveToStream(s);
    std::string bytes = Bytes(s);
    // A 14-byte file header and a 40-byte information header make 54; the check also keeps the
    // index 28 below in range.
    ASSERT_GT(bytes.size(), 54u);
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    EXPECT_EQ(bytes[28], 32); // bits a pixel
    s.SetPosition(0);
    int changes = 0;
    back.OnChange = [&](TObject*) { ++changes; };
    back.LoadFromStream(s);
    EXPECT_GE(changes, 1);
    EXPECT_TRUE(back.Equal(&b));
}

TEST(RasterStorage, AFailedStreamLoadKeepsThePixelsAndStillSignals) {
    TBitmap32 b;
    pixels::Fill(b, 1, 1, {42});
    TMemoryStream s;
    // The right two-letter signature with no usable headers behind it.
    WriteStreamBytes(s, "BMnot a bitmap at all, far too short");
    s.SetPosition(0);
    int changes = 0;
    b.OnChange = [&](TObject*) { ++changes; };
    EXPECT_THROW(b.LoadFromStream(s), EInvalidGraphic);
    EXPECT_EQ(Pixels(b), (std::vector<TColor32>{42}));
    EXPECT_EQ(changes, 1);
}

TEST(RasterStorage, FilesAreReplacedWholeOrNotAtAll) {
    testsupport::TempDir dir;
    TBitmap32 b, back;
    pixels::Fill(b, 3, 1, {0xFF0000FF, 0x8000FF00, 0x00FF0000});
    b.SaveToFile(dir.Wide("a.bmp"));
    back.LoadFromFile(dir.Wide("a.bmp"));
    EXPECT_TRUE(back.Equal(&b));
    testsupport::WriteBytes(dir.Path() / "b.bmp", "old");
    {
        // The hook throws during the save, so the new contents must not reach b.bmp. It lasts to
        // the end of this block, and the later calls run without it.
        rtl::TScopedBeforeRenameHook failing(
            [](const AnsiString&) { throw EWriteError(rtl::kWriteErrorText); });
        EXPECT_THROW(b.SaveToFile(dir.Wide("b.bmp")), EWriteError);
    }
    EXPECT_EQ(testsupport::ReadBytes(dir.Path() / "b.bmp"), "old");
    EXPECT_THROW(back.LoadFromFile(dir.Wide("missing.bmp")), Exception);
    EXPECT_TRUE(back.Equal(&b));
}

TEST(RasterStorage, ResourcesByNameAndNumber) {
    TBitmap32 b, back;
    pixels::Fill(b, 1, 2, {0xFF123456, 0xFF654321});
    static TMemoryStream s; // registered bytes must outlive the program's use
    b.SaveToStream(s);
    // A numbered resource is registered under a # and its number, so LoadFromResourceID(7) finds
    // this one; the other name is looked up below in mixed case, so lookup must ignore case.
    RegisterResource("#7", static_cast<const uint8_t*>(s.Memory()), size_t(s.Size()));
    RegisterResource("RASTERTEST", static_cast<const uint8_t*>(s.Memory()), size_t(s.Size()));
    back.LoadFromResourceID(7);
    EXPECT_TRUE(back.Equal(&b));
    // Emptied so that the second load cannot pass on pixels left by the first.
    back.SetSize(0, 0);
    back.LoadFromResourceName("RasterTest");
    EXPECT_TRUE(back.Equal(&b));
    int changes = 0;
    back.OnChange = [&](TObject*) { ++changes; };
    EXPECT_THROW(back.LoadFromResourceID(8), EResNotFound);
    EXPECT_EQ(changes, 1);
}

// A filer of the tests: it writes a property's data into a stream when told
// it has some, and feeds that stream back to its reader.
class RecordingFiler : public TFiler {
public:
    using TFiler::TFiler;
    // WriteData runs at once, while ReadData is kept for the test to call later, so the bitmap
    // that supplied it must still exist then.
    void DefineBinaryProperty(const WideString& Name, const TStreamProc& ReadData,
                              const TStreamProc& WriteData, bool HasData) override {
        names.push_back(Name);
        stored = HasData;
        if (HasData) WriteData(data);
        read = ReadData;
    }
    std::vector<WideString> names;
    bool stored = false;
    TMemoryStream data;
    TStreamProc read;
};

TEST(RasterStorage, TheDataPropertyIsStoredWhenItDiffersFromTheAncestor) {
    TBitmap32 b, same, other, empty;
    pixels::Fill(b, 2, 1, {1, 2});
    pixels::Fill(same, 2, 1, {1, 2});
    pixels::Fill(other, 2, 1, {1, 3});
    TBitmap platform;
    // An empty bitmap has nothing to store, and an ancestor of another class cannot count as
    // equal, so b is stored against it.
    struct Case {
        const char* name;
        TBitmap32* bitmap;
        const TPersistent* ancestor;
        bool stored;
    } cases[] = {
        {"no ancestor", &b, nullptr, true},
        {"empty, no ancestor", &empty, nullptr, false},
        {"equal ancestor", &b, &same, false},
        {"different ancestor", &b, &other, true},
        {"ancestor of another class", &b, &platform, true},
    };
    for (const Case& c : cases) {
        RecordingFiler filer(c.ancestor);
        c.bitmap->DefineProperties(filer);
        EXPECT_EQ(filer.names, std::vector<WideString>{u"Data"}) << c.name;
        EXPECT_EQ(filer.stored, c.stored) << c.name;
    }
    RecordingFiler filer;
    b.DefineProperties(filer);
    EXPECT_EQ(filer.data.Size(), 16);
    filer.data.SetPosition(0);
    filer.read(filer.data);
    EXPECT_TRUE(b.Equal(&same));
    TBitmap32 read;
    // The read above used up the stream, so it is rewound for the second one.
    filer.data.SetPosition(0);
    RecordingFiler reader;
    // The bitmap is still empty, so this call writes nothing and serves to fetch its ReadData,
    // which is then fed the data written by b.
    read.DefineProperties(reader);
    reader.read(filer.data);
    EXPECT_TRUE(read.Equal(&b));
}

} // namespace

namespace {

TEST(RasterStorage, TheClipboardTakesAndGivesTheBitmapWithItsAlpha) {
    TBitmap32 b, back;
    pixels::Fill(b, 3, 1, {0x80102030, 0xFF405060, 0x40FFFFFF});
    PictureClipboard().Assign(&b);
    ASSERT_TRUE(PictureClipboard().HasPicture());
    back.Assign(&PictureClipboard());
    EXPECT_TRUE(back.Equal(&b));

    // A platform bitmap of 32 bits too; one of fewer bits goes opaque.
    TBitmap platform, taken;
    platform.SetPixelFormat(TPixelFormat::pf24bit);
    platform.SetSize(1, 1);
    platform.Surface().SetPixel(0, 0, 0x00ABCDEF);
    platform.SaveToClipboardFormat();
    // taken reads what platform has just put on the clipboard in place of b's picture, so the
    // order of these calls matters.
    taken.LoadFromClipboardFormat();
    EXPECT_EQ(taken.PixelFormat(), TPixelFormat::pf32bit);
    EXPECT_EQ(taken.Surface().Pixel(0, 0), 0xFFABCDEFu);
}

} // namespace
