// The desktop's trash on real files, with a home trash of the test's own.
#include "platform/rtl/trash.h"

#include <cerrno>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/temp_dir.h"
#include "support/trash_home.h"

namespace fs = std::filesystem;
using testsupport::ReadBytes;
using testsupport::WriteBytes;

namespace {

using TrashTest = testsupport::TrashHomeTest;

TEST_F(TrashTest, AFileOrFolderGoesWithItsPathAndDate) {
    WriteBytes(Files.Path() / "Łódź 1.txt", "first");
    fs::create_directories(Files.Path() / "dossier/sous");
    WriteBytes(Files.Path() / "dossier/sous/f.txt", "xyz");
    EXPECT_EQ(rtl::MoveToTrash(Files.Wide("Łódź 1.txt")), 0);
    EXPECT_EQ(rtl::MoveToTrash(Files.Wide("dossier")), 0);
    EXPECT_FALSE(fs::exists(Files.Path() / "Łódź 1.txt"));
    EXPECT_FALSE(fs::exists(Files.Path() / "dossier"));
    EXPECT_EQ(ReadBytes(Trash / "files/Łódź 1.txt"), "first");
    EXPECT_EQ(ReadBytes(Trash / "files/dossier/sous/f.txt"), "xyz");
    EXPECT_EQ(ReadBytes(Trash / "info/Łódź 1.txt.trashinfo"),
              Info(Folder + "/%C5%81%C3%B3d%C5%BA%201.txt"));
    EXPECT_EQ(ReadBytes(Trash / "info/dossier.trashinfo"), Info(Folder + "/dossier"));

    // The same names again take a number; a link goes as the link.
    WriteBytes(Files.Path() / "Łódź 1.txt", "second");
    fs::create_directory(Files.Path() / "gardé");
    fs::create_directory_symlink(Files.Path() / "gardé", Files.Path() / "dossier");
    EXPECT_EQ(rtl::MoveToTrash(Files.Wide("Łódź 1.txt")), 0);
    EXPECT_EQ(rtl::MoveToTrash(Files.Wide("dossier")), 0);
    EXPECT_EQ(ReadBytes(Trash / "files/Łódź 1 (2).txt"), "second");
    EXPECT_EQ(ReadBytes(Trash / "info/Łódź 1 (2).txt.trashinfo"),
              Info(Folder + "/%C5%81%C3%B3d%C5%BA%201.txt"));
    EXPECT_TRUE(fs::is_symlink(Trash / "files/dossier (2)"));
    EXPECT_TRUE(fs::is_directory(Files.Path() / "gardé"));
    EXPECT_EQ(ReadBytes(Trash / "files/Łódź 1.txt"), "first");
}

TEST_F(TrashTest, WhatCannotGoStaysWhole) {
    WriteBytes(Files.Path() / "a.txt", "a");
    WriteBytes(Trash, "not a folder");
    EXPECT_NE(rtl::MoveToTrash(Files.Wide("a.txt")), 0);
    EXPECT_EQ(ReadBytes(Files.Path() / "a.txt"), "a");
    EXPECT_EQ(rtl::MoveToTrash(Files.Wide("absent.txt")), ENOENT);

    // The folder that holds the trash cannot go into it: the move fails,
    // the folder stays whole and no information is left in the trash.
    fs::remove(Trash);
    WriteBytes(Data.Path() / "kept.txt", "kept");
    EXPECT_NE(rtl::MoveToTrash(Data.Path().u16string()), 0);
    EXPECT_EQ(ReadBytes(Data.Path() / "kept.txt"), "kept");
    EXPECT_TRUE(fs::is_empty(Trash / "info"));
    EXPECT_TRUE(fs::is_empty(Trash / "files"));
}

// A file on another file system than the home trash goes to the trash at the
// top of its own (here the shared-memory file system), named from there.
TEST_F(TrashTest, AFileOfAnotherFileSystemGoesToTheTrashAtItsTop) {
    struct stat home {
    }, shm{};
    std::string pattern = "/dev/shm/lumeno-test-XXXXXX";
    if (::stat(Data.Path().c_str(), &home) != 0 || ::stat("/dev/shm", &shm) != 0 ||
        home.st_dev == shm.st_dev || !::mkdtemp(pattern.data()))
        GTEST_SKIP() << "no second file system to write in";
    const fs::path folder = pattern;
    const fs::path top = "/dev/shm/.Trash-" + std::to_string(::getuid());
    const bool made = !fs::exists(top);
    WriteBytes(folder / "Liste.stl", "12;Łódź");
    EXPECT_EQ(rtl::MoveToTrash((folder / "Liste.stl").u16string()), 0);
    EXPECT_EQ(ReadBytes(top / "files/Liste.stl"), "12;Łódź");
    EXPECT_EQ(ReadBytes(top / "info/Liste.stl.trashinfo"),
              Info(folder.filename().string() + "/Liste.stl"));
    EXPECT_FALSE(fs::exists(Trash));
    fs::remove(top / "files/Liste.stl");
    fs::remove(top / "info/Liste.stl.trashinfo");
    fs::remove_all(folder);
    std::error_code inUse; // by another test at the same time: then it stays
    for (const fs::path& left : {top / "files", top / "info", top})
        if (made) fs::remove(left, inUse);
}

} // namespace
