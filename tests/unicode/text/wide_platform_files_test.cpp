/*
 * Checks file, path, name and string table calls that keep the Win32 signatures, run against
 * temporary directories and a string table registered by the test. Many of them fill a caller's
 * buffer, and their return value tells success from a buffer that is too small, by rules that
 * differ from call to call. The file tests run in sequence on the same files, so each step depends
 * on what the earlier ones left. The last test lists calls that report failure because there is no
 * window, version data or library to reach.
 */
#include "unicode/text/wide_platform_files.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "support/temp_dir.h"
#include "unicode/text/uc_streams.h"
#include "unicode/text/wide_file_utils.h"
#include "unicode/text/wide_modules.h"

namespace {

TEST(WidePlatformFilesTest, FileAndDirectoryCalls) {
    testsupport::TempDir dir;
    const WideString file = dir.Wide("é.txt");
    const WideString copy = dir.Wide("copie.txt");
    const WideString moved = dir.Wide("déplacé.txt");
    const WideString sub = dir.Wide("sous");
    testsupport::WriteBytes(dir.Path() / "é.txt", "abc");

    // The failure value has to be told apart before any attribute bit is tested, since in Win32 it
    // has all bits set.
    EXPECT_EQ(Uc_GetFileAttributesW(dir.Wide("absent").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(Uc_GetFileAttributesW(file.c_str()) & faDirectory, 0u);
    EXPECT_TRUE(Uc_CopyFileW(file.c_str(), copy.c_str(), true));
    // With true as the last argument an existing target makes the copy fail. That same copy then
    // makes the first move fail, as a move does not overwrite.
    EXPECT_FALSE(Uc_CopyFileW(file.c_str(), copy.c_str(), true));
    EXPECT_FALSE(Uc_MoveFileW(file.c_str(), copy.c_str()));
    EXPECT_TRUE(Uc_MoveFileW(file.c_str(), moved.c_str()));
    EXPECT_EQ(testsupport::ReadBytes(dir.Path() / "déplacé.txt"), "abc");
    EXPECT_TRUE(Uc_SetFileAttributesW(moved.c_str(), faReadOnly));
    EXPECT_NE(Uc_GetFileAttributesW(moved.c_str()) & faReadOnly, 0u);
    EXPECT_TRUE(Uc_SetFileAttributesW(moved.c_str(), 0));
    EXPECT_TRUE(Uc_DeleteFileW(moved.c_str()));
    EXPECT_FALSE(Uc_DeleteFileW(moved.c_str()));
    EXPECT_TRUE(Uc_CreateDirectoryW(sub.c_str()));
    EXPECT_NE(Uc_GetFileAttributesW(sub.c_str()) & faDirectory, 0u);
    EXPECT_TRUE(Uc_RemoveDirectoryW(sub.c_str()));
    uint32_t perCluster = 0, perSector = 0, free = 0, total = 0;
    EXPECT_TRUE(Uc_GetDiskFreeSpaceW(dir.Wide("").c_str(), &perCluster, &perSector, &free, &total));
    // Only the total is checked, because the free count may be zero on a full disk.
    EXPECT_GT(total, 0u);
}

TEST(WidePlatformFilesTest, BufferRules) {
    testsupport::TempDir dir;
    const WideString file = dir.Wide("f.txt");
    testsupport::WriteBytes(dir.Path() / "f.txt", "");
    char16_t buffer[300];
    char16_t* filePart = nullptr;
    // On success the result is the length without the terminator, and the file part points into
    // the buffer. When the buffer is too small, the result is the size needed with the terminator,
    // hence the + 1 below.
    const uint32_t length = Uc_GetFullPathNameW(file.c_str(), 300, buffer, &filePart);
    EXPECT_EQ(WideString(buffer), file);
    EXPECT_EQ(length, file.size());
    EXPECT_EQ(WideString(filePart), u"f.txt");
    EXPECT_EQ(Uc_GetFullPathNameW(file.c_str(), 3, buffer, nullptr), file.size() + 1);
    EXPECT_EQ(Uc_GetShortPathNameW(file.c_str(), buffer, 300), file.size());
    EXPECT_EQ(Uc_GetShortPathNameW(dir.Wide("absent").c_str(), buffer, 300), 0u);

    const WideString module = WideGetModuleFileName();
    EXPECT_EQ(Uc_GetModuleFileNameW(nullptr, buffer, 300), module.size());
    EXPECT_EQ(WideString(buffer), module);
    // This call cuts the name instead: it returns the buffer size and fills all 4 units with name
    // characters. No terminator lies within that size, so the buffer is read with an explicit
    // length.
    EXPECT_EQ(Uc_GetModuleFileNameW(nullptr, buffer, 4), 4u);
    EXPECT_EQ(WideString(buffer, 4), module.substr(0, 4));

    const uint32_t tempLength = Uc_GetTempPathW(300, buffer);
    EXPECT_EQ(buffer[tempLength - 1], u'/');
    EXPECT_EQ(Uc_GetTempPathW(1, buffer), tempLength + 1);

    // The size goes in as the capacity and comes out as the length without the terminator. On
    // failure it comes out as the capacity needed, which the second attempt then uses.
    uint32_t size = 300;
    EXPECT_TRUE(Uc_GetUserNameW(buffer, &size));
    EXPECT_EQ(size, WideString(buffer).size());
    uint32_t tooSmall = 1;
    EXPECT_FALSE(Uc_GetComputerNameW(buffer, &tooSmall));
    EXPECT_GT(tooSmall, 1u);
    size = tooSmall;
    EXPECT_TRUE(Uc_GetComputerNameW(buffer, &size));
    EXPECT_EQ(size + 1, tooSmall);
}

TEST(WidePlatformFilesTest, TempFileNames) {
    testsupport::TempDir dir;
    const WideString path = dir.Wide("");
    char16_t name[260];
    // The name is built from three letters of the prefix and the number in hexadecimal, and a
    // given number creates no file. With 0 the call picks a number and creates the file, which
    // keeps the next call from getting the same name.
    EXPECT_EQ(Uc_GetTempFileNameW(path.c_str(), u"lumeno", 0x1A2B, name), 0x1A2Bu);
    EXPECT_EQ(WideString(name), dir.Wide("lum1A2B.tmp"));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "lum1A2B.tmp"));
    const uint32_t unique = Uc_GetTempFileNameW(path.c_str(), u"ab", 0, name);
    EXPECT_NE(unique, 0u);
    EXPECT_TRUE(WideFileExists(name));
    EXPECT_NE(Uc_GetTempFileNameW(path.c_str(), u"ab", 0, name), unique);
    const WideString missing = dir.Wide("missing");
    EXPECT_EQ(Uc_GetTempFileNameW(missing.c_str(), u"ab", 0, name), 0u);
}

// Block 2 holds identifiers 16..31: entry 0 is "", entry 1 "Bonjour".
const char kBlock2[] = "\0\0\x07\0B\0o\0n\0j\0o\0u\0r\0";
// The length leaves out the terminator the compiler adds; the last zero written in the literal is
// the high byte of 'r'. Registration happens while globals are initialised, before the tests run.
const bool kBlock2Registered = RegisterUcResource(u"#6", u"#2", kBlock2, sizeof kBlock2 - 1);

TEST(WidePlatformFilesTest, StringTableEntries) {
    ASSERT_TRUE(kBlock2Registered);
    char16_t buffer[16];
    // Identifier 17 is found in block 17 / 16 + 1 = 2, at entry 17 % 16 = 1.
    EXPECT_EQ(Uc_LoadStringW(nullptr, 17, buffer, 16), 7);
    EXPECT_EQ(WideString(buffer), u"Bonjour");
    // One unit is kept for the terminator, so a buffer of 4 holds "Bon" and a buffer of 1 only the
    // terminator. A null buffer of size 0 asks for the full length.
    EXPECT_EQ(Uc_LoadStringW(nullptr, 17, buffer, 4), 3);
    EXPECT_EQ(WideString(buffer), u"Bon");
    EXPECT_EQ(Uc_LoadStringW(nullptr, 17, buffer, 1), 0);
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(Uc_LoadStringW(nullptr, 17, nullptr, 0), 7);
    EXPECT_EQ(Uc_LoadStringW(nullptr, 16, buffer, 16), 0);
    // Entry 2 would begin where the block's data ends, and 40 belongs to block 3, which is not
    // registered. Both count as absent.
    EXPECT_EQ(Uc_LoadStringW(nullptr, 18, buffer, 16), 0);
    EXPECT_EQ(Uc_LoadStringW(nullptr, 40, buffer, 16), 0);
}

TEST(WidePlatformFilesTest, CallsWithNothingToReachFail) {
    EXPECT_FALSE(Uc_SetWindowTextW(nullptr, u"x"));
    EXPECT_EQ(Uc_DrawTextW(nullptr, u"x", -1, nullptr, 0), 0);
    EXPECT_EQ(Uc_GetWindowsDirectoryW(nullptr, 0), 0u);
    // The handle starts at a nonzero value to show that the call clears it even when it fails.
    uint32_t handle = 5;
    EXPECT_EQ(Uc_GetFileVersionInfoSizeW(u"x", &handle), 0u);
    EXPECT_EQ(handle, 0u);
    EXPECT_EQ(Uc_LoadLibraryW(u"/absent/library.so"), nullptr);
}

} // namespace
