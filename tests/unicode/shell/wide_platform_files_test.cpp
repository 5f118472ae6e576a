/*
 * Exercises the wide-character file, string, listing and text-drawing calls against real results
 * on a POSIX system: files in temporary folders, raw descriptors and pixels on in-memory surfaces.
 * Wide names go into the calls, while the same files are written and read back through UTF-8
 * paths, so the conversion of names is checked along with the operation. Within a test the steps
 * build on one another, since later calls rely on files, handles or sizes left by earlier ones.
 * The drawing tests measure a letter first and derive their expected rectangles from it, so they
 * don't depend on exact font metrics.
 */
#include "unicode/shell/wide_platform_files.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/graphics/painter_canvas.h"
#include "platform/graphics/recording_canvas.h"
#include "platform/rtl/utf.h"
#include "support/temp_dir.h"
#include "unicode/text/uc_streams.h"
#include "unicode/text/wide_file_utils.h"
#include "unicode/text/wide_modules.h"

namespace {

// Follows one file through copy, move, attribute change and deletion. The order carries the
// meaning: a call that succeeds once is repeated to show that it fails when its target already
// exists or its source is gone.
TEST(WidePlatformFilesTest, FileAndDirectoryCalls) {
    testsupport::TempDir dir;
    const WideString file = dir.Wide("é.txt");
    const WideString copy = dir.Wide("copie.txt");
    const WideString moved = dir.Wide("déplacé.txt");
    const WideString sub = dir.Wide("sous");
    testsupport::WriteBytes(dir.Path() / "é.txt", "abc");

    EXPECT_EQ(Uc_GetFileAttributesW(dir.Wide("absent").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(Uc_GetFileAttributesW(file.c_str()) & faDirectory, 0u);
    // The last argument forbids overwriting, so the first copy succeeds and the identical second
    // one fails because the target is now there.
    EXPECT_TRUE(Uc_CopyFileW(file.c_str(), copy.c_str(), true));
    EXPECT_FALSE(Uc_CopyFileW(file.c_str(), copy.c_str(), true));
    // A move doesn't replace an existing target. The source must survive this failure, because the
    // next line moves it.
    EXPECT_FALSE(Uc_MoveFileW(file.c_str(), copy.c_str()));
    EXPECT_TRUE(Uc_MoveFileW(file.c_str(), moved.c_str()));
    EXPECT_EQ(testsupport::ReadBytes(dir.Path() / "déplacé.txt"), "abc");
    EXPECT_TRUE(Uc_SetFileAttributesW(moved.c_str(), faReadOnly));
    EXPECT_NE(Uc_GetFileAttributesW(moved.c_str()) & faReadOnly, 0u);
    // Setting 0 clears the read-only mark, so the deletions that follow are tried on an ordinary
    // file.
    EXPECT_TRUE(Uc_SetFileAttributesW(moved.c_str(), 0));
    EXPECT_TRUE(Uc_DeleteFileW(moved.c_str()));
    EXPECT_FALSE(Uc_DeleteFileW(moved.c_str()));
    EXPECT_TRUE(Uc_CreateDirectoryW(sub.c_str()));
    EXPECT_NE(Uc_GetFileAttributesW(sub.c_str()) & faDirectory, 0u);
    EXPECT_TRUE(Uc_RemoveDirectoryW(sub.c_str()));
    uint32_t perCluster = 0, perSector = 0, free = 0, total = 0;
    EXPECT_TRUE(Uc_GetDiskFreeSpaceW(dir.Wide("").c_str(), &perCluster, &perSector, &free, &total));
    EXPECT_GT(total, 0u);
}

// Covers what the calls return when the buffer fits and when it doesn't. On success the length
// leaves out the terminator; most calls given too little room report the size needed with the
// terminator, but the module name is cut instead.
TEST(WidePlatformFilesTest, BufferRules) {
    testsupport::TempDir dir;
    const WideString file = dir.Wide("f.txt");
    // The file has to exist for the short-path call below, which returns 0 for an absent name.
    testsupport::WriteBytes(dir.Path() / "f.txt", "");
    char16_t buffer[300];
    char16_t* filePart = nullptr;
    const uint32_t length = Uc_GetFullPathNameW(file.c_str(), 300, buffer, &filePart);
    EXPECT_EQ(WideString(buffer), file);
    EXPECT_EQ(length, file.size());
    EXPECT_EQ(WideString(filePart), u"f.txt");
    // Three units can't hold the path, so the result is the room required: the path's length plus
    // one for the terminator.
    EXPECT_EQ(Uc_GetFullPathNameW(file.c_str(), 3, buffer, nullptr), file.size() + 1);
    EXPECT_EQ(Uc_GetShortPathNameW(file.c_str(), buffer, 300), file.size());
    EXPECT_EQ(Uc_GetShortPathNameW(dir.Wide("absent").c_str(), buffer, 300), 0u);

    const WideString module = WideGetModuleFileName();
    EXPECT_EQ(Uc_GetModuleFileNameW(nullptr, buffer, 300), module.size());
    EXPECT_EQ(WideString(buffer), module);
    // A short buffer is filled to its last unit and the result equals its size. No terminator is
    // expected, so the next line builds its string from an explicit count of 4.
    EXPECT_EQ(Uc_GetModuleFileNameW(nullptr, buffer, 4), 4u);
    EXPECT_EQ(WideString(buffer, 4), module.substr(0, 4));

    const uint32_t tempLength = Uc_GetTempPathW(300, buffer);
    EXPECT_EQ(buffer[tempLength - 1], u'/');
    // Room for one unit is too little, so the result is one more than the length returned above,
    // counting the terminator.
    EXPECT_EQ(Uc_GetTempPathW(1, buffer), tempLength + 1);

    uint32_t size = 300;
    EXPECT_TRUE(Uc_GetUserNameW(buffer, &size));
    EXPECT_EQ(size, WideString(buffer).size());
    // The size goes in as the buffer's capacity and comes back changed: after a failure it's the
    // room needed with the terminator, after a success the length without it.
    uint32_t tooSmall = 1;
    EXPECT_FALSE(Uc_GetComputerNameW(buffer, &tooSmall));
    EXPECT_GT(tooSmall, 1u);
    // Passing back exactly the reported size must be enough. A name of 5 units would report 6
    // here, then succeed and leave 5.
    size = tooSmall;
    EXPECT_TRUE(Uc_GetComputerNameW(buffer, &size));
    EXPECT_EQ(size + 1, tooSmall);
}

TEST(WidePlatformFilesTest, TempFileNames) {
    testsupport::TempDir dir;
    const WideString path = dir.Wide("");
    char16_t name[260];
    // A nonzero number is used as given: the prefix is cut to three letters, the number is written
    // in hexadecimal, and no file is created. Thus "lumeno" and 0x1A2B give lum1A2B.tmp.
    EXPECT_EQ(Uc_GetTempFileNameW(path.c_str(), u"lumeno", 0x1A2B, name), 0x1A2Bu);
    EXPECT_EQ(WideString(name), dir.Wide("lum1A2B.tmp"));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "lum1A2B.tmp"));
    // With 0 the call picks a number itself and creates the file, which reserves the name.
    const uint32_t unique = Uc_GetTempFileNameW(path.c_str(), u"ab", 0, name);
    EXPECT_NE(unique, 0u);
    EXPECT_TRUE(WideFileExists(name));
    // The file from the previous call still exists, so the same prefix must yield another number.
    EXPECT_NE(Uc_GetTempFileNameW(path.c_str(), u"ab", 0, name), unique);
    const WideString missing = dir.Wide("missing");
    EXPECT_EQ(Uc_GetTempFileNameW(missing.c_str(), u"ab", 0, name), 0u);
}

// Block 2 holds identifiers 16..31: entry 0 is "", entry 1 "Bonjour".
const char kBlock2[] = "\0\0\x07\0B\0o\0n\0j\0o\0u\0r\0";
// Registration happens during static initialisation, before a test runs. Subtracting 1 drops the
// terminator the compiler adds to the literal, leaving only the bytes of the block. Identifier 17
// is found as block 17 / 16 + 1 = 2, entry 17 % 16 = 1.
const bool kBlock2Registered = RegisterUcResource(u"#6", u"#2", kBlock2, sizeof kBlock2 - 1);

TEST(WidePlatformFilesTest, StringTableEntries) {
    ASSERT_TRUE(kBlock2Registered);
    char16_t buffer[16];
    EXPECT_EQ(Uc_LoadStringW(nullptr, 17, buffer, 16), 7);
    EXPECT_EQ(WideString(buffer), u"Bonjour");
    // A buffer of 4 takes three letters and the terminator, and the result counts only the letters
    // copied.
    EXPECT_EQ(Uc_LoadStringW(nullptr, 17, buffer, 4), 3);
    EXPECT_EQ(WideString(buffer), u"Bon");
    // One unit has room for the terminator alone, so nothing is copied but the buffer is still
    // ended.
    EXPECT_EQ(Uc_LoadStringW(nullptr, 17, buffer, 1), 0);
    EXPECT_EQ(buffer[0], 0);
    // With no buffer and size 0 the call reports the full length of the entry.
    EXPECT_EQ(Uc_LoadStringW(nullptr, 17, nullptr, 0), 7);
    EXPECT_EQ(Uc_LoadStringW(nullptr, 16, buffer, 16), 0);
    // Entry 2 lies past the end of the registered bytes, which stop after entry 1; it reads as
    // empty. Identifier 40 below belongs to block 3, which isn't registered here.
    EXPECT_EQ(Uc_LoadStringW(nullptr, 18, buffer, 16), 0);
    EXPECT_EQ(Uc_LoadStringW(nullptr, 40, buffer, 16), 0);
}

// The handle's pointer value is the file descriptor itself, which lets the test call read and
// write directly on what was opened.
int Descriptor(void* handle) { return static_cast<int>(reinterpret_cast<intptr_t>(handle)); }

// Takes one file through the dispositions in turn: created, refused as already existing, opened
// for reading, then emptied. Access rights are checked through the descriptor, not just by whether
// opening succeeded.
TEST(WidePlatformFilesTest, CreateFileOpensAsTheDispositionSays) {
    testsupport::TempDir dir;
    const WideString name = dir.Wide("Žluťoučký.txt");
    void* file = Uc_CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_EQ(::write(Descriptor(file), "abc", 3), 3);
    EXPECT_TRUE(CloseHandle(file));
    EXPECT_EQ(testsupport::ReadBytes(dir.Path() / "Žluťoučký.txt"), "abc");
    EXPECT_EQ(Uc_CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr),
              INVALID_HANDLE_VALUE)
        << "it exists";

    file = Uc_CreateFileW(name.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    char read[4] = {};
    // Four bytes are requested and three arrive, so the file holds nothing beyond "abc".
    EXPECT_EQ(::read(Descriptor(file), read, sizeof read), 3);
    EXPECT_EQ(std::string(read, 3), "abc");
    EXPECT_EQ(::write(Descriptor(file), "x", 1), -1) << "opened for reading only";
    EXPECT_TRUE(CloseHandle(file));

    // Truncating needs write access. The refusal comes before the successful call below, which
    // asks for both rights and empties the file.
    EXPECT_EQ(Uc_CreateFileW(name.c_str(), GENERIC_READ, 0, nullptr, TRUNCATE_EXISTING, 0, nullptr),
              INVALID_HANDLE_VALUE);
    file = Uc_CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING,
                          0, nullptr);
    EXPECT_TRUE(CloseHandle(file));
    EXPECT_EQ(testsupport::ReadBytes(dir.Path() / "Žluťoučký.txt"), "");

    const WideString made = dir.Wide("nové.txt");
    EXPECT_EQ(Uc_CreateFileW(made.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
              INVALID_HANDLE_VALUE);
    // OPEN_ALWAYS creates the missing file that OPEN_EXISTING has just refused. The attribute is
    // given to the new file, even though this handle is opened for writing.
    file = Uc_CreateFileW(made.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                          FILE_ATTRIBUTE_READONLY, nullptr);
    EXPECT_TRUE(CloseHandle(file));
    EXPECT_NE(Uc_GetFileAttributesW(made.c_str()) & faReadOnly, 0u);
    EXPECT_EQ(
        Uc_CreateFileW(dir.Wide("").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
        INVALID_HANDLE_VALUE)
        << "a directory";
    // 9 is not a known disposition, and the call fails even though the file exists and is
    // readable.
    EXPECT_EQ(Uc_CreateFileW(name.c_str(), GENERIC_READ, 0, nullptr, 9, 0, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_FALSE(CloseHandle(INVALID_HANDLE_VALUE));
}

// Names outside any 8-bit page, as the directory holds them (UTF-8 on
// disk); a size beyond 32 bits in its two halves; the times in 100 ns steps
// since 1601.
TEST(WidePlatformFilesTest, FindListsAFolderAsTheDirectoryHoldsIt) {
    testsupport::TempDir dir;
    const std::string names[] = {"Łódź.txt", "Москва.ini", "日本語.txt", "\xF0\x9F\x98\x80.txt",
                                 "Ünter",    ".caché"};
    for (const std::string& name : names)
        testsupport::WriteBytes(dir.Path() / name, "abc");
    // The loop above wrote this name as a plain file; it's replaced by a folder so that the
    // listing contains a real subdirectory.
    std::filesystem::remove(dir.Path() / "Ünter");
    std::filesystem::create_directory(dir.Path() / "Ünter");
    const std::string big = (dir.Path() / "groß.bin").string();
    {
        const int fd = ::open(big.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        // The length is 2^32 + 5, which must come back as a high half of 1 and a low half of 5.
        // Being sparse, the file needs no 4 GB of disk space.
        ASSERT_EQ(::ftruncate(fd, (int64_t{1} << 32) + 5), 0) << "a sparse file";
        // The first entry is the access time, the second the modification time. They differ by
        // half a second, so exchanged fields or a lost fraction would show.
        const timespec times[2] = {{1614834367, 0}, {1614834367, 500000000}};
        ASSERT_EQ(::futimens(fd, times), 0);
        ::close(fd);
    }

    std::map<WideString, WIN32_FIND_DATAW> found;
    WIN32_FIND_DATAW data;
    void* listing = Uc_FindFirstFileW(dir.Wide("*").c_str(), &data);
    ASSERT_NE(listing, INVALID_HANDLE_VALUE);
    // The first call already fills the record, so it is stored before the next is requested. The
    // bound of 100 ends the loop if the listing never finishes.
    do {
        found[data.cFileName] = data;
    } while (Uc_FindNextFileW(listing, &data) && found.size() < 100);
    EXPECT_FALSE(Uc_FindNextFileW(listing, &data)) << "stays at its end";
    EXPECT_TRUE(FindClose(listing));

    // The standard iterator skips "." and "..", so they are put in by hand. With the six names and
    // the large file that makes nine entries.
    std::map<WideString, bool> expected{{u".", true}, {u"..", true}, {u"groß.bin", false}};
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        expected[rtl::Utf8ToUtf16(entry.path().filename().string())] = entry.is_directory();
    ASSERT_EQ(expected.size(), 9u);
    ASSERT_EQ(found.size(), expected.size());
    for (const auto& [name, directory] : expected) {
        SCOPED_TRACE(rtl::Utf16ToUtf8(name));
        // Stops before the lookups below, since indexing the map with an absent name would insert
        // an empty record.
        ASSERT_EQ(found.count(name), 1u);
        EXPECT_EQ((found[name].dwFileAttributes & faDirectory) != 0, directory);
        EXPECT_EQ(found[name].cAlternateFileName[0], 0);
    }
    EXPECT_EQ(found.count(u"\U0001F600.txt"), 1u) << "a pair of units";
    // A leading dot is what makes a file hidden here.
    EXPECT_NE(found[u".caché"].dwFileAttributes & faHidden, 0u);
    EXPECT_EQ(found[u"Москва.ini"].nFileSizeLow, 3u);
    const WIN32_FIND_DATAW& large = found[u"groß.bin"];
    EXPECT_EQ(large.nFileSizeHigh, 1u);
    EXPECT_EQ(large.nFileSizeLow, 5u);
    // The high half is widened before the shift, because shifting a 32-bit value by 32 bits is
    // undefined.
    const uint64_t written =
        uint64_t(large.ftLastWriteTime.dwHighDateTime) << 32 | large.ftLastWriteTime.dwLowDateTime;
    // 11644473600 is the number of seconds from 1601 to 1970, and a second has 10000000 steps. The
    // half second set above adds 5000000.
    EXPECT_EQ(written, (uint64_t{1614834367} + 11644473600) * 10000000 + 5000000);
    const uint64_t accessed = uint64_t(large.ftLastAccessTime.dwHighDateTime) << 32 |
                              large.ftLastAccessTime.dwLowDateTime;
    EXPECT_EQ(accessed, (uint64_t{1614834367} + 11644473600) * 10000000);
    EXPECT_NE(large.ftCreationTime.dwHighDateTime, 0u);

    // A pattern, matched without regard to case; nothing matching fails.
    listing = Uc_FindFirstFileW(dir.Wide("*.TXT").c_str(), &data);
    ASSERT_NE(listing, INVALID_HANDLE_VALUE);
    // Starts at one because the opening call has already delivered the first match.
    size_t texts = 1;
    while (Uc_FindNextFileW(listing, &data))
        ++texts;
    EXPECT_TRUE(FindClose(listing));
    // The three .txt names match although the pattern is in capitals; the .ini, .bin and
    // extensionless names don't.
    EXPECT_EQ(texts, 3u);
    EXPECT_EQ(Uc_FindFirstFileW(dir.Wide("*.none").c_str(), &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(Uc_FindFirstFileW(dir.Wide("absent/*").c_str(), &data), INVALID_HANDLE_VALUE);
    EXPECT_FALSE(FindClose(INVALID_HANDLE_VALUE));
}

// Calls that have no window, system folder, version data or library to work on must report failure
// through their return values.
TEST(WidePlatformFilesTest, CallsWithNothingToReachFail) {
    EXPECT_FALSE(Uc_SetWindowTextW(nullptr, u"x"));
    EXPECT_EQ(Uc_GetWindowsDirectoryW(nullptr, 0), 0u);
    // Starts at a nonzero value so that the 0 expected afterwards can only have been written by
    // the call.
    uint32_t handle = 5;
    EXPECT_EQ(Uc_GetFileVersionInfoSizeW(u"x", &handle), 0u);
    EXPECT_EQ(handle, 0u);
    EXPECT_EQ(Uc_LoadLibraryW(u"/absent/library.so"), nullptr);
}

// ---- Text on a device context ----

constexpr uint32_t kPaper = 0xFFFFFFFF;

// A white surface and a canvas over it: Courier New (every letter of one
// width), blue, a clear brush.
struct TPage {
    // Must stay declared before the canvas: members are constructed in this order, and the canvas
    // is given the surface's address.
    TSurface Surface{160, 60};
    TPainterCanvas Canvas{&Surface};

    TPage() {
        Surface.FillRect(Surface.BoundsRect(), kPaper);
        Canvas.Font().SetName(u"Courier New");
        Canvas.Font().SetColor(clBlue);
        Canvas.Brush().SetStyle(TBrushStyle::bsClear);
    }
    std::vector<uint32_t> Pixels() const {
        return std::vector<uint32_t>(Surface.Bits(), Surface.Bits() + 160 * 60);
    }
    // The bounds of what is not paper (empty when nothing is).
    TRect Ink() const {
        // Starts inside out, so the first inked pixel sets all four sides: a pixel at (12, 8)
        // gives {12, 8, 13, 9}. Right and bottom are exclusive, hence the + 1. Without ink the
        // inverted rectangle remains, which counts as empty.
        TRect ink{160, 60, 0, 0};
        for (int32_t y = 0; y < 60; ++y)
            for (int32_t x = 0; x < 160; ++x)
                if (Surface.Pixel(x, y) != kPaper)
                    ink = TRect{std::min(ink.Left, x), std::min(ink.Top, y),
                                std::max(ink.Right, x + 1), std::max(ink.Bottom, y + 1)};
        return ink;
    }
};

// The device context is the canvas's surface: the call draws what the canvas
// draws, with its font and colour, inside the rectangle and aligned as the
// flags the controls pass say, and returns the text's height (for a centred
// or bottom line, from the rectangle's top to the text's bottom).
TEST(WideDrawText, DrawsOnTheDeviceContextWithItsCanvas) {
    // Used only for measuring. In a fixed-width font the width of one letter gives the width of a
    // whole text by multiplication.
    TPage probe;
    const int32_t w = probe.Canvas.TextWidth(u"a");
    const int32_t h = probe.Canvas.TextHeight(u"a");
    // 140 wide and 48 high, with its centre at x = 80; the expected values below are built from
    // these numbers.
    const TRect box{10, 6, 150, 54};
    // Each case pairs the flags with the expected result and ink bounds. With h = 16, a vertically
    // centred line starts (48 - 16) / 2 = 16 below the top and returns 16 + 16 = 32, while a
    // bottom line returns the full 48. Centred bounds allow an extra pixel for rounding.
    const struct {
        const char* Name;
        const char16_t* Text;
        uint32_t Flags;
        int Returned;
        TRect Ink; // where the ink must lie
    } cases[] = {
        {"left", u"Łódź", DT_SINGLELINE, h, TRect{10, 6, 10 + 4 * w, 6 + h}},
        {"centred both ways", u"Łódź", DT_CENTER | DT_VCENTER | DT_SINGLELINE, (48 - h) / 2 + h,
         TRect{80 - 2 * w - 1, 6 + (48 - h) / 2, 80 + 2 * w + 1, 6 + (48 + h) / 2 + 1}},
        {"right and bottom", u"Łódź", DT_RIGHT | DT_BOTTOM | DT_SINGLELINE, 48,
         TRect{150 - 4 * w, 54 - h, 150, 54}},
        {"word break", u"un deux trois quatre cinq six", DT_WORDBREAK | DT_NOPREFIX, 2 * h,
         TRect{10, 6, 150, 6 + 2 * h}},
        {"accelerator", u"&Fichier", DT_SINGLELINE, h, TRect{10, 6, 10 + 7 * w, 6 + h}},
        {"no prefix", u"&Fichier", DT_SINGLELINE | DT_NOPREFIX, h, TRect{10, 6, 10 + 8 * w, 6 + h}},
        {"list item", u"Łódź", DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX, (48 - h) / 2 + h,
         TRect{10, 6 + (48 - h) / 2, 10 + 4 * w, 6 + (48 + h) / 2 + 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Fresh pages for each case, so ink from an earlier case can't affect the bounds or the
        // pixel comparison.
        TPage drawn, reference;
        TRect rect = box, referenceRect = box;
        EXPECT_EQ(Uc_DrawTextW(drawn.Canvas.Handle(), c.Text, -1, &rect, c.Flags), c.Returned);
        // The same text drawn directly through a canvas serves as the reference; matching pixels
        // show that font, colour and placement came from the canvas behind the handle.
        EXPECT_EQ(reference.Canvas.DrawText(c.Text, referenceRect, c.Flags), c.Returned);
        EXPECT_EQ(rect, box) << "drawing leaves the rectangle";
        EXPECT_EQ(drawn.Pixels(), reference.Pixels());
        const TRect ink = drawn.Ink();
        // Ends the test if nothing was drawn, because the bounds of an empty page are inverted and
        // comparing them would mean nothing.
        ASSERT_FALSE(ink.IsEmpty());
        EXPECT_GE(ink.Left, c.Ink.Left);
        EXPECT_GE(ink.Top, c.Ink.Top);
        EXPECT_LE(ink.Right, c.Ink.Right);
        EXPECT_LE(ink.Bottom, c.Ink.Bottom);
        // The text reaches the side it is aligned to, within a letter.
        if ((c.Flags & DT_RIGHT) != 0)
            EXPECT_GT(ink.Right, c.Ink.Right - w);
        else
            EXPECT_LT(ink.Left, c.Ink.Left + w);
    }
    // The accelerator's bar is drawn under the F, and only there.
    TPage marked, plain;
    TRect rect = box;
    Uc_DrawTextW(marked.Canvas.Handle(), u"&Fichier", -1, &rect, DT_SINGLELINE);
    Uc_DrawTextW(plain.Canvas.Handle(), u"Fichier", -1, &rect, DT_SINGLELINE);
    int32_t underlined = 0;
    for (int32_t y = 0; y < 60; ++y)
        for (int32_t x = 0; x < 160; ++x)
            if (marked.Surface.Pixel(x, y) != plain.Surface.Pixel(x, y)) {
                EXPECT_TRUE(x >= 10 && x < 10 + w) << x;
                ++underlined;
            }
    // The two pages differ only by the bar. All differing pixels lie in the first letter's
    // columns, and a bar one pixel high across that letter accounts for exactly w of them.
    EXPECT_EQ(underlined, w);
}

// DT_CALCRECT measures without drawing: a broken text grows downwards within
// the width, a single line grows sideways; the prefix sign takes no room.
TEST(WideDrawText, MeasuresTheRectangleWithoutDrawing) {
    TPage page;
    const int32_t w = page.Canvas.TextWidth(u"a");
    const int32_t h = page.Canvas.TextHeight(u"a");
    // Expected sizes are in letters and lines, for a rectangle six letters wide. "aa bb cc dd"
    // breaks into "aa bb" and "cc dd", giving 5 by 2. An eight-letter word can't be broken, so it
    // widens the result to 8. "\r\n" counts as a single line end, and "&&" measures as one sign.
    const struct {
        const char* Name;
        const char16_t* Text;
        int Count;
        uint32_t Flags;
        int32_t Letters; // the width measured, in letters
        int32_t Lines;
    } cases[] = {
        {"word break", u"aa bb cc dd", -1, DT_WORDBREAK, 5, 2},
        {"a word wider than the rectangle", u"abcdefgh ij", -1, DT_WORDBREAK, 8, 2},
        {"single line", u"aa bb cc dd", -1, DT_SINGLELINE | DT_WORDBREAK, 11, 1},
        {"line ends", u"aa\r\nbbb\ncc", -1, 0, 3, 3},
        {"count of units", u"aa bb cc dd", 2, DT_WORDBREAK, 2, 1},
        {"accelerator", u"&Fichier", -1, DT_SINGLELINE, 7, 1},
        {"literal ampersand", u"a&&b", -1, DT_SINGLELINE, 3, 1},
        {"no prefix", u"&Fichier", -1, DT_SINGLELINE | DT_NOPREFIX, 8, 1},
        {"hint", u"aa bb cc dd", -1, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX, 5, 2},
        {"nothing", u"", -1, DT_WORDBREAK, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Begins with no height and is rebuilt for each case, since measuring overwrites it. Empty
        // text must shrink it to no width as well.
        TRect rect{10, 10, 10 + 6 * w, 10};
        EXPECT_EQ(Uc_DrawTextW(page.Canvas.Handle(), c.Text, c.Count, &rect, c.Flags | DT_CALCRECT),
                  c.Lines * h);
        EXPECT_EQ(rect, (TRect{10, 10, 10 + c.Letters * w, 10 + c.Lines * h}));
    }
    // The page is shared by all the cases, so ink left by any one of them would still be visible
    // here.
    EXPECT_TRUE(page.Ink().IsEmpty()) << "nothing drawn";
}

TEST(WideDrawText, FailsWithoutAContextTextOrRectangleAndDrawsOnABareSurface) {
    TPage page;
    TRect rect{0, 0, 100, 40};
    EXPECT_EQ(Uc_DrawTextW(nullptr, u"x", -1, &rect, 0), 0);
    EXPECT_EQ(Uc_DrawTextW(page.Canvas.Handle(), nullptr, -1, &rect, 0), 0);
    EXPECT_EQ(Uc_DrawTextW(page.Canvas.Handle(), u"x", -1, nullptr, 0), 0);
    // -1 stands for text up to its terminator; another negative count is refused.
    EXPECT_EQ(Uc_DrawTextW(page.Canvas.Handle(), u"x", -2, &rect, 0), 0);
    // This canvas has a handle but no surface behind it, so the call has nothing to draw on and
    // returns 0.
    TRecordingCanvas recording;
    EXPECT_EQ(Uc_DrawTextW(recording.Handle(), u"x", -1, &rect, 0), 0) << "no surface";
    EXPECT_TRUE(page.Ink().IsEmpty());

    // A surface that no canvas handed out draws as a new canvas does.
    TSurface bare(100, 40);
    bare.FillRect(bare.BoundsRect(), 0xFFFF0000);
    // Built over no surface, purely to measure a line in a new canvas's default font, the height
    // the bare surface must return.
    TPainterCanvas fresh(nullptr);
    const int32_t h = fresh.TextHeight(u"x");
    EXPECT_EQ(Uc_DrawTextW(&bare, u"Łódź", -1, &rect, DT_SINGLELINE), h);
    // The surface was filled with one colour, so fewer than 4000 remaining pixels of it proves
    // that text was drawn.
    EXPECT_NE(std::count(bare.Bits(), bare.Bits() + 100 * 40, 0xFFFF0000u), 100 * 40);
}

} // namespace
