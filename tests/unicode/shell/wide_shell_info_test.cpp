// What the desktop says of a file from a MIME database and an icon theme of
// the test's own: its type, its icons, whether it is a program.
#include <chrono>
#include <filesystem>
#include <future>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/icon.h"
#include "platform/graphics/image_list.h"
#include "support/png_bytes.h"
#include "support/temp_dir.h"
#include "unicode/shell/wide_platform_files.h"
#include "unicode/shell/wide_shell.h"

namespace fs = std::filesystem;
using testsupport::IcoOfPngs;
using testsupport::PngBytes;
using testsupport::ScopedEnvironment;
using testsupport::TempDir;
using testsupport::WriteBytes;

namespace {

// Each test gets its own database in Data and the files asked about in Files. Both XDG variables
// name Data, so the types and icons of the machine running the tests cannot change the answers.
class WideShellFileInfo : public testing::Test {
protected:
    static constexpr uint32_t kRed = 0xFFFF0000, kBlue = 0xFF0000FF, kGreen = 0xFF00FF00;

    WideShellFileInfo()
        : Home("XDG_DATA_HOME", Data.Path().string()), Dirs("XDG_DATA_DIRS", Data.Path().string()) {
        fs::create_directories(Data.Path() / "mime/text");
        // The glob is in lower case and the file below ends in ".STL", so a match has to ignore
        // case unless the line carries the "cs" flag.
        WriteBytes(Data.Path() / "mime/globs2",
                   "# weight:type:glob\n50:text/x-startlist:*.stl\n"
                   "60:text/x-startlist-old:*.old.stl\n10:text/x-readme:README:cs\n");
        // The three comments differ in how they are tagged: none, a language alone, and a language
        // with its country. The "&amp;" must come back as a plain "&".
        WriteBytes(Data.Path() / "mime/text/x-startlist.xml",
                   "<?xml version=\"1.0\"?>\n<mime-type type=\"text/x-startlist\">\n"
                   "  <comment>Start list &amp; times</comment>\n"
                   "  <comment xml:lang=\"pl\">Lista startowa</comment>\n"
                   "  <comment xml:lang=\"fr_FR\">Liste de départ</comment>\n"
                   "  <generic-icon name=\"text-x-generic\"/>\n</mime-type>\n");
        // The type's icon in two sizes of two colours, a folder's in one.
        fs::create_directories(Data.Path() / "icons/hicolor/48x48/mimetypes");
        fs::create_directories(Data.Path() / "icons/hicolor/16x16/mimetypes");
        // This theme puts the size after the category, while hicolor puts it before, so both
        // directory layouts are covered.
        fs::create_directories(Data.Path() / "icons/Theme/places/24");
        WriteBytes(Data.Path() / "icons/hicolor/48x48/mimetypes/text-x-generic.png",
                   PngBytes(48, 48, kRed));
        WriteBytes(Data.Path() / "icons/hicolor/16x16/mimetypes/text-x-generic.png",
                   PngBytes(16, 16, kBlue));
        WriteBytes(Data.Path() / "icons/Theme/places/24/folder.png", PngBytes(24, 24, kGreen));
        WriteBytes(Files.Path() / "Łódź.STL", "12;Łódź");
        fs::create_directory(Files.Path() / ".Folder");
    }

    // Returns the filled structure and, when result is given, stores the function's own return
    // value there: 0 for failure, otherwise 1 or an image list, depending on the flags.
    SHFILEINFOW Info(const WideString& path, uint32_t flags, uintptr_t* result = nullptr,
                     uint32_t attributes = 0) {
        SHFILEINFOW info;
        const uintptr_t done =
            Uc_SHGetFileInfoW(path.c_str(), attributes, &info, sizeof info, flags);
        if (result) *result = done;
        return info;
    }

    // Data has to be declared before Home and Dirs, whose initialisers read its path. Destruction
    // runs the other way, so the environment objects go before the directory they name.
    TempDir Data, Files;
    ScopedEnvironment Home, Dirs;
};

TEST_F(WideShellFileInfo, TypeNameInTheLanguageNameAttributesAndIcon) {
    const WideString file = Files.Wide("Łódź.STL");
    // "pl_PL" finds the comment tagged "pl" by its language alone, "fr_FR" matches its tag in
    // full, and "C" falls back to the comment without a tag.
    const struct {
        const char* Lang;
        const char16_t* TypeName;
    } languages[] = {{"pl_PL.UTF-8", u"Lista startowa"},
                     {"fr_FR.UTF-8", u"Liste de départ"},
                     {"C", u"Start list & times"}};
    for (const auto& language : languages) {
        ScopedEnvironment all("LC_ALL", language.Lang);
        uintptr_t result = 0;
        const SHFILEINFOW info = Info(file, SHGFI_TYPENAME | SHGFI_DISPLAYNAME, &result);
        EXPECT_EQ(result, 1u);
        EXPECT_EQ(WideString(info.szTypeName), language.TypeName) << language.Lang;
        EXPECT_EQ(WideString(info.szDisplayName), u"Łódź.STL");
    }
    EXPECT_EQ(Info(file, SHGFI_ATTRIBUTES).dwAttributes, SFGAO_FILESYSTEM);
    // The leading dot of the name is what makes the folder hidden.
    EXPECT_EQ(Info(Files.Wide(".Folder"), SHGFI_ATTRIBUTES).dwAttributes,
              SFGAO_FILESYSTEM | SFGAO_FOLDER | SFGAO_HIDDEN);
    // Without a size flag the 48 picture is reported, not the 16 one. A PNG holds a single
    // picture, hence index 0.
    const SHFILEINFOW icon = Info(file, SHGFI_ICONLOCATION);
    EXPECT_EQ(WideString(icon.szDisplayName),
              (Data.Path() / "icons/hicolor/48x48/mimetypes/text-x-generic.png").u16string());
    EXPECT_EQ(icon.iIcon, 0);
}

TEST_F(WideShellFileInfo, AbsentFilesAndWhatHasNoMeaningHere) {
    // Starts at 1 so that the 0 expected next can only come from the call.
    uintptr_t result = 1;
    Info(Files.Wide("absent.stl"), SHGFI_TYPENAME, &result);
    EXPECT_EQ(result, 0u);
    ScopedEnvironment all("LC_ALL", "C");
    // With SHGFI_USEFILEATTRIBUTES the name alone decides, and the file need not exist.
    const SHFILEINFOW named =
        Info(Files.Wide("absent.stl"), SHGFI_TYPENAME | SHGFI_USEFILEATTRIBUTES, &result);
    EXPECT_EQ(result, 1u);
    EXPECT_EQ(WideString(named.szTypeName), u"Start list & times");
    // A file of a type without an icon, whose icon is damaged, or that is no
    // program.
    WriteBytes(Files.Path() / "a.none", "x");
    Info(Files.Wide("a.none"), SHGFI_ICON, &result);
    EXPECT_EQ(result, 0u);
    // Three bytes that are no PNG replace the small icon. The 48 one is still intact, yet it does
    // not stand in for the damaged file.
    WriteBytes(Data.Path() / "icons/hicolor/16x16/mimetypes/text-x-generic.png", "png");
    Info(Files.Wide("Łódź.STL"), SHGFI_ICON | SHGFI_SMALLICON, &result);
    EXPECT_EQ(result, 0u);
    Info(Files.Wide("Łódź.STL"), SHGFI_EXETYPE, &result);
    EXPECT_EQ(result, 0u);
}

// The colour of an icon's middle pixel, and its size.
struct TIconLook {
    // 0 when the handle has no icon, -1 when the icon is not square.
    int32_t Side;
    uint32_t Middle;
    bool operator==(const TIconLook&) const = default;
};
// Lets a failed comparison print the size and the colour in hexadecimal instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const TIconLook& look) {
    return out << look.Side << " " << std::hex << look.Middle;
}
// A null or freed handle gives {0, 0}, which no expected look equals, so a missing icon fails the
// comparison instead of crashing the test.
TIconLook LookOf(HICON handle) {
    TIcon* icon = IconOfHandle(handle);
    if (!icon) return {0, 0};
    // For a side of 32 this reads column 16 of row 16. The alpha bits are forced on, so that only
    // the colour is compared.
    const int32_t half = icon->Width() / 2;
    return {icon->Width() == icon->Height() ? icon->Width() : -1,
            icon->ColorBitmap().ScanLine(half)[half] | 0xFF000000};
}

TEST_F(WideShellFileInfo, IconsOfTypesAsHandlesAndInTheSystemImageList) {
    const WideString file = Files.Wide("Łódź.STL");
    SHFILEINFOW large;
    const uintptr_t list =
        Uc_SHGetFileInfoW(file.c_str(), 0, &large, sizeof large, SHGFI_ICON | SHGFI_SYSICONINDEX);
    // With SHGFI_SYSICONINDEX the return value is the image list itself, and iIcon is a place in
    // it.
    const auto* images = reinterpret_cast<TImageList*>(list);
    ASSERT_NE(images, nullptr);
    // The list can be had without a structure to fill.
    EXPECT_EQ(Uc_SHGetFileInfoW(file.c_str(), 0, nullptr, 0, SHGFI_SYSICONINDEX), list);
    EXPECT_EQ(images->Width(), 32);
    EXPECT_EQ(LookOf(large.hIcon), (TIconLook{32, kRed})) << "the 48 one, made 32";
    const int count = images->Count();
    ASSERT_LT(large.iIcon, count);

    // The same icon again: the same place in the list, nothing added.
    const SHFILEINFOW again =
        Info(Files.Wide("absent.stl"), SHGFI_SYSICONINDEX | SHGFI_USEFILEATTRIBUTES);
    EXPECT_EQ(again.iIcon, large.iIcon);
    EXPECT_EQ(again.hIcon, nullptr);
    EXPECT_EQ(images->Count(), count);

    // Small: the 16 one, in the other list; a folder's from another theme;
    // an ICO file's own picture.
    const SHFILEINFOW small = Info(file, SHGFI_ICON | SHGFI_SMALLICON);
    EXPECT_EQ(LookOf(small.hIcon), (TIconLook{16, kBlue}));
    const SHFILEINFOW folder = Info(Files.Wide(".Folder"), SHGFI_ICON);
    EXPECT_EQ(LookOf(folder.hIcon), (TIconLook{32, kGreen}));
    EXPECT_NE(folder.iIcon, large.iIcon);
    WriteBytes(Files.Path() / "logo.ico", IcoOfPngs({{16, kBlue}, {32, kGreen}}));
    // The file holds 16 and 32, and the exact size wins.
    EXPECT_EQ(LookOf(Info(Files.Wide("logo.ico"), SHGFI_ICON).hIcon), (TIconLook{32, kGreen}));

    // Each handle is the caller's until it frees it.
    EXPECT_TRUE(DestroyIcon(large.hIcon));
    // The first call ended the handle, so the second one reports failure and the lookup below
    // gives null rather than a stale icon.
    EXPECT_FALSE(DestroyIcon(large.hIcon));
    EXPECT_EQ(IconOfHandle(large.hIcon), nullptr);
    for (HICON icon : {small.hIcon, folder.hIcon})
        EXPECT_TRUE(DestroyIcon(icon));
}

TEST_F(WideShellFileInfo, IconsExtractedFromAnIcoFileOrAssociatedWithAFile) {
    const std::string ico = Files.Narrow("logo.ico");
    WriteBytes(ico, IcoOfPngs({{48, kRed}, {16, kBlue}, {24, kGreen}}));
    const WideString name = Files.Wide("logo.ico");
    // Index -1 asks for the number of icons. The three pictures are sizes of one icon, so the
    // answer is 1, not 3.
    EXPECT_EQ(Uc_ExtractIconExW(name.c_str(), -1, nullptr, nullptr, 0), 1u) << "one icon";
    HICON large = nullptr, small = nullptr;
    ASSERT_EQ(Uc_ExtractIconExW(name.c_str(), 0, &large, &small, 1), 1u);
    // 24 is nearer to 32 than 48 is (8 against 16), but a larger picture is preferred to one that
    // must be enlarged.
    EXPECT_EQ(LookOf(large), (TIconLook{32, kRed})) << "the nearest larger one, made 32";
    EXPECT_EQ(LookOf(small), (TIconLook{16, kBlue}));
    HICON onlySmall = nullptr;
    // Either array may be null, and the count still says 1.
    EXPECT_EQ(Uc_ExtractIconExW(name.c_str(), 0, nullptr, &onlySmall, 1), 1u);
    EXPECT_EQ(LookOf(onlySmall), (TIconLook{16, kBlue}));
    HICON none = nullptr;
    // The only icon has index 0, so 1 is past the end; the list file below is no ICO at all.
    // Neither call touches the output handle.
    EXPECT_EQ(Uc_ExtractIconExW(name.c_str(), 1, &none, nullptr, 1), 0u);
    EXPECT_EQ(Uc_ExtractIconExW(Files.Wide("Łódź.STL").c_str(), 0, &none, nullptr, 1), 0u);
    EXPECT_EQ(none, nullptr);

    // Drawn on a canvas with its mask.
    TBitmap canvasBitmap;
    canvasBitmap.SetSize(40, 40);
    // Drawn at (4, 4), the 32 icon covers 4 to 35 both ways, so the canvas pixel (20, 20) is the
    // icon's own (16, 16).
    EXPECT_TRUE(DrawIcon(canvasBitmap.Canvas(), 4, 4, large));
    EXPECT_EQ(canvasBitmap.ScanLine(20)[20] | 0xFF000000, kRed);
    for (HICON icon : {large, small, onlySmall})
        EXPECT_TRUE(DestroyIcon(icon));
    EXPECT_FALSE(DrawIcon(canvasBitmap.Canvas(), 0, 0, large));

    // The associated icon: an ICO file's own, else its type's, whose file
    // and index come back.
    char16_t path[260] = {};
    // The array starts zero-filled, so the copied name is already terminated. The call both reads
    // this buffer and writes the icon's file back into it.
    std::copy(name.begin(), name.end(), path);
    uint16_t index = 0;
    HICON own = Uc_ExtractAssociatedIconW(nullptr, path, &index);
    EXPECT_EQ(LookOf(own), (TIconLook{32, kRed}));
    EXPECT_EQ(WideString(path), name);
    const WideString list = Files.Wide("Łódź.STL");
    std::copy(list.begin(), list.end() + 1, path);
    // Not 0 beforehand, so that the 0 checked below proves that the call stored the index.
    index = 3;
    HICON typed = Uc_ExtractAssociatedIconW(nullptr, path, &index);
    EXPECT_EQ(LookOf(typed), (TIconLook{32, kRed}));
    EXPECT_EQ(WideString(path),
              (Data.Path() / "icons/hicolor/48x48/mimetypes/text-x-generic.png").u16string());
    EXPECT_EQ(index, 0);
    const WideString absent = Files.Wide("absent.stl");
    std::copy(absent.begin(), absent.end() + 1, path);
    // Unlike a query with SHGFI_USEFILEATTRIBUTES, this call needs the file to exist, even though
    // its name would give the type.
    EXPECT_EQ(Uc_ExtractAssociatedIconW(nullptr, path, &index), nullptr);
    for (HICON icon : {own, typed})
        EXPECT_TRUE(DestroyIcon(icon));
}

// A picture larger than an icon: one that fits is shown instead; when there
// is none (a theme may hold a type's icon at 512 only), the larger one read
// at the size shown; past the bound of such a reading, no icon.
TEST_F(WideShellFileInfo, IconsOfPicturesLargerThanAnIcon) {
    // In "both.ico" the 16 picture fits, so it serves the large icon too, enlarged to 32; that is
    // why blue is expected for both sizes. "huge.ico" is one pixel past the bound.
    WriteBytes(Files.Path() / "both.ico", IcoOfPngs({{512, kRed}, {16, kBlue}}));
    WriteBytes(Files.Path() / "large.ico", IcoOfPngs({{512, kRed}}));
    WriteBytes(Files.Path() / "huge.ico", IcoOfPngs({{kMaxScaledIconSide + 1, kRed}}));
    const struct {
        const char* File;
        uint32_t Colour; // 0: no icon
    } cases[] = {{"both.ico", kBlue}, {"large.ico", kRed}, {"huge.ico", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.File);
        HICON large = nullptr, small = nullptr;
        const uint32_t count = Uc_ExtractIconExW(Files.Wide(c.File).c_str(), 0, &large, &small, 1);
        EXPECT_EQ(count, c.Colour ? 1u : 0u);
        if (!c.Colour) {
            // A refused picture must leave no handle behind, as the count of 0 tells the caller
            // there is nothing to free.
            EXPECT_EQ(large, nullptr);
            EXPECT_EQ(small, nullptr);
            continue;
        }
        EXPECT_EQ(LookOf(large), (TIconLook{32, c.Colour}));
        EXPECT_EQ(LookOf(small), (TIconLook{16, c.Colour}));
        for (HICON icon : {large, small})
            EXPECT_TRUE(DestroyIcon(icon));
    }

    // Removes the 48 and 16 pictures, so that the 512 one is the only icon left for the type.
    fs::remove_all(Data.Path() / "icons/hicolor");
    fs::create_directories(Data.Path() / "icons/hicolor/512x512/mimetypes");
    WriteBytes(Data.Path() / "icons/hicolor/512x512/mimetypes/text-x-generic.png",
               PngBytes(512, 512, kGreen));
    const WideString file = Files.Wide("Łódź.STL");
    const SHFILEINFOW large = Info(file, SHGFI_ICON),
                      small = Info(file, SHGFI_ICON | SHGFI_SMALLICON);
    EXPECT_EQ(LookOf(large.hIcon), (TIconLook{32, kGreen}));
    EXPECT_EQ(LookOf(small.hIcon), (TIconLook{16, kGreen}));
    for (HICON icon : {large.hIcon, small.hIcon})
        EXPECT_TRUE(DestroyIcon(icon));
}

// Headers of programs, made by code: an MS-DOS stub whose e_lfanew points
// at a Windows header, and ELF headers.
std::string MzWith(const std::string& newHeader) {
    std::string file(0x40, '\0');
    file[0] = 'M', file[1] = 'Z';
    if (!newHeader.empty()) file[0x3C] = 0x40;
    return file + newHeader;
}
// The sizes add up to 120 bytes: 4 of signature, 20 of file header and 96 of optional header,
// which therefore starts at offset 24. Numbers are little-endian, so a value below 256 needs only
// its first byte set.
std::string PeHeader(uint16_t subsystem, uint8_t major, uint8_t minor, bool dll = false) {
    std::string header = std::string("PE\0\0", 4) + std::string(20 + 96, '\0');
    header[4 + 16] = 96;                                       // the optional header's size
    // Together the two bytes read 0x0102 for a program and 0x2102 for a library; the 0x2000 bit
    // marks the library.
    header[4 + 18] = 0x02, header[4 + 19] = dll ? 0x21 : 0x01; // a program, or a library
    header[24] = 0x0B, header[25] = 0x01;                      // PE32
    header[24 + 48] = static_cast<char>(major);
    header[24 + 50] = static_cast<char>(minor);
    header[24 + 68] = static_cast<char>(subsystem);
    return header;
}
// The expected Windows version sits at the end of the 0x40 bytes, minor before major: 3.10 is
// stored as 0x0A, 0x03 and reads as 0x030A.
std::string NeHeader(uint8_t major, uint8_t minor) {
    std::string header(0x40, '\0');
    header[0] = 'N', header[1] = 'E';
    header[0x3E] = static_cast<char>(minor);
    header[0x3F] = static_cast<char>(major);
    return header;
}
// One 64-byte file header and one 56-byte program header. Type 2 is a fixed-address program; type
// 3 is shared by libraries and position-independent programs, and only an interpreter entry (3 at
// offset 64) tells them apart.
std::string Elf64(uint16_t type, bool interpreter) {
    std::string file(64 + 56, '\0');
    // The literal is split after "\x7F" because the E of "ELF" would otherwise be read as another
    // hexadecimal digit.
    file.replace(0, 6,
                 std::string("\x7F"
                             "ELF\x02\x01",
                             6));
    file[16] = static_cast<char>(type);
    file[32] = 64; // the program headers follow
    file[54] = 56, file[56] = 1;
    file[64] = interpreter ? 3 : 1;
    return file;
}

TEST(WideShellExeType, ProgramsByTheirHeader) {
    TempDir dir;
    // A windowed program carries its version in the high word: 4.0 gives 0x0400 there, 6.1 gives
    // 0x0601; a console one leaves it 0. "cut.exe" keeps 30 of the 120 header bytes and is
    // refused, whereas "pointing-out.exe" ends exactly where its new header should start and
    // counts as MS-DOS. "command.com" and "start.BAT" have no header to go by, so their extension
    // decides, in either case of letters.
    const struct {
        const char* Name;
        std::string Bytes;
        uint32_t Type;
    } cases[] = {
        {"dos.exe", MzWith(""), kExeTypeMZ},
        {"windowed.exe", MzWith(PeHeader(2, 4, 0)), kExeTypePE | 0x0400u << 16},
        {"windowed6.exe", MzWith(PeHeader(2, 6, 1)), kExeTypePE | 0x0601u << 16},
        {"console.exe", MzWith(PeHeader(3, 4, 0)), kExeTypePE},
        {"library.dll", MzWith(PeHeader(2, 4, 0, true)), 0},
        {"driver.sys", MzWith(PeHeader(1, 4, 0)), 0},
        {"old.exe", MzWith(NeHeader(3, 10)), kExeTypeNE | 0x030Au << 16},
        {"cut.exe", MzWith(PeHeader(2, 4, 0)).substr(0, 0x40 + 30), 0},
        {"pointing-out.exe", MzWith("PE").substr(0, 0x40), kExeTypeMZ},
        {"program", Elf64(2, false), kExeTypeELF},
        {"pie-program", Elf64(3, true), kExeTypeELF},
        {"library.so", Elf64(3, false), 0},
        {"cut-elf", Elf64(3, true).substr(0, 40), 0},
        {"command.com", "\xB4\x4C\xCD\x21", kExeTypeMZ},
        {"start.BAT", "@echo off\r\n", kExeTypePE},
        {"short.exe", "MZ, too short", 0},
        {"notes.txt", "Liste de départ", 0},
    };
    for (const auto& c : cases) {
        WriteBytes(dir.Path() / c.Name, c.Bytes);
        // The type is the return value itself, so no structure is passed.
        EXPECT_EQ(Uc_SHGetFileInfoW(dir.Wide(c.Name).c_str(), 0, nullptr, 0, SHGFI_EXETYPE), c.Type)
            << c.Name;
    }
    // The test program itself, a real ELF file reached through a link without an extension.
    EXPECT_EQ(Uc_SHGetFileInfoW(u"/proc/self/exe", 0, nullptr, 0, SHGFI_EXETYPE), kExeTypeELF);
    // A FIFO is never opened to wait for a writer.
    ASSERT_EQ(::mkfifo(dir.Narrow("pipe.exe").c_str(), 0600), 0);
    // Opening a FIFO for reading normally blocks until there is a writer, so returning at all is
    // half of what is checked here.
    EXPECT_EQ(Uc_SHGetFileInfoW(dir.Wide("pipe.exe").c_str(), 0, nullptr, 0, SHGFI_EXETYPE), 0u);
    EXPECT_EQ(Uc_SHGetFileInfoW(dir.Wide("absent.exe").c_str(), 0, nullptr, 0, SHGFI_EXETYPE), 0u);
}

// A database file that never ends (the zero device) or that is larger than
// the bound, even one that starts with the right entry, is left aside: the
// file's type is then unknown.
TEST_F(WideShellFileInfo, ADatabaseFileBeyondTheBoundIsNotRead) {
    const fs::path globs = Data.Path() / "mime/globs2";
    const std::string entry = testsupport::ReadBytes(globs);
    for (const bool device : {true, false}) {
        SCOPED_TRACE(device ? "the zero device" : "a file beyond the bound");
        // The old file has to go first, since a link cannot be made over an existing name.
        fs::remove(globs);
        if (device) {
            fs::create_symlink("/dev/zero", globs);
        } else {
            WriteBytes(globs, entry);
            // The bound is 8 MiB, 8388608 bytes, and the file is one byte longer. The entry at its
            // start would give the type if the first part were read.
            fs::resize_file(globs, (8 << 20) + 1); // sparse: no disk taken
        }
        uintptr_t result = 0;
        const SHFILEINFOW info = Info(Files.Wide("Łódź.STL"), SHGFI_TYPENAME, &result);
        // An unknown type is still a success with an empty name, whereas asking for its icon
        // fails.
        EXPECT_EQ(result, 1u);
        EXPECT_EQ(WideString(info.szTypeName), u"");
    }
}

// A FIFO in the database, with nobody writing to it, is answered at once as
// a file that is not there, instead of waiting for a writer. Should the call
// wait, the test opens the FIFO's other end until it ends, and fails.
TEST_F(WideShellFileInfo, AFifoInTheDatabaseIsAnsweredAtOnce) {
    ScopedEnvironment all("LC_ALL", "C");
    // The first file maps names to types, the second holds the type's comments. Losing either one
    // leaves the type name empty.
    for (const char* file : {"mime/globs2", "mime/text/x-startlist.xml"}) {
        SCOPED_TRACE(file);
        const fs::path fifo = Data.Path() / file;
        const std::string kept = testsupport::ReadBytes(fifo);
        fs::remove(fifo);
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        uintptr_t result = 0;
        // Runs on another thread, so that a call that blocks can be noticed and released from
        // here.
        auto answer = std::async(std::launch::async, [&] {
            return Info(Files.Wide("Łódź.STL"), SHGFI_TYPENAME, &result);
        });
        // Must not end the test at this point: the future's destructor waits for the thread, so
        // leaving while the call is blocked would hang for good.
        EXPECT_EQ(answer.wait_for(std::chrono::seconds(10)), std::future_status::ready)
            << "the call waits on the FIFO";
        // Skipped when the answer is ready. Otherwise it tries up to 600 times, 100 ms apart,
        // about a minute in all.
        for (int tries = 0; tries < 600 && answer.wait_for(std::chrono::milliseconds(100)) !=
                                               std::future_status::ready;
             ++tries) {
            // Without a reader this open fails at once instead of blocking. With one it succeeds,
            // and closing it again gives the reader the end of the file.
            const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0) ::close(writer);
        }
        ASSERT_EQ(answer.wait_for(std::chrono::seconds(0)), std::future_status::ready);
        EXPECT_EQ(WideString(answer.get().szTypeName), u"") << "the type is not known";
        // Read only after get(), because the other thread writes result through a reference.
        EXPECT_EQ(result, 1u);
        // Puts the regular file back, so that the next turn has a single FIFO in the database.
        fs::remove(fifo);
        WriteBytes(fifo, kept);
    }
}

} // namespace
