/*
 * Checks the wide-string file functions against real files, each test working in a temporary
 * folder of its own so that no state passes between tests. A test builds its files with narrow or
 * filesystem calls, hands their UTF-16 paths to the functions, then checks the results and, where
 * files change, the disk too. One helper stamps a file with a known local time, another runs a
 * whole search and gathers the names. The expectations pin DOS conventions, such as packed dates,
 * attribute bits and case-blind patterns, on a POSIX file system.
 */
#include "unicode/text/wide_file_utils.h"

#include <algorithm>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/rtl/file_io.h"
#include "support/temp_dir.h"
#include "unicode/text/uc_exceptions.h"

namespace {

using testsupport::ReadBytes;
using testsupport::TempDir;
using testsupport::WriteBytes;

// Sets access and modification time alike from a local calendar time, so the expected DOS time
// holds in whatever time zone the test runs. A failed ASSERT leaves only this helper; the calling
// test goes on.
void SetLocalMTime(const std::string& path, int year, int month, int day, int hour, int minute,
                   int second) {
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    // Lets mktime work out whether summer time applies on that date; a fixed 0 would shift summer
    // dates by an hour.
    local.tm_isdst = -1;
    const timespec times[2] = {{std::mktime(&local), 0}, {std::mktime(&local), 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// Gathers the names in a set because directory entries come in no fixed order. Any nonzero code
// ends the loop, so a search that fails at once and one without matches both give an empty set.
std::set<std::u16string> FindAll(const WideString& pattern, int32_t attr) {
    std::set<std::u16string> names;
    TSearchRecW sr;
    for (int code = WideFindFirst(pattern, attr, sr); code == 0; code = WideFindNext(sr))
        names.insert(sr.Name);
    WideFindClose(sr);
    return names;
}

TEST(WideFileUtils, ExistenceOfFilesAndDirectories) {
    TempDir dir;
    WriteBytes(dir.Path() / "été.txt", "x");
    std::filesystem::create_directory(dir.Path() / "sub");
    EXPECT_TRUE(WideFileExists(dir.Wide("été.txt")));
    EXPECT_FALSE(WideFileExists(dir.Wide("sub")));
    EXPECT_FALSE(WideFileExists(dir.Wide("missing")));
    EXPECT_FALSE(WideFileExists(u""));
    // The name may be a pattern and case is ignored, so *.TXT finds été.txt.
    EXPECT_TRUE(WideFileExists(dir.Wide("*.TXT")));
    EXPECT_FALSE(WideFileExists(dir.Wide("s*"))); // only a directory matches
    EXPECT_TRUE(WideDirectoryExists(dir.Wide("sub")));
    EXPECT_FALSE(WideDirectoryExists(dir.Wide("été.txt")));
    EXPECT_FALSE(WideDirectoryExists(u""));
}

TEST(WideFileUtils, FileAgeIsTheLocalDosTime) {
    TempDir dir;
    WriteBytes(dir.Path() / "a.ini", "x");
    // DOS time counts in steps of two seconds, so second 31 is stored as 31 / 2 = 15.
    SetLocalMTime(dir.Narrow("a.ini"), 2010, 2, 14, 13, 45, 31);
    // 2010-02-14: (30 << 9 | 2 << 5 | 14); 13:45:31: (13 << 11 | 45 << 5 | 15).
    EXPECT_EQ(WideFileAge(dir.Wide("a.ini")),
              (30 << 9 | 2 << 5 | 14) << 16 | (13 << 11 | 45 << 5 | 15));
    EXPECT_EQ(WideFileAge(dir.Wide("a.*")), WideFileAge(dir.Wide("a.ini")));

    SetLocalMTime(dir.Narrow("a.ini"), 1975, 6, 1, 12, 0, 0);
    // The year field counts from 1980, so the date word is 0 << 9 | 1 << 5 | 1 = 0x21 and the time
    // word is 0.
    EXPECT_EQ(WideFileAge(dir.Wide("a.ini")), 0x00210000); // clamped to 1 January 1980

    EXPECT_EQ(WideFileAge(dir.Wide("missing")), -1);
    // A directory has no age, even though it exists.
    EXPECT_EQ(WideFileAge(WideString(dir.Path().u16string())), -1);
}

TEST(WideFileUtils, FindWithPatternsAndAttributes) {
    TempDir dir;
    for (const char* name :
         {"Event001.kvdb", "event002.KVDB", "notes.txt", ".hidden.kvdb", "noext"})
        WriteBytes(dir.Path() / name, "x");
    std::filesystem::create_directory(dir.Path() / "sub.kvdb");
    // Patterns are appended straight to this text, so it has to end with a separator.
    const WideString folder = dir.Wide("");

    using Names = std::set<std::u16string>;
    EXPECT_EQ(FindAll(folder + u"*.kvdb", 0), (Names{u"Event001.kvdb", u"event002.KVDB"}));
    EXPECT_EQ(FindAll(folder + u"EVENT00?.kvdb", 0), (Names{u"Event001.kvdb", u"event002.KVDB"}));
    // An attribute bit widens the search instead of narrowing it: plain files still come back,
    // joined by the name with a leading dot, which counts as hidden.
    EXPECT_EQ(FindAll(folder + u"*.kvdb", faHidden),
              (Names{u"Event001.kvdb", u"event002.KVDB", u".hidden.kvdb"}));
    EXPECT_EQ(FindAll(folder + u"*.kvdb", faDirectory),
              (Names{u"Event001.kvdb", u"event002.KVDB", u"sub.kvdb"}));
    // As in DOS, *.* also matches a name without a dot, here noext.
    EXPECT_EQ(FindAll(folder + u"*.*", 0),
              (Names{u"Event001.kvdb", u"event002.KVDB", u"notes.txt", u"noext"}));
    EXPECT_EQ(FindAll(folder + u"*", faAnyFile),
              (Names{u".", u"..", u"Event001.kvdb", u"event002.KVDB", u"notes.txt", u".hidden.kvdb",
                     u"noext", u"sub.kvdb"}));

    TSearchRecW sr;
    ASSERT_EQ(WideFindFirst(folder + u"notes.txt", faAnyFile, sr), 0);
    EXPECT_EQ(sr.Size, 1);
    EXPECT_EQ(sr.Attr, 0);
    EXPECT_EQ(WideFindNext(sr), kErrorNoMoreFiles);
    WideFindClose(sr);

    EXPECT_EQ(WideFindFirst(folder + u"*.none", faAnyFile, sr), kErrorFileNotFound);
    EXPECT_EQ(sr.FindHandle, nullptr);
    WideFindClose(sr); // harmless after a failed search
    // A missing folder is told apart from an existing folder without a match, which gives
    // kErrorFileNotFound.
    EXPECT_EQ(WideFindFirst(dir.Wide("missing/*"), faAnyFile, sr), kErrorPathNotFound);
}

TEST(WideFileUtils, AttributesAndReadOnly) {
    TempDir dir;
    WriteBytes(dir.Path() / "f", "x");
    EXPECT_EQ(WideFileGetAttr(dir.Wide("f")), 0);
    EXPECT_FALSE(WideFileIsReadOnly(dir.Wide("f")));
    EXPECT_TRUE(WideFileSetReadOnly(dir.Wide("f"), true));
    EXPECT_TRUE(WideFileIsReadOnly(dir.Wide("f")));
    EXPECT_EQ(WideFileGetAttr(dir.Wide("f")), faReadOnly);
    EXPECT_TRUE(WideFileSetReadOnly(dir.Wide("f"), false));
    EXPECT_FALSE(WideFileIsReadOnly(dir.Wide("f")));
    EXPECT_EQ(WideFileGetAttr(dir.Wide("")), faDirectory);
    EXPECT_EQ(WideFileGetAttr(dir.Wide("missing")), -1);
    // A missing file counts as read-only, so a true result does not prove that the file exists.
    EXPECT_TRUE(WideFileIsReadOnly(dir.Wide("missing")));
    EXPECT_FALSE(WideFileSetReadOnly(dir.Wide("missing"), true));
}

TEST(WideFileUtils, CopyWithAndWithoutFailIfExists) {
    TempDir dir;
    // The explicit length keeps the zero byte; built from the bare literal, the string would end
    // after the a.
    WriteBytes(dir.Path() / "src", std::string("a\0b", 3));
    // An old time makes the later age comparison meaningful: without it, both files would be
    // written within moments and could share a DOS time even if the copy did not carry the time
    // over.
    SetLocalMTime(dir.Narrow("src"), 2011, 3, 4, 5, 6, 8);
    WriteBytes(dir.Path() / "dst", "old");

    EXPECT_FALSE(WideCopyFile(dir.Wide("src"), dir.Wide("dst"), true));
    EXPECT_EQ(ReadBytes(dir.Path() / "dst"), "old");
    EXPECT_TRUE(WideCopyFile(dir.Wide("src"), dir.Wide("dst"), false));
    EXPECT_EQ(ReadBytes(dir.Path() / "dst"), std::string("a\0b", 3));
    EXPECT_EQ(WideFileAge(dir.Wide("dst")), WideFileAge(dir.Wide("src")));
    EXPECT_TRUE(WideCopyFile(dir.Wide("src"), dir.Wide("new"), true));
    EXPECT_EQ(ReadBytes(dir.Path() / "new"), std::string("a\0b", 3));

    EXPECT_FALSE(WideCopyFile(dir.Wide("missing"), dir.Wide("x"), false));
    EXPECT_FALSE(WideFileExists(dir.Wide("x")));
    EXPECT_FALSE(WideCopyFile(dir.Wide("src"), dir.Wide("nofolder/x"), false));
    // The three entries are src, dst and new, so the failed copies added nothing.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}),
              3); // no temporary left
}

TEST(WideFileUtils, DeleteRenameCreateRemove) {
    TempDir dir;
    WriteBytes(dir.Path() / "a", "1");
    WriteBytes(dir.Path() / "b", "2");
    // An existing target makes the rename fail and keeps its content, whereas POSIX rename would
    // replace it.
    EXPECT_FALSE(WideRenameFile(dir.Wide("a"), dir.Wide("b")));
    EXPECT_EQ(ReadBytes(dir.Path() / "b"), "2");
    EXPECT_TRUE(WideRenameFile(dir.Wide("a"), dir.Wide("c")));
    EXPECT_TRUE(WideDeleteFile(dir.Wide("c")));
    EXPECT_FALSE(WideDeleteFile(dir.Wide("c")));

    EXPECT_TRUE(WideCreateDir(dir.Wide("d")));
    EXPECT_FALSE(WideCreateDir(dir.Wide("d")));
    EXPECT_FALSE(WideCreateDir(dir.Wide("x/y"))); // one level only
    EXPECT_FALSE(WideDeleteFile(dir.Wide("d")));
    EXPECT_TRUE(WideRemoveDir(dir.Wide("d")));
    EXPECT_FALSE(WideDirectoryExists(dir.Wide("d")));
}

TEST(WideFileUtils, ForceDirectoriesCreatesEveryLevel) {
    TempDir dir;
    // Both kinds of slash separate levels, and a trailing one adds no further level.
    EXPECT_TRUE(WideForceDirectories(dir.Wide("a\\b/c\\")));
    EXPECT_TRUE(WideDirectoryExists(dir.Wide("a/b/c")));
    EXPECT_TRUE(WideForceDirectories(dir.Wide("a/b/c")));
    EXPECT_TRUE(WideForceDirectories(u"/"));
    WriteBytes(dir.Path() / "file", "x");
    EXPECT_FALSE(WideForceDirectories(dir.Wide("file/sub")));
    // An empty path throws, while a path blocked by a file only returns false.
    EXPECT_THROW(WideForceDirectories(u""), EUcGeneralError);
}

TEST(WideFileUtils, FileSearchTriesTheNameThenEachFolder) {
    TempDir dir;
    std::filesystem::create_directories(dir.Path() / "two");
    WriteBytes(dir.Path() / "two" / "Ski.ini", "x");
    // The list holds a folder that does not exist and an empty entry between the two semicolons;
    // the search has to pass over both to reach the second folder.
    const WideString list = dir.Wide("one") + u";;" + dir.Wide("two");
    EXPECT_EQ(WideFileSearch(u"Ski.ini", list), dir.Wide("two") + u"/Ski.ini");
    EXPECT_EQ(WideFileSearch(dir.Wide("two/Ski.ini"), u""), dir.Wide("two/Ski.ini"));
    EXPECT_EQ(WideFileSearch(u"Ski.def", list), u"");
    // An existing path comes back unchanged as its own short form, a missing one as empty text.
    EXPECT_EQ(WideExtractShortPathName(dir.Wide("two")), dir.Wide("two"));
    EXPECT_EQ(WideExtractShortPathName(dir.Wide("one")), u"");
}

} // namespace
