// The shell and process calls on real files and with stub programs on PATH
// that record how they were called.
#include "unicode/shell/wide_shell.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/stub_programs.h"
#include "support/temp_dir.h"
#include "support/trash_home.h"
#include "unicode/shell/wide_platform_files.h"

namespace fs = std::filesystem;
using testsupport::ReadBytes;
using testsupport::ScopedEnvironment;
using testsupport::TempDir;
using testsupport::TStubPrograms;
using testsupport::WriteBytes;

namespace {

// A list of names as the shell takes it: each with its NUL, then a NUL.
std::u16string NameList(std::initializer_list<std::u16string> names) {
    std::u16string list;
    // Names "a" and "b" give a, NUL, b, NUL, NUL. An empty list gives a single NUL, which reads as
    // a list that ends before its first name.
    for (const auto& name : names)
        list += name + u'\0';
    return list + u'\0';
}

// Runs one shell operation and returns its code, checking on the way that the aborted flag agrees
// with it: false for 0, true for a failure. Tests that go through here therefore check the flag
// with each call.
int FileOperation(uint32_t function, const std::u16string& from, const std::u16string& to,
                  uint16_t flags = FOF_NOCONFIRMATION | FOF_SILENT) {
    SHFILEOPSTRUCTW op;
    op.wFunc = function;
    op.pFrom = from.c_str();
    // A list built by NameList holds at least its closing NUL, so it is never empty here; a plain
    // {} is what becomes the null target of a delete.
    op.pTo = to.empty() ? nullptr : to.c_str();
    op.fFlags = flags;
    const int result = Uc_SHFileOperationW(&op);
    EXPECT_EQ(op.fAnyOperationsAborted, result != 0);
    return result;
}

// The operations run in sequence on one tree and lean on what came before: copie, made by the
// second copy, is what gets moved, and deux, made by the third, is what gets renamed to trois. A
// step moved or dropped breaks the later checks.
TEST(WideShellTest, CopiesMovesAndDeletesFilesAndFolders) {
    TempDir dir;
    const fs::path& d = dir.Path();
    WriteBytes(d / "é.txt", "abc");
    fs::create_directories(d / "dossier/sous");
    WriteBytes(d / "dossier/sous/f.txt", "xyz");
    fs::create_directory(d / "cible");

    // A file into an existing folder, a folder with its contents under a new name.
    EXPECT_EQ(FileOperation(FO_COPY, NameList({dir.Wide("é.txt")}), NameList({dir.Wide("cible")})),
              0);
    EXPECT_EQ(ReadBytes(d / "cible/é.txt"), "abc");
    EXPECT_EQ(
        FileOperation(FO_COPY, NameList({dir.Wide("dossier")}), NameList({dir.Wide("copie")})), 0);
    EXPECT_EQ(ReadBytes(d / "copie/sous/f.txt"), "xyz");
    // Several sources go into the folder, made for them.
    EXPECT_EQ(FileOperation(FO_COPY, NameList({dir.Wide("é.txt"), dir.Wide("dossier")}),
                            NameList({dir.Wide("deux")})),
              0);
    EXPECT_TRUE(fs::exists(d / "deux/é.txt"));
    EXPECT_TRUE(fs::exists(d / "deux/dossier/sous/f.txt"));
    // Move and rename.
    EXPECT_EQ(FileOperation(FO_MOVE, NameList({dir.Wide("copie")}), NameList({dir.Wide("cible")})),
              0);
    // cible exists already, so the folder lands inside it under its own name, as cible/copie, and
    // does not take its place.
    EXPECT_FALSE(fs::exists(d / "copie"));
    EXPECT_EQ(ReadBytes(d / "cible/copie/sous/f.txt"), "xyz");
    EXPECT_EQ(FileOperation(FO_RENAME, NameList({dir.Wide("deux")}), NameList({dir.Wide("trois")})),
              0);
    EXPECT_TRUE(fs::is_directory(d / "trois"));
    // A folder deleted with its contents; only it.
    EXPECT_EQ(FileOperation(FO_DELETE, NameList({dir.Wide("dossier")}), {}), 0);
    EXPECT_FALSE(fs::exists(d / "dossier"));
    EXPECT_TRUE(fs::exists(d / "trois/dossier/sous/f.txt"));
    EXPECT_TRUE(fs::exists(d / "é.txt"));
}

TEST(WideShellTest, DeletingRemovesALinkNotWhatItPointsAt) {
    TempDir dir;
    fs::create_directory(dir.Path() / "gardé");
    WriteBytes(dir.Path() / "gardé/f.txt", "x");
    fs::create_directory_symlink(dir.Path() / "gardé", dir.Path() / "lien");
    EXPECT_EQ(FileOperation(FO_DELETE, NameList({dir.Wide("lien")}), {}), 0);
    // symlink_status looks at the link itself. Plain exists would follow it and also answer no for
    // a link left behind with its target gone.
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir.Path() / "lien")));
    EXPECT_TRUE(fs::exists(dir.Path() / "gardé/f.txt"));
}

TEST(WideShellTest, RefusesWhatItMustNotDo) {
    TempDir dir;
    const fs::path& d = dir.Path();
    WriteBytes(d / "a.txt", "a");
    WriteBytes(d / "b.txt", "b");
    fs::create_directory(d / "dossier");
    WriteBytes(d / "dossier/f.txt", "f");
    // The copy of a.txt over b.txt passes flags 0 and gets DE_FILEEXISTS for want of
    // FOF_NOCONFIRMATION. The other rows pass that flag, so their refusals hold even when
    // confirmation is waived: the root, names ending in . or .., an empty list, a missing file, a
    // folder copied into itself, a file onto itself, an unknown function number.
    struct TCase {
        uint32_t function;
        std::u16string from, to;
        uint16_t flags;
        int expected;
    } cases[] = {
        {FO_DELETE, NameList({u"/"}), {}, FOF_NOCONFIRMATION, DE_INVALIDFILES},
        {FO_DELETE,
         NameList({dir.Wide("dossier") + u"/.."}),
         {},
         FOF_NOCONFIRMATION,
         DE_INVALIDFILES},
        {FO_DELETE,
         NameList({dir.Wide("dossier") + u"/."}),
         {},
         FOF_NOCONFIRMATION,
         DE_INVALIDFILES},
        {FO_DELETE, NameList({}), {}, FOF_NOCONFIRMATION, DE_INVALIDFILES},
        {FO_DELETE, NameList({dir.Wide("absent")}), {}, FOF_NOCONFIRMATION, DE_FILENOTFOUND},
        {FO_COPY, NameList({dir.Wide("a.txt")}), NameList({dir.Wide("b.txt")}), 0, DE_FILEEXISTS},
        {FO_COPY, NameList({dir.Wide("dossier")}), NameList({dir.Wide("dossier/en")}),
         FOF_NOCONFIRMATION, DE_INVALIDFILES},
        {FO_COPY, NameList({dir.Wide("a.txt")}), NameList({dir.Wide("a.txt")}), FOF_NOCONFIRMATION,
         DE_INVALIDFILES},
        {9, NameList({dir.Wide("a.txt")}), {}, FOF_NOCONFIRMATION, DE_INVALIDFILES},
    };
    // The rows share one tree without resetting it, as a refused call must change nothing; the
    // checks after the loop cover them together. The message narrows each UTF-16 unit to a char,
    // enough to recognise an ASCII path.
    for (const TCase& c : cases)
        EXPECT_EQ(FileOperation(c.function, c.from, c.to, c.flags), c.expected)
            << std::string(c.from.begin(), c.from.end());
    EXPECT_EQ(ReadBytes(d / "a.txt"), "a");
    EXPECT_EQ(ReadBytes(d / "b.txt"), "b");
    EXPECT_EQ(ReadBytes(d / "dossier/f.txt"), "f");
    EXPECT_FALSE(fs::exists(d / "dossier/en"));

    // Replaced with leave, or copied beside under a new name.
    EXPECT_EQ(FileOperation(FO_COPY, NameList({dir.Wide("a.txt")}), NameList({dir.Wide("b.txt")}),
                            FOF_RENAMEONCOLLISION),
              0);
    // The new name comes from the target, b.txt, and not from the source, while the bytes are
    // those of a.txt.
    EXPECT_EQ(ReadBytes(d / "Copie de b.txt"), "a");
    // The same copy that the table saw refused with flags 0 now overwrites, because
    // FileOperation's default flags include FOF_NOCONFIRMATION.
    EXPECT_EQ(FileOperation(FO_COPY, NameList({dir.Wide("a.txt")}), NameList({dir.Wide("b.txt")})),
              0);
    EXPECT_EQ(ReadBytes(d / "b.txt"), "a");
}

// A delete that can be undone, on a fake clock, with the home trash in a
// data folder of the test's own: each name listed goes to the trash, and
// what cannot go stays, with the failure's code. How the trash lays out what
// it holds, and keeps nothing of a move that failed, is the trash's own
// (platform/rtl's tests).
class WideShellTrash : public testsupport::TrashHomeTest {
protected:
    int Delete(const std::u16string& list) {
        return FileOperation(FO_DELETE, list, {}, FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_SILENT);
    }
};

TEST_F(WideShellTrash, ADeleteThatCanBeUndoneMovesEachNameListedToTheTrash) {
    WriteBytes(Files.Path() / "Łódź 1.txt", "first");
    fs::create_directories(Files.Path() / "dossier/sous");
    WriteBytes(Files.Path() / "dossier/sous/f.txt", "xyz");
    EXPECT_EQ(Delete(NameList({Files.Wide("Łódź 1.txt"), Files.Wide("dossier/")})), 0);
    EXPECT_FALSE(fs::exists(Files.Path() / "Łódź 1.txt"));
    EXPECT_FALSE(fs::exists(Files.Path() / "dossier"));
    EXPECT_EQ(ReadBytes(Trash / "files/Łódź 1.txt"), "first");
    EXPECT_EQ(ReadBytes(Trash / "files/dossier/sous/f.txt"), "xyz");
    // The folder named with its final "/" is trashed from where it was.
    EXPECT_EQ(ReadBytes(Trash / "info/dossier.trashinfo"), Info(Folder + "/dossier"));
}

TEST_F(WideShellTrash, WhatCannotGoToTheTrashStaysWithTheFailuresCode) {
    WriteBytes(Files.Path() / "a.txt", "a");
    WriteBytes(Data.Path() / "kept.txt", "kept");
    // In the first three rows a plain file sits where the trash folder should be, so no move can
    // succeed. A missing name and a name ending in .. still give their own codes, which shows that
    // these win over the DE_ACCESSDENIED of an unusable trash.
    const struct {
        const char* Name;
        bool TrashIsAFile;
        std::u16string Listed;
        int Code;
        fs::path Stays; // with its bytes
        std::string Bytes;
    } cases[] = {
        {"the trash a file", true, Files.Wide("a.txt"), DE_ACCESSDENIED, Files.Path() / "a.txt",
         "a"},
        {"a missing file", true, Files.Wide("absent.txt"), DE_FILENOTFOUND, Files.Path() / "a.txt",
         "a"},
        {"a name ending in ..", true, Files.Wide("a.txt") + u"/..", DE_INVALIDFILES,
         Files.Path() / "a.txt", "a"},
        // The move of the folder that holds the trash into it fails whole.
        {"the folder that holds the trash", false, Data.Path().u16string(), DE_ACCESSDENIED,
         Data.Path() / "kept.txt", "kept"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        fs::remove_all(Trash);
        if (c.TrashIsAFile) WriteBytes(Trash, "not a folder");
        EXPECT_EQ(Delete(NameList({c.Listed})), c.Code);
        EXPECT_EQ(ReadBytes(c.Stays), c.Bytes);
    }
}

TEST(WideShellTest, RenamesOnACollisionAreMappedWhenAsked) {
    TempDir dir;
    const fs::path& d = dir.Path();
    WriteBytes(d / "a.txt", "a");
    WriteBytes(d / "b.txt", "b");
    fs::create_directory(d / "cible");
    WriteBytes(d / "cible/a.txt", "old");
    SHFILEOPSTRUCTW op;
    // The lists need names of their own, as op keeps bare pointers and a temporary would be gone
    // before the call.
    const std::u16string from = NameList({dir.Wide("a.txt"), dir.Wide("b.txt")});
    const std::u16string to = NameList({dir.Wide("cible")});
    op.wFunc = FO_MOVE;
    op.pFrom = from.c_str();
    op.pTo = to.c_str();
    op.fFlags = FOF_RENAMEONCOLLISION | FOF_WANTMAPPINGHANDLE | FOF_SILENT;
    ASSERT_EQ(Uc_SHFileOperationW(&op), 0);
    EXPECT_EQ(ReadBytes(d / "cible/a.txt"), "old");
    EXPECT_EQ(ReadBytes(d / "cible/Copie de a.txt"), "a");
    EXPECT_EQ(ReadBytes(d / "cible/b.txt"), "b");
    const auto* table = static_cast<const HANDLETOMAPPINGS*>(op.hNameMappings);
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->uNumberOfMappings, 1u) << "only the renamed file";
    const SHNAMEMAPPINGW& mapping = table->lpSHNameMapping[0];
    EXPECT_EQ(std::u16string(mapping.pszOldPath), dir.Wide("a.txt"));
    EXPECT_EQ(std::u16string(mapping.pszNewPath), dir.Wide("cible/Copie de a.txt"));
    EXPECT_EQ(mapping.cchOldPath, static_cast<int>(dir.Wide("a.txt").size()));
    EXPECT_EQ(mapping.cchNewPath, static_cast<int>(dir.Wide("cible/Copie de a.txt").size()));
    // Freed before op is used again, because the next call overwrites hNameMappings and the table
    // could no longer be reached. fFlags is left alone, so that call asks for mappings too.
    Uc_SHFreeNameMappings(op.hNameMappings);

    // Asked without a collision: an empty table; not asked: none.
    const std::u16string back = NameList({dir.Wide("cible/b.txt")});
    op.pFrom = back.c_str();
    const std::u16string folder = NameList({dir.Wide("")});
    op.pTo = folder.c_str();
    ASSERT_EQ(Uc_SHFileOperationW(&op), 0);
    ASSERT_NE(op.hNameMappings, nullptr);
    EXPECT_EQ(static_cast<const HANDLETOMAPPINGS*>(op.hNameMappings)->uNumberOfMappings, 0u);
    Uc_SHFreeNameMappings(op.hNameMappings);
    // op.pTo goes back to cible below, and a.txt has to be written again since the first call
    // moved it away. cible now holds a.txt and "Copie de a.txt", so the next free name is "Copie
    // (2) de a.txt".
    op.fFlags = FOF_RENAMEONCOLLISION;
    const std::u16string again = NameList({dir.Wide("a.txt")});
    op.pFrom = again.c_str();
    op.pTo = to.c_str();
    WriteBytes(d / "a.txt", "a2");
    ASSERT_EQ(Uc_SHFileOperationW(&op), 0);
    // The field still held the table freed above, so null here shows that the call sets it even
    // when no mappings are wanted, although a rename took place.
    EXPECT_EQ(op.hNameMappings, nullptr);
    EXPECT_EQ(ReadBytes(d / "cible/Copie (2) de a.txt"), "a2");
    Uc_SHFreeNameMappings(nullptr);
}

// The call returns a handle that is really a number: above 32 it means success, otherwise it is an
// error code such as SE_ERR_FNF. The cast lets the tests compare it.
uintptr_t ShellExecute(const char16_t* operation, const std::u16string& file,
                       const char16_t* parameters = nullptr, const char16_t* directory = nullptr) {
    return reinterpret_cast<uintptr_t>(
        Uc_ShellExecuteW(nullptr, operation, file.c_str(), parameters, directory, 1));
}

TEST(WideShellTest, ShellExecuteHandsADocumentOrAnAddressToXdgOpen) {
    TempDir dir;
    WriteBytes(dir.Path() / "résultats.pdf", "%PDF");
    {
        TStubPrograms stubs({"xdg-open"});
        EXPECT_GT(ShellExecute(u"open", u"résultats.pdf", nullptr, dir.Wide("").c_str()), 32u);
        // The stub records its working folder on the first line and then one argument per line.
        // The relative name arrives as a full path, resolved against the directory argument.
        EXPECT_EQ(stubs.WaitFor("xdg-open"),
                  dir.Path().string() + "\n" + (dir.Path() / "résultats.pdf").string() + "\n");
    }
    {
        TStubPrograms stubs({"xdg-open"});
        EXPECT_GT(ShellExecute(nullptr, u"https://example.org/?a=1;b=$(x)"), 32u);
        const std::string record = stubs.WaitFor("xdg-open");
        // No directory was given, so the first line is cut off rather than compared. The address
        // must arrive as one argument with ;, $ and parentheses untouched, which a shell would
        // have interpreted.
        EXPECT_EQ(record.substr(record.find('\n') + 1), "https://example.org/?a=1;b=$(x)\n");
    }
    TStubPrograms none({});
    EXPECT_EQ(ShellExecute(u"open", dir.Wide("absent.pdf")), SE_ERR_FNF);
    EXPECT_EQ(ShellExecute(u"print", dir.Wide("résultats.pdf")), SE_ERR_NOASSOC);
    EXPECT_EQ(ShellExecute(u"open", dir.Wide("résultats.pdf")), SE_ERR_NOASSOC); // no xdg-open
}

TEST(WideShellTest, CreateProcessSplitsTheCommandLineWithoutAShell) {
    TStubPrograms stubs({"outil"});
    TempDir work;
    // Double quotes group words, single quotes are ordinary characters, and \" is a literal quote.
    // Two backslashes before a quote give one backslash and leave the quote to group, so x\\"y z"
    // becomes the single argument x\y z.
    std::u16string line = u"outil \"deux mots\" 'a;b' $(rm) \\\"cité\\\" x\\\\\"y z\"";
    STARTUPINFOW startup;
    PROCESS_INFORMATION info;
    ASSERT_TRUE(Uc_CreateProcessW(nullptr, line.data(), nullptr, nullptr, false, 0, nullptr,
                                  work.Wide("").c_str(), &startup, &info));
    EXPECT_GT(info.dwProcessId, 0u);
    EXPECT_EQ(stubs.WaitFor("outil"),
              work.Path().string() + "\ndeux mots\n'a;b'\n$(rm)\n\"cité\"\nx\\y z\n");
    // A program that cannot be found must make the call itself fail, not start a process that dies
    // at once.
    std::u16string absent = u"absent-program";
    EXPECT_FALSE(Uc_CreateProcessW(nullptr, absent.data(), nullptr, nullptr, false, 0, nullptr,
                                   nullptr, &startup, &info));
}

TEST(WideShellTest, VolumeInformationOfAFolder) {
    TempDir dir;
    char16_t name[261] = {u'?'}, type[64] = {};
    uint32_t serial = 0, longest = 0, flags = 0;
    ASSERT_TRUE(Uc_GetVolumeInformationW(dir.Wide("").c_str(), name, 261, &serial, &longest, &flags,
                                         type, 64));
    EXPECT_GT(longest, 0u);
    EXPECT_NE(flags & FILE_CASE_SENSITIVE_SEARCH, 0u);
    EXPECT_NE(type[0], 0);
    char16_t small[1];
    // One unit has no room for a type name and its NUL, so the call fails and does not cut the
    // name. Outputs passed as null are skipped.
    EXPECT_FALSE(Uc_GetVolumeInformationW(dir.Wide("").c_str(), nullptr, 0, nullptr, nullptr,
                                          nullptr, small, 1));
    EXPECT_FALSE(Uc_GetVolumeInformationW(dir.Wide("absent").c_str(), nullptr, 0, nullptr, nullptr,
                                          nullptr, nullptr, 0));
}

} // namespace
